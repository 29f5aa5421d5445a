// The no-move notice: no pair and no add left; back to the menu or a new game.
#include "gameplay/screen/NoMoveTipUI.h"

#include "engine/ui/Text.h"
#include "foundation/ui/UIButton.h"
#include "gameplay/GameManager.h"
#include "gameplay/screen/DialogKit.h"

using namespace dialog;

// Both buttons and the back key close the notice; restart then also calls PauseToRestartGame.
// Setup binds the nodes before the click handlers are attached to them, and OnShow's PushBack is
// undone by PopBack in OnClose, with _backPushed carrying the state between the two.
void NoMoveTipUIBase::OnInitialize(engine::Node* uiRoot) {
    PopAnimUIBase::OnInitialize(uiRoot);
    Btn_Return = Bind<UIButton>("BG/Return");
    Txt_Return_Text = Bind<engine::Text>("BG/Return/Text");
    Btn_Restart = Bind<UIButton>("BG/Restart");
    Txt_Restart_Text = Bind<engine::Text>("BG/Restart/Text");
}

void NoMoveTipUI::OnInitialize(engine::Node* uiRoot) {
    NoMoveTipUIBase::OnInitialize(uiRoot);
    OnClick(Btn_Return, [] { Close(NAME); });
    OnClick(Btn_Restart, [] {
        Close(NAME);
        GameManager::Instance().PauseToRestartGame();
    });
}

void NoMoveTipUI::OnShow(const UIParams&) {
    PushBack(_backPushed, [] { Close(NAME); });
}

void NoMoveTipUI::OnClose() {
    PopBack(_backPushed);
}
