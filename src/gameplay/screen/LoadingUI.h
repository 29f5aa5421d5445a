// The loading screen over a theme or scene load: its dots pulse while it shows.
#pragma once

#include "engine/tween/Tween.h"
#include "foundation/ui/UIBase.h"

class LoadingUIBase : public UIBase {};
class LoadingUI : public LoadingUIBase {
  public:
    static constexpr const char* NAME = "LoadingUI";
    void OnInitialize(engine::Node* uiRoot) override;
    void OnShow(const UIParams& paras) override;
    void OnClose() override;

  private:
    engine::Node* _dots = nullptr;
    engine::Tweener _pulse;
};
