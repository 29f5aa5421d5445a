// Survival commands: scoring (pair, 5-5 double, ten times a bombed block), effects, statistics and the
// ownership of the nodes they take off the board.
#include "board/SurvivalCommands.h"

#include "board/BoardViews.h"
#include "board/LevelManager.h"
#include "board/Map_Survival.h"
#include "foundation/Const.h"
#include "foundation/MDebug.h"
#include "foundation/MessageCenter.h"
#include "foundation/ObjectPool.h"
#include "foundation/RandomHelper.h"

using Extend::Pool::ObjectPool;

namespace {
// Runs the pair, add and bomb moves so that they can be undone. Init stores the nodes, the score
// and the current board; Do changes the board and then the score or step count; Undo reverses
// this; Recycle ends the command. A flag in each command records whether its nodes are off or on
// the board, and so who must return them to the pool. Without a Survival board the cast gives
// null, and Do and Undo do nothing.
void CrossOut(NumNode* node, float delay) {
    if (node->Item && BoardCompanionsOf().Effects)
        BoardCompanionsOf().Effects->ShowXiaoChu(node->Item, delay);
}
// Nodes leaving for good go back to the node pool without their view slots.
void RecycleNodes(NodeVector& list) {
    for (NumNode* n : list) {
        n->ClearCallbacks();
        ObjectPool::Recycle<NumNode>(n);
    }
    list.clear();
}
}  // namespace

// ---- a pair

CmdMergeDelete* CmdMergeDelete::Init(NumNode* node1, NumNode* node2) {
    _nodes = ObjectPool::Spawn<NodeVector>();
    _nodes->clear();
    _nodes->push_back(node1);
    _nodes->push_back(node2);
    _score = node1->Score + node2->Score;
    // Two nodes of weight 1 score 2, or 4 when their digits add up to ten, as 5 and 5 do.
    if (node1->Number() + node2->Number() == 10) _score *= 2;
    _map = dynamic_cast<Map_Survival*>(CmdManager().CurMap);
    _nodesOff = false;
    return this;
}

void CmdMergeDelete::Do() {
    if (!_map) return;
    // The message and the strokes need the cell views, which DeleteNodeList takes away further
    // down. The second stroke starts 0.1 after the first.
    if (_nodes->size() > 1) MessageCenter::SendMessage(MessageID::MAP_FLY_SCORE, (*_nodes)[1]->Item, _score);
    BoardEventsOf().PlaySound(Const::Sound::Number_delete);
    for (size_t k = 0; k < _nodes->size() && k < 2; ++k) {
        NumNode* node = (*_nodes)[k];
        if (node->Item) {
            CrossOut(node, 0.1f * static_cast<float>(k));
            node->SetTip(false);
        } else if (_map->SurvivalGrid) {
            // A board without its grid (headless play, tests, benchmarks) has no cells to cross out.
            MDebug::LogError("CmdMergeDelete SetNodeActiveFalse tmp.Item == null");
        }
    }
    _map->DeleteNodeList(*_nodes);
    _nodesOff = true;
    _map->ChangeScore(_score);
    _map->GetMapSaver()->DoMerge(true);
    _map->CheckLevelWin();
}

void CmdMergeDelete::Undo() {
    // The flag stops a second undo from putting the same nodes on the board twice.
    if (!_map || !_nodesOff) return;
    _map->ChangeScore(-_score);
    _map->InsertNodeList(*_nodes, false);
    _nodesOff = false;
    _map->GetMapSaver()->DoMerge(false);
}

void CmdMergeDelete::Recycle() {
    if (_nodes) {
        // While the pair is off the board, only this command still holds it, so it goes to the
        // pool here. After an undo the board owns the nodes again, and recycling them would pull
        // them from under it.
        if (_nodesOff) RecycleNodes(*_nodes);
        ObjectPool::Recycle<NodeVector>(_nodes);
        _nodes = nullptr;
    }
    _nodesOff = false;
    ObjectPool::Recycle<CmdMergeDelete>(this);
}

// ---- an add

CmdInsertNodes_Survival::CmdInsertNodes_Survival()
    : _random(static_cast<uint32_t>(Extend::RandomTool::RandomHelper::GetRandomSeed())) {}

CmdInsertNodes_Survival* CmdInsertNodes_Survival::Init(NodeVector* nodeList) {
    _nodes = nodeList;
    _nodesOn = false;
    _map = dynamic_cast<Map_Survival*>(CmdManager().CurMap);
    // In this mode the copied digits are replaced by random ones from 1 to 9, both ends included;
    // the number of copies and their cells stay the same. The colour is set after the number
    // because it is looked up from it.
    if (LevelManager::Instance().Tuning.IncreaseController == 1) {
        std::uniform_int_distribution<int> digit(1, 9);
        for (NumNode* n : *_nodes) {
            n->SetNumber(digit(_random));
            n->SetColor(Const::Color_Survival[static_cast<size_t>(n->Number() - 1)]);
        }
    }
    return this;
}

void CmdInsertNodes_Survival::Do() {
    if (!_map) return;
    _map->InsertNodeList(*_nodes, true);
    _nodesOn = true;
    _map->GetMapSaver()->DoMerge(true);  // an add counts as a step
    _map->CheckLevelWin();
}

void CmdInsertNodes_Survival::Undo() {
    if (!_map || !_nodesOn) return;
    // The copies lose their views but stay in _nodes, and Recycle drops them later.
    _map->DeleteNodeList(*_nodes);
    _nodesOn = false;
    _map->GetMapSaver()->DoMerge(false);
}

void CmdInsertNodes_Survival::Recycle() {
    if (_nodes) {
        // Copies that never reached the board, or were taken back, are ours to drop.
        if (!_nodesOn) RecycleNodes(*_nodes);
        ObjectPool::Recycle<NodeVector>(_nodes);
        _nodes = nullptr;
    }
    _nodesOn = false;
    ObjectPool::Recycle<CmdInsertNodes_Survival>(this);
}

// ---- the bomb

CmdBoomDelete* CmdBoomDelete::Init(NodeVector* nodeList, NumNode* centerNode) {
    _nodes = nodeList;
    _score = 0;
    for (const NumNode* n : *_nodes) _score += n->Score;
    // A full block of nine nodes of weight 1 scores 9 x 10 = 90.
    _score *= 10;
    // The centre's view is read now, while the node is still on the board; without a grid it is
    // null and the explosion is skipped.
    _center = centerNode ? centerNode->Item : nullptr;
    _map = dynamic_cast<Map_Survival*>(CmdManager().CurMap);
    _nodesOff = false;
    return this;
}

void CmdBoomDelete::Do() {
    if (!_map) return;
    if (_center && BoardCompanionsOf().Effects) BoardCompanionsOf().Effects->ShowBaoZha(_center);
    MessageCenter::SendMessage(MessageID::MAP_FLY_SCORE, _center, _score);
    for (NumNode* node : *_nodes) {
        // Marks and strokes come before the removal, which hands the views back.
        node->SetTip(false);
        CrossOut(node, 0.0f);
    }
    _map->DeleteNodeList(*_nodes);
    _nodesOff = true;
    _map->ChangeScore(_score);
    _map->CheckLevelWin();
}

void CmdBoomDelete::Undo() {
    if (!_map || !_nodesOff) return;
    _map->ChangeScore(-_score);
    _map->InsertNodeList(*_nodes, false);
    _nodesOff = false;
}

void CmdBoomDelete::Recycle() {
    if (_nodes) {
        // As with a pair, the bombed nodes are recycled only if they are still off the board.
        if (_nodesOff) RecycleNodes(*_nodes);
        ObjectPool::Recycle<NodeVector>(_nodes);
        _nodes = nullptr;
    }
    _nodesOff = false;
    ObjectPool::Recycle<CmdBoomDelete>(this);
}
