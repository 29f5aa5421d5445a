// Registration of the game screen's components and screen classes, and the boards' hand-offs to screens.
#include "gameplay/screen/GameScreenSetup.h"

#include <string>

#include "board/BoardViews.h"
#include "foundation/CommonFunction.h"
#include "foundation/SoundManager.h"
#include "foundation/ThemeManager.h"
#include "foundation/ui/FullScreenMask.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/BoardStarManager.h"
#include "gameplay/input/InputComponents.h"
#include "gameplay/input/MouseEvent.h"
#include "gameplay/screen/GameUI.h"
#include "gameplay/view/BoardScene.h"
#include "gameplay/view/NumItem.h"
#include "gameplay/view/SetMaskByMap.h"

void RegisterGameScreen() {
    RegisterNumItemComponents();
    RegisterBoardComponents();
    RegisterInputComponents();
    RegisterBoardStarComponents();
    RegisterBoardMaskComponents();
    RegisterGameScreenClasses();
    ThemeManager::BoardSceneBinder = BindBoardScene;
}

void StartGameScreenHooks() {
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
