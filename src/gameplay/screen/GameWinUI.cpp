// The win dialog: the time and score of the won game; back to the menu or a new game of the mode.
#include "gameplay/screen/GameWinUI.h"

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

void GameWinUI::OnInitialize(engine::Node* uiRoot) {
    GameWinUIBase::OnInitialize(uiRoot);
    auto toMenu = [] {
        Close(NAME);
        GameManager::Instance().BackToMenu();
    };
    OnClick(Btn_Close, toMenu);
    OnClick(Btn_Back, toMenu);
    OnClick(Btn_Restart, [] {
        Close(NAME);
        GameManager::Instance().RestartGame();
    });
}

void GameWinUI::OnShow(const UIParams& paras) {
    SetText(Txt_Time, UIParam<std::string>(paras, 0));
    SetText(Txt_Score, UIParam<std::string>(paras, 1));
    PlaySound(Const::Sound::WinGame);
}
