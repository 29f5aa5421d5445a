// Plays the real application headless through pointer and key events: toasts, pause and resume, a game
// continued after the application starts again over the same data folder, and the ends of the modes.
// Outcomes are read from the screens' nodes, the preference store and the board objects.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/MapBase.h"
#include "board/MapSaver.h"
#include "board/NumNode.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "foundation/CommonFunction.h"
#include "gameplay/screen/GameUI.h"
#include "gameplay/view/NumItem.h"
#include "support/AppDriver.h"
#include "support/BoardPicks.h"

namespace {

using testsupport::AppDriver;
using testsupport::VisiblePair;

MapBase* CurMap() {
    return LevelManager::Instance().CurMap;
}

// The board as the save writes it: the digit, negative when crossed out.
std::vector<int> Digits(const MapBase* map) {
    std::vector<int> out;
    for (const NumNode* n : map->NodeList) out.push_back(n->IsActive() ? n->Number() : -n->Number());
    return out;
}

std::multiset<int> ActiveDigits(const MapBase* map) {
    std::multiset<int> out;
    for (const NumNode* n : map->NodeList)
        if (n->IsActive()) out.insert(n->Number());
    return out;
}

// A tap on the cell that shows `node`; it must be on screen.
bool TapCell(AppDriver& app, NumNode* node) {
    EXPECT_NE(node, nullptr);
    if (!node) return false;
    EXPECT_NE(node->Item, nullptr) << "the cell is on screen";
    if (!node->Item) return false;
    EXPECT_TRUE(app.Touchable(NumItemNode(node->Item))) << "nothing covers the cell";
    return app.Tap(NumItemNode(node->Item));
}

// Taps the two cells one after the other, as a player does.
void TapPair(AppDriver& app, NumNode* a, NumNode* b) {
    TapCell(app, a);
    app.Frames(3);
    TapCell(app, b);
    app.Frames(3);
}

bool EnterMode(AppDriver& app, const std::string& button) {
    return app.EnterMode(button);
}

// The timer text of a game shorter than a minute.
std::string Clock(int seconds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "0:00:%02d", seconds);
    return buf;
}

engine::Node* GameNode(const std::string& path) {
    return AppDriver::UINode("GameUI", path);
}

TEST(PlayFlowE2E, SecondToastReplacesTheFirstAndKeepsItsOwnTwoSeconds) {
    testsupport::TempDir work;
    AppDriver app(work.path);
    ASSERT_TRUE(app.WaitForMenu());

    CommonFunction::ShowHint("first notice");
    app.Frames(60);  // one second into the first toast
    ASSERT_TRUE(app.Showing("HintUI"));
    CommonFunction::ShowHint("second notice");
    app.Frames(20);  // the first toast fades out upwards at once (0.3 s)
    EXPECT_EQ(AppDriver::VisibleTexts("HintUI"), std::vector<std::string>{"second notice"});

    // Past the first toast's two seconds the second one is still up: its own time counts.
    app.Frames(70);
    EXPECT_TRUE(app.Showing("HintUI"));
    EXPECT_EQ(AppDriver::VisibleTexts("HintUI"), std::vector<std::string>{"second notice"});
    // ...and it goes when its two seconds are over.
    EXPECT_TRUE(app.RunUntil([] { return !AppDriver::Showing("HintUI"); }, 60));
}

// The two cells the last hint marked, when it found a pair.
std::pair<NumNode*, NumNode*> HintedPair(MapBase* map) {
    if (map->TipList.size() != 2) return {nullptr, nullptr};
    NumNode* a = map->TipList[0];
    NumNode* b = map->TipList[1];
    if (!a->IsTip() || !b->IsTip() || !a->IsActive() || !b->IsActive()) return {nullptr, nullptr};
    return {a, b};
}

TEST(PlayFlowE2E, ClassicLevelWonThroughTheHintButtonCarriesTheScoreIntoTheNextLevel) {
    testsupport::TempDir work;
    AppDriver app(work.path);
    // A level-1 board close to its end: 1 and 9 pair up, the lone 5 needs an add to find its partner.
    auto& store = engine::PrefsStore::Current();
    store.SetString("Classic_key_CurNodeList", "1,9,5");
    store.SetInt("key_GameManager_levelID", 1);
    store.SetInt("key_GameManager_CurScore", 0);
    ASSERT_TRUE(app.WaitForMenu());
    PlayerData::Instance().ChangeProp(EPropType::Tip, 5);  // a few more hints than a new player's
    const int tips = PlayerData::Instance().GetPropNum(EPropType::Tip);
    ASSERT_TRUE(EnterMode(app, "Modes/Classic"));
    EXPECT_EQ(AppDriver::TextAt("GameUI", "NormalBtn/TipGroup/TipCount"), std::to_string(tips));

    int merges = 0, adds = 0;
    for (int step = 0; step < 8 && !AppDriver::Showing("LevelWinUI"); ++step) {
        ASSERT_TRUE(app.Tap("GameUI", "NormalBtn/Tip"));
        app.Frames(30);  // the board scrolls the pair into sight
        auto [a, b] = HintedPair(CurMap());
        if (a) {
            TapPair(app, a, b);
            ++merges;
        } else {
            ASSERT_TRUE(app.Tap("GameUI", "NormalBtn/Add"));
            ++adds;
        }
        app.Frames(30);
    }
    ASSERT_TRUE(AppDriver::Showing("LevelWinUI"));
    EXPECT_EQ(merges, 2);
    EXPECT_EQ(adds, 1);
    EXPECT_EQ(AppDriver::TextAt("GameUI", "NormalBtn/TipGroup/TipCount"), std::to_string(tips - 2))
        << "a hint that finds nothing is free";
    EXPECT_EQ(AppDriver::TextAt("LevelWinUI", "Level"), "On to level 2!");
    const int scoreAtWin = GameManager::Instance().CurScore.Value();
    EXPECT_GT(scoreAtWin, 0);

    // Three seconds later the next level's board is dealt; the run's score carries over.
    ASSERT_TRUE(app.RunUntil([] { return !AppDriver::Showing("LevelWinUI"); }, 200));
    app.Frames(30);
    EXPECT_EQ(GameManager::Instance().LevelID.Value(), 2);
    EXPECT_EQ(store.GetInt("key_GameManager_levelID"), 2);
    EXPECT_EQ(GameManager::Instance().CurScore.Value(), scoreAtWin);
    EXPECT_GT(CurMap()->NodeList.size(), 3u);
    EXPECT_EQ(ActiveDigits(CurMap()).size(), CurMap()->NodeList.size())
        << "a fresh board, nothing crossed out";
    EXPECT_EQ(AppDriver::TextAt("GameUI", "NormalBtn/AddCount/AddCount"), "4");
    EXPECT_TRUE(GameManager::Instance().IsPlaying());
}

TEST(PlayFlowE2E, PauseStopsTheTimerClosingItRestartsItAndReturningToTheWindowPauses) {
    testsupport::TempDir work;
    AppDriver app(work.path);
    ASSERT_TRUE(app.WaitForMenu());
    ASSERT_TRUE(EnterMode(app, "Modes/Classic"));
    MapSaver* saver = CurMap()->GetMapSaver();
    // Start right after a tick of the one-second play timer, so counts over whole seconds are exact.
    const int before = saver->CurTimer.Value();
    ASSERT_TRUE(app.RunUntil([&] { return saver->CurTimer.Value() != before; }, 70));
    const int startTimer = saver->CurTimer.Value();
    app.Frames(150);  // two and a half seconds of play
    ASSERT_EQ(saver->CurTimer.Value(), startTimer + 2);
    const std::string running = AppDriver::TextAt("GameUI", "Timer");
    EXPECT_EQ(running, Clock(startTimer + 2));

    ASSERT_TRUE(app.Tap("GameUI", "Pause"));
    app.Frames(20);
    ASSERT_TRUE(AppDriver::Showing("PauseUI"));
    EXPECT_TRUE(GameManager::Instance().IsPause());
    app.Frames(240);  // four paused seconds count nothing
    EXPECT_EQ(saver->CurTimer.Value(), startTimer + 2);
    EXPECT_EQ(AppDriver::TextAt("GameUI", "Timer"), running);

    app.Key(engine::Key::Escape);  // the back key closes the pause dialog
    app.Frames(20);
    EXPECT_FALSE(AppDriver::Showing("PauseUI"));
    EXPECT_TRUE(GameManager::Instance().IsPlaying());
    app.Frames(150);  // another two and a half seconds: the timer counts again
    const int resumed = saver->CurTimer.Value();
    EXPECT_GE(resumed, startTimer + 4);
    EXPECT_LE(resumed, startTimer + 5);
    EXPECT_EQ(AppDriver::TextAt("GameUI", "Timer"), Clock(resumed));
    app.Frame();  // the end-of-frame commit
    EXPECT_EQ(engine::PrefsStore::Current().GetInt("Classic_key_CurTimer"), resumed);

    // Coming back to the window after leaving it finds the game paused.
    app.host->Signal(engine::LifecycleEvent::FocusLost);
    app.Frames(5);
    app.host->Signal(engine::LifecycleEvent::FocusGained);
    app.Frames(20);
    EXPECT_TRUE(AppDriver::Showing("PauseUI"));
    EXPECT_TRUE(GameManager::Instance().IsPause());
}

TEST(PlayFlowE2E, ClassicGameContinuesAfterTheApplicationStartsAgain) {
    testsupport::TempDir work;
    std::vector<int> digits;
    int score = -1, level = -1;
    {
        AppDriver app(work.path);
        ASSERT_TRUE(app.WaitForMenu());
        ASSERT_TRUE(EnterMode(app, "Modes/Classic"));
        auto [a, b] = VisiblePair(app, CurMap());
        ASSERT_NE(a, nullptr) << "a new Classic board has a pair in sight";
        TapPair(app, a, b);
        EXPECT_FALSE(a->IsActive());
        ASSERT_TRUE(app.Tap("GameUI", "NormalBtn/Add"));
        app.Frames(60);
        EXPECT_EQ(AppDriver::TextAt("GameUI", "NormalBtn/AddCount/AddCount"), "3");
        digits = Digits(CurMap());
        score = GameManager::Instance().CurScore.Value();
        level = GameManager::Instance().LevelID.Value();
        EXPECT_GT(score, 0);
    }  // the application quits here
    AppDriver app(work.path);
    ASSERT_TRUE(app.WaitForMenu());
    ASSERT_TRUE(EnterMode(app, "Modes/Classic"));
    EXPECT_EQ(Digits(CurMap()), digits) << "the board comes back as it was left";
    EXPECT_EQ(GameManager::Instance().CurScore.Value(), score);
    EXPECT_EQ(GameManager::Instance().LevelID.Value(), level);
    EXPECT_EQ(GameManager::Instance().AddCount.Value(), 3);
    EXPECT_EQ(AppDriver::TextAt("GameUI", "NormalBtn/AddCount/AddCount"), "3");
    for (NumNode* n : CurMap()->NodeList) {
        if (n->Index.x < 8) {
            EXPECT_NE(n->Item, nullptr) << "the cells in sight are bound to their views";
        }
    }
}

// The menu's best run and the statistics' Classic best are one record: the best run of levels, not the best
// single board of one (which the Classic board keeps too). Other modes show their board's record.
TEST(PlayFlowE2E, StatisticsShowTheSameClassicBestAsTheMenu) {
    testsupport::TempDir work;
    AppDriver app(work.path);
    auto& store = engine::PrefsStore::Current();
    store.SetInt("key_GameManager_BestScore", 1808);
    store.SetInt("Classic_key_BestScore", 640);
    store.SetInt("Dynamic_key_BestScore", 300);
    ASSERT_TRUE(app.WaitForMenu());
    EXPECT_EQ(AppDriver::TextAt("MenuUI", "Best/Label"), "Classic best run");
    EXPECT_EQ(AppDriver::TextAt("MenuUI", "Best/Score"), "1808");
    ASSERT_TRUE(app.Tap("MenuUI", "Bottom/Rank"));
    ASSERT_TRUE(app.RunUntil([] { return AppDriver::Showing("StatisticsUI"); }, 30));
    app.Frames(30);
    EXPECT_EQ(AppDriver::TextAt("StatisticsUI", "Tabs/Classic/Best"), "1808");
    EXPECT_EQ(AppDriver::TextAt("StatisticsUI", "Tabs/Classic/BestLabel"), "Best");
    EXPECT_EQ(AppDriver::TextAt("StatisticsUI", "Lines/Line1/Value"), "1808");
    EXPECT_EQ(AppDriver::TextAt("StatisticsUI", "Tabs/Dynamic/Best"), "300");
    ASSERT_TRUE(app.Tap("StatisticsUI", "Tabs/Dynamic"));
    EXPECT_EQ(AppDriver::TextAt("StatisticsUI", "Lines/Line1/Value"), "300");
}

// A Classic board one pair from its dead end: no add left, and 2 and 3 stay when 1 and 9 go.
void PlantDeadEndClassic() {
    auto& store = engine::PrefsStore::Current();
    store.SetString("Classic_key_CurNodeList", "1,9,2,3");
    store.SetInt("key_GameManager_AddCount", 0);
    store.SetInt("key_GameManager_levelID", 3);
    store.SetInt("key_GameManager_CurScore", 40);
    store.SetInt("key_GameManager_BestScore", 1000);
}

TEST(PlayFlowE2E, ClassicRunLostShowsTheDigitsLeftAndStartsAgainFromLevelOne) {
    testsupport::TempDir work;
    AppDriver app(work.path);
    PlantDeadEndClassic();  // before the first frame, where the managers read the store
    ASSERT_TRUE(app.WaitForMenu());
    ASSERT_TRUE(EnterMode(app, "Modes/Classic"));
    ASSERT_EQ(Digits(CurMap()), (std::vector<int>{1, 9, 2, 3}));
    std::vector<engine::Color> colours;
    for (NumNode* n : CurMap()->NodeList) colours.push_back(n->Color);

    TapPair(app, CurMap()->NodeList[0], CurMap()->NodeList[1]);
    const int runScore = GameManager::Instance().CurScore.Value();
    EXPECT_GT(runScore, 40);
    ASSERT_TRUE(app.RunUntil([] { return AppDriver::Showing("NewClassicLoseUI"); }, 30));

    // The results are drawn over the board's own level and score panel, a layer above the game screen.
    std::vector<engine::CanvasLayer> layers;
    engine::CollectCanvasLayers(app.host->world(), layers);
    auto layerOf = [&layers](engine::Node* n) {
        for (; n; n = n->parent())
            for (size_t i = 0; i < layers.size(); ++i)
                if (layers[i].root == n) return static_cast<int>(i);
        return -1;
    };
    const int hud = layerOf(app.host->world().Find("/Map_NewClassic/Panel"));
    ASSERT_GE(hud, 0);
    EXPECT_GT(layerOf(AppDriver::UINode("NewClassicLoseUI", "Content/Score")), hud);
    EXPECT_EQ(AppDriver::TextAt("NewClassicLoseUI", "Content/Score"), std::to_string(runScore));
    EXPECT_TRUE(AppDriver::UINode("NewClassicLoseUI", "Content/NormalTitle")->activeSelf());
    EXPECT_FALSE(AppDriver::UINode("NewClassicLoseUI", "Content/NewRecordTitle")->activeSelf());
    // The digits left on the board, crossed-out ones in the crossed-out colour.
    std::vector<engine::Image*> imgs;
    AppDriver::UINode("NewClassicLoseUI", "Content/Numbers")->GetComponentsInChildren(imgs, true);
    std::vector<std::string> sprites;
    std::vector<engine::Color> shownColours;
    for (engine::Image* img : imgs)
        if (img->node() != AppDriver::UINode("NewClassicLoseUI", "Content/Numbers") &&
            img->node()->activeSelf()) {
            sprites.push_back(img->sprite());
            shownColours.push_back(img->color());
        }
    EXPECT_EQ(sprites, (std::vector<std::string>{"digit_1", "digit_9", "digit_2", "digit_3"}));
    ASSERT_EQ(shownColours.size(), 4u);
    const engine::Color crossed = ThemeManager::Instance().CurrentTheme().InActiveColor;
    EXPECT_EQ(shownColours[0], crossed);
    EXPECT_EQ(shownColours[1], crossed);
    EXPECT_EQ(shownColours[2], colours[2]);
    EXPECT_EQ(shownColours[3], colours[3]);

    // The run goes back to level 1 with nothing scored; the best score stays.
    auto& store = engine::PrefsStore::Current();
    EXPECT_EQ(store.GetInt("key_GameManager_levelID"), 1);
    EXPECT_EQ(store.GetInt("key_GameManager_CurScore"), 0);
    EXPECT_EQ(store.GetInt("key_GameManager_BestScore"), 1000);

    app.Frames(110);  // the buttons answer once the content has faded in
    ASSERT_TRUE(app.Tap("NewClassicLoseUI", "Content/NewGame"));
    app.Frames(30);
    EXPECT_FALSE(AppDriver::Showing("NewClassicLoseUI"));
    EXPECT_TRUE(GameManager::Instance().IsPlaying());
    EXPECT_GT(CurMap()->NodeList.size(), 4u) << "a fresh level-1 board";
    EXPECT_EQ(AppDriver::TextAt("GameUI", "NormalBtn/AddCount/AddCount"), "4");
}

TEST(PlayFlowE2E, DynamicRefreshIsOfferedAfterEnoughDeletedRowsKeptOverARestartAndTaken) {
    testsupport::TempDir work;
    {
        AppDriver app(work.path);
        // Nine rows deleted so far; the first row holds only 1 and 9 still standing.
        auto& store = engine::PrefsStore::Current();
        store.SetString("Dynamic_key_CurNodeList", "1,9,-2,-3,-4,-5,-6,-7,-8,5,6,7,5,6,7");
        store.SetInt("key_Map_Dynamic_DelLineCount", 9);
        store.SetInt("key_Map_Dynamic_LevelUpCount", 10);
        store.SetInt("key_Map_Dynamic_ScoreMultiple", 1);
        ASSERT_TRUE(app.WaitForMenu());
        ASSERT_TRUE(EnterMode(app, "Modes/Dynamic"));
        ASSERT_EQ(CurMap()->NodeList.size(), 15u);
        EXPECT_TRUE(GameNode("NormalBtn/Add")->activeSelf());
        EXPECT_FALSE(GameNode("NormalBtn/Refresh")->activeSelf());

        TapPair(app, CurMap()->NodeList[0], CurMap()->NodeList[1]);
        app.Frames(90);  // the emptied row slides away
        EXPECT_EQ(ActiveDigits(CurMap()), (std::multiset<int>{5, 5, 6, 6, 7, 7}));
        EXPECT_TRUE(GameNode("NormalBtn/Refresh")->activeSelf())
            << "the tenth deleted row offers the refresh";
        EXPECT_FALSE(GameNode("NormalBtn/Add")->activeSelf());
    }
    AppDriver app(work.path);
    ASSERT_TRUE(app.WaitForMenu());
    ASSERT_TRUE(EnterMode(app, "Modes/Dynamic"));
    ASSERT_TRUE(GameNode("NormalBtn/Refresh")->activeSelf()) << "the offer outlives the application";
    EXPECT_FALSE(GameNode("NormalBtn/Add")->activeSelf());

    ASSERT_TRUE(app.Tap("GameUI", "NormalBtn/Refresh"));
    app.Frames(30);
    ASSERT_TRUE(AppDriver::Showing("DynamicRefreshUI"));
    auto* game = static_cast<GameUI*>(UIManager::Instance()->GetGameUI("GameUI"));
    ASSERT_NE(game, nullptr);
    const int multiple = game->DynamicMultiple();
    EXPECT_EQ(AppDriver::TextAt("DynamicRefreshUI", "BG/Multiple"), "x" + std::to_string(multiple));

    ASSERT_TRUE(app.Tap("DynamicRefreshUI", "BG/SeeAD"));  // the desktop grants the advert at once
    app.Frames(40);
    EXPECT_FALSE(AppDriver::Showing("DynamicRefreshUI"));
    auto& store = engine::PrefsStore::Current();
    EXPECT_EQ(store.GetInt("key_Map_Dynamic_ScoreMultiple"), 1 + multiple);
    EXPECT_EQ(store.GetInt("key_Map_Dynamic_DelLineCount"), 0);
    EXPECT_EQ(store.GetInt("key_Map_Dynamic_LevelUpCount"), 15);
    // Crossed-out digits are gone, the rest shuffled; the add button is back.
    EXPECT_EQ(CurMap()->NodeList.size(), 6u);
    EXPECT_EQ(ActiveDigits(CurMap()), (std::multiset<int>{5, 5, 6, 6, 7, 7}));
    for (NumNode* n : CurMap()->NodeList) {
        auto* cell = n->Item ? NumItemNode(n->Item)->GetComponent<NumItem>() : nullptr;
        ASSERT_NE(cell, nullptr) << "every shuffled digit is shown by a cell";
        EXPECT_EQ(cell->Img_Num->sprite(), LevelConfig::SpriteOf(n->Number()));
    }
    EXPECT_TRUE(GameNode("NormalBtn/Add")->activeSelf());
    EXPECT_FALSE(GameNode("NormalBtn/Refresh")->activeSelf());
}

TEST(PlayFlowE2E, EasyTakesTwoDigitsBelowTenAsTheirSum) {
    testsupport::TempDir work;
    AppDriver app(work.path);
    ASSERT_TRUE(app.WaitForMenu());
    ASSERT_TRUE(EnterMode(app, "Modes/Easy"));
    auto [first, second] = VisiblePair(app, CurMap(), [](NumNode* a, NumNode* b) {
        return a->Number() != b->Number() && a->Number() + b->Number() < 10;
    });
    ASSERT_NE(first, nullptr) << "a new Easy board shows two neighbours below ten";
    const int sum = first->Number() + second->Number();
    const size_t count = CurMap()->NodeList.size();
    TapPair(app, first, second);
    app.Frames(30);  // the digit changes with its animation
    EXPECT_FALSE(first->IsActive());
    EXPECT_TRUE(second->IsActive());
    EXPECT_EQ(second->Number(), sum);
    EXPECT_EQ(CurMap()->NodeList.size(), count);
    auto* cell = second->Item ? NumItemNode(second->Item)->GetComponent<NumItem>() : nullptr;
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->Img_Num->sprite(), LevelConfig::SpriteOf(sum));
    // The merge is saved: the first digit crossed out, the second holding the sum.
    const std::vector<int> digits = Digits(CurMap());
    std::string expected;
    for (int d : digits) expected += (expected.empty() ? "" : ",") + std::to_string(d);
    EXPECT_EQ(engine::PrefsStore::Current().GetString("Easy_key_CurNodeList"), expected);
}

TEST(PlayFlowE2E, SurvivalLostOnACrowdedAddAndRevived) {
    testsupport::TempDir work;
    AppDriver app(work.path);
    ASSERT_TRUE(app.WaitForMenu());
    ASSERT_TRUE(EnterMode(app, "Modes/Survival"));
    int adds = 0;
    while (!AppDriver::Showing("GameLoseUI") && adds < 5) {
        ASSERT_TRUE(app.Tap("GameUI", "NormalBtn/Add"));
        ++adds;
        app.Frames(40);
    }
    ASSERT_TRUE(AppDriver::Showing("GameLoseUI")) << "an add on a crowded grid loses";
    const MapSaver* saver = CurMap()->GetMapSaver();
    EXPECT_EQ(AppDriver::TextAt("GameLoseUI", "BG/Score"), std::to_string(saver->CurScore.Value()));
    EXPECT_EQ(AppDriver::TextAt("GameLoseUI", "BG/Time"),
              CommonFunction::GetTimerString(saver->CurTimer.Value()));
    const size_t crowded = CurMap()->NodeList.size();
    EXPECT_GT(crowded, 54u);

    app.Frames(30);
    ASSERT_TRUE(app.Tap("GameLoseUI", "BG/Revive"));
    app.Frames(40);
    EXPECT_FALSE(AppDriver::Showing("GameLoseUI"));
    EXPECT_TRUE(AppDriver::Showing("GameUI"));
    const size_t revived = CurMap()->NodeList.size();
    EXPECT_LT(revived, crowded);
    EXPECT_GE(revived + 30, crowded);

    // Play goes on: a pair in sight is taken by tapping it.
    auto [a, b] = VisiblePair(app, CurMap());
    ASSERT_NE(a, nullptr);
    TapPair(app, a, b);
    app.Frames(30);
    EXPECT_EQ(CurMap()->NodeList.size(), revived - 2);
}

}  // namespace
