// The win dialog: the time and score of the won game; back to the menu or a new game of the mode.
#include "gameplay/screen/GameWinUI.h"

#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "foundation/Const.h"
#include "foundation/ui/UIButton.h"
#include "gameplay/GameManager.h"
#include "gameplay/screen/DialogKit.h"

using namespace dialog;

void GameWinUIBase::OnInitialize(engine::Node* uiRoot) {
    PopAnimUIBase::OnInitialize(uiRoot);
    Btn_Close = Bind<UIButton>("BG/Close");
    Txt_Time = Bind<engine::Text>("BG/Time");
    Txt_Score = Bind<engine::Text>("BG/Score");
    Btn_Restart = Bind<UIButton>("BG/Restart");
    Btn_Back = Bind<UIButton>("BG/Back");
}

void GameWinUI::ToMenu() {
    Close(NAME);
    GameManager::Instance().BackToMenu();
}

void GameWinUI::OnInitialize(engine::Node* uiRoot) {
    GameWinUIBase::OnInitialize(uiRoot);
    _veil = uiRoot ? uiRoot->Find("Mask") : nullptr;
    OnClick(Btn_Close, ToMenu);
    OnClick(Btn_Back, ToMenu);
    OnClick(Btn_Restart, [] {
        Close(NAME);
        GameManager::Instance().RestartGame();
    });
}

void GameWinUI::OnShow(const UIParams& paras) {
    SetText(Txt_Time, UIParam<std::string>(paras, 0));
    SetText(Txt_Score, UIParam<std::string>(paras, 1));
    PlaySound(Const::Sound::WinGame);
    if (auto* veil = _veil ? _veil->GetComponent<engine::CanvasGroup>() : nullptr) {
        engine::Tween::Kill(_veil);
        veil->SetAlpha(0.0f);
        engine::Tween::Fade(_veil, 1.0f, VEIL_FADE_TIME);
    }
    // The back key leaves the way the dialog's own back button does, not through the pause dialog below.
    PushBack(_backPushed, ToMenu);
}

void GameWinUI::OnClose() {
    PopBack(_backPushed);
}
