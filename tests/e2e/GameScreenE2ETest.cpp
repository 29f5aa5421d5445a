// Drives the real application headless through the game screen with pointer events only: a Classic level
// won from the menu by tapping the cells the hint button marks, with the next level carrying the score;
// the prop buttons' counts and the Classic layout; a game continued after the application restarts; the rank
// progress read from the lifetime score saved by an earlier run and following each gain; the top bar's
// numbers (rank, gift box, trophy, Dynamic's multiple) after a restart and as they change.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>

#include "app/AppResources.h"
#include "app/GameContext.h"
#include "app/GameLoop.h"
#include "board/LevelManager.h"
#include "board/MapBase.h"
#include "board/MapCommands.h"
#include "board/MapRandom.h"
#include "board/Map_Classic.h"
#include "board/Map_Dynamic.h"
#include "board/NumNode.h"
#include "engine/backend/headless/HeadlessHost.h"
#include "engine/platform/MemoryPrefsStore.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/Time.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "foundation/Const.h"
#include "foundation/MessageCenter.h"
#include "foundation/Random.h"
#include "foundation/RandomHelper.h"
#include "foundation/RecordItem.h"
#include "foundation/Scheduler.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/GuideManager.h"
#include "gameplay/PlayerData.h"
#include "gameplay/view/NumItem.h"
#include "meta/ADCountRewardManager.h"
#include "meta/UserManager.h"
#include "support/AppDriver.h"

namespace {

// One run of the application over a preference store that outlives it (a process and its saved data): a
// game context of its own, as a process is.
class AppRun {
  public:
    explicit AppRun(const std::filesystem::path& dir) {
        options.headless = true;
        options.frames = 20000;  // a safety net: each script quits first
        options.resourceDir = TENFOLD_SOURCE_RESOURCES;
        options.dataDir = (dir / "data").string();
        options.configDir = (dir / "config").string();
        options.lang = "en";
        options.theme = 1;
    }
    ~AppRun() { host.reset(); }
    int Run(const std::function<void(engine::HeadlessHost&)>& script) {
        if (LoadGameResources(options) != 0) return -1;
        // The theme chooser counts as offered, so a second run's menu opens bare.
        engine::PrefsStore& prefs = engine::PrefsStore::Current();
        if (!prefs.HasKey(ThemeManager::KEY_HAS_CHOOSE_THEME))
            prefs.SetInt(ThemeManager::KEY_HAS_CHOOSE_THEME, 1);
        host = std::make_unique<engine::HeadlessHost>();
        // A fresh folder is a first launch; this run starts at the menu, without the tutorial.
        GuideManager::PlayFirstLaunchTutorial = false;
        StartGame(*host, options);
        script(*host);
        return RunGameLoop(*host, options);
    }

  private:
    GameContext _run;  // built first, destroyed last

  public:
    AppOptions options;
    std::unique_ptr<engine::HeadlessHost> host;
};

engine::Vec2 ScreenOf(engine::HeadlessHost& h, engine::Node* n) {
    return h.world().WorldToScreen(n->WorldRect().Center());
}

engine::Node* UINode(const char* screen, const char* path) {
    engine::Node* tree = UIManager::Instance()->GetUITree(screen);
    return tree ? tree->Find(path) : nullptr;
}

void Tap(engine::HeadlessHost& h, engine::Node* n) {
    ASSERT_NE(n, nullptr);
    engine::Vec2 p = ScreenOf(h, n);
    h.Click(p.x, p.y);
}

std::string TextAt(const char* screen, const char* path) {
    engine::Node* n = UINode(screen, path);
    auto* t = n ? n->GetComponent<engine::Text>() : nullptr;
    return t ? t->text() : "<missing>";
}

bool Showing(const char* screen) {
    return UIManager::Instance()->IsTheUIShowing(screen);
}

// Plays the current board with the hint button: hint, then tap the two marked cells; add when the hint
// finds nothing. Stops when `done` holds or the frame budget is spent.
class HintPlayer {
  public:
    HintPlayer(std::function<bool()> done, uint64_t until) : _done(std::move(done)), _until(until) {}
    void Start(engine::HeadlessHost& h, uint64_t frame) {
        h.At(frame, [this](engine::HeadlessHost& host) { Step(host); });
    }
    int hints = 0, merges = 0, adds = 0, restarts = 0;
    std::string openAtEnd;
    bool finished = false;

  private:
    void Later(engine::HeadlessHost& h, uint64_t frames, void (HintPlayer::*fn)(engine::HeadlessHost&)) {
        h.At(h.frameNumber() + frames, [this, fn](engine::HeadlessHost& host) { (this->*fn)(host); });
    }
    void Step(engine::HeadlessHost& h) {
        if (_done() || h.frameNumber() > _until) {
            finished = _done();
            for (const std::string& v : UIManager::Instance()->ShowingViews()) openAtEnd += v + " ";
            return;
        }
        // A lost run (greedy hints can dead-end a board) starts over once the dialog accepts taps;
        // the no-moves notice is answered with "keep going".
        if (Showing("NewClassicLoseUI")) {
            if (++_dialogWait > 150) {
                _dialogWait = 0;
                ++restarts;
                Tap(h, UINode("NewClassicLoseUI", "Content/NewGame"));
            }
            Later(h, 20, &HintPlayer::Step);
            return;
        }
        if (Showing("MessageBoxUI")) {  // the offline notice over a fresh board
            Tap(h, UINode("MessageBoxUI", "BG/Yes"));
            Later(h, 30, &HintPlayer::Step);
            return;
        }
        if (Showing("ChooseLvInitUI")) {
            Tap(h, UINode("ChooseLvInitUI", "BG/Random"));
            Later(h, 30, &HintPlayer::Step);
            return;
        }
        if (Showing("NoMoveTipUI")) {
            Tap(h, UINode("NoMoveTipUI", "BG/Return"));
            Later(h, 30, &HintPlayer::Step);
            return;
        }
        // A completed achievement's reward box takes a tap once it has opened; its banner and the props'
        // flight leave by themselves and take no touches.
        if (Showing("AchievementRewardUI")) {
            Tap(h, UINode("AchievementRewardUI", "Mask"));
            Later(h, 30, &HintPlayer::Step);
            return;
        }
        _dialogWait = 0;
        const int overlays = (Showing("AchievementTipUI") ? 1 : 0) + (Showing("FlyPropUI") ? 1 : 0);
        if (!Showing("GameUI") || UIManager::Instance()->ShowingViewCount() - overlays > 1) {
            Later(h, 20, &HintPlayer::Step);  // a dialog or the next board is on its way
            return;
        }
        Tap(h, UINode("GameUI", "NormalBtn/Tip"));
        ++hints;
        Later(h, 30, &HintPlayer::TapFirst);  // the board scrolls the pair into sight in 0.3 s
    }
    void TapFirst(engine::HeadlessHost& h) {
        MapBase* map = LevelManager::Instance().CurMap;
        // A hint that found nothing leaves no marked pair: add numbers instead.
        const bool marked = map && map->TipList.size() == 2 && map->TipList[0]->IsTip() &&
                            map->TipList[0]->IsActive() && map->TipList[1]->IsTip() &&
                            map->TipList[1]->IsActive();
        if (!marked) {
            Tap(h, UINode("GameUI", "NormalBtn/Add"));
            ++adds;
            Later(h, 30, &HintPlayer::Step);
            return;
        }
        _second = map->TipList[1];
        Tap(h, NumItemNode(map->TipList[0]->Item));
        Later(h, 4, &HintPlayer::TapSecond);
    }
    void TapSecond(engine::HeadlessHost& h) {
        ASSERT_NE(_second->Item, nullptr) << "the second marked cell is on screen";
        Tap(h, NumItemNode(_second->Item));
        ++merges;
        Later(h, 80, &HintPlayer::Step);  // a cleared row slides away in 1.1 s at most
    }
    std::function<bool()> _done;
    uint64_t _until;
    NumNode* _second = nullptr;
    int _dialogWait = 0;
};

TEST(GameScreenE2E, ClassicLevelWonThroughHintsThenNextLevelCarriesTheScore) {
    testsupport::TempDir work;
    Random::Seed(11);
    // The dealt boards repeat from run to run, so the played game (and its length) is always the same one.
    constexpr uint32_t boardSeed = 5;
    std::mt19937 seeds(boardSeed);
    Extend::RandomTool::RandomHelper::SeedSourceForTests = [&seeds] { return static_cast<int32_t>(seeds()); };
    {
        AppRun app(work.path);
        int scoreAtWin = -1;
        auto won = [] { return GameManager::Instance().LevelID.Value() >= 2; };
        HintPlayer player(won, 16000);
        std::function<void(engine::HeadlessHost&)> watch;  // outlives the script: it re-arms itself
        int status = app.Run([&](engine::HeadlessHost& h) {
            h.At(100, [&](engine::HeadlessHost& host) {
                ASSERT_TRUE(Showing("MenuUI"));
                // A returning player's inventory: enough hints for a few runs and no bomb left (the first
                // launch granted the starting props).
                PlayerData& props = PlayerData::Instance();
                EXPECT_EQ(props.GetPropNum(EPropType::Tip), Const::DefaultTipNum);
                props.ChangeProp(EPropType::Tip, 500 - props.GetPropNum(EPropType::Tip));
                // Set, not spent: spending the last one would open the reward wheel and the video offer.
                props.GetProp(EPropType::Boom)->SetNum(0);
                Tap(host, UINode("MenuUI", "Modes/Classic"));
            });
            h.At(140, [&](engine::HeadlessHost& host) {
                ASSERT_TRUE(Showing("GameUI"));
                // Classic: adds left instead of the score, only add and hint.
                EXPECT_TRUE(UINode("GameUI", "NormalBtn/AddCount")->activeInHierarchy());
                EXPECT_FALSE(UINode("GameUI", "Score")->activeSelf());
                EXPECT_FALSE(UINode("GameUI", "NormalBtn/Boom")->activeSelf());
                EXPECT_FALSE(UINode("GameUI", "NormalBtn/Swap")->activeSelf());
                EXPECT_FALSE(UINode("GameUI", "NormalBtn/Undo")->activeSelf());
                EXPECT_EQ(TextAt("GameUI", "NormalBtn/TipGroup/TipCount"), "500");
                EXPECT_EQ(TextAt("GameUI", "NormalBtn/TipGroup/BoomCount"), "+");
                player.Start(host, host.frameNumber() + 1);
            });
            // Watch for the win: the score of the run when the level rose, then the next board.
            watch = [&](engine::HeadlessHost& host) {
                if (won() && scoreAtWin < 0) scoreAtWin = GameManager::Instance().CurScore.Value();
                if (scoreAtWin >= 0 && host.frameNumber() > 0 && player.finished) {
                    host.At(host.frameNumber() + 400, [&](engine::HeadlessHost& last) {
                        MapBase* map = LevelManager::Instance().CurMap;
                        ASSERT_NE(map, nullptr);
                        EXPECT_FALSE(map->NodeList.empty()) << "the next level's board is dealt";
                        EXPECT_EQ(GameManager::Instance().CurScore.Value(), scoreAtWin)
                            << "the score carries over";
                        EXPECT_TRUE(Showing("GameUI"));
                        last.Quit();
                    });
                    return;
                }
                if (host.frameNumber() < 19000)
                    host.At(host.frameNumber() + 10, watch);
                else
                    host.Quit();
            };
            h.At(150, watch);
        });
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(player.finished) << "hints " << player.hints << ", merges " << player.merges << ", adds "
                                     << player.adds << ", restarts " << player.restarts
                                     << ", open: " << player.openAtEnd;
        EXPECT_GT(scoreAtWin, 0);
        EXPECT_GT(player.merges, 0);
    }
}

TEST(GameScreenE2E, SurvivalShowsAllPropsAndAGameContinuesAfterARestart) {
    testsupport::TempDir work;
    Random::Seed(5);
    std::vector<int> before;
    int scoreBefore = -1;
    {
        AppRun app(work.path);
        app.Run([&](engine::HeadlessHost& h) {
            h.At(100, [&](engine::HeadlessHost& host) {
                PlayerData::Instance().ChangeProp(EPropType::Tip, 5);
                // No swap left (set, not spent: a spent last one opens the reward wheel).
                PlayerData::Instance().GetProp(EPropType::Swap)->SetNum(0);
                Tap(host, UINode("MenuUI", "Modes/Survival"));
            });
            // The notices over a new game are dismissed first: the first-entry tip, then the offline notice
            // that opens once the tip has closed.
            auto dismissNotices = [&](engine::HeadlessHost&) {
                ASSERT_TRUE(Showing("GameUI"));
                for (std::string name : std::vector<std::string>(UIManager::Instance()->ShowingViews()))
                    if (name != "GameUI") UIManager::Instance()->CloseGameUI(name);
            };
            h.At(130, dismissNotices);
            h.At(155, dismissNotices);
            h.At(185, [&](engine::HeadlessHost& host) {
                EXPECT_TRUE(UINode("GameUI", "Score")->activeSelf());
                EXPECT_FALSE(UINode("GameUI", "NormalBtn/AddCount")->activeSelf());
                for (const char* b : {"NormalBtn/Boom", "NormalBtn/Swap", "NormalBtn/Undo", "NormalBtn/Tip"})
                    EXPECT_TRUE(UINode("GameUI", b)->activeSelf()) << b;
                EXPECT_EQ(TextAt("GameUI", "NormalBtn/TipGroup/SwapCount"), "+") << "an empty prop shows +";
                PlayerData::Instance().ChangeProp(EPropType::Swap, 1);
                EXPECT_EQ(TextAt("GameUI", "NormalBtn/TipGroup/SwapCount"), "1");
                Tap(host, UINode("GameUI", "NormalBtn/Tip"));
            });
            h.At(225, [&](engine::HeadlessHost& host) {
                MapBase* map = LevelManager::Instance().CurMap;
                ASSERT_EQ(map->TipList.size(), 2u);
                NumNode* second = map->TipList[1];
                Tap(host, NumItemNode(map->TipList[0]->Item));
                host.At(host.frameNumber() + 4,
                        [second](engine::HeadlessHost& hh) { Tap(hh, NumItemNode(second->Item)); });
            });
            h.At(305, [&](engine::HeadlessHost& host) {
                MapBase* map = LevelManager::Instance().CurMap;
                EXPECT_EQ(map->NodeList.size(), 25u) << "the marked pair left the column board";
                scoreBefore = map->GetMapSaver()->CurScore.Value();
                // Scores are not counted offline (the test network check is off); the text follows the
                // record.
                EXPECT_EQ(TextAt("GameUI", "Score"), std::to_string(scoreBefore));
                for (NumNode* n : map->NodeList)
                    before.push_back(9 * n->Index.x + n->Index.y + 1000 * n->Number());
                std::sort(before.begin(), before.end());
                host.Quit();
            });
        });
    }
    {
        AppRun app(work.path);
        app.Run([&](engine::HeadlessHost& h) {
            h.At(100, [&](engine::HeadlessHost& host) { Tap(host, UINode("MenuUI", "Modes/Survival")); });
            h.At(180, [&](engine::HeadlessHost& host) {
                ASSERT_TRUE(Showing("GameUI"));
                MapBase* map = LevelManager::Instance().CurMap;
                std::vector<int> after;
                for (NumNode* n : map->NodeList)
                    after.push_back(9 * n->Index.x + n->Index.y + 1000 * n->Number());
                std::sort(after.begin(), after.end());
                EXPECT_EQ(after, before) << "the board comes back as it was left";
                EXPECT_EQ(TextAt("GameUI", "Score"), std::to_string(scoreBefore));
                for (NumNode* n : map->NodeList)
                    EXPECT_NE(n->Item, nullptr) << "every number has its cell on screen";
                host.Quit();
            });
        });
    }
}

TEST(GameScreenE2E, RankProgressShowsTheSavedLifetimeScoreAndFollowsEachGain) {
    testsupport::TempDir work;
    Random::Seed(5);
    {
        AppRun app(work.path);
        app.Run([&](engine::HeadlessHost& h) {
            h.At(100, [&](engine::HeadlessHost& host) {
                UserManager::Instance().AddScore(1234);  // a guest: kept in the saved preferences
                host.Quit();
            });
        });
    }
    {
        AppRun app(work.path);
        app.Run([&](engine::HeadlessHost& h) {
            h.At(100, [&](engine::HeadlessHost& host) { Tap(host, UINode("MenuUI", "Modes/Survival")); });
            h.At(180, [&](engine::HeadlessHost& host) {
                ASSERT_TRUE(Showing("GameUI"));
                // 1234 lies in the second tier (1000 to 5000).
                EXPECT_EQ(TextAt("GameUI", "RankItem/Num/Text"), "1234/5000");
                engine::Node* icon = UINode("GameUI", "RankItem/Icon");
                ASSERT_NE(icon, nullptr);
                EXPECT_EQ(icon->ChildCount(), 1) << "the tier's icon is shown";
                // A gain into the third tier (5000 to 15000) moves the bar and the number at once.
                UserManager::Instance().AddScore(4000);
                EXPECT_EQ(TextAt("GameUI", "RankItem/Num/Text"), "5234/15000");
                host.At(host.frameNumber() + 2, [icon](engine::HeadlessHost& hh) {
                    EXPECT_EQ(icon->ChildCount(), 1) << "the old tier's icon made way for the new one";
                    hh.Quit();
                });
            });
        });
    }
}

// Text of a node of the theme scene (the Classic panel lives there, not on the game screen).
std::string SceneText(engine::HeadlessHost& h, const char* path) {
    engine::Node* n = h.world().Find(path);
    auto* t = n ? n->GetComponent<engine::Text>() : nullptr;
    return t ? t->text() : "<missing>";
}

TEST(GameScreenE2E, TopBarNumbersShowWhatTheyStandForAfterARestartAndFollowTheirChanges) {
    testsupport::TempDir work;
    Random::Seed(5);
    {
        AppRun app(work.path);
        app.Run([&](engine::HeadlessHost& h) {
            h.At(100, [&](engine::HeadlessHost&) {
                UserManager::Instance().AddScore(1234);
                ADCountRewardManager::Instance().RewardAdSucceed();
                ADCountRewardManager::Instance().RewardAdSucceed();
                GameManager::Instance().BestScore.SetValue(800);
                GameManager::Instance().SetGameMode(EGameMode::Dynamic);
            });
            h.At(140, [&](engine::HeadlessHost& host) {
                Map_Dynamic* dynamic = LevelManager::Instance().Map_Dynamic;
                ASSERT_NE(dynamic, nullptr);
                EXPECT_EQ(TextAt("GameUI", "Multiple/Text"), "<b>x1</b>")
                    << "a new Dynamic game multiplies by 1";
                dynamic->RefreshScoreMultiple(3);
                EXPECT_EQ(TextAt("GameUI", "Multiple/Text"), "<b>x4</b>") << "the refresh raised it at once";
                host.Quit();
            });
        });
    }
    {
        AppRun app(work.path);
        app.Run([&](engine::HeadlessHost& h) {
            h.At(100,
                 [&](engine::HeadlessHost&) { GameManager::Instance().SetGameMode(EGameMode::Dynamic); });
            h.At(140, [&](engine::HeadlessHost&) {
                ASSERT_TRUE(Showing("GameUI"));
                // The continued game keeps its multiple, and the badge says so from the first frame.
                EXPECT_TRUE(UINode("GameUI", "Multiple")->activeInHierarchy());
                EXPECT_EQ(TextAt("GameUI", "Multiple/Text"), "<b>x4</b>");
                LevelManager::Instance().Map_Dynamic->RefreshScoreMultiple(2);
                EXPECT_EQ(TextAt("GameUI", "Multiple/Text"), "<b>x6</b>");
                // The rank's number is in sight without a tap.
                EXPECT_EQ(TextAt("GameUI", "RankItem/Num/Text"), "1234/5000");
                EXPECT_FLOAT_EQ(
                    UINode("GameUI", "RankItem/Num")->GetComponent<engine::CanvasGroup>()->alpha(), 1.0f);
                // Two of the five videos of the day: the label and two fifths of the bar.
                EXPECT_EQ(TextAt("GameUI", "BoxProgress"), "2/5");
                engine::Node* fill = UINode("GameUI", "BoxProgressfg");
                engine::Node* bar = UINode("GameUI", "BoxBar");
                EXPECT_NEAR(fill->rect().size().x, bar->rect().size().x * 2 / 5, 0.01f);
                // Three more fill the box: it can be opened.
                for (int i = 0; i < 3; ++i) ADCountRewardManager::Instance().RewardAdSucceed();
                EXPECT_EQ(TextAt("GameUI", "BoxProgress"), "Open!");
                EXPECT_NEAR(fill->rect().size().x, bar->rect().size().x, 0.01f);
                GameManager::Instance().BackToMenu();
                GameManager::Instance().SetGameMode(EGameMode::Classic);
            });
            h.At(200, [&](engine::HeadlessHost& host) {
                ASSERT_TRUE(Showing("GameUI"));
                EXPECT_FALSE(UINode("GameUI", "Multiple")->activeInHierarchy()) << "only Dynamic multiplies";
                // Below the record the panel shows the best; at the record the trophy carries it.
                EXPECT_EQ(SceneText(host, "/Map_NewClassic/Panel/Best/Value"), "800");
                GameManager::Instance().SetNewClassicCurScore(950);
                LevelManager::Instance().Map_NewClassic->ChangeScore(0);
                EXPECT_TRUE(host.world().Find("/Map_NewClassic/Panel/Cup")->activeSelf());
                EXPECT_EQ(SceneText(host, "/Map_NewClassic/Panel/Cup/Value"), "<b>950</b>");
                host.Quit();
            });
        });
    }
}

// A first Classic run has no record yet: the run is at the best (both 0), so the trophy stands in the
// best's place, alone until the run scores.
TEST(GameScreenE2E, AFirstClassicRunShowsTheTrophyWithoutANumberUntilItScores) {
    testsupport::TempDir work;
    Random::Seed(5);
    AppRun app(work.path);
    app.Run([&](engine::HeadlessHost& h) {
        h.At(100, [&](engine::HeadlessHost&) { GameManager::Instance().SetGameMode(EGameMode::Classic); });
        h.At(140, [&](engine::HeadlessHost& host) {
            ASSERT_TRUE(Showing("GameUI"));
            EXPECT_FALSE(host.world().Find("/Map_NewClassic/Panel/Best")->activeSelf());
            EXPECT_TRUE(host.world().Find("/Map_NewClassic/Panel/Cup")->activeSelf());
            EXPECT_EQ(SceneText(host, "/Map_NewClassic/Panel/Cup/Value"), "");
            GameManager::Instance().SetNewClassicCurScore(30);
            LevelManager::Instance().Map_NewClassic->ChangeScore(0);
            EXPECT_EQ(SceneText(host, "/Map_NewClassic/Panel/Cup/Value"), "<b>30</b>");
            host.Quit();
        });
    });
}

}  // namespace
