// Registration of the game screen's components and screen classes, and the game managers' start-up.
#include "gameplay/screen/GameScreenSetup.h"

#include <string>
#include <utility>
#include <vector>

#include "board/BoardViews.h"
#include "board/LevelManager.h"
#include "board/MapCommands.h"
#include "board/MapRandom.h"
#include "foundation/Scheduler.h"
#include "foundation/SoundManager.h"
#include "foundation/ThemeManager.h"
#include "foundation/ui/FullScreenMask.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/PlayerData.h"
#include "gameplay/ScreenCalls.h"
#include "gameplay/input/MouseEvent.h"
#include "foundation/CommonFunction.h"
#include "gameplay/screen/GameUI.h"
#include "gameplay/view/BoardScene.h"
#include "gameplay/view/NumItem.h"

void RegisterGameScreen() {
    RegisterNumItemComponents();
    RegisterBoardComponents();
    RegisterGameScreenClasses();
    ThemeManager::BoardSceneBinder = BindBoardScene;
}

namespace {
// Actions waiting for a screen to finish closing; checked once per frame.
struct ClosingWatch {
    std::vector<std::pair<std::string, std::function<void()>>> pending;
    void Tick() {
        UIManager* ui = UIManager::Instance();
        for (size_t i = 0; i < pending.size();) {
            if (ui && ui->IsTheUIShowing(pending[i].first)) {
                ++i;
                continue;
            }
            auto action = std::move(pending[i].second);
            pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
            if (action) action();
        }
    }
};
ClosingWatch& Watch() {
    static ClosingWatch w;
    return w;
}
}  // namespace

void StartGameManagers() {
    MouseEvent::Bind(CommonFunction::Input);
    MapCmdManager::Instance().Initialize();
    PlayerData::Instance().Initialize();
    MapRandomManager::Instance().Initialize();
    GameManager::Instance().Initialize();
    LevelManager::Instance().Initialize();

    ScreenCalls::ShowHandler = [](std::string_view name, const ScreenArgs& args) {
        if (UIManager* ui = UIManager::Instance()) ui->ShowGameUI(std::string(name), args);
    };
    ScreenCalls::CloseHandler = [](std::string_view name) {
        if (UIManager* ui = UIManager::Instance()) ui->CloseGameUI(std::string(name));
    };
    ScreenCalls::WhenClosedHandler = [](std::string_view name, std::function<void()> action) {
        Watch().pending.emplace_back(std::string(name), std::move(action));
    };
    Scheduler::Instance().AddUpdator(OnScheduler(&Watch(), "ClosingWatch", [] { Watch().Tick(); }));
    BoardHooks::OpenScreen = [](std::string_view name) {
        if (UIManager* ui = UIManager::Instance()) ui->ShowGameUI(std::string(name));
    };
    BoardHooks::BlockTouches = [](float seconds) {
        if (FullScreenMask* mask = FullScreenMask::Instance()) mask->SetEnable(seconds);
    };
    BoardHooks::PlaySound = [](std::string_view name, int priority) {
        SoundManager::Instance().PlayOneShot(name, priority);
    };
}
