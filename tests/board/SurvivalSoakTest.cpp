// Survival invariants under seeded random play (merges, adds, bombs, swaps, undos, revives): after every
// action each node stands where the grid says, columns have no holes, and the saved text rebuilds the same
// board; undoing everything since the last fixed point restores it exactly, score included.
#include <random>

#include "foundation/CommonFunction.h"
#include "foundation/Random.h"
#include "gameplay/FlowTestSupport.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int kActions = 30000;
#elif defined(NDEBUG)
constexpr int kActions = 100000;
#else
constexpr int kActions = 20000;
#endif

class SurvivalSoakTest : public FlowTest {
  protected:
    std::vector<int> Cells(const Map_Survival& map) {
        std::vector<int> out(Map_Survival::MAX_NODE_COUNT, 0);
        for (const NumNode* n : map.NodeList)
            out[static_cast<size_t>(Map_Survival::FlatIndex(n->Index))] = n->Number();
        return out;
    }

    // Checks both directions: a number found on the grid knows its own cell, and a node in the
    // list is found at its cell. With equal counts, the grid and the list hold exactly the same
    // nodes.
    void CheckInvariants(int step) {
        int onGrid = 0;
        for (int cell = 0; cell < Map_Survival::MAX_NODE_COUNT; ++cell) {
            NodeIndex at(cell / 9, cell % 9);
            NumNode* n = survival->GetNode(at);
            if (!n) continue;
            ++onGrid;
            ASSERT_EQ(n->Index, at) << "step " << step;
            if (at.x > 0) {
                ASSERT_NE(survival->GetNode(NodeIndex(at.x - 1, at.y)), nullptr) << "hole, step " << step;
            }
        }
        ASSERT_EQ(onGrid, static_cast<int>(survival->NodeList.size())) << "step " << step;
        for (NumNode* n : survival->NodeList) ASSERT_EQ(survival->GetNode(n->Index), n) << "step " << step;

        // Saves at once, as no frame runs in this loop; otherwise the text read next would be out
        // of date.
        survival->SaveMap();
        std::vector<int> saved = CommonFunction::ToIntList(survival->GetMapSaver()->CurNodeList.Value(), ',');
        _rebuilt.Init(saved, false);
        ASSERT_EQ(Cells(_rebuilt), Cells(*survival)) << "step " << step;
    }

    // Must be called with an empty undo stack: UndoToStart undoes all there is, so older commands
    // would carry the board past this point.
    void FixPoint() {
        _start = Cells(*survival);
        _startScore = survival->GetMapSaver()->CurScore.Value();
    }

    void UndoToStart(int step) {
        while (MapCmdManager::Instance().CommandCount() > 0) survival->Undo();
        ASSERT_EQ(Cells(*survival), _start) << "step " << step;
        ASSERT_EQ(survival->GetMapSaver()->CurScore.Value(), _startScore) << "step " << step;
    }

    // Kept for the whole run and refilled at each check, so it also shows that Init leaves nothing
    // behind from the board before.
    Map_Survival _rebuilt;
    std::vector<int> _start;
    int _startScore = 0;
};

TEST_F(SurvivalSoakTest, RandomPlayKeepsTheBoardConsistent) {
    _rebuilt.Awake();
    // This generator picks the actions, and Random, seeded next, serves the game's own draws. Both
    // seeds are fixed, so a failing step number can be reached again.
    std::mt19937 rng(20240611);
    Random::Seed(7);
    // Gives 0 to n - 1, so n must be at least 1; the loop therefore tests for an empty board
    // before it picks a node.
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    auto fresh = [&] {
        std::vector<int> cells(108, 0);
        for (int i = 0; i < 27; ++i) cells[static_cast<size_t>(i)] = 1 + pick(9);
        LevelManager::Instance().SetMode(EGameMode::Survival);
        survival->Init(cells, true);
        // Drops the commands of the finished game before the new fixed point is taken.
        MapCmdManager::Instance().Clear();
        MapCmdManager::Instance().CurMap = survival.get();
        gm().SetPlayState(true, false);
        FixPoint();
    };
    fresh();
    int merges = 0, adds = 0, bombs = 0, swaps = 0, undos = 0, revives = 0, rewinds = 0;
    for (int step = 0; step < kActions; ++step) {
        NodeVector& nodes = survival->NodeList;
        const int roll = pick(100);
        if (nodes.empty()) {
            fresh();
        } else if (roll < 45) {
            NumNode* a = nodes[static_cast<size_t>(pick(static_cast<int>(nodes.size())))];
            for (NumNode* b : *survival->GetNeighbors(a->Index))
                if (survival->Judge(a, b)) {
                    survival->Merge(a, b);
                    ++merges;
                    // Needed, not just quicker: the merge changes the board, and the list being
                    // walked belongs to its cache.
                    break;
                }
        } else if (roll < 60) {
            // More than 54 numbers would not fit twice into 108 cells, and the add would lose the
            // game.
            if (nodes.size() <= 54) {
                survival->SpawnNewNodes();
                ++adds;
            }
        } else if (roll < 68) {
            survival->Boom(nodes[static_cast<size_t>(pick(static_cast<int>(nodes.size())))]);
            ++bombs;
        } else if (roll < 76 && nodes.size() > 1) {
            NumNode* a = nodes[static_cast<size_t>(pick(static_cast<int>(nodes.size())))];
            NumNode* b = nodes[static_cast<size_t>(pick(static_cast<int>(nodes.size())))];
            if (a != b) {
                survival->SwapNodeNumber(a, b);
                ++swaps;
            }
        } else if (roll < 95) {
            survival->Undo();
            ++undos;
        } else if (roll < 96) {
            survival->LevelRevive();
            // A revive cannot be undone and empties the stack, so the board it leaves becomes the
            // new fixed point.
            FixPoint();
            ++revives;
        } else if (roll < 97) {
            UndoToStart(step);
            ++rewinds;
        }
        CheckInvariants(step);
        // An ASSERT in a helper returns from the helper only, so the loop has to stop itself.
        if (HasFatalFailure()) return;
    }
    if (!survival->NodeList.empty()) UndoToStart(kActions);
    // Every kind of action really ran, many times over.
    const int least = kActions / 200;
    for (int count : {merges, adds, bombs, swaps, undos, revives, rewinds}) EXPECT_GT(count, least);
}

}  // namespace
