// The Classic start choice: the ordered one-to-nineteen opening or a random board.
#pragma once

#include "foundation/ui/UIBase.h"

class UIButton;

class ChooseLvInitUIBase : public PopAnimUIBase {
  public:
    void OnInitialize(engine::Node* uiRoot) override;

  protected:
    UIButton* Btn_Close = nullptr;
    UIButton* Btn_OneTo19 = nullptr;
    UIButton* Btn_Random = nullptr;
};
class ChooseLvInitUI : public ChooseLvInitUIBase {
  public:
    static constexpr const char* NAME = "ChooseLvInitUI";
    void OnInitialize(engine::Node* uiRoot) override;
};
