// Shared fixture of the board tests: the test's game context (an in-memory preference store, fresh managers
// and scheduler), the game's board events, the device online, the English texts (the boards' hints show
// them), and boards built from digit lists (negative = crossed out) as the current board of the commands.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "board/BoardViews.h"
#include "board/LevelManager.h"
#include "board/MapCommands.h"
#include "board/MapRandom.h"
#include "engine/platform/MemoryPrefsStore.h"
#include "engine/platform/PrefsStore.h"
#include "foundation/Const.h"
#include "foundation/MDebug.h"
#include "foundation/MessageCenter.h"
#include "foundation/Random.h"
#include "foundation/Resources.h"
#include "foundation/Scheduler.h"
#include "foundation/localization/MLocalizationManager.h"
#include "gameplay/GameManager.h"
#include "meta/GameBoardEvents.h"
#include "meta/NetworkCheck.h"

class BoardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        LevelManager::Instance().Initialize();
        GameManager::Instance().Initialize();
        GameManager::Instance().SetPlayState(true, false);
        InstallGameBoardEvents();
        NetworkCheck::ForceState(ENetworkForce::Online);
        Resources::SetRoot(TENFOLD_SOURCE_RESOURCES);
        MLocalizationManager::Instance().SetLanguage(0);
    }
    void TearDown() override {
        MessageCenter::Clear();  // the tests' listeners capture locals that are gone by now
        // The boards were the test's own and are gone: nothing may reach them while the managers go.
        MapCmdManager::Instance().Clear();
        MapCmdManager::Instance().CurMap = nullptr;
        LevelManager::Instance().CurMap = nullptr;
    }

    // A board of the given type, created and started, built from `digits` and made current.
    template <class T>
    std::unique_ptr<T> Make(const std::vector<int>& digits, bool reset = true) {
        auto board = std::make_unique<T>();
        board->Awake();
        board->Start();
        board->Init(digits, reset);
        MapCmdManager::Instance().CurMap = board.get();
        return board;
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Scheduler::Instance().Update();
    }

    // The board as digits (negative = crossed out), to compare whole boards.
    static std::vector<int> Digits(const MapBase& map) {
        std::vector<int> out;
        for (const NumNode* n : map.NodeList) out.push_back(n->IsActive() ? n->Number() : -n->Number());
        return out;
    }
};
