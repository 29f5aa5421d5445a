// The board commands: their scoring rules (pair, 5-5 double, row bonus, bomb area) and statistics updates,
// and how each one is taken back exactly.
#include "board/MapCommands.h"

#include <memory>

#include "board/BoardViews.h"
#include "board/LevelManager.h"
#include "board/Map_Easy.h"
#include "board/Map_Endless.h"
#include "foundation/MDebug.h"
#include "foundation/MessageCenter.h"
#include "foundation/ObjectPool.h"
#include "foundation/RandomHelper.h"

using Extend::Pool::ObjectPool;

namespace {
void ScrollControlChanged(MapBase* map) {
    if (BoardCompanionsOf().ScrollControl) BoardCompanionsOf().ScrollControl->OnMapChange(map);
}
void CrossOutEffect(NumNode* node, float delay) {
    // A node that has no cell on screen is skipped, so commands can call this for nodes out of
    // sight.
    if (node->Item && BoardCompanionsOf().Effects)
        BoardCompanionsOf().Effects->ShowXiaoChu(node->Item, delay);
}
uint32_t FreshSeed() {
    return static_cast<uint32_t>(Extend::RandomTool::RandomHelper::GetRandomSeed());
}
}  // namespace

MapCmdManager& MapCmdBase::CmdManager() {
    return MapCmdManager::Instance();
}

// ---- manager

MapCmdManager::~MapCmdManager() {
    // Commands are recycled without being undone and, unlike in Clear, no message is sent.
    for (MapCmdBase* cmd : _cmdRecord) cmd->Recycle();
    _cmdRecord.clear();
}

// Has to run after the level manager has chosen its board: each command takes its map from CurMap
// here. The old commands are dropped first because they point at nodes of the game before.
void MapCmdManager::StartGame() {
    Clear();
    CurMap = LevelManager::Instance().CurMap;
}

void MapCmdManager::DoCommand(MapCmdBase* cmd) {
    // Recorded before it runs, so a command issued from inside Do lies above it on the stack and
    // is undone before it.
    _cmdRecord.push_back(cmd);
    cmd->Do();
    MessageCenter::SendMessage(MessageID::MAP_CAN_UNDO, true);
}

void MapCmdManager::UndoLastCommand() {
    // One undo takes back automatic commands down to and including the nearest manual one. With
    // manual A, manual B and automatic C on the stack, a call undoes C, then B, and leaves A.
    while (!_cmdRecord.empty()) {
        MapCmdBase* cmd = _cmdRecord.back();
        _cmdRecord.pop_back();
        // Read before Recycle, which may delete the command or hand it back to the pool.
        bool manual = cmd->IsManual;
        cmd->Undo();
        cmd->Recycle();
        if (manual) break;
    }
    MessageCenter::SendMessage(MessageID::MAP_CAN_UNDO, !_cmdRecord.empty());
}

// Forgets the moves without taking them back; the board keeps its present state. The newest go
// first, and no Recycle below reads a node through an older command.
void MapCmdManager::Clear() {
    while (!_cmdRecord.empty()) {
        MapCmdBase* cmd = _cmdRecord.back();
        _cmdRecord.pop_back();
        cmd->Recycle();
    }
    MessageCenter::SendMessage(MessageID::MAP_CAN_UNDO, false);
}

// ---- a pair on an endless board

CmdMergeInactive* CmdMergeInactive::Init(NumNode* node1, NumNode* node2) {
    _node1 = node1;
    _node2 = node2;
    _score = node1->Score + node2->Score;
    // Any two digits that sum to 10 count double, while an equal pair such as 3 and 3 does not.
    // Node scores of 4 and 6 for the digits 4 and 6 give (4 + 6) * 2 = 20.
    if (node1->Number() + node2->Number() == 10) _score *= 2;
    // On a board that is not endless the cast gives null, and Do and Undo then change nothing.
    _map = dynamic_cast<Map_Endless*>(CmdManager().CurMap);
    return this;
}

void CmdMergeInactive::Do() {
    if (!_map) return;
    BoardEventsOf().PlaySound("number_delete");
    if (_node1->Item) CrossOutEffect(_node1, 0.0f);
    if (_node2->Item) CrossOutEffect(_node2, 0.1f);
    // The second node's cell is preferred, with the first as fallback. It is picked before the
    // loop, which may empty a row.
    ICellView* anchor = _node2->Item ? _node2->Item : _node1->Item;
    bool rowDeleted = false;
    for (NumNode* node : {_node1, _node2}) {
        node->SetTip(false);
        // A true result means the row has been emptied, which adds ten times the score of the node
        // that emptied it. Two nodes scoring 3 each start at 6; if one of them empties a row the
        // total is 36. The bonus goes into _score, so Undo takes it back with the rest.
        if (_map->SetNodeActiveReturnEmpty(node->Index, false)) {
            _score += node->Score * 10;
            rowDeleted = true;
        }
    }
    _map->ChangeScore(_score);
    _map->GetMapSaver()->DoMerge(true);
    _map->CheckLevelWin();
    if (!anchor) {
        // A board without a row view (headless play, tests, benchmarks) has no cells to fly the score from.
        if (_map->View()) MDebug::LogError("ERROR:All merge item is null");
        return;
    }
    if (!rowDeleted) BoardEventsOf().OnMergeWithoutRow(anchor->AnchoredPosition());
    MessageCenter::SendMessage(MessageID::MAP_FLY_SCORE, anchor, _score);
}

void CmdMergeInactive::Undo() {
    if (!_map) return;
    _map->ChangeScore(-_score);
    // Commands above this one are already undone, so the nodes' indexes are read with later
    // changes reversed.
    _map->SetNodeActive(_node1->Index, true);
    _map->SetNodeActive(_node2->Index, true);
    _map->GetMapSaver()->DoMerge(false);
    for (NumNode* node : {_node1, _node2})
        if (node->Item) BoardEventsOf().OnMergeUndone(node->Item->AnchoredPosition());
}

void CmdMergeInactive::Recycle() {
    ObjectPool::Recycle<CmdMergeInactive>(this);
}

// ---- Easy: the first digit is added into the second

CmdMergeAdd* CmdMergeAdd::Init(NumNode* node1, NumNode* node2) {
    _node1 = node1;
    _node2 = node2;
    // Adding digits earns nothing by itself here; only an emptied row puts points into _score.
    _score = 0;
    _flyTweener = nullptr;
    _scoreAwarded = false;
    _map = dynamic_cast<Map_Easy*>(CmdManager().CurMap);
    return this;
}

void CmdMergeAdd::Do() {
    if (!_map) return;
    BoardEventsOf().PlaySound("number_delete");
    _node1->SetTip(false);
    bool rowDeleted = _map->SetNodeActiveReturnEmpty(_node1->Index, false);
    if (rowDeleted) _score += _node1->Score * 10;
    // Kept for Undo, since the target's digit is overwritten. A 3 added into a 4 stores 4 as the
    // old number and 7 as the new one.
    _oldNumber = _node2->Number();
    _newNumber = _node2->Number() + _node1->Number();
    if (_node1->Item && _node2->Item && BoardCompanionsOf().Effects) {
        // The flight may land after the player has left or restarted: the game it belonged to is then gone
        // (its node may even serve the new board), and the landing changes nothing.
        std::weak_ptr<const void> game = _map->GameToken();
        Map_Easy* map = _map;
        NumNode* target = _node2;
        const int number = _newNumber;
        // The landing works on copies of the map, target and number, and checks the game token
        // before anything else. Once the board has been cleaned this command may be back in the
        // pool, so its members must not be touched.
        _flyTweener = BoardCompanionsOf().Effects->FlyNumber(
            _node1->Number(), _node1->Color, _node1->Item, _node2->Item, [this, game, map, target, number] {
                if (game.expired()) return;
                if (target->Item && BoardCompanionsOf().Effects)
                    BoardCompanionsOf().Effects->ShowXiaoChu(target->Item, 0.0f);
                map->ChangeNodeNumber(target, number);
                _flyTweener = nullptr;
            });
    } else {
        // With no cell or no effects there is no flight to wait for, so the digit changes at once.
        _map->ChangeNodeNumber(_node2, _newNumber);
    }
    _map->GetMapSaver()->DoMerge(true);
    // The bonus is granted only when the first node has a cell to fly it from. _scoreAwarded
    // remembers that, so Undo never subtracts points that were not granted.
    if (rowDeleted && _node1->Item) {
        _map->ChangeScore(_score);
        _scoreAwarded = true;
        MessageCenter::SendMessage(MessageID::MAP_FLY_SCORE, _node1->Item, _score);
    }
}

void CmdMergeAdd::Undo() {
    if (!_map) return;
    // A flight still running completes first, so its number change cannot land after the undo.
    if (_flyTweener && _flyTweener->IsPlaying()) _flyTweener->Complete();
    _flyTweener = nullptr;
    if (_scoreAwarded) _map->ChangeScore(-_score);
    _map->SetNodeActive(_node1->Index, true);
    _map->ChangeNodeNumber(_node2, _oldNumber);
    _map->GetMapSaver()->DoMerge(false);
    if (_node1->Item) BoardEventsOf().OnMergeUndone(_node1->Item->AnchoredPosition());
}

void CmdMergeAdd::Recycle() {
    ObjectPool::Recycle<CmdMergeAdd>(this);
}

// ---- automatic row deletion

CmdDeleteLine* CmdDeleteLine::Init(int startIndex) {
    _startIndex = startIndex;
    _removeList = nullptr;
    _map = dynamic_cast<Map_Endless*>(CmdManager().CurMap);
    return this;
}

void CmdDeleteLine::Do() {
    if (!_map) return;
    // Nine cells make one row. The removed nodes stay alive in this list, held by the command, so
    // Undo can put back the same objects and the pointers in older commands still fit.
    _removeList = _map->RemoveNodeRange(_startIndex, 9, true);
    if (!_removeList->empty() && (*_removeList)[0]->Item) {
        ICellView* view = (*_removeList)[0]->Item;
        if (BoardCompanionsOf().Effects) BoardCompanionsOf().Effects->ShowHengPai(view);
        BoardEventsOf().OnRowCleared(view->AnchoredPosition());
    }
    _map->GetMapSaver()->DoDelLine(true);
    ScrollControlChanged(_map);
}

void CmdDeleteLine::Undo() {
    // Without a list Do removed nothing, so there is nothing to insert.
    if (!_map || !_removeList) return;
    _map->InsertNodeRange(_startIndex, *_removeList);
    // Recycle returns every node still in the list to the pool; a list left filled would pool
    // nodes that are in play.
    _removeList->clear();  // the nodes belong to the board again
    _map->GetMapSaver()->DoDelLine(false);
    ScrollControlChanged(_map);
}

void CmdDeleteLine::Recycle() {
    // Nodes of a deletion that is dropped without undo leave for good.
    if (_removeList) {
        for (NumNode* n : *_removeList) {
            n->ClearCallbacks();
            ObjectPool::Recycle<NumNode>(n);
        }
        ObjectPool::Recycle<NodeVector>(_removeList);
        _removeList = nullptr;
    }
    ObjectPool::Recycle<CmdDeleteLine>(this);
}

// ---- adding numbers

CmdCopyActiveNodeToEnd::CmdCopyActiveNodeToEnd() : _random(FreshSeed()) {}

// The list is only borrowed: Do reads it, and neither Undo nor Recycle frees it.
CmdCopyActiveNodeToEnd* CmdCopyActiveNodeToEnd::Init(NodeVector* curList) {
    _curList = curList;
    _spawnCount = 0;
    _map = dynamic_cast<Map_Endless*>(CmdManager().CurMap);
    return this;
}

void CmdCopyActiveNodeToEnd::Do() {
    if (!_map || !_curList) return;
    NodeVector* added = SpawnNodeList();
    const bool randomDigits = LevelManager::Instance().Tuning.IncreaseController == 1;
    std::uniform_int_distribution<int> digit(1, 9);
    const size_t count = _curList->size();  // the nodes present when the add starts
    for (size_t i = 0; i < count; ++i) {
        NumNode* node = (*_curList)[i];
        // Crossed-out and empty cells are passed over: a board of 3, a crossed-out 5 and 7 gains
        // two cells, 3 and 7, or two random digits when randomDigits is set.
        if (!node->IsActive()) continue;
        int number = randomDigits ? digit(_random) : node->Number();
        added->push_back(ObjectPool::Spawn<NumNode>()->Init(NodeIndex(0, 0), number, true));
    }
    // Undo removes exactly this many nodes, so it is stored before the temporary list goes back to
    // the pool.
    _spawnCount = static_cast<int>(added->size());
    // When nothing is added the count stays 0, which makes Undo do nothing for this command.
    if (_spawnCount == 0) {
        MDebug::LogError("error CmdCopyActiveNodeToEnd.Do count ==0");
        ObjectPool::Recycle<NodeVector>(added);
        return;
    }
    _map->AddNodeRange(*added);
    // Only the list is recycled; its nodes now belong to the board.
    ObjectPool::Recycle<NodeVector>(added);
    ScrollControlChanged(_map);
}

void CmdCopyActiveNodeToEnd::Undo() {
    if (!_map || _spawnCount <= 0) return;
    NodeVector* removed = _map->RemoveNodeRange(_spawnCount);
    // Later commands have been undone by now, so the added nodes can go back to the pool.
    for (NumNode* n : *removed) {
        n->ClearCallbacks();
        ObjectPool::Recycle<NumNode>(n);
    }
    ObjectPool::Recycle<NodeVector>(removed);
    ScrollControlChanged(_map);
}

// Not pooled: the command object goes away with its use.
void CmdCopyActiveNodeToEnd::Recycle() {
    _curList = nullptr;
    // The object is gone after this, so a caller may not touch the command once Recycle returns.
    delete this;
}

// ---- the swap prop

CmdSwapNumber* CmdSwapNumber::Init(NumNode* node1, NumNode* node2) {
    _node1 = node1;
    _node2 = node2;
    return this;
}

void CmdSwapNumber::Do() {
    MapBase* map = CmdManager().CurMap;
    if (!map || !_node1 || !_node2) return;
    BoardEventsOf().PlaySound("swap");
    // The first digit is saved before it is overwritten. With 3 and 8, node one becomes 8 and node
    // two then takes the saved 3.
    int n = _node1->Number();
    map->ChangeNodeNumber(_node1, _node2->Number(), true);
    map->ChangeNodeNumber(_node2, n, true);
}

// A swap is its own inverse, so the same exchange restores both digits, this time without sound or
// animation.
void CmdSwapNumber::Undo() {
    MapBase* map = CmdManager().CurMap;
    if (!map || !_node1 || !_node2) return;
    int n = _node1->Number();
    map->ChangeNodeNumber(_node1, _node2->Number(), false);
    map->ChangeNodeNumber(_node2, n, false);
}

void CmdSwapNumber::Recycle() {
    ObjectPool::Recycle<CmdSwapNumber>(this);
}

// ---- the bomb

CmdBoomInactive* CmdBoomInactive::Init(NodeVector* nodeList, NumNode* centerNode) {
    // The command takes over this list and returns it to the pool in Recycle, so the caller must
    // not reuse it.
    _nodeList = nodeList;
    _score = 0;
    for (NumNode* n : *nodeList) _score += n->Score;
    // Ten times the sum for the whole area: node scores 3, 4 and 5 give 120.
    _score *= 10;
    // A missing centre, or one without a cell, leaves this null and the explosion is left out; the
    // points still count.
    _center = centerNode ? centerNode->Item : nullptr;
    _map = dynamic_cast<Map_Endless*>(CmdManager().CurMap);
    return this;
}

void CmdBoomInactive::Do() {
    if (!_map) return;
    if (_center && BoardCompanionsOf().Effects) BoardCompanionsOf().Effects->ShowBaoZha(_center);
    MessageCenter::SendMessage(MessageID::MAP_FLY_SCORE, _center, _score);
    _map->ChangeScore(_score);
    for (NumNode* node : *_nodeList) {
        CrossOutEffect(node, 0.0f);
        // The result of emptying a row is not asked for here, so the bomb adds no row bonus to its
        // score.
        _map->SetNodeActive(node->Index, false);
    }
    // Checked once, after the whole area has been crossed out.
    _map->CheckLevelWin();
}

void CmdBoomInactive::Undo() {
    if (!_map) return;
    _map->ChangeScore(-_score);
    for (NumNode* node : *_nodeList) _map->SetNodeActive(node->Index, true);
}

void CmdBoomInactive::Recycle() {
    // Only the list is pooled. The nodes were crossed out, not removed, and are still the board's.
    ObjectPool::Recycle<NodeVector>(_nodeList);
    _nodeList = nullptr;
    ObjectPool::Recycle<CmdBoomInactive>(this);
}
