// Shared fixture of the game-flow tests: an in-memory preference store kept across simulated restarts,
// fresh managers and boards (each start of the process is a game context of its own), a small level table,
// the device online, and a recording screen layer that notes every screen opened and runs close actions
// when a test closes a screen.
#pragma once

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/GameContext.h"
#include "board/LevelManager.h"
#include "board/MapCommands.h"
#include "board/MapRandom.h"
#include "board/Map_Classic.h"
#include "board/Map_Dynamic.h"
#include "board/Map_Easy.h"
#include "board/Map_Survival.h"
#include "engine/platform/MemoryPrefsStore.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/Time.h"
#include "foundation/MessageCenter.h"
#include "foundation/ObjectPool.h"
#include "foundation/Scheduler.h"
#include "foundation/config/ConfigManger.h"
#include "foundation/ui/ScreenCalls.h"
#include "gameplay/GameManager.h"
#include "gameplay/GuideManager.h"
#include "gameplay/PlayerData.h"
#include "meta/AdsController.h"
#include "meta/DailyRewardManager.h"
#include "meta/GameBoardEvents.h"
#include "meta/NetworkCheck.h"

struct ShownScreen {
    std::string name;
    ScreenArgs args;
};

class FlowTest : public ::testing::Test {
  protected:
    void SetUp() override { Boot(); }

    void TearDown() override { ShutDown(); }

    // The process start: a new run with the small level table, the device online and the recording screen
    // layer, then the managers in start-up order and the scene's boards bound to the level manager.
    void Boot() {
        _run = std::make_unique<GameContext>();
        LevelDataConfig* levels = ConfigManger::Instance().LevelData;
        for (uint32_t id = 1; id <= 5; ++id) {
            LevelData level;
            level.ID = id;
            level.MergeCount1 = static_cast<int>(id) + 2;
            levels->AddData(level);
        }
        levels->MaxID = 5;
        NetworkCheck::ForceState(ENetworkForce::Online);
        ScreenCalls::Route({[this](std::string_view name, const ScreenArgs& args) {
                                shown.push_back({std::string(name), args});
                                return true;
                            },
                            [this](std::string_view name) { closed.emplace_back(name); },
                            [this](std::string_view name, std::function<void()> action) {
                                closeActions[std::string(name)].push_back(std::move(action));
                            }});
        PlayerData::Instance().Initialize();
        GameManager::Instance().Initialize();
        LevelManager::Instance().Initialize();
        InstallGameBoardEvents();
        newClassic = MakeBoard<Map_NewClassic>();
        classic = MakeBoard<Map_Classic>();
        dynamic = MakeBoard<Map_Dynamic>();
        survival = MakeBoard<Map_Survival>();
        easy = MakeBoard<Map_Easy>();
        LevelManager::Instance().InitMapRoot(newClassic.get(), classic.get(), dynamic.get(), survival.get(),
                                             easy.get());
    }

    // The process end: the boards and the run with every manager go; the preference store stays.
    void ShutDown() {
        // The level manager and the commands point at the boards: they go first, as the process's end
        // takes the managers before the scene.
        MapCmdManager::DestroyInstance();
        LevelManager::DestroyInstance();
        newClassic.reset();
        classic.reset();
        dynamic.reset();
        survival.reset();
        easy.reset();
        _run.reset();
    }

    void Restart() {
        ShutDown();
        Boot();
    }

    template <class T>
    std::unique_ptr<T> MakeBoard() {
        auto board = std::make_unique<T>();
        board->Awake();
        board->Start();
        return board;
    }

    // Frames of 1/60 s: the clock, the scheduler, then every board's update (the save of a changed board).
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::Time::BeginFrame(1.0f / 60.0f);
            Scheduler::Instance().Update();
            for (MapBase* b : {static_cast<MapBase*>(newClassic.get()), static_cast<MapBase*>(classic.get()),
                               static_cast<MapBase*>(dynamic.get()), static_cast<MapBase*>(survival.get()),
                               static_cast<MapBase*>(easy.get())})
                b->Tick();
        }
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    int ShownCount(std::string_view name) const {
        int n = 0;
        for (const ShownScreen& s : shown) n += s.name == name;
        return n;
    }
    const ShownScreen* LastShown(std::string_view name) const {
        for (auto it = shown.rbegin(); it != shown.rend(); ++it)
            if (it->name == name) return &*it;
        return nullptr;
    }
    // The screen finished closing: its close actions run once.
    void FinishClosing(const std::string& name) {
        std::vector<std::function<void()>> actions = std::move(closeActions[name]);
        closeActions.erase(name);
        for (auto& a : actions) a();
    }

    static std::vector<int> Digits(const MapBase& map) {
        std::vector<int> out;
        for (const NumNode* n : map.NodeList) out.push_back(n->IsActive() ? n->Number() : -n->Number());
        return out;
    }

    GameManager& gm() { return GameManager::Instance(); }
    PlayerData& props() { return PlayerData::Instance(); }
    MapBase* CurMap() { return LevelManager::Instance().CurMap; }

    std::unique_ptr<Map_NewClassic> newClassic;
    std::unique_ptr<Map_Classic> classic;
    std::unique_ptr<Map_Dynamic> dynamic;
    std::unique_ptr<Map_Survival> survival;
    std::unique_ptr<Map_Easy> easy;
    std::vector<ShownScreen> shown;
    std::vector<std::string> closed;
    std::map<std::string, std::vector<std::function<void()>>> closeActions;

  private:
    std::unique_ptr<GameContext> _run;
};

// Counts the sends of one message name with its argument types.
template <class... A>
class MessageCounter {
  public:
    explicit MessageCounter(std::string_view msg) : _msg(msg) {
        MessageCenter::AddListener(_msg, Callback<A...>(this, "count", [this](A... a) {
                                       ++count;
                                       last = std::make_tuple(a...);
                                   }));
    }
    ~MessageCounter() {
        MessageCenter::RemoveListener(_msg, Callback<A...>(this, "count", [](A...) {}));
    }
    int count = 0;
    std::tuple<A...> last{};

  private:
    std::string _msg;
};
