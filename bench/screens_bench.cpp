// Screen benchmarks: one drawn main-menu frame at 720x1280 on the software renderer, the worst frame of a
// screen's opening (the first time, and again after a long absence; by time, processor time and pages first
// touched), the row view of 2,000 rows of nine cells scrolled one row per frame, and start-up to the first
// menu frame headless (each run a fresh process) with the peak resident memory of that run; the leaderboard's
// opening and a frame of its list scrolling, by a row a frame and under a fling; the frames of a spin of the
// lucky wheel.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BenchDir.h"
#include "app/AppResources.h"
#include "app/GameLoop.h"
#include "board/LevelManager.h"
#include "board/MapBase.h"
#include "board/NumNode.h"
#include "engine/backend/headless/HeadlessHost.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/platform/MemoryPrefsStore.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/Time.h"
#include "engine/render/Renderer.h"
#include "engine/template/TemplateLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/CommonFunction.h"
#include "foundation/Const.h"
#include "foundation/LoadingManager.h"
#include "foundation/MessageCenter.h"
#include "foundation/RecordItem.h"
#include "foundation/Scheduler.h"
#include "foundation/ThemeManager.h"
#include "foundation/config/ConfigManger.h"
#include "foundation/config/ConfigRecords.h"
#include "foundation/ui/ScreenCalls.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/GuideManager.h"
#include "gameplay/view/UIDynamic.h"
#include "meta/LeaderBoardManager.h"
#include "meta/RateManager.h"
#include "meta/screen/RouletteUI.h"

namespace {

AppOptions BenchOptions() {
    AppOptions o;
    o.headless = true;
    o.resourceDir = TENFOLD_SOURCE_RESOURCES;
    o.lang = "en";
    o.dataDir = o.configDir = BenchDir("tenfold-bench").string();
    return o;
}

struct Game {
    engine::HeadlessHost host;
    AppOptions options = BenchOptions();
    int startFrames = 0;
    double startExclMinMs = 0;  // the work plus the first menu frame, without the frames that only wait
    double startMs = 0;
    double workMs = -1;  // until the theme scene is in and the loading screen only waits for its minimum
    bool reachedMenu = false;
    static constexpr int kMaxStartFrames = 3000;
    Game() {
        engine::PrefsStore::Install(std::make_unique<engine::MemoryPrefsStore>());
        // A player past the half hour of play that makes the rating prompt due (it opens only from the
        // second day, so the first day's menu is the same).
        engine::PrefsStore::Current().SetInt("RateManager_rateState", RateManager::STATE_DUE);
        LoadGameResources(options);
        auto t0 = std::chrono::steady_clock::now();
        // A fresh folder is a first launch; this run starts at the menu, without the tutorial.
        GuideManager::PlayFirstLaunchTutorial = false;
        StartGame(host, options);
        double lastFrameMs = 0;
        // Bounded: a start-up that never reaches the menu is reported, not waited for.
        for (int frame = 0; frame < kMaxStartFrames; ++frame) {
            auto f0 = std::chrono::steady_clock::now();
            if (!host.Frame()) break;
            auto f1 = std::chrono::steady_clock::now();
            lastFrameMs = std::chrono::duration<double, std::milli>(f1 - f0).count();
            ++startFrames;
            LoadingManager* loading = LoadingManager::Instance();
            if (workMs < 0 && loading && loading->LogicComplete())
                workMs = std::chrono::duration<double, std::milli>(f1 - t0).count();
            UIManager* ui = UIManager::Instance();
            if (ui && ui->IsTheUIShowing("MenuUI") && !ui->IsTheUIShowing("LoadingUI")) {
                reachedMenu = true;
                break;
            }
        }
        startMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        startExclMinMs = workMs + lastFrameMs;
    }
};

Game& SharedGame() {
    static Game game;
    return game;
}

// Start-up keeps process-wide state, so each run is a fresh process forked from this one before it started
// anything; the figures are the best run's times and the largest peak memory.
struct StartupFigures {
    double startMs = 0, startExclMinMs = 0, frames = 0, peakMB = 0;
    bool reachedMenu = false;
};

bool StartupInChild(StartupFigures& out) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        Game g;
        StartupFigures f{g.startMs, g.startExclMinMs, static_cast<double>(g.startFrames), 0, g.reachedMenu};
        rusage ru{};
        getrusage(RUSAGE_SELF, &ru);
        f.peakMB = ru.ru_maxrss / 1024.0;
        bool sent = write(fds[1], &f, sizeof f) == static_cast<ssize_t>(sizeof f);
        _exit(sent ? 0 : 1);
    }
    close(fds[1]);
    bool ok = read(fds[0], &out, sizeof out) == static_cast<ssize_t>(sizeof out);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_StartupToFirstMenuFrame(benchmark::State& state) {
    StartupFigures best;
    best.startMs = best.startExclMinMs = 1e30;
    for (auto _ : state) {
        StartupFigures f;
        if (!StartupInChild(f)) return state.SkipWithError("the start-up process failed");
        if (!f.reachedMenu) return state.SkipWithError("the menu never showed");
        best.startMs = std::min(best.startMs, f.startMs);
        best.startExclMinMs = std::min(best.startExclMinMs, f.startExclMinMs);
        best.frames = f.frames;
        best.peakMB = std::max(best.peakMB, f.peakMB);
    }
    state.counters["startup_ms"] = best.startMs;
    state.counters["startup_excl_min_ms"] = best.startExclMinMs;
    state.counters["frames"] = best.frames;
    state.counters["peak_rss_MB"] = best.peakMB;
}
BENCHMARK(BM_StartupToFirstMenuFrame)->Iterations(3)->Unit(benchmark::kMillisecond);

// A menu frame as drawn: the renderer forgets the frame it holds, so the unchanged menu is drawn in full.
void BM_MenuFrame720x1280(benchmark::State& state) {
    Game& g = SharedGame();
    for (auto _ : state) {
        g.host.renderer()->Invalidate();
        g.host.Frame();
    }
}
BENCHMARK(BM_MenuFrame720x1280)->Unit(benchmark::kMillisecond);

long MinorFaults() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_minflt;
}

// The processor time this thread has used, in milliseconds: unlike the wall clock it leaves out the time
// other programs on a busy machine hold the core.
double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// The worst frames of a screen's opening: by time, by this thread's processor time and by the pages first
// touched (minor faults, each a trip into the kernel that the time of a frame includes), each the largest
// over the frames.
struct OpeningFrames {
    double worstMs = 0, worstCpuMs = 0, worstFaults = 0;
};

// The worst of a screen's first frames after it is asked for (its opening animation included).
OpeningFrames WorstOpeningFrames(Game& g, const std::function<void()>& open, int frames = 45) {
    OpeningFrames worst;
    for (int i = 0; i < frames; ++i) {
        const long faults0 = MinorFaults();
        const double cpu0 = ThreadCpuMs();
        auto t0 = std::chrono::steady_clock::now();
        if (i == 0) open();
        g.host.Frame();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        worst.worstMs = std::max(worst.worstMs, ms);
        worst.worstCpuMs = std::max(worst.worstCpuMs, ThreadCpuMs() - cpu0);
        worst.worstFaults = std::max(worst.worstFaults, static_cast<double>(MinorFaults() - faults0));
    }
    return worst;
}

// Every dialog showing closed, the game screen kept.
void CloseDialogsOverTheGame() {
    UIManager* ui = UIManager::Instance();
    for (std::string name : std::vector<std::string>(ui->ShowingViews()))
        if (name != "GameUI") ui->CloseGameUI(name);
}

void Frames(Game& g, int n) {
    for (int i = 0; i < n; ++i) g.host.Frame();
}

// Opened for the first time one second after the screen it is opened from showed (a player reads the
// menu before tapping; the screens likely next are built and drawn ahead in that time), then again after
// ten seconds on another screen.
void ScreenOpeningBench(benchmark::State& state, const std::function<void()>& open,
                        const std::function<void()>& close) {
    Game& g = SharedGame();
    if (!g.reachedMenu)
        return state.SkipWithError("the menu never showed (run this benchmark in its own process)");
    OpeningFrames first, again;
    Frames(g, 60);
    for (auto _ : state) {
        first = WorstOpeningFrames(g, open);
        close();
        Frames(g, 600);
        again = WorstOpeningFrames(g, open);
        close();
        Frames(g, 60);
    }
    state.counters["first_open_1s_after_worst_ms"] = first.worstMs;
    state.counters["reopen_after_10s_worst_ms"] = again.worstMs;
    state.counters["first_open_worst_cpu_ms"] = first.worstCpuMs;
    state.counters["reopen_worst_cpu_ms"] = again.worstCpuMs;
    state.counters["first_open_worst_page_faults"] = first.worstFaults;
    state.counters["reopen_worst_page_faults"] = again.worstFaults;
}

void BM_ScreenOpening_Statistics(benchmark::State& state) {
    ScreenOpeningBench(
        state, [] { ScreenCalls::ShowUI("StatisticsUI"); }, [] { ScreenCalls::CloseUI("StatisticsUI"); });
}
BENCHMARK(BM_ScreenOpening_Statistics)->Iterations(1)->Unit(benchmark::kMillisecond);

// The settings screen from the menu, as the menu's button opens it: its first opening builds it from the
// template, the second finds it built.
void BM_ScreenOpening_Settings(benchmark::State& state) {
    ScreenOpeningBench(
        state, [] { ScreenCalls::ShowUI("SettingUI"); }, [] { ScreenCalls::CloseUI("SettingUI"); });
}
BENCHMARK(BM_ScreenOpening_Settings)->Iterations(1)->Unit(benchmark::kMillisecond);

// The tutorial as the settings' Tutorial row opens it from the menu, the first time in the run: its board
// is read from the theme's tutorial template and its overlay built; the figure is that call with the first
// frame drawn after it (the first step's board, texts on their way in), and the worst of the frames of its
// first second. Then it is skipped back to the menu.
void BM_TutorialFirstOpeningToFirstFrame(benchmark::State& state) {
    Game& g = SharedGame();
    if (!g.reachedMenu)
        return state.SkipWithError("the menu never showed (run this benchmark in its own process)");
    Frames(g, 60);
    double firstFrame = 0, worst = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        GuideManager::Instance().ShowGuide(true);
        g.host.Frame();
        firstFrame = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        worst = firstFrame;
        for (int i = 1; i < 60; ++i) {
            auto f0 = std::chrono::steady_clock::now();
            g.host.Frame();
            worst = std::max(
                worst,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - f0).count());
        }
        if (!GuideManager::Instance().IsGuideRunning())
            return state.SkipWithError("the tutorial did not start");
        GuideManager::Instance().CloseGuide(false);
        Frames(g, 60);
    }
    state.counters["first_frame_ms"] = firstFrame;
    state.counters["first_second_worst_ms"] = worst;
}
BENCHMARK(BM_TutorialFirstOpeningToFirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

// A theme switch from the settings screen until the rebuilt menu is drawn: every screen destroyed, the old
// theme scene unloaded, the new one loaded and bound, the menu and settings built from the new folder and
// the frame drawn. The loading screen then only waits out its minimum time (one second of game time), which
// the second figure includes.
void BM_ThemeSwitchToFirstRebuiltMenuFrame(benchmark::State& state) {
    Game& g = SharedGame();
    if (!g.reachedMenu)
        return state.SkipWithError("the menu never showed (run this benchmark in its own process)");
    UIManager* ui = UIManager::Instance();
    double built = 0, uncovered = 0;
    int switches = 0;
    for (auto _ : state) {
        ScreenCalls::ShowUI("SettingUI");
        Frames(g, 30);
        engine::Node* oldMenu = ui->GetUITree("MenuUI");
        if (oldMenu) oldMenu->CreateChild("OldTreeMark");
        const auto t0 = std::chrono::steady_clock::now();
        ThemeManager::Instance().ChangeTheme();
        double builtMs = -1;
        for (int frame = 0; frame < 600; ++frame) {
            g.host.Frame();
            engine::Node* menu = ui->GetUITree("MenuUI");
            const bool rebuilt = menu && !menu->Find("OldTreeMark") && ui->IsTheUIShowing("MenuUI");
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            if (rebuilt && builtMs < 0) builtMs = ms;
            if (rebuilt && !ui->IsTheUIShowing("LoadingUI")) {
                uncovered = ms;
                break;
            }
        }
        if (builtMs < 0) return state.SkipWithError("the rebuilt menu never showed");
        built = std::max(built, builtMs);
        ++switches;
        ScreenCalls::CloseUI("SettingUI");
        Frames(g, 10);
    }
    state.counters["to_rebuilt_menu_drawn_ms"] = built;
    state.counters["to_loading_screen_gone_ms"] = uncovered;
    state.counters["switches"] = switches;
}
// Two switches: to the second theme and back, so the game is left in the theme it started in.
BENCHMARK(BM_ThemeSwitchToFirstRebuiltMenuFrame)->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_ScreenOpening_ClassicGame(benchmark::State& state) {
    ScreenOpeningBench(
        state,
        [] {
            GameManager::Instance().SetGameMode(EGameMode::Classic);
            GameManager::Instance().InitClassicMap(false);
        },
        [] { GameManager::Instance().BackToMenu(); });
}
BENCHMARK(BM_ScreenOpening_ClassicGame)->Iterations(1)->Unit(benchmark::kMillisecond);

// The pause dialog over a game: its translucent layer and its buttons, first and after a long game.
void BM_ScreenOpening_PauseDialog(benchmark::State& state) {
    Game& g = SharedGame();
    if (!g.reachedMenu)
        return state.SkipWithError("the menu never showed (run this benchmark in its own process)");
    GameManager::Instance().SetGameMode(EGameMode::Classic);
    GameManager::Instance().InitClassicMap(false);
    const auto closeDialogs = CloseDialogsOverTheGame;
    for (int i = 0; i < 60; ++i) {
        closeDialogs();
        g.host.Frame();
    }
    ScreenOpeningBench(
        state, [] { ScreenCalls::ShowUI("PauseUI"); }, closeDialogs);
}
BENCHMARK(BM_ScreenOpening_PauseDialog)->Iterations(1)->Unit(benchmark::kMillisecond);

// A spin of the lucky wheel as a player makes it, on the full wheel of a new cycle: the wheel opened from the
// menu and settled, a tap on its spin button, then every frame as the game runs it while the wheel turns,
// stops and the reward dialog pops in over it. The counters are over the frames from the tap until the
// reward dialog's opening has run: the worst and the median frame by time and by this thread's processor
// time, and how many frames that took.
void BM_LuckyWheelSpin_FramesFromTapToRewardShown(benchmark::State& state) {
    Game& g = SharedGame();
    if (!g.reachedMenu)
        return state.SkipWithError("the menu never showed (run this benchmark in its own process)");
    UIManager* ui = UIManager::Instance();
    std::vector<double> wall, cpu;
    constexpr int kMaxFrames = 60 * 20;  // the turn takes ten seconds; a spin that never ends is reported
    constexpr int kRewardOpeningFrames = 45;
    for (auto _ : state) {
        RecordInt(RouletteContent::RECORD).SetValue(0);
        Frames(g, 60);
        ScreenCalls::ShowUI(RouletteUI::NAME);
        Frames(g, 60);
        engine::Node* spin =
            ui->GetUITree(RouletteUI::NAME) ? ui->GetUITree(RouletteUI::NAME)->Find("BG/Spin") : nullptr;
        if (!spin || !ui->IsTheUIShowing(RouletteUI::NAME))
            return state.SkipWithError("the wheel did not open");
        const engine::Vec2 p = g.host.world().WorldToScreen(spin->WorldRect().Center());
        g.host.At(g.host.frameNumber() + 1, [p](engine::HeadlessHost& h) { h.Click(p.x, p.y); });
        int afterReward = -1;
        for (int i = 0; i < kMaxFrames && afterReward < kRewardOpeningFrames; ++i) {
            const double cpu0 = ThreadCpuMs();
            auto t0 = std::chrono::steady_clock::now();
            g.host.Frame();
            wall.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            cpu.push_back(ThreadCpuMs() - cpu0);
            if (afterReward >= 0 || ui->IsTheUIShowing("RewardUI")) ++afterReward;
        }
        if (afterReward < 0) return state.SkipWithError("the spin never showed its reward");
        ScreenCalls::CloseUI("RewardUI");
        Frames(g, 30);
        ScreenCalls::CloseUI(RouletteUI::NAME);
        Frames(g, 30);
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    state.counters["frames"] = static_cast<double>(wall.size()) / static_cast<double>(state.iterations());
    state.counters["worst_ms"] = wall.empty() ? 0 : *std::max_element(wall.begin(), wall.end());
    state.counters["median_ms"] = median(wall);
    state.counters["worst_cpu_ms"] = cpu.empty() ? 0 : *std::max_element(cpu.begin(), cpu.end());
    state.counters["median_cpu_ms"] = median(cpu);
}
BENCHMARK(BM_LuckyWheelSpin_FramesFromTapToRewardShown)->Iterations(1)->Unit(benchmark::kMillisecond);

// Every screen a player opens from the menu, from the screens the menu opens, or over a game, one at a time
// in one run: each opened a second after the screen it is opened from showed, closed, and opened again after
// ten seconds away (on the screen it was opened from), with the frames between run as the game runs them.
// The counters are the worst frame of each opening by screen (the first time and again), and the worst of
// all.
void BM_ScreenOpening_EveryScreenFromTheMenu(benchmark::State& state) {
    Game& g = SharedGame();
    if (!g.reachedMenu)
        return state.SkipWithError("the menu never showed (run this benchmark in its own process)");
    UIManager* ui = UIManager::Instance();
    const auto closeDialogs = CloseDialogsOverTheGame;
    auto startGame = [] {
        GameManager::Instance().SetGameMode(EGameMode::Classic);
        GameManager::Instance().InitClassicMap(false);
    };
    struct Opening {
        std::string name;
        bool overGame;  // opened over a Classic game rather than from the menu
        std::function<void()> open, close;
        // The screen it is opened from when that is not the menu: shown a second before, left open while
        // this one is away, closed after.
        std::function<void()> from = {}, leave = {};
        // How it opens again after ten seconds away, when not as the first time.
        std::function<void()> reopen = {};
    };
    auto plain = [](const char* name) {
        return Opening{name, false, [name] { ScreenCalls::ShowUI(name); },
                       [name] { ScreenCalls::CloseUI(name); }};
    };
    auto overGame = [&](const char* name) {
        return Opening{name, true, [name] { ScreenCalls::ShowUI(name); }, closeDialogs};
    };
    // Opened from another screen of the menu (its button's call, with the arguments it hands over).
    auto within = [](const char* parent, Opening o) {
        o.from = [parent] { ScreenCalls::ShowUI(parent); };
        o.leave = [parent] { ScreenCalls::CloseUI(parent); };
        return o;
    };
    auto with = [](const char* name, ScreenArgs args) {
        return Opening{name, false, [name, args] { ScreenCalls::ShowUI(name, args); },
                       [name] { ScreenCalls::CloseUI(name); }};
    };
    const ConfigManger& config = ConfigManger::Instance();
    const DailyRewardData* dailyRow = config.DailyRewardData ? config.DailyRewardData->GetData(1) : nullptr;
    const AchievementData* achieveRow =
        config.AchievementData ? config.AchievementData->GetData(1001) : nullptr;
    if (!dailyRow || !achieveRow)
        return state.SkipWithError("the daily reward or achievement table is empty");
    // The props of the day's plain reward, as the daily reward's button grants them.
    const std::vector<ShopDataItem> granted = dailyRow->NorRewardItems.value_or(std::vector<ShopDataItem>());
    // The tutorial as the settings' Tutorial row starts it; leaving it brings the menu back.
    Opening tutorial{"GuideUI", false, [] { GuideManager::Instance().ShowGuide(true); },
                     [] { GuideManager::Instance().CloseGuide(false); }};
    // Its end screen, opened over the tutorial board when the last pair goes.
    Opening tutorialEnd = plain("GuideWinUI");
    tutorialEnd.from = [] { GuideManager::Instance().ShowGuide(true); };
    tutorialEnd.leave = [] { GuideManager::Instance().CloseGuide(false); };
    // The props granted, as the daily reward's button hands them over over the game: it closes and the
    // reward box opens (the second time without the daily reward before it).
    Opening rewardFromDaily{"RewardUI", true,
                            [granted] {
                                ScreenCalls::CloseUI("DailyRewardUI");
                                ScreenCalls::ShowUI("RewardUI");
                                MessageCenter::SendMessage(MessageID::UI_REWARD_SET_REWARD, granted,
                                                           std::string(Const::DailyRewardsIcon),
                                                           std::string());
                            },
                            closeDialogs};
    rewardFromDaily.from = [dailyRow] { ScreenCalls::ShowUI("DailyRewardUI", {dailyRow}); };
    // The theme chooser as the menu offers it once: on the first return to the menu, from a game; the
    // second time straight from the menu.
    Opening themeChoice{"ChooseThemeUI", false, [] { GameManager::Instance().BackToMenu(); },
                        [] { ScreenCalls::CloseUI("ChooseThemeUI"); }};
    themeChoice.from = startGame;
    themeChoice.reopen = [] { ScreenCalls::ShowUI("ChooseThemeUI"); };
    // The day's reward as a game start offers it, over the game (once the offline notice is answered).
    Opening daily{"DailyRewardUI", true, [dailyRow] { ScreenCalls::ShowUI("DailyRewardUI", {dailyRow}); },
                  closeDialogs};
    const std::vector<Opening> openings = {
        plain("StatisticsUI"),
        plain("SettingUI"),
        plain("LeaderBoardUI"),
        plain("AchievementUI"),
        Opening{"ModeTipUI", false, [] { ScreenCalls::ShowUI("ModeTipUI", {EGameMode::Classic}); },
                [] { ScreenCalls::CloseUI("ModeTipUI"); }},
        Opening{"EasyGuideUI", false, [] { ScreenCalls::ShowUI("EasyGuideUI", {false}); },
                [] { ScreenCalls::CloseUI("EasyGuideUI"); }},
        plain("RouletteUI"),
        themeChoice,
        daily,
        rewardFromDaily,
        plain("ChooseLvInitUI"),
        plain("RateUI"),
        Opening{"MessageBoxUI", false,
                [] {
                    // The offline notice a game start shows, with its one button.
                    ScreenCalls::ShowMessageBox(ConfigManger::Instance().GetTextContent(4225), nullptr,
                                                nullptr, std::string(), std::string(), true);
                },
                [] { ScreenCalls::CloseUI("MessageBoxUI"); }},
        within("AchievementUI", with("AchievementDesUI", {achieveRow})),
        within("SettingUI", with("BtnSettingUI", {false})),
        within("SettingUI", plain("DelAccountUI")),
        plain("FirstLoginUI"),
        plain("DeviceLoginUI"),
        within("LeaderBoardUI", plain("FBBindingUI")),
        within("SettingUI", tutorial),
        tutorialEnd,
        Opening{"GameUI", false, startGame, [] { GameManager::Instance().BackToMenu(); }},
        overGame("PauseUI"),
        overGame("BoxRewardUI"),
    };
    std::vector<std::pair<std::string, OpeningFrames>> first, again;
    double worst = 0;
    for (auto _ : state) {
        first.clear();
        again.clear();
        for (const Opening& o : openings) {
            if (o.overGame) {
                startGame();
                for (int i = 0; i < 60; ++i) {
                    closeDialogs();
                    g.host.Frame();
                }
            } else {
                Frames(g, 60);
            }
            if (o.from) {
                o.from();
                Frames(g, 60);
            }
            first.emplace_back(o.name, WorstOpeningFrames(g, o.open));
            if (!ui->IsTheUIShowing(o.name)) return state.SkipWithError((o.name + " did not open").c_str());
            o.close();
            Frames(g, 600);
            again.emplace_back(o.name, WorstOpeningFrames(g, o.reopen ? o.reopen : o.open));
            o.close();
            Frames(g, 60);
            if (o.leave) {
                o.leave();
                Frames(g, 60);
            }
            if (o.overGame) {
                GameManager::Instance().BackToMenu();
                Frames(g, 60);
            }
        }
    }
    for (auto& [name, f] : first) {
        state.counters[name + "_first_worst_ms"] = f.worstMs;
        state.counters[name + "_first_worst_cpu_ms"] = f.worstCpuMs;
        worst = std::max(worst, f.worstMs);
    }
    for (auto& [name, f] : again) {
        state.counters[name + "_again_worst_ms"] = f.worstMs;
        worst = std::max(worst, f.worstMs);
    }
    state.counters["all_screens_worst_ms"] = worst;
}
BENCHMARK(BM_ScreenOpening_EveryScreenFromTheMenu)->Iterations(1)->Unit(benchmark::kMillisecond);

// Every screen a player meets over a running Classic game, one at a time in one run: each opened a second
// after the game screen showed (the dialogs likely over it are built ahead in that time), closed, and opened
// again after ten seconds more of the game, with the frames between run as the game runs them. The counters
// are each screen's worst frame of both openings, by time and by processor time, and the worst of all. The
// tutorial's own overlay opens with the tutorial (BM_TutorialFirstOpeningToFirstFrame). The screens of one
// mode (the Dynamic refresh offer, the Easy explanation) open over a game of that mode.
void BM_ScreenOpening_EveryScreenOverTheGame(benchmark::State& state) {
    Game& g = SharedGame();
    if (!g.reachedMenu)
        return state.SkipWithError("the menu never showed (run this benchmark in its own process)");
    UIManager* ui = UIManager::Instance();
    const auto closeDialogs = CloseDialogsOverTheGame;
    const auto& achievements = ConfigManger::Instance().AchievementData->GetDataList();
    const ::AchievementData* completed = achievements.empty() ? nullptr : achievements.front();
    const ShopData* bundle = nullptr;
    for (const ShopData* row : ConfigManger::Instance().ShopData->GetDataList())
        if (!bundle && row->PropItems && !row->PropItems->empty()) bundle = row;
    if (!completed || !bundle) return state.SkipWithError("no achievement or reward bundle in the tables");
    // What the board's end shows: its first digits, as the Classic run's end lists them.
    auto boardDigits = [] {
        std::vector<NumNode*> nodes;
        if (LevelManager::Instance().CurMap)
            for (NumNode* n : LevelManager::Instance().CurMap->NodeList)
                if (nodes.size() < 27) nodes.push_back(n);
        return nodes;
    };
    struct Opening {
        std::string name;
        std::function<void()> open;
        EGameMode mode = EGameMode::Classic;
    };
    auto with = [](const char* name, ScreenArgs args = {}, EGameMode mode = EGameMode::Classic) {
        return Opening{name, [name, args] { ScreenCalls::ShowUI(name, args); }, mode};
    };
    const std::vector<Opening> openings = {
        with("PauseUI"),
        with("GameWinUI", {std::string("04:12"), std::string("1860")}),
        with("GameLoseUI", {std::string("04:12"), std::string("1860")}),
        with("LevelWinUI"),
        Opening{"NewClassicLoseUI",
                [&] {
                    ScreenCalls::ShowUI("NewClassicLoseUI", {1860, false, boardDigits()});
                }},
        Opening{"HintUI", [] { CommonFunction::ShowHint(ConfigManger::Instance().GetTextContent(6501)); }},
        with("NoMoveTipUI"),
        with("RewardUI", {bundle}),
        with("BoxRewardUI"),
        with("ShopPropAdUI", {EPropType::Tip}),
        with("ShowADUI", {std::function<void()>([] {})}),
        with("DynamicRefreshUI", {3}, EGameMode::Dynamic),
        with("FlyPropUI"),
        with("AchievementRewardUI", {completed}),
        with("AchievementTipUI", {completed}),
        with("EasyGuideUI", {true}, EGameMode::Easy),
        with("GuideWinUI"),
        with("RouletteUI"),
        Opening{"MessageBoxUI",
                [] { ScreenCalls::ShowMessageBox(ConfigManger::Instance().GetTextContent(6501), {}, {}); }},
    };
    // The Easy explanation that opens by itself on the first Easy game was read long ago: it is measured
    // opened again over an Easy game, like the other screens.
    GuideManager::Instance().SetEasyModeGuideFinish();
    std::vector<std::pair<std::string, OpeningFrames>> first, again;
    for (auto _ : state) {
        first.clear();
        again.clear();
        for (const Opening& o : openings) {
            GameManager::Instance().SetGameMode(o.mode);
            if (o.mode == EGameMode::Classic) GameManager::Instance().InitClassicMap(false);
            for (int i = 0; i < 60; ++i) {
                closeDialogs();
                g.host.Frame();
            }
            first.emplace_back(o.name, WorstOpeningFrames(g, o.open));
            if (!ui->IsTheUIShowing(o.name)) return state.SkipWithError((o.name + " did not open").c_str());
            closeDialogs();
            Frames(g, 600);
            again.emplace_back(o.name, WorstOpeningFrames(g, o.open));
            closeDialogs();
            Frames(g, 60);
            GameManager::Instance().BackToMenu();
            Frames(g, 60);
        }
    }
    double worst = 0, worstCpu = 0;
    for (auto* list : {&first, &again}) {
        const std::string when = list == &first ? "_first" : "_again";
        for (auto& [name, f] : *list) {
            state.counters[name + when + "_worst_ms"] = f.worstMs;
            state.counters[name + when + "_worst_cpu_ms"] = f.worstCpuMs;
            worst = std::max(worst, f.worstMs);
            worstCpu = std::max(worstCpu, f.worstCpuMs);
        }
    }
    state.counters["all_screens_worst_ms"] = worst;
    state.counters["all_screens_worst_cpu_ms"] = worstCpu;
}
BENCHMARK(BM_ScreenOpening_EveryScreenOverTheGame)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RowViewScrollOneRowPerFrame(benchmark::State& state) {
    engine::HeadlessHost host(engine::HeadlessConfig{720, 1280, false});
    engine::World& world = host.world();
    world.MakeCurrent();
    engine::Node* canvas = world.CreateScene("B")->CreateRoot("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::Node* view = canvas->CreateChild("Scroll View");
    view->rect().SetSizeDelta({540, 900});
    engine::Node* viewport = view->CreateChild("Viewport");
    viewport->rect().Stretch();
    engine::Node* content = viewport->CreateChild("Content");
    content->rect().SetAnchors({0, 1}, {0, 1});
    content->rect().SetPivot({0, 1});
    auto cell = engine::TemplateLoader::FromString(
        R"({"name":"Cell","rect":{"size":[60,60]},"components":[{"type":"Image"},
           {"type":"Text","text":"7","fontSize":34}]})",
        "cell");
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->content = content;
    scroll->viewport = viewport;
    scroll->movementType = engine::MovementType::Clamped;
    auto* rows = view->AddComponent<UIDynamic>();
    rows->maxPerLine = 9;
    rows->cellWidth = rows->cellHeight = 60;
    rows->viewCount = 900 / 60 + 4;
    rows->scrollRect = scroll;
    rows->content = content;
    rows->goItemTemplate = cell.get();
    int binds = 0;
    rows->UpdateItem = [&](engine::Node*, int) { ++binds; };
    rows->Init(2000 * 9);
    host.Frame();
    float y = 0;
    for (auto _ : state) {
        y += 60;
        if (y > rows->MaxAnchorPos) y = 0;
        content->rect().SetAnchoredPosition({0, y});
        host.Frame();
    }
    state.counters["views"] = static_cast<double>(rows->useList().size() + rows->unUseItem.size());
    state.counters["binds_per_frame"] = benchmark::Counter(binds, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RowViewScrollOneRowPerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

// ---- the leaderboard

// Opening the leaderboard from the menu: the time to its first drawn frame (the rivals placed, the rows
// bound) and the worst of its first 45 frames (head pictures and flags arriving), the first time one second
// after the menu showed (as the other screens' openings: the screens likely next are built ahead in that
// time) and again after ten seconds on the menu, by time and by processor time.
void BM_LeaderBoardOpening_FirstFrame(benchmark::State& state) {
    Game& g = SharedGame();
    if (!g.reachedMenu)
        return state.SkipWithError("the menu never showed (run this benchmark in its own process)");
    auto open = [] { ScreenCalls::ShowUI("LeaderBoardUI"); };
    auto close = [] { ScreenCalls::CloseUI("LeaderBoardUI"); };
    OpeningFrames first, firstRest, again, againRest;
    Frames(g, 60);
    for (auto _ : state) {
        first = WorstOpeningFrames(g, open, 1);
        firstRest = WorstOpeningFrames(
            g, [] {}, 44);
        close();
        Frames(g, 600);
        again = WorstOpeningFrames(g, open, 1);
        againRest = WorstOpeningFrames(
            g, [] {}, 44);
        close();
        Frames(g, 60);
    }
    state.counters["first_open_first_frame_ms"] = first.worstMs;
    state.counters["first_open_worst_ms"] = std::max(first.worstMs, firstRest.worstMs);
    state.counters["reopen_first_frame_ms"] = again.worstMs;
    state.counters["reopen_worst_ms"] = std::max(again.worstMs, againRest.worstMs);
    // Processor time leaves out what other programs on a busy machine take of the core.
    state.counters["first_open_first_frame_cpu_ms"] = first.worstCpuMs;
    state.counters["first_open_worst_cpu_ms"] = std::max(first.worstCpuMs, firstRest.worstCpuMs);
    state.counters["reopen_first_frame_cpu_ms"] = again.worstCpuMs;
    state.counters["reopen_worst_cpu_ms"] = std::max(again.worstCpuMs, againRest.worstCpuMs);
}
BENCHMARK(BM_LeaderBoardOpening_FirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

// The leaderboard with a list of `count` players on screen, settled; null when it has no list.
UIDynamic* OpenLeaderBoardWith(Game& g, int count) {
    ScreenCalls::ShowUI("LeaderBoardUI");
    Frames(g, 60);
    std::vector<RankInfo> list;
    for (int i = 0; i < count; ++i) {
        RankInfo r;
        r.User.ID = "ai_" + std::to_string(i % 230 + 1);
        r.User.Name = "Player " + std::to_string(i + 1);
        r.User.Country = i % 2 ? "JP" : "BR";
        r.User.Score = 500000 - i * 9;
        r.Rank = i + 1;
        list.push_back(r);
    }
    MessageCenter::SendMessage(MessageID::UI_LEADERBOARD_SHOW_GLOBAL, list);
    engine::Node* tree = UIManager::Instance()->GetUITree("LeaderBoardUI");
    auto* rows = tree ? tree->Find("Content/List")->GetComponent<UIDynamic>() : nullptr;
    if (rows) Frames(g, 60);
    return rows;
}

// Frames the software renderer drew with the list's pixels moved, and drew only in part.
void CountDrawing(benchmark::State& state, Game& g, uint64_t scrolledBefore, uint64_t partBefore) {
    if (auto* r = dynamic_cast<engine::SdlRenderer*>(g.host.renderer())) {
        state.counters["frames_moved"] = static_cast<double>(r->framesScrolled - scrolledBefore);
        state.counters["frames_in_part"] = static_cast<double>(r->framesPartial - partBefore);
    }
}

// One drawn frame of the leaderboard while its list scrolls by a row per frame: the 50 players of the
// global list, and a list of 1000 rows (on the same recycled row views).
void BM_LeaderBoardScrollFrame(benchmark::State& state) {
    Game& g = SharedGame();
    if (!g.reachedMenu)
        return state.SkipWithError("the menu never showed (run this benchmark in its own process)");
    UIDynamic* rows = OpenLeaderBoardWith(g, static_cast<int>(state.range(0)));
    if (!rows) return state.SkipWithError("the leaderboard has no list");
    auto* sdl = dynamic_cast<engine::SdlRenderer*>(g.host.renderer());
    const uint64_t scrolled = sdl ? sdl->framesScrolled : 0, part = sdl ? sdl->framesPartial : 0;
    float y = 0;
    int frames = 0;
    for (auto _ : state) {
        y += rows->LineStep();
        if (y > rows->MaxAnchorPos) y = 0;
        rows->content->rect().SetAnchoredPosition({0, y});
        g.host.Frame();
        ++frames;
    }
    state.counters["frames_drawn"] = frames;
    state.counters["row_views"] = static_cast<double>(rows->useList().size() + rows->unUseItem.size());
    CountDrawing(state, g, scrolled, part);
    ScreenCalls::CloseUI("LeaderBoardUI");
    Frames(g, 30);
}
BENCHMARK(BM_LeaderBoardScrollFrame)->Arg(50)->Arg(1000)->Unit(benchmark::kMillisecond);

// One frame of the 50-row leaderboard under a finger's fling: the list moves 10 to 40 pixels a frame, up
// and down its length, as a flick slows and the player flicks again.
void BM_LeaderBoardFlingFrame(benchmark::State& state) {
    Game& g = SharedGame();
    if (!g.reachedMenu)
        return state.SkipWithError("the menu never showed (run this benchmark in its own process)");
    UIDynamic* rows = OpenLeaderBoardWith(g, 50);
    if (!rows) return state.SkipWithError("the leaderboard has no list");
    auto* sdl = dynamic_cast<engine::SdlRenderer*>(g.host.renderer());
    const uint64_t scrolled = sdl ? sdl->framesScrolled : 0, part = sdl ? sdl->framesPartial : 0;
    float y = 0, dir = 1;
    int frame = 0;
    for (auto _ : state) {
        const float speed = 40.0f - static_cast<float>(frame++ % 31);  // 40 down to 10, then a new flick
        y += dir * speed;
        if (y > rows->MaxAnchorPos || y < 0) {
            dir = -dir;
            y = std::clamp(y, 0.0f, rows->MaxAnchorPos);
        }
        rows->content->rect().SetAnchoredPosition({0, y});
        g.host.Frame();
    }
    CountDrawing(state, g, scrolled, part);
    ScreenCalls::CloseUI("LeaderBoardUI");
    Frames(g, 30);
}
BENCHMARK(BM_LeaderBoardFlingFrame)->Unit(benchmark::kMillisecond);
