// The pause dialog: holds the game while open, shows the mode's rules, and offers continue, a confirmed
// restart and home.
#include "gameplay/screen/PauseUI.h"

#include "engine/ui/Text.h"
#include "foundation/ui/ScreenCalls.h"
#include "foundation/ui/UIButton.h"
#include "gameplay/GameManager.h"
#include "gameplay/screen/DialogKit.h"

using namespace dialog;

// Opening pauses the game and closing resumes it, so every way out goes through Close and OnClose.
// The close button, the info button and the back key share CloseAndContinue, and restart and home
// call it before their own steps. The rules text is chosen by the current mode, both on showing
// and when the tree is filled ahead.
void PauseUIBase::OnInitialize(engine::Node* uiRoot) {
    PopAnimUIBase::OnInitialize(uiRoot);
    Btn_Close = Bind<UIButton>("BG/Close");
    Txt_Content = Bind<engine::Text>("BG/Content");
    Btn_Info = Bind<UIButton>("BG/Info");
    Btn_Restart = Bind<UIButton>("BG/Restart");
    Btn_Home = Bind<UIButton>("BG/Home");
}

void PauseUI::OnInitialize(engine::Node* uiRoot) {
    PauseUIBase::OnInitialize(uiRoot);
    OnClick(Btn_Close, [this] { CloseAndContinue(); });
    OnClick(Btn_Info, [this] { CloseAndContinue(); });
    OnClick(Btn_Restart, [this] { Restart(); });
    OnClick(Btn_Home, [this] { Home(); });
}

int PauseUI::ContentTextId(EGameMode mode) {
    switch (mode) {
        case EGameMode::Classic:
            return 2001;
        case EGameMode::Dynamic:
            return 2002;
        case EGameMode::Survival:
            return 2003;
        case EGameMode::Easy:
            return 2004;
        default:
            return -1;
    }
}

void PauseUI::FillAhead(engine::Node* tree) {
    const int id = ContentTextId(CurMode());
    // A mode without a text gives -1, and the label then keeps what it has. Easy gives 2004, so
    // text 2004 is written.
    if (id > 0) SetText(FindElement<engine::Text>(tree, "BG/Content"), Text(id));
}

void PauseUI::OnShow(const UIParams&) {
    GameManager::Instance().PauseGame(true);
    const int id = ContentTextId(CurMode());
    if (id > 0) SetText(Txt_Content, Text(id));
    PushBack(_backPushed, [this] { CloseAndContinue(); });
}

void PauseUI::OnClose() {
    PopBack(_backPushed);
    GameManager::Instance().PauseGame(false);
}

void PauseUI::CloseAndContinue() {
    Close(NAME);
    GameManager::Instance().Events().ShowInterstitial("pause_continue");
}

void PauseUI::Restart() {
    const EGameMode mode = CurMode();
    IGameEvents& events = GameManager::Instance().Events();
    // The mode and map time are reported before the dialog closes and the pause is lifted.
    events.OnLevelRetry(mode, CurMapTimer());
    if (mode == EGameMode::Classic)
        events.OnLevelEvent("level_reset", GameManager::Instance().LevelID.Value(), CurMapTimer());
    CloseAndContinue();
    // The restart itself waits for the confirm callback; the cancel side has no action.
    ScreenCalls::ShowMessageBox(
        Text(RESTART_QUESTION_TEXT_ID), [] { GameManager::Instance().PauseToRestartGame(); }, nullptr);
    GameManager::Instance().Events().ShowInterstitial("restart");
}

void PauseUI::Home() {
    CloseAndContinue();
    GameManager::Instance().Events().ShowInterstitial("return_home");
    GameManager::Instance().BackToMenu();
}
