// Registration of the game screen's components.
#include "gameplay/screen/GameScreenSetup.h"

#include "foundation/CommonFunction.h"
#include "foundation/ThemeManager.h"
#include "gameplay/BoardStarManager.h"
#include "gameplay/input/InputComponents.h"
#include "gameplay/screen/GameUI.h"
#include "gameplay/view/BoardScene.h"
#include "gameplay/view/NumItem.h"
#include "gameplay/view/SetMaskByMap.h"
#include "gameplay/view/TutorialBoard.h"

// Plugs the game screen into the application in one call: it registers the component types of
// cells, board, input, stars, mask and tutorial, then hands BindBoardScene to ThemeManager as the
// binder for board scenes.
void RegisterGameScreen() {
    RegisterNumItemComponents();
    RegisterBoardComponents();
    RegisterInputComponents();
    RegisterBoardStarComponents();
    RegisterBoardMaskComponents();
    RegisterTutorialComponents();
    ThemeManager::BoardSceneBinder = BindBoardScene;
}
