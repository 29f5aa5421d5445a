// Survival board rules: building from a flat record, the column neighbour rule, column gravity on every
// removal and insertion, the bomb, the add with its loss test, the hint, the revive and the save order.
#include "board/Map_Survival.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "board/BoardViews.h"
#include "board/LevelManager.h"
#include "board/MapCommands.h"
#include "board/SurvivalCommands.h"
#include "board/SurvivalGrid.h"
#include "foundation/CommonFunction.h"
#include "foundation/Const.h"
#include "foundation/MDebug.h"
#include "foundation/ObjectPool.h"
#include "foundation/Random.h"
#include "foundation/config/ConfigManger.h"

using Extend::Pool::ObjectPool;

namespace {
// Keeps the board in two records of the same nodes: NodeList holds them in no fixed order,
// _nodeDic holds them by cell, and both must agree. A move in play is wrapped in a command and run
// by MapCmdManager; the command calls back into DeleteNodeList or InsertNodeList, which sort the
// nodes by column and pass them one at a time to SetNodeActive. That method updates both records,
// shifts the column and fetches or returns the cell view. Row 0 is the bottom row here, so a
// higher x lies higher on screen. Init and LevelRevive change the board without a command and drop
// the undo stack themselves.
constexpr int kNoPairText = 4100;

// The shared orders return a signed number, while the standard sorts need a strict less-than,
// hence the test against zero.
bool SaveOrder(const NumNode* a, const NumNode* b) {
    return NodeListSort::SortForSave(a, b) < 0;
}
bool ColumnOrder(const NumNode* a, const NumNode* b) {
    return NodeListSort::SortNodeInOneColumn(a, b) < 0;
}
}  // namespace

// ---- building and clean-up

void Map_Survival::InitMapSaver() {
    SetMapSaver(std::make_unique<::MapSaver>(EGameMode::Survival));
}

float Map_Survival::SetMapScale() {
    return 1.0f * (SurvivalGrid ? SurvivalGrid->Scale : 1.0f);
}

// Digits 1 to 9 pick entries 0 to 8. The number must be at least 1, since 0 would turn into a huge
// unsigned index.
void Map_Survival::SetNodeColor(NumNode* node) const {
    node->SetColor(Const::Color_Survival[static_cast<size_t>(node->Number() - 1)]);
}

NumNode* Map_Survival::NewNode(NodeIndex index, int number) const {
    // Pooled nodes come back as they were left (a Classic row weight, a stale view): reset all of it.
    NumNode* node = ObjectPool::Spawn<NumNode>()->Init(index, number, true);
    node->SetScore(1);
    node->SetBoomCenter(false);
    node->Item = nullptr;
    SetNodeColor(node);
    return node;
}

void Map_Survival::Init(const std::vector<int>& initParams, bool resetCurRecord) {
    // A board rebuilt over an old one hands the old nodes back first, after the moves on the undo stack
    // that still name them are dropped.
    if (!NodeList.empty() && MapCmdManager::Instance().CurMap == this) MapCmdManager::Instance().Clear();
    // The views go back while the old nodes are still listed, because CleanUI walks NodeList to
    // drop their view pointers.
    CleanUI();
    for (NumNode* n : NodeList) {
        n->ClearCallbacks();
        ObjectPool::Recycle<NumNode>(n);
    }
    NodeList.clear();
    TipList.clear();
    ClearNeighbors();
    _nodeDic.fill(nullptr);

    const int count = static_cast<int>(initParams.size());
    if (count > MAX_NODE_COUNT)
        MDebug::LogError("Map_Survival.Init: " + std::to_string(count) +
                         " cells, only the first 108 are read");
    for (int i = 0; i < std::min(count, MAX_NODE_COUNT); ++i) {
        int v = initParams[static_cast<size_t>(i)];
        // A zero leaves its cell empty, yet i still advances, so later cells keep their places:
        // entry 13 is row 1, column 4 whatever came before it. The sign is ignored, so -7 is read
        // as 7.
        if (v == 0) continue;
        int number = std::abs(v);
        if (number > 9) {
            MDebug::LogError("Map_Survival.Init: cell " + std::to_string(i) + " holds " + std::to_string(v));
            continue;
        }
        NumNode* node = NewNode(NodeIndex(i / MAX_COLUMN, i % MAX_COLUMN), number);
        NodeList.push_back(node);
        _nodeDic[static_cast<size_t>(i)] = node;
    }
    if (resetCurRecord) GetMapSaver()->ResetCurrentRecords(NodeList);
    InitUI();
}

void Map_Survival::InitUI() {
    if (!SurvivalGrid) return;
    for (NumNode* node : NodeList) node->Item = SurvivalGrid->SpawnItem(node, true);
}

void Map_Survival::CleanUI() {
    if (SurvivalGrid) SurvivalGrid->RecycleAllItem();
    for (NumNode* node : NodeList) node->Item = nullptr;
}

void Map_Survival::CleanMap() {
    // A change made this frame is written before the nodes go, so the record never loses the last move.
    if (_saveMap) {
        SaveMap();
        _saveMap = false;
    }
    CleanUI();
    for (NumNode* n : NodeList) n->ClearCallbacks();
    ClearNeighbors();  // the cached lists go back to the pool
    MapBase::CleanMap();
    _nodeDic.fill(nullptr);
}

void Map_Survival::LevelStart() {
    MapBase::LevelStart();
    if (BoardCompanionsOf().Selection) BoardCompanionsOf().Selection->Enable(this, nullptr);
}

// ---- lookups and the neighbour rule

NumNode* Map_Survival::GetNode(NodeIndex index) const {
    // The range check comes before the table access, so callers may ask for cells past the edge,
    // as Boom does around a corner.
    return InGrid(index) ? _nodeDic[static_cast<size_t>(FlatIndex(index))] : nullptr;
}

void Map_Survival::AddReadingNeighbors(NodeIndex index, NodeVector& out) const {
    // Reading order is top row first, left to right: walk the cells backwards, then forwards.
    NumNode* before = nullptr;
    // The first row is searched from the left of the start cell, each higher row from column 8.
    // From row 1, column 0 the inner loop has nothing to do, and the search goes on at row 2,
    // column 8.
    for (int r = index.x, c = index.y - 1; r < MAX_ROW && !before; ++r, c = MAX_COLUMN - 1)
        for (; c >= 0; --c)
            if ((before = _nodeDic[static_cast<size_t>(MAX_COLUMN * r + c)])) break;
    NumNode* after = nullptr;
    // The mirror walk: right along the row, then each lower row from column 0. From row 0, column
    // 8 it ends without a node.
    for (int r = index.x, c = index.y + 1; r >= 0 && !after; --r, c = 0)
        for (; c < MAX_COLUMN; ++c)
            if ((after = _nodeDic[static_cast<size_t>(MAX_COLUMN * r + c)])) break;
    if (before) out.push_back(before);
    if (after) out.push_back(after);
}

// Walks one diagonal step by step, passes over empty cells and adds the first number it meets, or
// nothing if it leaves the grid.
void Map_Survival::AddDiagonal(NodeIndex index, int dx, int dy, NodeVector& out) const {
    NodeIndex p(index.x + dx, index.y + dy);
    for (; InGrid(p); p = NodeIndex(p.x + dx, p.y + dy))
        if (NumNode* n = _nodeDic[static_cast<size_t>(FlatIndex(p))]) {
            out.push_back(n);
            return;
        }
}

// The order below, above, previous, next, diagonals decides which partner ShowTip offers first. A
// node can be listed twice, for instance when the cell below is also the next number in reading
// order; Judge only asks whether a node is in the list, so that does not matter to it.
NodeVector* Map_Survival::GetNeighbors(NodeIndex index) {
    if (!GetNode(index)) {
        MDebug::LogError("error: index not exist!");
        return &_emptyNeighbors;
    }
    auto it = _neighborRecord.find(index);
    if (it != _neighborRecord.end()) return it->second;

    NodeVector* list = ObjectPool::Spawn<NodeVector>();
    list->clear();
    // Only the touching cells are looked at up and down, as a column without gaps has its nearest
    // numbers there.
    if (NumNode* below = GetNode(NodeIndex(index.x - 1, index.y))) list->push_back(below);
    if (NumNode* above = GetNode(NodeIndex(index.x + 1, index.y))) list->push_back(above);
    AddReadingNeighbors(index, *list);
    AddDiagonal(index, -1, -1, *list);
    AddDiagonal(index, -1, 1, *list);
    AddDiagonal(index, 1, -1, *list);
    AddDiagonal(index, 1, 1, *list);
    _neighborRecord.emplace(index, list);
    return list;
}

void Map_Survival::PreWarmNode(NodeIndex index) {
    GetNeighbors(index);
}

bool Map_Survival::Judge(NumNode* node1, NumNode* node2) {
    // The digits are compared first, so a pair that fails on them never costs a neighbour search.
    if (!node1 || !node2 || node1 == node2 || !JudgeNumber(node1->Number(), node2->Number())) return false;
    const NodeVector* list = GetNeighbors(node1->Index);
    return std::find(list->begin(), list->end(), node2) != list->end();
}

// ---- putting nodes on and taking them off

void Map_Survival::MoveNode(NumNode* node, NodeIndex to) {
    size_t from = static_cast<size_t>(FlatIndex(node->Index));
    // The old cell is emptied only if it still holds this node, so another node already written
    // there is kept.
    if (_nodeDic[from] == node) _nodeDic[from] = nullptr;
    _nodeDic[static_cast<size_t>(FlatIndex(to))] = node;
    node->SetIndex(to);  // the cell view follows through the node's index callback
}

void Map_Survival::ResetUpIndexByInsert(NodeIndex index) {
    if (GetNode(NodeIndex(MAX_ROW - 1, index.y)))
        MDebug::LogError("Map_Survival: column " + std::to_string(index.y) +
                         " is full, its top number is lost");
    // Goes from the top down, so each node moves into a cell that its upper neighbour has just
    // left. Going upward would overwrite the next node before it had moved.
    for (int r = MAX_ROW - 2; r >= index.x; --r)
        if (NumNode* n = GetNode(NodeIndex(r, index.y))) MoveNode(n, NodeIndex(r + 1, index.y));
}

void Map_Survival::ResetUpIndexByDelete(NodeIndex index) {
    // Goes upward for the same reason, each node dropping into the cell just freed, and stops at
    // the first gap because nothing is stacked above it.
    for (int r = index.x + 1; r < MAX_ROW; ++r) {
        NumNode* n = GetNode(NodeIndex(r, index.y));
        if (!n) break;
        MoveNode(n, NodeIndex(r - 1, index.y));
    }
}

// A node taken off keeps its Index, and that is what lets an undo put it back into the same cell.
// Its view is returned on removal and a new one is fetched on insertion, so a view pointer must
// not be kept across the two.
void Map_Survival::SetNodeActive(NumNode* node, bool active, bool newOne) {
    if (!node || !InGrid(node->Index)) {
        MDebug::LogError("Map_Survival.SetNodeActive: node outside the grid");
        return;
    }
    OnMapChange();
    const size_t cell = static_cast<size_t>(FlatIndex(node->Index));
    if (active) {
        NodeList.push_back(node);
        if (_nodeDic[cell]) ResetUpIndexByInsert(node->Index);
        if (SurvivalGrid) node->Item = SurvivalGrid->SpawnItem(node, newOne);
        _nodeDic[cell] = node;
        return;
    }
    auto it = std::find(NodeList.begin(), NodeList.end(), node);
    if (it != NodeList.end()) NodeList.erase(it);
    // The cell must be empty before the column drops, since the node above moves into it.
    if (_nodeDic[cell] == node) _nodeDic[cell] = nullptr;
    ResetUpIndexByDelete(node->Index);
    if (node->Item) {
        if (SurvivalGrid) SurvivalGrid->RecycleItem(node->Item);
        node->Item = nullptr;
    }
}

void Map_Survival::ClearSeparateDic() {
    for (NodeVector& column : _separateColumns) column.clear();
}

void Map_Survival::SeparateList(const NodeVector& list) {
    ClearSeparateDic();
    for (NumNode* n : list)
        if (n->Index.y >= 0 && n->Index.y < MAX_COLUMN)
            _separateColumns[static_cast<size_t>(n->Index.y)].push_back(n);
}

// Takes the highest node first, so that no removal shifts a node still waiting in the list. With
// rows 2 and 5 leaving, 5 goes first and 2 is still in row 2; each keeps the row it had before the
// move.
void Map_Survival::DeleteNodesInOneColumn(NodeVector& list) {
    std::stable_sort(list.begin(), list.end(), ColumnOrder);
    for (auto it = list.rbegin(); it != list.rend(); ++it) SetNodeActive(*it, false);
}

// The exact reverse of the removal: lowest first. Row 2 goes in and pushes the rest up, then row 5
// does, and the column stands as it was before.
void Map_Survival::InsertNodesInOneColumn(NodeVector& list, bool newOne) {
    std::stable_sort(list.begin(), list.end(), ColumnOrder);
    for (NumNode* n : list) SetNodeActive(n, true, newOne);
}

void Map_Survival::DeleteNodeList(const NodeVector& list) {
    if (list.size() == 2 && list[0]->Index.y == list[1]->Index.y) {
        // Sorting works on a copy, so the caller's list keeps its order. Two nodes in different
        // columns need no sorting, as neither shifts the other.
        _scratch.assign(list.begin(), list.end());
        DeleteNodesInOneColumn(_scratch);
    } else if (list.size() == 2) {
        SetNodeActive(list[0], false);
        SetNodeActive(list[1], false);
    } else {
        SeparateList(list);
        for (NodeVector& column : _separateColumns)
            if (!column.empty()) DeleteNodesInOneColumn(column);
    }
}

void Map_Survival::InsertNodeList(const NodeVector& list, bool newOne) {
    if (list.size() == 2 && list[0]->Index.y == list[1]->Index.y) {
        _scratch.assign(list.begin(), list.end());
        InsertNodesInOneColumn(_scratch, newOne);
    } else if (list.size() == 2) {
        SetNodeActive(list[0], true, newOne);
        SetNodeActive(list[1], true, newOne);
    } else {
        SeparateList(list);
        for (NodeVector& column : _separateColumns)
            if (!column.empty()) InsertNodesInOneColumn(column, newOne);
    }
}

// ---- play

void Map_Survival::Merge(NumNode* node1, NumNode* node2) {
    BoardEventsOf().OnPairTaken();
    MapCmdManager::Instance().DoCommand(ObjectPool::Spawn<CmdMergeDelete>()->Init(node1, node2));
}

// Collects the up to nine numbers in the block around the node, the node included; in a corner
// only four cells lie inside the grid. The list passes to the command, which returns it to the
// pool.
void Map_Survival::Boom(NumNode* node) {
    if (!node) return;
    GetMapSaver()->UseBomb();
    NodeVector* area = ObjectPool::Spawn<NodeVector>();
    area->clear();
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (NumNode* n = GetNode(NodeIndex(node->Index.x + dx, node->Index.y + dy))) area->push_back(n);
    MapCmdManager::Instance().DoCommand(ObjectPool::Spawn<CmdBoomDelete>()->Init(area, node));
}

// Picks the number with the fewest row and column steps to row 1, column 4, whose whole block of
// nine lies inside the grid. On a tie the earlier one in NodeList stays; an empty board gives
// none, which Boom accepts.
NumNode* Map_Survival::GetDefaultBoomCenter() {
    NumNode* best = nullptr;
    int bestDistance = 0;
    for (NumNode* n : NodeList) {
        int d = std::abs(n->Index.x - 1) + std::abs(n->Index.y - 4);
        if (!best || d < bestDistance) {
            best = n;
            bestDistance = d;
        }
    }
    return best;
}

void Map_Survival::ChangeNodeNumber(NumNode* node, int number, bool anim) {
    MapBase::ChangeNodeNumber(node, number, anim);
    // The colour follows only if the new digit has really been set and the node is on the board.
    if (node && node->Number() == number &&
        std::find(NodeList.begin(), NodeList.end(), node) != NodeList.end())
        SetNodeColor(node);
}

bool Map_Survival::CheckLevelWin() {
    if (!NodeList.empty()) return false;
    LevelManager::Instance().LevelSuccess();
    return true;
}

bool Map_Survival::ShowTip() {
    GetMapSaver()->UseTip();
    // The search follows the current order of NodeList, so the pair shown can change after a sort
    // or an undo.
    for (NumNode* node : NodeList) {
        for (NumNode* other : *GetNeighbors(node->Index)) {
            if (!JudgeNumber(node->Number(), other->Number())) continue;
            // The old marks are cleared while TipList still names the old pair.
            ClearTip();
            TipList.clear();
            TipList.push_back(node);
            TipList.push_back(other);
            node->SetTip(true);
            other->SetTip(true);
            return true;
        }
    }
    CommonFunction::ShowHint(ConfigManger::Instance().GetTextContent(kNoPairText));
    return false;
}

// Sorts NodeList itself by row, then column, which is rising flat index. Undone nodes are appended
// at the end, so the list has to be sorted before its order is relied on.
void Map_Survival::SortForSave() {
    std::stable_sort(NodeList.begin(), NodeList.end(), SaveOrder);
}

void Map_Survival::SaveMap() {
    SortForSave();
    MapBase::SaveMap();
}

void Map_Survival::SpawnNewNodes() {
    if (IsFull()) LevelManager::Instance().LevelFailed();  // the add below still happens
    const int n = static_cast<int>(NodeList.size());
    // The board doubles unless the grid runs out of cells: 40 numbers give 40 copies, 60 give
    // min(120, 108) - 60 = 48. The count never exceeds n, so reading NodeList by i below stays in
    // range.
    const int k = std::min(2 * n, MAX_NODE_COUNT) - n;
    SortForSave();
    NodeVector* copies = ObjectPool::Spawn<NodeVector>();
    copies->clear();
    int cell = 0;
    for (int i = 0; i < k; ++i) {
        while (cell < MAX_NODE_COUNT && _nodeDic[static_cast<size_t>(cell)]) ++cell;
        if (cell >= MAX_NODE_COUNT) break;
        NumNode* copy = NewNode(NodeIndex(cell / MAX_COLUMN, cell % MAX_COLUMN),
                                NodeList[static_cast<size_t>(i)]->Number());
        copies->push_back(copy);
        // The copies are not in _nodeDic until the command runs, so the scan has to step past each
        // cell it has handed out.
        ++cell;
    }
    MapCmdManager::Instance().DoCommand(ObjectPool::Spawn<CmdInsertNodes_Survival>()->Init(copies));
}

void Map_Survival::LevelRevive() {
    MapBase::LevelRevive();
    NodeVector* chosen = ObjectPool::Spawn<NodeVector>();
    chosen->clear();
    const int n = static_cast<int>(NodeList.size());
    // Draws may hit the same node again and repeats are dropped, so up to 30 numbers leave, often
    // fewer. Nothing is removed during the draws, which keeps n valid.
    for (int draw = 0; draw < REVIVE_DRAWS && n > 0; ++draw) {
        NumNode* node = NodeList[static_cast<size_t>(Random::Range(0, n))];
        if (std::find(chosen->begin(), chosen->end(), node) == chosen->end()) chosen->push_back(node);
    }
    DeleteNodeList(*chosen);
    // These leave for good: no command holds them.
    for (NumNode* node : *chosen) {
        node->ClearCallbacks();
        ObjectPool::Recycle<NumNode>(node);
    }
    chosen->clear();
    ObjectPool::Recycle<NodeVector>(chosen);
    // Moves on the undo stack may name nodes that were just recycled, or rows that have since
    // shifted, so none of them may be undone any more.
    MapCmdManager::Instance().Clear();
    if (BoardCompanionsOf().Selection) BoardCompanionsOf().Selection->Enable(this, nullptr);
}
