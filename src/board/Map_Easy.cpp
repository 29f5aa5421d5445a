// Easy board: add-merges for pairs summing below ten, and a hint that falls back to the first add-merge pair.
#include "board/Map_Easy.h"

#include <algorithm>

#include "board/BoardViews.h"
#include "board/MapCommands.h"
#include "foundation/CommonFunction.h"
#include "foundation/Const.h"
#include "foundation/MDebug.h"
#include "foundation/ObjectPool.h"
#include "foundation/config/ConfigManger.h"

using Extend::Pool::ObjectPool;

void Map_Easy::InitMapSaver() {
    SetMapSaver(std::make_unique<::MapSaver>(EGameMode::Easy));
}

// Passes the ordinary rule or a sum of at most ten, then requires node2 among node1's neighbours.
// 3 and 4 pass the number test with 7; 8 and 9 give 17 and depend on JudgeNumber alone.
bool Map_Easy::Judge(NumNode* node1, NumNode* node2) {
    if (!node1 || !node2) return false;
    const int a = node1->Number(), b = node2->Number();
    if (!JudgeNumber(a, b) && a + b > 10) return false;
    NodeVector* list = GetNeighbors(node1->Index);
    bool found = std::find(list->begin(), list->end(), node2) != list->end();
    ObjectPool::Recycle<NodeVector>(list);
    return found;
}

// The ordinary rule has priority: a pair that fits both rules is crossed out, not added up.
void Map_Easy::Merge(NumNode* node1, NumNode* node2) {
    if (JudgeNumber(node1->Number(), node2->Number())) {
        Map_Endless::Merge(node1, node2);
        return;
    }
    MapCmdManager::Instance().DoCommand(ObjectPool::Spawn<CmdMergeAdd>()->Init(node1, node2));
}

void Map_Easy::ChangeNodeNumber(NumNode* node, int number) {
    // The pointer is looked up in the list, so a node no longer on this board is left untouched.
    if (!node || std::find(NodeList.begin(), NodeList.end(), node) == NodeList.end()) {
        MDebug::LogError("ChangeNodeNumber 修改失败，没有该节点");
        return;
    }
    OnMapChange();
    node->SetNumber(number);
}

// The tip is counted before the search, even if nothing is found. True means an ordinary pair; an
// add-up pair is marked and scrolled to as well, but returns false.
bool Map_Easy::ShowTip() {
    GetMapSaver()->UseTip();
    NumNode *a = nullptr, *b = nullptr;
    bool result = true;
    if (!FindFirstPair(PairKind::Rule, false, &a, &b) || !b) {
        result = false;
        a = b = nullptr;
        if (!FindFirstPair(PairKind::AddUp, false, &a, &b) || !b) {
            CommonFunction::ShowHint(ConfigManger::Instance().GetTextContent(4100));
            return false;
        }
    }
    MarkTip(a, b);
    LocateTip();
    return result;
}
