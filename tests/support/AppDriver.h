// End-to-end driver: starts the real application on the headless host over a data folder with the real
// SQLite preference store, steps frames one by one, taps nodes at their centres and presses keys. Each driver
// is one run with a game context of its own: a second driver over the same folder is the application started
// again, with every manager built afresh.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/AppResources.h"
#include "app/AppStart.h"
#include "app/GameContext.h"
#include "app/GameLoop.h"
#include "board/LevelManager.h"
#include "board/MapCommands.h"
#include "board/MapRandom.h"
#include "engine/backend/headless/HeadlessHost.h"
#include "engine/platform/MemoryPrefsStore.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/Share.h"
#include "engine/platform/SqlitePrefsStore.h"
#include "engine/platform/Time.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/MessageCenter.h"
#include "foundation/Random.h"
#include "foundation/RandomHelper.h"
#include "foundation/Scheduler.h"
#include "foundation/ThemeManager.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/GuideManager.h"
#include "gameplay/PlayerData.h"
#include "meta/NativeShareAndroid.h"
#include "meta/NetworkCheck.h"
#include "meta/RateManager.h"
#include "support/ResourceTree.h"

namespace testsupport {

// The headless host with the window's lifecycle signals at hand (focus lost and back, minimised).
class LifecycleHost : public engine::HeadlessHost {
  public:
    using HeadlessHost::HeadlessHost;
    void Signal(engine::LifecycleEvent e) { Notify(e); }
};

struct AppConfig {
    uint32_t seed = 1;  // the shared generator (colours, draws); boards are shuffled from the system's source
    bool online = true;  // scores count only while the network check reports a connection
    // Non-zero: every seed the run asks for (the dealt boards among them) comes from a generator seeded
    // with this, so a run replays exactly; zero keeps the system's source.
    uint32_t boardSeed = 0;
    std::string lang = "en";  // --lang ("": none, the stored choice or the system's language)
    int theme = 1;            // --theme (0: none, the stored choice)
    // The theme chooser counts as already offered, so the second start's menu opens bare; the chooser's
    // own tests clear this.
    bool themeChooserSeen = true;
    // A fresh data folder starts with the first-launch tutorial only when asked; otherwise the first launch
    // grants its props and opens the menu, as the tests of everything else expect.
    bool tutorial = false;
    // The frames are drawn on the software target a window of this size would show (off: not drawn).
    bool render = false;
    int width = 720, height = 1280;
};

// What the run handed to the desktop: pages to open and texts to share. The real start-up installs the
// desktop's opener; the driver stands in for it with this record, so nothing leaves the test.
struct DesktopRecord {
    std::vector<std::string> pages;
    std::vector<engine::ShareIntent> shared;
};

class RecordingDesktopShare : public engine::Share {
  public:
    explicit RecordingDesktopShare(std::shared_ptr<DesktopRecord> record) : _record(std::move(record)) {}
    void Send(const engine::ShareIntent& intent) override { _record->shared.push_back(intent); }
    void OpenUrl(const std::string& url) override { _record->pages.push_back(url); }

  private:
    std::shared_ptr<DesktopRecord> _record;  // shared: the record outlives a driver that is gone first
};

class AppDriver {
  public:
    explicit AppDriver(const std::filesystem::path& root, AppConfig config = AppConfig()) {
        _run = std::make_unique<GameContext>();
        Random::Seed(config.seed);
        if (config.boardSeed)
            Extend::RandomTool::RandomHelper::SeedSourceForTests =
                [seeds = std::mt19937(config.boardSeed)]() mutable { return static_cast<int32_t>(seeds()); };
        GuideManager::PlayFirstLaunchTutorial = config.tutorial;
        options.headless = true;
        options.resourceDir = TENFOLD_SOURCE_RESOURCES;
        options.dataDir = (root / "data").string();
        options.configDir = (root / "config").string();
        options.lang = config.lang;
        options.theme = config.theme;
        std::filesystem::create_directories(options.dataDir);
        std::filesystem::create_directories(options.configDir);
        // The store the real start-up opens: a database file in the data folder, so a second driver over
        // the same folder reads exactly what the first one committed.
        auto prefs =
            engine::SqlitePrefsStore::Open((std::filesystem::path(options.dataDir) / "prefs.db").string());
        EXPECT_NE(prefs, nullptr);
        std::unique_ptr<engine::PrefsStore> store = std::move(prefs);
        if (!store) store = std::make_unique<engine::MemoryPrefsStore>();
        if (config.themeChooserSeen && !store->HasKey(ThemeManager::KEY_HAS_CHOOSE_THEME))
            store->SetInt(ThemeManager::KEY_HAS_CHOOSE_THEME, 1);
        _run->UsePrefs(std::move(store));
        CheckNetwork::ForceState(config.online ? ENetworkForce::Online : ENetworkForce::Offline);
        // A test that watches the desktop itself has installed its own opener first.
        if (!engine::Share::Current()) {
            auto share = std::make_unique<RecordingDesktopShare>(desktop);
            _share = share.get();
            engine::Share::Install(std::move(share));
        }
        EXPECT_EQ(LoadGameResources(options), 0);
        host = std::make_unique<LifecycleHost>(
            engine::HeadlessConfig{config.width, config.height, config.render, true});
        StartGame(*host, options);
    }

    ~AppDriver() {
        // The real way out: the loop sees the quit, commits, and the application object flushes the store.
        host->Quit();
        RunGameLoop(*host, options);
        host.reset();
        _run.reset();  // every manager of the run goes, then the database is flushed and closed
        if (_share && engine::Share::Current() == _share) engine::Share::Install(nullptr);
    }
    AppDriver(const AppDriver&) = delete;
    AppDriver& operator=(const AppDriver&) = delete;

    // One frame as the game loop runs it, with the store's end-of-frame commit.
    void Frame() {
        host->Frame();
        EndFrameCommit();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Frames until `done` holds (checked before each frame); false when `maxFrames` pass first.
    bool RunUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    uint64_t FrameNumber() const { return host->frameNumber(); }

    // The start-up: loading screen, then the main menu.
    bool WaitForMenu() {
        return RunUntil([this] { return Showing("MenuUI") && !Showing("LoadingUI"); }, 300);
    }

    static bool Showing(const std::string& screen) { return UIManager::Instance()->IsTheUIShowing(screen); }
    static engine::Node* UINode(const std::string& screen, const std::string& path) {
        engine::Node* tree = UIManager::Instance()->GetUITree(screen);
        return tree ? tree->Find(path) : nullptr;
    }
    static std::string TextOf(engine::Node* n) {
        auto* t = n ? n->GetComponent<engine::Text>() : nullptr;
        return t ? t->text() : "<missing>";
    }
    static std::string TextAt(const std::string& screen, const std::string& path) {
        return TextOf(UINode(screen, path));
    }
    // Every visible text of a screen's tree that is not empty, in tree order.
    static std::vector<std::string> VisibleTexts(const std::string& screen) {
        std::vector<std::string> out;
        engine::Node* tree = UIManager::Instance()->GetUITree(screen);
        if (!tree) return out;
        std::vector<engine::Text*> texts;
        tree->GetComponentsInChildren(texts, false);
        for (engine::Text* t : texts)
            if (t->node()->activeInHierarchy() && !t->text().empty()) out.push_back(t->text());
        return out;
    }

    // Whether a finger at the node's centre would touch it (or a part of it), not something drawn over it.
    bool Touchable(engine::Node* n) const {
        if (!n || !n->activeInHierarchy()) return false;
        engine::Vec2 p = host->world().WorldToScreen(n->WorldRect().Center());
        engine::Graphic* hit = host->input().Raycast(p);
        return hit && hit->node()->IsChildOf(n);
    }

    // A tap at the node's centre: pointer down and up at the start of the next frame, as a quick finger
    // does; then that frame runs. False (and a failure) when the node is missing.
    bool Tap(engine::Node* n) {
        EXPECT_NE(n, nullptr);
        if (!n) return false;
        engine::Vec2 p = host->world().WorldToScreen(n->WorldRect().Center());
        host->At(host->frameNumber() + 1, [p](engine::HeadlessHost& h) { h.Click(p.x, p.y); });
        Frame();
        return true;
    }
    bool Tap(const std::string& screen, const std::string& path) {
        engine::Node* n = UINode(screen, path);
        EXPECT_NE(n, nullptr) << screen << ": " << path;
        return n && Tap(n);
    }
    // From the menu into a mode: the mode button, then the close buttons of the notices a first entry shows,
    // until only the game screen is up.
    bool EnterMode(const std::string& button) {
        if (!Tap("MenuUI", button)) return false;
        if (!RunUntil([] { return Showing("GameUI"); }, 60)) return false;
        for (int round = 0; round < 3; ++round) {
            Frames(30);  // pop-ups finish their opening animation
            if (Showing("ModeTipUI")) Tap("ModeTipUI", "Panel/BG/Close");
            // The Easy explanation of the first entry offers its close button after a few seconds.
            if (Showing("EasyGuideUI") &&
                RunUntil([] { return UINode("EasyGuideUI", "Content/BG/Close")->activeSelf(); }, 400))
                Tap("EasyGuideUI", "Content/BG/Close");
            if (Showing("MessageBoxUI")) Tap("MessageBoxUI", "BG/Yes");
        }
        Frames(30);
        EXPECT_EQ(UIManager::Instance()->ShowingViews(), std::vector<std::string>{"GameUI"});
        return LevelManager::Instance().CurMap != nullptr && GameManager::Instance().IsPlaying();
    }
    // From a game back to the menu through the pause dialog's Home button, the game left saved.
    bool LeaveForTheMenu() {
        if (!Tap("GameUI", "Pause")) return false;
        Frames(30);  // the pause dialog finishes opening
        return Tap("PauseUI", "BG/Home") && WaitForMenu();
    }
    void Key(engine::Key key) {
        host->At(host->frameNumber() + 1, [key](engine::HeadlessHost& h) { h.Key(key); });
        Frame();
    }
    // A press of a button of gamepad 0, in the next frame.
    void Pad(engine::PadButton button) {
        host->At(host->frameNumber() + 1, [button](engine::HeadlessHost& h) { h.Pad(button); });
        Frame();
    }
    // The left stick of gamepad 0 pushed to `value` for a frame, then let go.
    void Stick(engine::PadAxis axis, float value) {
        host->At(host->frameNumber() + 1, [axis, value](engine::HeadlessHost& h) { h.Stick(axis, value); });
        Frame();
        host->At(host->frameNumber() + 1, [axis](engine::HeadlessHost& h) { h.Stick(axis, 0.0f); });
        Frame();
    }

  private:
    std::unique_ptr<GameContext> _run;  // built first, destroyed last
    engine::Share* _share = nullptr;    // the driver's stand-in for the desktop, while installed

  public:
    AppOptions options;
    // Pages and shared texts of this run, when the driver stands in for the desktop.
    std::shared_ptr<DesktopRecord> desktop = std::make_shared<DesktopRecord>();
    std::unique_ptr<LifecycleHost> host;
};

}  // namespace testsupport
