// The loading screen's pulse.
#include "gameplay/screen/LoadingUI.h"

// Loops the dots' scale between 1 and 1.15 from OnShow until OnClose kills the tween, which never
// ends itself.
void LoadingUI::OnInitialize(engine::Node*) {
    _dots = Bind("Panel/Dots");
}

void LoadingUI::OnShow(const UIParams&) {
    if (!_dots) return;
    _dots->rect().SetLocalScale(1.0f);
    _pulse = engine::Tween::Scale(_dots, 1.15f, 0.45f).SetEase(engine::Ease::InOutSine).SetLoops(-1, true);
}

void LoadingUI::OnClose() {
    _pulse.Kill();
}
