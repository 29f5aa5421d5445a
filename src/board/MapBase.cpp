// Shared board behaviour: the change-and-save cycle, score entry (only while online), undo, swap, number
// change, level hooks and cleaning.
#include "board/MapBase.h"

#include <algorithm>

#include "board/BoardViews.h"
#include "board/LevelManager.h"
#include "board/MapCommands.h"
#include "foundation/CommonFunction.h"
#include "foundation/Const.h"
#include "foundation/MDebug.h"
#include "foundation/ObjectPool.h"
#include "foundation/Scheduler.h"

using Extend::Pool::ObjectPool;

NodeVector* SpawnNodeList() {
    NodeVector* list = ObjectPool::Spawn<NodeVector>();
    list->clear();
    return list;
}

MapBase::MapBase() {
    TipList.reserve(2);
    NodeList.reserve(432);
}

MapBase::~MapBase() {
    ClearNeighbors();
    // Nodes still on the board go back to the pool with it.
    for (NumNode* n : NodeList) {
        n->ClearCallbacks();
        ObjectPool::Recycle<NumNode>(n);
    }
    NodeList.clear();
}

void MapBase::RemoveMapChangeListener(const Callback<>& cb) {
    auto it = std::find_if(_onMapChangeEvent.begin(), _onMapChangeEvent.end(), [&](const Callback<>& c) {
        return static_cast<const Extend::Event::CallbackIdentity&>(c) == cb;
    });
    if (it != _onMapChangeEvent.end()) _onMapChangeEvent.erase(it);
}

void MapBase::Init() {
    InitFromSave();
}

void MapBase::Init(const std::string& initParams, bool resetCurRecord) {
    std::vector<int> numbers;
    std::string why;
    if (!ReadSavedBoard(initParams, MaxSavedCells(), numbers, why)) {
        // A damaged board text must not crash the game: an empty board instead.
        MDebug::LogError("MapBase.Init: unreadable board text: " + why);
        numbers.clear();
    }
    Init(numbers, resetCurRecord);
}

bool MapBase::InitFromSave() {
    std::vector<int> cells;
    std::string why;
    if (!ReadSavedBoard(_mapSaver->CurNodeList.Value(), MaxSavedCells(), cells, why)) {
        MDebug::LogError("MapBase: the saved " + std::string(ToString(_mapSaver->GameMode)) +
                         " board is damaged (" + why + "); a new board starts");
        Init(std::vector<int>{}, false);
        return false;
    }
    Init(cells, false);
    return true;
}

size_t MapBase::MaxSavedCells() const {
    // An add copies at most every digit standing, and none is made once the last row passes the mode's
    // limit: so no endless board grows past twice the longest limit, plus the row in progress.
    return static_cast<size_t>(9 * (2 * Const::MaxRow_Classic + 2));
}

bool MapBase::ReadSavedBoard(std::string_view text, size_t maxCells, std::vector<int>& cells,
                             std::string& why) {
    cells.clear();
    if (text.empty()) return true;
    size_t start = 0;
    while (true) {
        const size_t end = std::min(text.find(',', start), text.size());
        std::string_view cell = text.substr(start, end - start);
        const bool negative = !cell.empty() && cell[0] == '-';
        std::string_view digits = negative ? cell.substr(1) : cell;
        // One digit, or a few leading zeros before it; anything longer cannot be a cell.
        bool ok = !digits.empty() && digits.size() <= 3;
        int value = 0;
        for (char c : digits) {
            ok = ok && c >= '0' && c <= '9';
            if (ok) value = value * 10 + (c - '0');
        }
        if (!ok || value > 9) {
            why = "cell " + std::to_string(cells.size()) + " is not a digit";
            cells.clear();
            return false;
        }
        if (cells.size() == maxCells) {
            why = "more than " + std::to_string(maxCells) + " cells";
            cells.clear();
            return false;
        }
        cells.push_back(negative ? -value : value);
        if (end == text.size()) return true;
        start = end + 1;
    }
}

void MapBase::ClearTip() {
    for (NumNode* n : TipList) n->SetTip(false);
}

void MapBase::Undo() {
    MapCmdManager::Instance().UndoLastCommand();
    _mapSaver->UseUndo();
}

void MapBase::Update() {
    if (_saveMap) {
        SaveMap();
        _saveMap = false;
    }
}

void MapBase::OnMapChange() {
    // Copy: a listener may remove itself.
    std::vector<Callback<>> listeners = _onMapChangeEvent;
    for (const Callback<>& cb : listeners)
        if (cb) cb();
    ClearNeighbors();
    ClearTip();
    _saveMap = true;
}

void MapBase::SaveMap() {
    _mapSaver->SaveNodeList(NodeList);
}

void MapBase::ClearNeighbors() {
    for (auto& [index, list] : _neighborRecord) ObjectPool::Recycle<NodeVector>(list);
    _neighborRecord.clear();
}

void MapBase::CleanMap() {
    // The moves on the undo stack name these nodes: they go first, or an undo after the board is gone
    // would put pooled nodes back on it and hand them back a second time.
    if (MapCmdManager::Instance().CurMap == this) MapCmdManager::Instance().Clear();
    for (NumNode* n : NodeList) ObjectPool::Recycle<NumNode>(n);
    NodeList.clear();
    TipList.clear();
    _neighborRecord.clear();
    // A save still due would write the emptied list over the player's game.
    _saveMap = false;
    RenewGameToken();
}

void MapBase::LevelStart() {
    ShowMap(true);
    _mapSaver->LevelStart();
}

void MapBase::LevelSuccess() {
    _mapSaver->LevelSuccess();
    if (BoardCompanionsOf().Selection) BoardCompanionsOf().Selection->Disable();
    CleanMap();
    // A won game leaves nothing to continue: the emptied board is written now (the cleaning dropped the save
    // that was due), so entering the mode again deals a new game instead of resuming the won one.
    SaveMap();
}

void MapBase::LevelExit() {
    // A change made in this frame is written before the board is cleaned, so leaving never loses the last
    // move.
    if (_saveMap) {
        SaveMap();
        _saveMap = false;
    }
    ShowMap(false);
    _mapSaver->LevelExit();
    if (BoardCompanionsOf().Selection) BoardCompanionsOf().Selection->Disable();
    CleanMap();
}

void MapBase::LevelRevive() {
    // The revived game plays on, so its play timer, stopped by the loss, runs again.
    _mapSaver->LevelStart();
}

void MapBase::LevelFailed() {
    _mapSaver->LevelFailed();
    if (BoardCompanionsOf().Selection) BoardCompanionsOf().Selection->Disable();
}

void MapBase::ChangeScore(int score) {
    IBoardEvents& events = BoardEventsOf();
    if (!events.ScoresCount()) return;
    _mapSaver->ChangeScore(score);
    events.OnScoreAdded(score);
}

void MapBase::SwapNodeNumber(NumNode* node1, NumNode* node2) {
    _mapSaver->UseSwap();
    CmdSwapNumber* cmd = ObjectPool::Spawn<CmdSwapNumber>()->Init(node1, node2);
    MapCmdManager::Instance().DoCommand(cmd);
}

void MapBase::ChangeNodeNumber(NumNode* node, int number, bool anim) {
    if (!node) return;
    if (std::find(NodeList.begin(), NodeList.end(), node) == NodeList.end()) {
        MDebug::LogError("ChangeNodeNumber 修改失败，没有该节点");
        return;
    }
    node->ChangeNumber(number, anim);
    OnMapChange();
}

void MapBase::RunDelayCallbacks() {
    // Index loop: a callback added while they run is run in this pass too.
    for (size_t i = 0; i < _delayCallback.size(); ++i) {
        std::function<void()> cb = _delayCallback[i];
        if (cb) cb();
    }
    _delayCallback.clear();
}

void MapBase::ScheduleFrames(uint32_t frames, std::string_view tag, std::function<void()> fn) {
    std::weak_ptr<int> alive = _alive;
    Scheduler::Instance().AddFrame(frames, false, OnScheduler(this, tag, [alive, fn = std::move(fn)] {
                                       if (!alive.expired()) fn();
                                   }));
}
