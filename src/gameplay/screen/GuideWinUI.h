// The tutorial's end screen: the free board was cleared; its button ends the tutorial as finished.
#pragma once

#include "foundation/ui/UIBase.h"

class UIButton;

class GuideWinUI : public PopAnimUIBase {
  public:
    static constexpr const char* NAME = "GuideWinUI";
    void OnInitialize(engine::Node* uiRoot) override;

  private:
    UIButton* Btn_Close = nullptr;
};
