// Application start-up in the fixed manager order, the frame loop with the back key, pause and quit.
#include "gameplay/Main.h"

#include "board/LevelManager.h"
#include "board/MapRandom.h"
#include "engine/input/EventSystem.h"
#include "engine/platform/Http.h"
#include "engine/platform/PrefsStore.h"
#include "foundation/CommonFunction.h"
#include "foundation/LifecycleManager.h"
#include "foundation/LoadingManager.h"
#include "foundation/NotificationManager.h"
#include "foundation/PlayRandomBGM.h"
#include "foundation/Scheduler.h"
#include "foundation/SoundManager.h"
#include "foundation/ThemeManager.h"
#include "foundation/config/ConfigManger.h"
#include "foundation/localization/MLocalizationManager.h"
#include "foundation/ui/ScreenCalls.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UISound.h"
#include "gameplay/GameManager.h"
#include "gameplay/GuideManager.h"
#include "gameplay/PlayerData.h"
#include "gameplay/screen/GameScreenSetup.h"
#include "gameplay/screen/HintUI.h"

EAppLanguage Main::CurrentLanguage() {
    int index = MLocalizationManager::Instance().CurLanguageIndex();
    if (index == 2) return EAppLanguage::JP;
    if (index == 1) return EAppLanguage::Chinese;
    return EAppLanguage::English;
}

bool Main::RecordFirstLaunch() {
    auto& prefs = engine::PrefsStore::Current();
    IsFirstLaunchGame = prefs.GetInt(KEY_FIRST_LAUNCH, 0) == 0;
    if (IsFirstLaunchGame) prefs.SetInt(KEY_FIRST_LAUNCH, 1);
    return IsFirstLaunchGame.get();
}

void Main::Start() {
    // The screen staying awake and the 60 frames per second are the host's (the SDL host paces by vsync, the
    // headless host steps exactly 1/60 s); the log filter is set from the command line before the loop.
    RecordFirstLaunch();

    // The configuration tables and localization (ConfigManger) were loaded by the application before the
    // frame loop, so that a broken table ends the run with its message before any window work.
    // Sound, and the click sound of every button.
    SoundManager::Instance().Initialize();
    UISound::Handler = [](std::string_view name) { SoundManager::Instance().PlayOneShot(name, 1); };
    // The screen table and the handlers that open screens.
    const MainStartSteps& steps = Steps;
    if (steps.screens) UIManager::Instance()->SetScreens(*steps.screens);
    if (steps.prepareAhead) UIManager::Instance()->SetPrepareAhead(*steps.prepareAhead);
    UIManager::Instance()->Initialize();
    InstallNoticeHandlers();
    // The prop inventory, the rating prompt's play-time counter, number generation and the game manager, in
    // this order (the remote configuration was initialised with the tables; the command stack starts each
    // game when the game manager starts it).
    PlayerData::Instance().Initialize();
    if (steps.withInventory) steps.withInventory();
    MapRandomManager::Instance().Initialize();
    GameManager::Instance().Initialize();
    // Themes.
    ThemeManager::Instance().Initialize();
    // The level manager; it binds to the theme's boards when the theme scene has loaded.
    LevelManager::Instance().Initialize();
    // What the boards report reaches the game manager, achievements, analytics, gifts and adverts.
    if (steps.withBoards) steps.withBoards();
    // Background music.
    PlayRandomBGM::Instance().Initialize();
    // The network check (its settings were read by the application).
    if (steps.network) steps.network();

    PlayRandomBGM::Instance().StartPlayMusic();
    LifecycleManager::Instance();
    LoadingManager::Instance();
    ThemeManager::ThemeReadyHandler = [] { GuideManager::Instance().Initialize(); };
    ThemeManager::HoldMenu = [] { return GuideManager::Instance().IsFirstGuide; };
    ThemeManager::Instance().LoadDefaultTheme();
    NotificationManager::Instance().Initialize();
}

void Main::Update() {
    // Answers of web requests reach the game here, on the main thread, before the frame's callbacks.
    engine::Http::Poll();
    Scheduler::Instance().Update();
    if (engine::EventSystem* input = CommonFunction::Input; input && input->BackPressed()) OnBackKey();
}

void Main::OnBackKey() {
    if (_keyEscapeEvt.empty()) {
        // Staying is the safe answer, so it takes the box's primary button; quitting is the other one.
        ConfigManger& texts = ConfigManger::Instance();
        ScreenCalls::ShowMessageBox(
            texts.GetTextContent(QUIT_TEXT_ID), {},
            [] {
                if (QuitApplication) QuitApplication(0);
            },
            texts.GetTextContent(ScreenCalls::NO_TEXT_ID), texts.GetTextContent(ScreenCalls::YES_TEXT_ID));
        return;
    }
    // The screen that pushed the action pops it when it closes.
    auto top = _keyEscapeEvt.back();
    top();
}

void Main::OnApplicationPause(bool isPaused) {
    // Both ways the store is made durable; leaving reschedules the reminders from now.
    engine::PrefsStore::Current().Flush();
    if (isPaused) NotificationManager::Instance().SetGameNotification();
}

void Main::OnApplicationQuit() {
    engine::PrefsStore::Current().Flush();
}
