// Loading screen timing: a minimum display time counted down per frame, and the work's own completion.
#include "foundation/LoadingManager.h"

#include "engine/platform/Time.h"
#include "foundation/ui/ScreenCalls.h"
#include "foundation/ui/UIManager.h"

void LoadingManager::ShowLoading() {
    _showTime = MIN_SHOW_TIME;
    _timeComplete = false;
    _logicComplete = false;
    ScreenCalls::ShowUI("LoadingUI");
}

void LoadingManager::Update() {
    if (_timeComplete) return;
    _showTime -= engine::Time::deltaTime();
    if (_showTime <= 0) {
        _timeComplete = true;
        TrulyCloseLoading();
    }
}

void LoadingManager::CloseLoading() {
    _logicComplete = true;
    TrulyCloseLoading();
}

void LoadingManager::TrulyCloseLoading() {
    if (!_timeComplete || !_logicComplete) return;
    ScreenCalls::CloseUI("LoadingUI");
}
