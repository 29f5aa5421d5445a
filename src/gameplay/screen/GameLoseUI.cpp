// The lose dialog of the boards that fill up: time and score, a new game, home, and in Survival the
// revive offered for a rewarded advert.
#include "gameplay/screen/GameLoseUI.h"

#include "board/LevelManager.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "foundation/Const.h"
#include "foundation/ui/UIButton.h"
#include "gameplay/GameManager.h"
#include "gameplay/screen/DialogKit.h"

using namespace dialog;

void GameLoseUIBase::OnInitialize(engine::Node* uiRoot) {
    PopAnimUIBase::OnInitialize(uiRoot);
    Btn_Close = Bind<UIButton>("BG/Close");
    Txt_Time = Bind<engine::Text>("BG/Time");
    Txt_Score = Bind<engine::Text>("BG/Score");
    Btn_Restart = Bind<UIButton>("BG/Restart");
    Btn_Home = Bind<UIButton>("BG/Home");
    Btn_Revive = Bind<UIButton>("BG/Revive");
    Img_ReviveTip = Bind("BG/ReviveTip");
}

void GameLoseUI::OnInitialize(engine::Node* uiRoot) {
    GameLoseUIBase::OnInitialize(uiRoot);
    OnClick(Btn_Close, [this] { GoHome(); });
    OnClick(Btn_Home, [this] { GoHome(); });
    OnClick(Btn_Restart, [] {
        Close(NAME);
        GameManager::Instance().RestartGame();
    });
}

void GameLoseUI::OnShow(const UIParams& paras) {
    _open = true;
    SetText(Txt_Time, UIParam<std::string>(paras, 0));
    SetText(Txt_Score, UIParam<std::string>(paras, 1));
    PlaySound(Const::Sound::LoseGame);
    // The revive is a rewarded advert: the button shows when one is at hand, the tip with it.
    _refreshBtn = DialogAdverts::RegisterBtn(
        Btn_Revive,
        [this] {
            // The advert's reward comes a frame later: a dialog left meanwhile (home, a new game) has no
            // lost board to revive any more.
            if (!_open) return;
            Close(NAME);
            GameManager::Instance().ReviveGame();
        },
        REVIVE_PLACEMENT);
    if (_refreshBtn) _refreshBtn->Show();
    Show(Img_ReviveTip, Btn_Revive && Btn_Revive->node()->activeSelf());
    // The back key is the home button.
    PushBack(_backPushed, [this] { GoHome(); });
}

void GameLoseUI::OnClose() {
    _open = false;
    PopBack(_backPushed);
    if (_refreshBtn) _refreshBtn->Close();
    DialogAdverts::RemoveBtn(Btn_Revive);
    _refreshBtn = nullptr;
}

// The lost board is replaced at once, so entering the mode again starts fresh instead of continuing it.
void GameLoseUI::GoHome() {
    Close(NAME);
    LevelManager::Instance().ResetCurMapRandom();
    GameManager::Instance().BackToMenu();
}

// A screen torn down while open (the theme's screens rebuilt) lets its advert button go with it.
void GameLoseUI::OnDestory() {
    DialogAdverts::RemoveBtn(Btn_Revive, false);
    _refreshBtn = nullptr;
}
