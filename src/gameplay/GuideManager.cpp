// Guide flags: asking whether a mode's tip was shown marks it shown, so the tip opens exactly once.
#include "gameplay/GuideManager.h"

#include <string>

#include "engine/platform/PrefsStore.h"
#include "foundation/MDebug.h"
#include "foundation/MessageCenter.h"
#include "foundation/ui/ScreenCalls.h"
#include "gameplay/PlayerData.h"

namespace {
constexpr std::string_view kEasyGuideKey = "_easyGuideFinish";
}

GuideManager::GuideManager() : _easyGuideFinish(engine::PrefsStore::Current().GetInt(kEasyGuideKey) == 1) {}

void GuideManager::Initialize() {
    engine::PrefsStore& prefs = engine::PrefsStore::Current();
    if (prefs.HasKey(KEY_GUIDE)) return;
    prefs.SetInt(KEY_GUIDE, 1);
    PlayerData::Instance().GiveDefaultProp();
    IsFirstGuide = true;
    _waitingForFirstLogin = ShowFirstLogin && ShowFirstLogin();
}

void GuideManager::FirstLoginShowGuide() {
    if (!_waitingForFirstLogin) return;
    _waitingForFirstLogin = false;
    ScreenCalls::ShowUI("MenuUI");
}

bool GuideManager::IsModeGuideFinish(EGameMode mode) {
    RecordBool* record = nullptr;
    if (mode == EGameMode::Dynamic) record = &_dynamicGuideFinish;
    if (mode == EGameMode::Survival) record = &_survivalGuideFinish;
    if (!record || record->Value()) return true;
    record->SetValue(true);
    return false;
}

void GuideManager::SetEasyModeGuideFinish() {
    _easyGuideFinish = true;
    engine::PrefsStore::Current().SetInt(kEasyGuideKey, 1);
}

void GuideManager::CheckShowAddBtnGuide() {
    _isShowingAddBtnGuide = true;
    MessageCenter::SendMessage(MessageID::GUIDE_ADD_BTN_GUIDE);
}

void GuideManager::ShowGuide(bool showSkip) {
    MDebug::LogError(std::string("GuideManager.ShowGuide(") + (showSkip ? "true" : "false") +
                     "): the tutorial board is not built yet");
}
