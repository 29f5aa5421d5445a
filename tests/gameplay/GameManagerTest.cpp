// Game flow: the Classic run across level wins and losses, restarts from the pause, refusals before a game
// and while paused, props spent only on success, Survival loss and revive, first-entry tips and the
// offline notice, and a saved game continued after the process restarts.
#include "gameplay/GameManager.h"

#include "FlowTestSupport.h"

namespace {

class GameManagerTest : public FlowTest {
  protected:
    void SetUp() override {
        FlowTest::SetUp();
        AdsController::Instance().SetInterstitialRecorder(
            [this](std::string_view placement) { interstitials.emplace_back(placement); });
        // A one-row daily table and a day in the middle of a month, so a reward is due on a fresh store.
        DailyRewardData row;
        row.ID = 1;
        row.NorReward = "1:1";
        row.DeserializeMember();
        DailyRewardDataConfig* daily = ConfigManger::Instance().DailyRewardData;
        daily->AddData(row);
        daily->DataCount = 1;
        DailyRewardManager::Instance().Initialize();
        DailyRewardManager::Instance().Now = [] {
            return std::chrono::sys_days{std::chrono::year{2026} / 3 / 15} + std::chrono::hours{12};
        };
    }

    std::vector<std::string> interstitials;  // placements asked for, in order
    int RewardOffers() const { return ShownCount("DailyRewardUI"); }

    // A Classic game on the given digits (the run's level and score as they are).
    void StartClassic(const std::vector<int>& digits) {
        gm().SetGameMode(EGameMode::Classic);
        LevelManager::Instance().ResetCurMapFixed(digits);
    }
    void StartSurvival(const std::vector<int>& cells) {
        gm().SetGameMode(EGameMode::Survival);
        LevelManager::Instance().ResetCurMapFixed(cells);
    }
};

TEST_F(GameManagerTest, ClassicLevelWonRaisesTheLevelAfterTwoFramesAndDealsTheNextBoardAfterThreeSeconds) {
    gm().LevelID.SetValue(3);
    gm().LoadCurLvConfig();
    StartClassic({5, 5});
    gm().SetNewClassicCurScore(20);
    std::vector<bool> ends;
    gm().OnGameEnd.Add(Callback<bool>(this, "end", [&](bool win) { ends.push_back(win); }));

    newClassic->Merge(newClassic->NodeList[0], newClassic->NodeList[1]);  // clears the board
    ASSERT_EQ(ShownCount("LevelWinUI"), 1);
    EXPECT_EQ(ends, std::vector<bool>{true});
    const int runScore = gm().CurScore.Value();
    EXPECT_GT(runScore, 20) << "the level's score joins the run's";

    Frames(1);
    EXPECT_EQ(gm().LevelID.Value(), 3);
    Frames(1);
    EXPECT_EQ(gm().LevelID.Value(), 4);
    const int startsBefore = ShownCount("GameUI");
    Seconds(2.8f);
    EXPECT_EQ(ShownCount("GameUI"), startsBefore) << "the next board waits three seconds";
    Seconds(0.3f);
    EXPECT_EQ(ShownCount("GameUI"), startsBefore + 1);
    EXPECT_EQ(closed.back(), "LevelWinUI");
    ASSERT_NE(gm().CurLvConfig, nullptr);
    EXPECT_EQ(gm().CurLvConfig->ID, 4u);
    EXPECT_EQ(gm().CurScore.Value(), runScore) << "the run's score carries into the next level";
    EXPECT_EQ(gm().AddCount.Value(), 4);
    EXPECT_FALSE(newClassic->NodeList.empty());
}

TEST_F(GameManagerTest, ClassicRunLostWithNoPairAndNoAddLeft) {
    gm().LevelID.SetValue(2);
    gm().BestScore.SetValue(10);
    StartClassic({1, 2, 3});
    gm().SetNewClassicCurScore(10);
    for (int i = 0; i < 4; ++i) gm().UserAct_AddNewNodes();
    EXPECT_EQ(gm().AddCount.Value(), 0);
    const std::vector<int> before = Digits(*newClassic);
    gm().UserAct_AddNewNodes();
    EXPECT_EQ(Digits(*newClassic), before) << "no add left";

    LevelManager::Instance().ResetCurMapFixed({1, 2, 3, 4});  // no pair on it
    newClassic->ChangeNodeNumber(newClassic->NodeList[0], 1, false);
    Frames(3);
    EXPECT_EQ(ShownCount("NewClassicLoseUI"), 0) << "the dead end is checked two frames after the change";
    Frames(2);
    const ShownScreen* lose = LastShown("NewClassicLoseUI");
    ASSERT_NE(lose, nullptr);
    EXPECT_EQ(std::any_cast<int>(lose->args.at(0)), 10);
    EXPECT_TRUE(std::any_cast<bool>(lose->args.at(1))) << "equal to the best counts as a record";
    EXPECT_EQ(std::any_cast<std::vector<NumNode*>>(lose->args.at(2)).size(), 4u);
    EXPECT_EQ(gm().LevelID.Value(), 1);
    EXPECT_EQ(gm().CurScore.Value(), 0);
    EXPECT_EQ(gm().BestScore.Value(), 10);
    EXPECT_EQ(interstitials, std::vector<std::string>{"level_fail"});
}

// A won board is written as the empty record at once, so the mode deals a new game the next time it is
// entered, also when the game is closed on the win screen.
TEST_F(GameManagerTest, WonBoardLeavesNoGameToContinue) {
    for (EGameMode mode : {EGameMode::Classic, EGameMode::Dynamic, EGameMode::Easy}) {
        const std::string key = std::string(ToString(mode)) + "_key_CurNodeList";
        gm().SetGameMode(mode);
        LevelManager::Instance().ResetCurMapFixed({5, 5});
        CurMap()->Merge(CurMap()->NodeList[0], CurMap()->NodeList[1]);  // the win
        Frames(1);
        EXPECT_EQ(engine::PrefsStore::Current().GetString(key, "?"), "") << key;

        Restart();
        gm().SetGameMode(mode);
        EXPECT_FALSE(CurMap()->NodeList.empty()) << key;
        EXPECT_NE(Digits(*CurMap()), (std::vector<int>{5, 5})) << key << ": a new game, not the won one";
        if (mode != EGameMode::Classic) {
            EXPECT_EQ(CurMap()->GetMapSaver()->CurScore.Value(), 0) << key;
        }
        gm().BackToMenu();
    }
}

// Closing the game on the level-lose screen leaves the dead board in the record; continuing it finds the
// dead end again instead of leaving the player on a board nothing ends.
TEST_F(GameManagerTest, LostRunContinuedFromItsRecordEndsAgain) {
    StartClassic({1, 2, 3, 4});  // no pair on it
    gm().SetAddCount(0);
    newClassic->ChangeNodeNumber(newClassic->NodeList[0], 1, false);
    Frames(5);
    ASSERT_EQ(ShownCount("NewClassicLoseUI"), 1);

    Restart();
    shown.clear();
    gm().SetGameMode(EGameMode::Classic);
    ASSERT_EQ(Digits(*newClassic), (std::vector<int>{1, 2, 3, 4}));
    Frames(3);
    EXPECT_EQ(ShownCount("NewClassicLoseUI"), 0) << "checked as after a move, two plus two frames on";
    Frames(2);
    EXPECT_EQ(ShownCount("NewClassicLoseUI"), 1);
}

TEST_F(GameManagerTest, RestartFromPauseResetsTheRunButKeepsTheBest) {
    gm().LevelID.SetValue(3);
    gm().LoadCurLvConfig();
    StartClassic({1, 2, 3});
    gm().SetNewClassicCurScore(80);
    gm().SetNewClassicCurScore(50);
    gm().UserAct_AddNewNodes();
    std::vector<bool> pauses, ends;
    gm().OnGamePause.Add(Callback<bool>(this, "pause", [&](bool p) { pauses.push_back(p); }));
    gm().OnGameEnd.Add(Callback<bool>(this, "end", [&](bool w) { ends.push_back(w); }));

    gm().PauseGame(true);
    gm().PauseGame(true);  // no change, no event
    EXPECT_FALSE(gm().IsPlaying());
    gm().PauseToRestartGame();
    EXPECT_EQ(pauses, std::vector<bool>{true});
    EXPECT_EQ(ends, std::vector<bool>{false});
    EXPECT_EQ(gm().LevelID.Value(), 1);
    EXPECT_EQ(gm().CurLvConfig->ID, 1u);
    EXPECT_EQ(gm().CurScore.Value(), 0);
    EXPECT_EQ(gm().BestScore.Value(), 80);
    EXPECT_EQ(gm().AddCount.Value(), 4);
    EXPECT_TRUE(gm().IsPlaying()) << "the restarted game runs";
}

TEST_F(GameManagerTest, ActionsAreRefusedBeforeAGameAndWhilePaused) {
    props().GiveDefaultProp();
    struct {
        const char* name;
        std::function<void()> act;
    } actions[] = {
        {"add", [this] { gm().UserAct_AddNewNodes(); }},
        {"hint", [this] { gm().UserAct_Tip(); }},
        {"undo", [this] { gm().UserAct_Undo(); }},
        {"bomb", [this] { gm().UserAct_Boom(CurMap()->NodeList[0]); }},
        {"swap", [this] { gm().UserAct_Swap(CurMap()->NodeList[0], CurMap()->NodeList[1]); }},
    };
    LevelManager::Instance().SetMode(EGameMode::Survival);
    survival->Init(std::vector<int>{1, 9, 2, 3}, true);
    MapCmdManager::Instance().CurMap = survival.get();
    for (int paused = 0; paused < 2; ++paused) {
        gm().SetPlayState(paused == 1, paused == 1);
        for (const auto& a : actions) {
            SCOPED_TRACE(std::string(a.name) + (paused ? " while paused" : " before a game"));
            const std::vector<int> before = Digits(*survival);
            a.act();
            EXPECT_EQ(Digits(*survival), before);
            EXPECT_EQ(props().GetPropNum(EPropType::Tip) + props().GetPropNum(EPropType::Boom) +
                          props().GetPropNum(EPropType::Undo) + props().GetPropNum(EPropType::Swap),
                      9);
        }
    }
}

TEST_F(GameManagerTest, PropsAreSpentOnlyWhenTheActionHappens) {
    props().GiveDefaultProp();
    StartSurvival({1, 2, 0, 0, 0, 0, 0, 0, 0, 3});
    MessageCounter<> guide(MessageID::GUIDE_ADD_BTN_GUIDE);
    gm().UserAct_Tip();
    EXPECT_EQ(props().GetPropNum(EPropType::Tip), 3) << "a hint that finds nothing is free";
    EXPECT_EQ(gm().UseTipCount(), 0);
    EXPECT_EQ(guide.count, 1);

    // The 4 lies outside the bomb's block, so the bomb does not end the game.
    LevelManager::Instance().ResetCurMapFixed({1, 9, 0, 0, 0, 0, 0, 0, 4, 3});
    gm().UserAct_Tip();
    EXPECT_EQ(props().GetPropNum(EPropType::Tip), 2);
    EXPECT_EQ(gm().UseTipCount(), 1);
    EXPECT_EQ(guide.count, 1);

    gm().UserAct_Boom(survival->NodeList[0]);
    EXPECT_EQ(props().GetPropNum(EPropType::Boom), 0);
    EXPECT_EQ(survival->NodeList.size(), 1u);
    gm().UserAct_Undo();
    EXPECT_EQ(props().GetPropNum(EPropType::Undo), 2);
    EXPECT_EQ(survival->NodeList.size(), 4u) << "the bomb is taken back";

    MessageCounter<> swapped(MessageID::UI_GAME_SWAP_COMPLETE);
    gm().UserAct_Swap(survival->NodeList[0], survival->NodeList[2]);
    EXPECT_EQ(props().GetPropNum(EPropType::Swap), 1);
    Seconds(0.5f);
    EXPECT_EQ(swapped.count, 0);
    Seconds(0.15f);
    EXPECT_EQ(swapped.count, 1);
}

TEST_F(GameManagerTest, SurvivalLostOnACrowdedAddAndRevived) {
    std::vector<int> cells(108, 0);
    for (int i = 0; i < 55; ++i) cells[static_cast<size_t>(i)] = i % 9 + 1;
    StartSurvival(cells);
    gm().UserAct_AddNewNodes();
    const ShownScreen* lose = LastShown("GameLoseUI");
    ASSERT_NE(lose, nullptr);
    EXPECT_EQ(std::any_cast<std::string>(lose->args.at(1)), "0");
    EXPECT_EQ(survival->NodeList.size(), 108u);
    EXPECT_EQ(interstitials, std::vector<std::string>{"level_fail"});

    gm().ReviveGame();
    EXPECT_GE(survival->NodeList.size(), 78u);
    EXPECT_LT(survival->NodeList.size(), 108u);
    EXPECT_EQ(MapCmdManager::Instance().CommandCount(), 0u);
}

// A lost Survival game, undo on the lose screen, Home, undo on the menu, then another mode: the moves left
// on the undo stack named nodes the ended game had handed back, and undoing or dropping them handed those
// nodes back a second time (two cells then shared one node).
TEST_F(GameManagerTest, UndoStackDoesNotOutliveTheGameItsMovesBelongTo) {
    using Extend::Pool::ObjectPool;
    const std::size_t refusedBefore = ObjectPool::DoubleRecycleCount();
    std::vector<int> cells(108, 0);
    for (int i = 0; i < 57; ++i) cells[static_cast<size_t>(i)] = i % 9 + 1;
    StartSurvival(cells);
    survival->Merge(survival->GetNode(NodeIndex(0, 0)), survival->GetNode(NodeIndex(1, 0)));  // 1 over 1
    gm().UserAct_AddNewNodes();  // 55 numbers: the add loses
    ASSERT_EQ(ShownCount("GameLoseUI"), 1);
    EXPECT_EQ(survival->NodeList.size(), 108u);
    gm().UserAct_Undo();  // on the lose screen: takes the add back
    EXPECT_EQ(survival->NodeList.size(), 55u);
    gm().UserAct_AddNewNodes();  // and loses again; the add stays on the undo stack
    EXPECT_EQ(survival->NodeList.size(), 108u);

    gm().BackToMenu();
    EXPECT_FALSE(gm().IsPlaying());
    EXPECT_TRUE(survival->NodeList.empty());
    const int undos = props().GetPropNum(EPropType::Undo);
    gm().UserAct_Undo();  // the keyboard's undo on the menu
    EXPECT_TRUE(survival->NodeList.empty()) << "an undo on the menu puts nothing back on the ended board";
    EXPECT_EQ(props().GetPropNum(EPropType::Undo), undos);

    gm().SetGameMode(EGameMode::Dynamic);
    LevelManager::Instance().ResetCurMapFixed({1, 2, 3, 4, 5, 6, 7, 8, 9});
    gm().UserAct_AddNewNodes();
    StartSurvival(cells);
    for (MapBase* board : {static_cast<MapBase*>(dynamic.get()), static_cast<MapBase*>(survival.get())})
        for (NumNode* node : board->NodeList) ASSERT_FALSE(ObjectPool::IsSpare(node));
    EXPECT_EQ(ObjectPool::DoubleRecycleCount(), refusedBefore) << "no node was handed back twice";
}

TEST_F(GameManagerTest, FirstEntryTipOnceThenTheOfflineNotice) {
    gm().SetGameMode(EGameMode::Survival);
    EXPECT_EQ(ShownCount("ModeTipUI"), 1);
    EXPECT_EQ(std::any_cast<EGameMode>(LastShown("ModeTipUI")->args.at(0)), EGameMode::Survival);
    NetworkCheck::ForceState(ENetworkForce::Offline);
    FinishClosing("ModeTipUI");
    ASSERT_EQ(ShownCount("MessageBoxUI"), 1) << "the tip's closing runs the offline notice";
    gm().BackToMenu();
    EXPECT_EQ(closed.back(), "GameUI");
    EXPECT_EQ(LastShown("MenuUI") != nullptr, true);

    gm().SetGameMode(EGameMode::Survival);
    EXPECT_EQ(ShownCount("ModeTipUI"), 1) << "the second entry shows no tip";
    const ShownScreen* box = LastShown("MessageBoxUI");
    ASSERT_EQ(ShownCount("MessageBoxUI"), 2);
    EXPECT_TRUE(std::any_cast<bool>(box->args.at(5))) << "one button";
    auto yes = std::any_cast<std::function<void()>>(box->args.at(3));
    ASSERT_TRUE(yes);
    yes();  // the daily-reward follow-up: not offered on the first day of play
    EXPECT_EQ(RewardOffers(), 0);
    GameManager::IsFirstDayLaunchGame = [] { return false; };
    yes();
    EXPECT_EQ(RewardOffers(), 1);
    GameManager::IsFirstDayLaunchGame = nullptr;

    NetworkCheck::ForceState(ENetworkForce::Online);
    gm().BackToMenu();
    gm().SetGameMode(EGameMode::Survival);
    EXPECT_EQ(ShownCount("MessageBoxUI"), 2) << "online: no notice";
}

TEST_F(GameManagerTest, SavedGameContinuesAfterARestart) {
    gm().SetGameMode(EGameMode::Classic);
    LevelManager::Instance().ResetCurMapFixed({1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 1});
    gm().UserAct_AddNewNodes();
    Frames(1);
    const std::vector<int> classicBoard = Digits(*newClassic);
    StartSurvival({1, 2, 3, 0, 0, 0, 0, 0, 0, 4, 5});
    gm().UserAct_AddNewNodes();
    Frames(1);
    const std::vector<int> survivalBoard = Digits(*survival);

    Restart();
    shown.clear();
    gm().SetGameMode(EGameMode::Survival);
    EXPECT_EQ(Digits(*survival), survivalBoard);
    EXPECT_EQ(ShownCount("ModeTipUI"), 0);
    EXPECT_TRUE(gm().IsPlaying());
    gm().BackToMenu();
    gm().SetGameMode(EGameMode::Classic);
    EXPECT_EQ(Digits(*newClassic), classicBoard);
    EXPECT_EQ(gm().AddCount.Value(), 3) << "continuing does not reset the adds";
}

}  // namespace
