// The interstitial notice: two seconds, then the advert.
#include "meta/screen/ShowADUI.h"

#include "engine/ui/Text.h"
#include "foundation/ui/ScreenCalls.h"

void ShowADUIBase::OnInitialize(engine::Node* uiRoot) {
    PopAnimUIBase::OnInitialize(uiRoot);
    Txt_Content = Bind<engine::Text>("BG/Content");
}

void ShowADUI::OnShow(const UIParams& paras) {
    _closeAction = UIParam<std::function<void()>>(paras, 0);
    _timer.Kill();
    _timer = engine::Tween::DelayedCall(timer, [] { ScreenCalls::CloseUI(NAME); });
}

void ShowADUI::OnClose() {
    _timer.Kill();
    // The action may open screens of its own: it runs once this one has gone.
    if (auto action = std::move(_closeAction)) {
        _closeAction = nullptr;
        ScreenCalls::WhenClosed(NAME, std::move(action));
    }
}
