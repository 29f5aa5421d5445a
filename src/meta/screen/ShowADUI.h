// The short notice before an interstitial advert: it stays two seconds, closes itself and then runs the
// action it was opened with (the advert itself).
#pragma once

#include <functional>

#include "engine/tween/Tween.h"
#include "foundation/ui/UIBase.h"

namespace engine {
class Text;
}  // namespace engine

class ShowADUIBase : public PopAnimUIBase {
  public:
    void OnInitialize(engine::Node* uiRoot) override;

  protected:
    engine::Text* Txt_Content = nullptr;
};

class ShowADUI : public ShowADUIBase {
  public:
    static constexpr const char* NAME = "ShowADUI";
    static constexpr float timer = 2.0f;
    // Argument 0: the action run once the notice has closed (std::function<void()>).
    void OnShow(const UIParams& paras) override;
    void OnClose() override;

  private:
    std::function<void()> _closeAction;
    engine::Tweener _timer;
};
