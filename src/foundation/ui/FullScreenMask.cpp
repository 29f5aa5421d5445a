// The full-screen touch blocker and the delayed-button tool.
#include "foundation/ui/FullScreenMask.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "foundation/MDebug.h"
#include "foundation/ObjectPool.h"
#include "foundation/Scheduler.h"

using Extend::Pool::ObjectPool;

namespace {
// Above the three screen canvases, so nothing under it receives a touch while it is on.
constexpr int kBlockerSortOrder = 1000;
}  // namespace

// The blocker is built on first use and reused afterwards. It starts inactive, so building it
// blocks nothing until SetState switches it on.
engine::Node* FullScreenMask::Blocker() {
    if (_blocker) return _blocker;
    _blocker = node()->CreateChild("Blocker");
    _blocker->rect().Stretch();
    auto* canvas = _blocker->AddComponent<engine::Canvas>();
    canvas->sortOrder = kBlockerSortOrder;
    auto* img = _blocker->AddComponent<engine::Image>();
    // Alpha 0 keeps the image invisible while it still covers the whole screen and catches the
    // touches.
    img->SetColor({0, 0, 0, 0});
    _blocker->SetActive(false);
    return _blocker;
}

void FullScreenMask::SetEnable(float timer) {
    SetState(true);
    // The timer is known by its owner and name, so removing it before adding restarts the wait.
    // SetEnable(2) followed one second later by SetEnable(5) unblocks at second 6. With timer 0
    // the pending one is cancelled and the mask stays on until it is switched off by a call.
    OnScheduler off(this, "FullScreenMask.off", [this] { SetDisable(); });
    Scheduler::Instance().RemoveTimer(off);
    if (timer > 0) Scheduler::Instance().AddTimer(timer, false, off);
}

void FullScreenMask::SetDisable() {
    SetState(false);
}

void FullScreenMask::SetState(bool state) {
    Blocker()->SetActive(state);
}

bool FullScreenMask::IsEnabled() const {
    return _blocker && _blocker->activeSelf();
}

void FullScreenMask::OnDestroy() {
    // Owner and name are enough to find the timer, so an empty callback does here. Left running,
    // it would call into a destroyed object.
    Scheduler::Instance().RemoveTimer(OnScheduler(this, "FullScreenMask.off", [] {}));
    SceneSingleton<FullScreenMask>::OnDestroy();
}

void DelayShowBtnTool::AddBtn(engine::Node* btn, float delayTimer) {
    if (!btn) {
        MDebug::LogError("DelayShowBtnTool.AddBtn: no button");
        return;
    }
    // One repeating tick serves all the buttons. It starts with the first button and runs until
    // OnDestroy.
    if (!_inited) {
        _inited = true;
        Scheduler::Instance().AddTimer(_updateTime, true,
                                       OnScheduler(this, "DelayShowBtnTool.tick", [this] { Tick(); }));
    }
    // A button added twice starts its delay afresh. This must come before hiding it, because
    // RemoveBtn shows the button again.
    RemoveBtn(btn);
    btn->SetActive(false);
    DelayBtnInfo* info = ObjectPool::Spawn<DelayBtnInfo>();
    *info = DelayBtnInfo{btn, delayTimer, delayTimer};
    _delayBtns.push_back(info);
}

void DelayShowBtnTool::Tick() {
    // Runs backwards because RemoveBtn erases entry i, which would shift entries not yet visited.
    // A delay of 0.25 goes to 0.15, 0.05, -0.05, so the button shows on the third tick.
    for (int i = static_cast<int>(_delayBtns.size()) - 1; i >= 0; --i) {
        _delayBtns[i]->remaining -= _updateTime;
        if (_delayBtns[i]->remaining <= 0) RemoveBtn(i);
    }
}

// Dropping an entry also shows its button, whether its delay ran out or not. An index out of range
// is ignored.
void DelayShowBtnTool::RemoveBtn(int index) {
    if (index < 0 || index >= static_cast<int>(_delayBtns.size())) return;
    DelayBtnInfo* info = _delayBtns[index];
    _delayBtns.erase(_delayBtns.begin() + index);
    if (info->btn) info->btn->SetActive(true);
    *info = DelayBtnInfo{};
    ObjectPool::Recycle(info);
}

void DelayShowBtnTool::RemoveBtn(engine::Node* btn) {
    for (int i = static_cast<int>(_delayBtns.size()) - 1; i >= 0; --i)
        if (_delayBtns[i]->btn == btn) RemoveBtn(i);
}

void DelayShowBtnTool::OnDestroy() {
    Scheduler::Instance().RemoveTimer(OnScheduler(this, "DelayShowBtnTool.tick", [] {}));
    // The records go back to the pool without showing their buttons, unlike RemoveBtn.
    for (DelayBtnInfo* info : _delayBtns) {
        *info = DelayBtnInfo{};
        ObjectPool::Recycle(info);
    }
    _delayBtns.clear();
    SceneSingleton<DelayShowBtnTool>::OnDestroy();
}
