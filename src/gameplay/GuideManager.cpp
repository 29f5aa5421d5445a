// Guide flags (asking whether a mode's tip was shown marks it shown, so the tip opens exactly once) and the
// tutorial's life: its board is a scene of its own, loaded from the theme's template when the tutorial
// starts and unloaded when it ends, so nothing of it outlives the tutorial.
#include "gameplay/GuideManager.h"

#include "board/LevelManager.h"
#include "engine/platform/PrefsStore.h"
#include "engine/scene/World.h"
#include "foundation/MDebug.h"
#include "foundation/MessageCenter.h"
#include "foundation/Resources.h"
#include "foundation/ThemeManager.h"
#include "foundation/ui/ScreenCalls.h"
#include "gameplay/GameManager.h"
#include "gameplay/Map_Tutorial.h"
#include "gameplay/PlayerData.h"
#include "gameplay/view/SetMaskByMap.h"
#include "gameplay/view/TutorialBoard.h"

GuideManager::GuideManager() : _easyGuideFinish(engine::PrefsStore::Current().GetInt(KEY_EASY_GUIDE) == 1) {}

GuideManager::~GuideManager() {
    // A run that ends inside the tutorial: its scene goes with the world, the board must not be named here.
    _map = nullptr;
}

void GuideManager::Initialize() {
    IsFirstGuide = false;
    engine::PrefsStore& prefs = engine::PrefsStore::Current();
    if (prefs.HasKey(KEY_GUIDE)) {
        GameManager::Instance().Events().ShowBanner();
    } else {
        prefs.SetInt(KEY_GUIDE, 1);
        PlayerData::Instance().GiveDefaultProp();
        IsFirstGuide = true;
        _waitingForFirstLogin = ShowFirstLogin && ShowFirstLogin();
        // Without a first-login screen the tutorial starts now; the theme loader opens the menu if it does
        // not.
        if (!_waitingForFirstLogin) StartFirstLaunchTutorial(false);
    }
    _easyGuideFinish = prefs.GetInt(KEY_EASY_GUIDE) == 1;
}

void GuideManager::FirstLoginShowGuide() {
    if (!_waitingForFirstLogin) return;
    _waitingForFirstLogin = false;
    StartFirstLaunchTutorial(true);
}

void GuideManager::StartFirstLaunchTutorial(bool openMenu) {
    if (PlayFirstLaunchTutorial && ShowGuide(false)) return;
    IsFirstGuide = false;
    if (openMenu) ScreenCalls::ShowUI("MenuUI");
}

bool GuideManager::ShowGuide(bool showSkip) {
    GameManager::Instance().Events().HideBanner();
    engine::World* world = engine::World::Current();
    if (!world) {
        MDebug::LogError("ShowGuide: no scene to show the tutorial in");
        return false;
    }
    // One tutorial board at a time.
    if (_map) DestroyTutorialBoard();
    const std::string relative =
        std::string(TEMPLATE_FOLDER) + ThemeManager::TutorialTemplateName.get() + ".json";
    if (!Resources::Exists(relative)) {
        MDebug::LogError(relative + ": the tutorial board is missing");
        return false;
    }
    _sceneName = "Tutorial" + std::to_string(++_runs);
    engine::Scene* scene = world->LoadScene(Resources::Path(relative), true, _sceneName);
    TutorialBoard* board = nullptr;
    if (scene && !scene->roots().empty()) board = scene->roots().front()->GetComponent<TutorialBoard>();
    _map = board ? board->Board() : nullptr;
    if (!_map) {
        MDebug::LogError(relative + ": the tutorial template has no TutorialBoard on its root");
        world->UnloadScene(_sceneName);
        return false;
    }
    // The board mask follows the endless grid of the current mode; the tutorial board lies within it.
    if (SetMaskByMap* mask = SetMaskByMap::Instance()) mask->OnGameStart();
    ScreenCalls::CloseUI("MenuUI");
    ScreenCalls::CloseUI("SettingUI");
    ScreenCalls::ShowUI("GuideUI", {_map, showSkip});
    _map->StartTutorial();
    return true;
}

void GuideManager::CloseGuide(bool isFinish) {
    IsFirstGuide = false;
    GameManager::Instance().Events().OnGuideClose(isFinish);
    ScreenCalls::CloseUI("GuideUI");
    ScreenCalls::ShowUI("MenuUI");
    DestroyTutorialBoard();
    GameManager::Instance().Events().ShowBanner();
}

void GuideManager::DestroyTutorialBoard() {
    if (!_map) return;
    // The board lets go of the level manager, the commands and the selection as its object is destroyed;
    // the selection is let go at once, so no tap reaches a board on its way out.
    LevelManager& lm = LevelManager::Instance();
    if (lm.CurMap == _map) {
        if (ISelectionInput* selection = lm.Companions.Selection) selection->Disable();
        lm.CurMap = nullptr;
    }
    _map = nullptr;
    if (engine::World* world = engine::World::Current()) world->UnloadScene(_sceneName);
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
    engine::PrefsStore::Current().SetInt(KEY_EASY_GUIDE, 1);
}

void GuideManager::CheckShowAddBtnGuide() {
    _isShowingAddBtnGuide = true;
    MessageCenter::SendMessage(MessageID::GUIDE_ADD_BTN_GUIDE);
}

bool GuideManager::AddBtnGuideFinish() {
    if (!_isShowingAddBtnGuide) return false;
    _isShowingAddBtnGuide = false;
    _addBtnGuideFinish.SetValue(true);
    return true;
}

bool GuideManager::NeedShowRefreshBtnGuide() {
    if (_refreshBtnGuideFinish.GetValue()) return false;
    _isShowingRefreshBtnGuide = true;
    return true;
}

bool GuideManager::RefreshBtnGuideFinish() {
    if (!_isShowingRefreshBtnGuide) return false;
    _isShowingRefreshBtnGuide = false;
    _refreshBtnGuideFinish.SetValue(true);
    return true;
}
