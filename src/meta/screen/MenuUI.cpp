// Main menu behaviour: mode buttons enter their modes through the game flow, tip buttons explain a mode,
// side buttons open their screens by name, and each opening runs the offer check.
#include "meta/screen/MenuUI.h"

#include "engine/platform/PrefsStore.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "foundation/MDebug.h"
#include "foundation/MessageCenter.h"
#include "foundation/ThemeManager.h"
#include "foundation/ui/ScreenCalls.h"
#include "foundation/ui/UIButton.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/GameManager.h"
#include "meta/GameAnalyticsManager.h"
#include "meta/RateManager.h"

namespace {

// Connects the menu's buttons to game modes and screens, and decides which offer a visit to the
// menu brings. Each OnShow refreshes the score and tier, runs the offer check once and then
// listens for a message that can run it again while the menu is open. OnClose undoes the listening
// and closes the tier display. The listener is built by one helper for both adding and removing,
// so its owner and name always agree.
Callback<> RecommendListener(MenuUI* menu) {
    return Callback<>(menu, "MenuUI.recommend", [menu] { menu->CheckShowRecommend(); });
}
}  // namespace

void MenuUIBase::OnInitialize(engine::Node*) {
    Btn_Classic = Bind<UIButton>("Modes/Classic");
    Btn_Dynamic = Bind<UIButton>("Modes/Dynamic");
    Btn_Easy = Bind<UIButton>("Modes/Easy");
    Btn_Survival = Bind<UIButton>("Modes/Survival");
    Btn_ClassicTip = Bind<UIButton>("Modes/Classic/Tip");
    Btn_DynamicTip = Bind<UIButton>("Modes/Dynamic/Tip");
    Btn_EasyTip = Bind<UIButton>("Modes/Easy/Tip");
    Btn_SurvivalTip = Bind<UIButton>("Modes/Survival/Tip");
    Btn_Rank = Bind<UIButton>("Bottom/Rank");
    Btn_Setting = Bind<UIButton>("Bottom/Setting");
    Btn_LeaderBoard = Bind<UIButton>("Bottom/LeaderBoard");
    Btn_Achieve = Bind<UIButton>("Bottom/Achieve");
    Txt_BestScore = Bind<engine::Text>("Best/Score");
    RankItem.AlwaysShowNumber = true;
    RankItem.Init(_uiRoot);
}

void MenuUI::OnInitialize(engine::Node* uiRoot) {
    MenuUIBase::OnInitialize(uiRoot);
    // These helpers skip a button that was not found in the layout, so a missing one loses its
    // action without stopping the setup. The handlers copy the screen name or mode, because the
    // helper's parameters are gone by the time of a click.
    auto open = [](UIButton* b, const char* screen) {
        if (b) b->onClick.AddListener([screen] { ScreenCalls::ShowUI(screen); });
    };
    open(Btn_Rank, "StatisticsUI");
    open(Btn_Setting, "SettingUI");
    open(Btn_LeaderBoard, "LeaderBoardUI");
    open(Btn_Achieve, "AchievementUI");
    auto play = [](UIButton* b, EGameMode mode) {
        if (b) b->onClick.AddListener([mode] { GameManager::Instance().SetGameMode(mode); });
    };
    play(Btn_Classic, EGameMode::Classic);
    play(Btn_Dynamic, EGameMode::Dynamic);
    play(Btn_Survival, EGameMode::Survival);
    play(Btn_Easy, EGameMode::Easy);
    auto tip = [](UIButton* b, EGameMode mode) {
        if (b) b->onClick.AddListener([mode] { ScreenCalls::ShowUI("ModeTipUI", {mode}); });
    };
    tip(Btn_ClassicTip, EGameMode::Classic);
    tip(Btn_DynamicTip, EGameMode::Dynamic);
    tip(Btn_SurvivalTip, EGameMode::Survival);
    // Easy mode explains itself on a screen of its own, so it does not go through the shared mode
    // tip.
    if (Btn_EasyTip) Btn_EasyTip->onClick.AddListener([] { ScreenCalls::ShowUI("EasyGuideUI", {false}); });
}

void MenuUI::OnShow(const UIParams&) {
    if (Txt_BestScore) Txt_BestScore->SetText(std::to_string(GameManager::Instance().BestScore.Value()));
    RankItem.Show();
    GameAnalyticsManager::Instance().SendScreenEvent("home");
    CheckShowRecommend();
    MessageCenter::AddListener(MessageID::UI_MENU_CHECK_SHOW_RECOMMEND, RecommendListener(this));
}

void MenuUI::OnClose() {
    MessageCenter::RemoveListener(MessageID::UI_MENU_CHECK_SHOW_RECOMMEND, RecommendListener(this));
    RankItem.Close();
}

// A menu freed while showing (a theme change, the end of the run) must not leave its listener behind.
void MenuUI::OnDestory() {
    // After a normal close this runs OnClose a second time, with no flag to stop it, so anything
    // added there must tolerate being repeated.
    OnClose();
}

void MenuUI::CheckShowRecommend() {
    engine::PrefsStore& store = engine::PrefsStore::Current();
    // The very first check only leaves its mark and offers nothing. The stored value is not raised
    // beyond 1; it just tells the first visit from later ones.
    if (store.GetInt(KEY_ENTER_MENU_COUNT, 0) == 0) {
        store.SetInt(KEY_ENTER_MENU_COUNT, 1);
        return;
    }
    // The order is the priority, and a true result ends the check, which keeps it to one offer.
    // The first-day test sits after the theme choice, so a new player can still get that one but
    // neither the rating prompt nor the wheel.
    if (ThemeManager::Instance().ShowChooseTheme()) return;
    if (FirstDayLaunchGame::IsFirstDayLaunchGame()) return;
    if (RateManager::Instance().ShowRateUI()) return;
    ScreenCalls::ShowUI("RouletteUI");
}
