// Element look-up for the screens, and pop-up dialogs: the panel (the root's second child) scales in with
// an overshoot and out again.
#include "foundation/ui/UIBase.h"

#include "engine/scene/Node.h"
#include "foundation/MDebug.h"

void LogMissingElement(const engine::Node* root, std::string_view path, bool lacksComponent) {
    std::string line = "screen " + (root ? root->name() : std::string("?")) + ": element \"";
    line.append(path).append(lacksComponent ? "\" lacks its component" : "\" missing");
    MDebug::LogError(line);
}

void PopAnimUIBase::OnInitialize(engine::Node* uiRoot) {
    _animTrans = uiRoot && uiRoot->ChildCount() > 1 ? uiRoot->GetChild(1) : nullptr;
}

void PopAnimUIBase::DoShowAnimation() {
    if (!_animTrans) return;
    _animTrans->rect().SetLocalScale(0.0f);
    _showTween = engine::Tween::Scale(_animTrans, 1.0f, ANIM_TIME).SetEase(engine::Ease::OutBack);
}

void PopAnimUIBase::DoCloseAnimation(UICallback callback) {
    if (!_animTrans) {
        if (callback) callback();
        return;
    }
    // A close during the opening takes over from where the panel stands; an earlier close keeps running
    // so its callback is not lost.
    _showTween.Kill();
    engine::Tween::Scale(_animTrans, 0.0f, ANIM_TIME)
        .SetEase(engine::Ease::InBack)
        .OnComplete([cb = std::move(callback)] {
            if (cb) cb();
        });
}
