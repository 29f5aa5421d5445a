// Foreground and background relaying, with the two-frame delay after an advert switches it back on.
#include "foundation/LifecycleManager.h"

#include "foundation/Scheduler.h"

// Relays window focus changes as foreground and background events while _isValidate is set.
// _inForeground follows the window even when relaying is off, so a change in that time is dropped,
// not sent later.
void LifecycleManager::OnApplicationEnterForground() {
    if (_isValidate) OnEnterForground.Invoke();
}

void LifecycleManager::OnApplicationEnterBackground() {
    if (_isValidate) OnEnterBackground.Invoke();
}

void LifecycleManager::SetValidate(bool validate) {
    OnScheduler on(this, "LifecycleManager.validate", [this] { _isValidate = true; });
    // An equal owner and tag find the waiting callback; left there, it would switch relaying on
    // again after SetValidate(false).
    Scheduler::Instance().RemoveFrame(on);
    if (!validate)
        _isValidate = false;
    else
        Scheduler::Instance().AddFrame(2, false, on);
}

void LifecycleManager::OnWindowEvent(engine::LifecycleEvent e) {
    using E = engine::LifecycleEvent;
    // The flag makes a focus loss followed by minimizing count once.
    if ((e == E::FocusLost || e == E::Minimized) && _inForeground) {
        _inForeground = false;
        OnApplicationEnterBackground();
    } else if ((e == E::FocusGained || e == E::Restored) && !_inForeground) {
        _inForeground = true;
        OnApplicationEnterForground();
    }
}

void LifecycleManager::OnDestroy() {
    // The waiting lambda holds this, so it must go first; an empty one matches by owner and tag.
    Scheduler::Instance().RemoveFrame(OnScheduler(this, "LifecycleManager.validate", [] {}));
    SceneSingleton<LifecycleManager>::OnDestroy();
}
