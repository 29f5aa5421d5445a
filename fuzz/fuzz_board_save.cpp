// Fuzzes the saved board text of every mode: the input's first byte picks the mode, the bytes up to the
// first newline are a script of moves (merge, add, bomb, swap, undo, save), the rest is the saved text.
// The board loads it (or starts empty when it is damaged), plays the script, and after every move the
// pool and the saved text are checked: no cell is a pooled spare, no node was handed back twice, and what
// the board saves reads back as the board it is.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameContext.h"
#include "board/LevelManager.h"
#include "board/MapCommands.h"
#include "board/MapRandom.h"
#include "board/Map_Classic.h"
#include "board/Map_Dynamic.h"
#include "board/Map_Easy.h"
#include "board/Map_Survival.h"
#include "engine/platform/Log.h"
#include "engine/platform/MemoryPrefsStore.h"
#include "engine/platform/PrefsStore.h"
#include "foundation/MessageCenter.h"
#include "foundation/ObjectPool.h"
#include "foundation/Scheduler.h"
#include "gameplay/GameManager.h"
#include "meta/NetworkCheck.h"

using Extend::Pool::ObjectPool;

namespace {

[[noreturn]] void Broken(const char* what) {
    std::fprintf(stderr, "board invariant broken: %s\n", what);
    std::abort();
}

template <class Board>
std::unique_ptr<MapBase> MakeBoard() {
    auto board = std::make_unique<Board>();
    board->Awake();
    board->Start();
    return board;
}

std::unique_ptr<MapBase> MakeBoard(EGameMode mode) {
    switch (mode) {
        case EGameMode::Classic:
            return MakeBoard<Map_NewClassic>();
        case EGameMode::Dynamic:
            return MakeBoard<Map_Dynamic>();
        case EGameMode::Survival:
            return MakeBoard<Map_Survival>();
        default:
            return MakeBoard<Map_Easy>();
    }
}

void Check(MapBase& map, std::size_t refusedBefore) {
    if (ObjectPool::DoubleRecycleCount() != refusedBefore) Broken("a node was handed back twice");
    std::vector<const NumNode*> seen;
    for (const NumNode* n : map.NodeList) {
        if (ObjectPool::IsSpare(n)) Broken("a cell holds a pooled spare");
        for (const NumNode* s : seen)
            if (s == n) Broken("one node in two cells");
        seen.push_back(n);
        if (n->Number() < 0 || n->Number() > 9) Broken("a cell holds no digit");
    }
    std::string text;
    MapSaver::WriteNodeList(map.NodeList, text);
    std::vector<int> cells;
    std::string why;
    if (!MapBase::ReadSavedBoard(text, SIZE_MAX, cells, why)) Broken("the save does not read back");
    std::size_t nonEmpty = 0;
    for (int c : cells) nonEmpty += c != 0;
    std::size_t digits = 0;
    for (const NumNode* n : map.NodeList) digits += n->Number() != 0;
    if (nonEmpty != digits) Broken("the save holds other digits than the board");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const EGameMode modes[] = {EGameMode::Classic, EGameMode::Dynamic, EGameMode::Survival, EGameMode::Easy};
    const EGameMode mode = modes[data[0] % 4];
    const std::size_t newline = input.find('\n', 1);
    const std::string_view script = input.substr(1, newline == std::string_view::npos ? 0 : newline - 1);
    const std::string_view saved =
        newline == std::string_view::npos ? input.substr(1) : input.substr(newline + 1);

    // Every input is a run of its own: fresh managers over a store that holds only the saved board.
    GameContext run;
    run.UsePrefs(std::make_unique<engine::MemoryPrefsStore>());
    engine::PrefsStore::Current().SetString(std::string(ToString(mode)) + "_key_CurNodeList", saved);
    NetworkCheck::ForceState(ENetworkForce::Online);
    LevelManager::Instance().Initialize();
    GameManager::Instance().Initialize();
    GameManager::Instance().SetPlayState(true, false);
    {
        std::unique_ptr<MapBase> map = MakeBoard(mode);
        MapCmdManager::Instance().CurMap = map.get();
        LevelManager::Instance().CurMap = map.get();
        const std::size_t refusedBefore = ObjectPool::DoubleRecycleCount();
        map->InitFromSave();
        Check(*map, refusedBefore);
        for (std::size_t i = 0; i < script.size(); i += 3) {
            const int n = static_cast<int>(map->NodeList.size());
            const auto at = [&](std::size_t k) {
                return n == 0 || k >= script.size()
                           ? nullptr
                           : map->NodeList[static_cast<unsigned char>(script[k]) % n];
            };
            switch (script[i] % 6) {
                case 0:
                    if (NumNode* a = at(i + 1), *b = at(i + 2); a && b && a->IsActive() && map->Judge(a, b))
                        map->Merge(a, b);
                    break;
                case 1:
                    map->SpawnNewNodes();
                    break;
                case 2:
                    if (NumNode* a = at(i + 1)) map->Boom(a);
                    break;
                case 3:
                    if (NumNode* a = at(i + 1), *b = at(i + 2); a && b) map->SwapNodeNumber(a, b);
                    break;
                case 4:
                    map->Undo();
                    break;
                default:
                    map->SaveMap();
                    break;
            }
            map->Tick();
            Scheduler::Instance().Update();
            Check(*map, refusedBefore);
        }
        MapCmdManager::Instance().Clear();
        MapCmdManager::Instance().CurMap = nullptr;
        LevelManager::Instance().CurMap = nullptr;
    }
    return 0;
}
