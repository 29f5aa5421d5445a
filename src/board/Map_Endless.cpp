// The endless board: rows of nine, crossed-out digits stay in place until their row is all crossed out and
// removed. Invariant: the node at list position i has Index SwitchIndex(i).
#include "board/Map_Endless.h"

#include <climits>
#include <cmath>

#include "board/BoardViews.h"
#include "board/LevelManager.h"
#include "board/MapCommands.h"
#include "foundation/CommonFunction.h"
#include "foundation/MDebug.h"
#include "foundation/MessageCenter.h"
#include "foundation/ObjectPool.h"
#include "foundation/config/ConfigManger.h"

using Extend::Pool::ObjectPool;

// The sign of each value carries the state: 7 is an active seven, -7 a crossed-out seven, and 0
// gives an inactive node. The old nodes are released before the list is cleared, since afterwards
// nothing here could reach them.
void Map_Endless::Init(const std::vector<int>& initParams, bool resetCurRecord) {
    // Rebuilding drops the old board. Its nodes go back to the pool (nothing else owns them), after the
    // moves on the undo stack that still name them are dropped: a new board starts with nothing to undo.
    if (!NodeList.empty()) {
        if (MapCmdManager::Instance().CurMap == this) MapCmdManager::Instance().Clear();
        for (NumNode* n : NodeList) {
            // Callbacks are dropped before pooling, so a reused node does not call into the old
            // board's display.
            n->ClearCallbacks();
            ObjectPool::Recycle<NumNode>(n);
        }
    }
    NodeList.clear();
    TipList.clear();
    RenewGameToken();                      // a new game: late work of the old one must not reach it
    if (_view) _view->DropRowDeletions();  // they named rows of the old board
    for (size_t i = 0; i < initParams.size(); ++i) {
        int v = initParams[i];
        NumNode* node = ObjectPool::Spawn<NumNode>();
        node->Init(NodeIndex::SwitchIndex(static_cast<int>(i)), v < 0 ? -v : v, v > 0);
        NodeList.push_back(node);
    }
    // Runs last because the records are reset from the finished list.
    if (resetCurRecord) GetMapSaver()->ResetCurrentRecords(NodeList);
}

void Map_Endless::Update() {
    // Saving waits for the flag, so several changes between two updates cost one save. The full
    // state is sent at the same time, when the list has settled.
    if (_saveMap) {
        SaveMap();
        _saveMap = false;
        MessageCenter::SendMessage(MessageID::MAP_IS_FULL, IsFull());
    }
    if (!_delayCallback.empty()) RunDelayCallbacks();
    // A resized window changes the board's height: the current board's view refits its rows.
    if (_view && LevelManager::Instance().CurMap == this) _view->OnFrame();
}

void Map_Endless::LevelStart() {
    MapBase::LevelStart();
    if (BoardCompanionsOf().Selection) BoardCompanionsOf().Selection->Enable(this, scroll);
    MessageCenter::SendMessage(MessageID::MAP_IS_FULL, IsFull());
}

// Collects the nearest active node in each of eight directions, skipping crossed-out ones, in the
// order next, previous, down, up, then diagonals. The list comes from the pool and the caller must
// recycle it, even when it is empty after an error. A node can appear twice: with two active
// digits left, the next and the previous are the same.
NodeVector* Map_Endless::GetNeighbors(NodeIndex index) {
    NodeVector* result = SpawnNodeList();
    const int n = static_cast<int>(NodeList.size());
    const int p = NodeIndex::SwitchIndex(index);
    if (p < 0) {
        MDebug::LogError("GetNeighbors listIndex < 0");
        return result;
    }
    if (p >= n) {
        MDebug::LogError("GetNeighbors listIndex >= NodeList.Count");
        return result;
    }
    // Row order, wrapping at both ends of the board.
    for (int k = 1; k < n; ++k) {
        // With 20 nodes and p = 18, the steps visit 19, then 0, then 1.
        NumNode* q = NodeList[(p + k) % n];
        if (q->IsActive()) {
            result->push_back(q);
            break;
        }
    }
    for (int k = 1; k < n; ++k) {
        // Adding n keeps the remainder from going negative: p = 0, k = 1 and n = 20 give 19.
        NumNode* q = NodeList[(p - k + n) % n];
        if (q->IsActive()) {
            result->push_back(q);
            break;
        }
    }
    // Columns, no wrap.
    for (int q = p + 9; q < n; q += 9)
        if (NodeList[q]->IsActive()) {
            result->push_back(NodeList[q]);
            break;
        }
    for (int q = p - 9; q >= 0; q -= 9)
        if (NodeList[q]->IsActive()) {
            result->push_back(NodeList[q]);
            break;
        }
    // Diagonals: up-left, up-right, down-left, down-right. Steps past the end of the list hold no node.
    static constexpr NodeIndex kDiagonals[4] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    const int lastRow = (n - 1) / 9;
    for (const NodeIndex& d : kDiagonals) {
        NodeIndex at = index + d;
        // The column limits stop a diagonal from spilling into another row: from (1, 8), a step
        // down-right gives column 9, whose list position 27 is really (3, 0).
        while (at.x >= 0 && at.y >= 0 && at.y <= 8 && at.x <= lastRow) {
            int q = NodeIndex::SwitchIndex(at);
            // The last row may be short. With 20 nodes it holds columns 0 and 1, so (2, 5) maps to
            // position 23, which has no node.
            if (q < n && NodeList[q]->IsActive()) {
                result->push_back(NodeList[q]);
                break;
            }
            at = at + d;
        }
    }
    return result;
}

// Runs the neighbour search and gives its list straight back to the pool; the board is unchanged.
void Map_Endless::PreWarmNode(NodeIndex index) {
    ObjectPool::Recycle<NodeVector>(GetNeighbors(index));
}

// The numbers are compared first, so the neighbour search runs only for a pair that could match.
bool Map_Endless::Judge(NumNode* node1, NumNode* node2) {
    if (!node1 || !node2 || !JudgeNumber(node1->Number(), node2->Number())) return false;
    NodeVector* list = GetNeighbors(node1->Index);
    bool found = std::find(list->begin(), list->end(), node2) != list->end();
    ObjectPool::Recycle<NodeVector>(list);
    return found;
}

void Map_Endless::Merge(NumNode* node1, NumNode* node2) {
    BoardEventsOf().OnPairTaken();
    MapCmdManager::Instance().DoCommand(ObjectPool::Spawn<CmdMergeInactive>()->Init(node1, node2));
}

// The index must name an existing node, as it is not checked here. SetNodeActiveReturnEmpty does
// the same work with a range check.
void Map_Endless::SetNodeActive(NodeIndex index, bool active) {
    OnMapChange();
    NodeList[NodeIndex::SwitchIndex(index)]->SetActive(active);
    if (IsLineEmpty(index)) DelLine(index);
}

// True means the row was handed to DelLine, so positions the caller held for that row or later
// ones may no longer fit.
bool Map_Endless::SetNodeActiveReturnEmpty(NodeIndex index, bool active) {
    OnMapChange();
    const int i = NodeIndex::SwitchIndex(index);
    const int count = static_cast<int>(NodeList.size());
    if (i < 0 || i >= count) {
        MDebug::LogError("SetNodeActiveReturnEmpty Error: index=" + index.ToString() +
                         " i=" + std::to_string(i) + " count=" + std::to_string(count));
        return false;
    }
    NodeList[i]->SetActive(active);
    if (IsLineEmpty(index)) {
        DelLine(index);
        return true;
    }
    return false;
}

// The end is cut to the list size, so a short last row is judged by the nodes it has. A row past
// the end has none and counts as empty.
bool Map_Endless::IsLineEmpty(NodeIndex index) const {
    const int n = static_cast<int>(NodeList.size());
    const int start = 9 * index.x;
    const int end = std::min(start + 9, n);
    for (int i = std::max(start, 0); i < end; ++i)
        if (NodeList[i]->IsActive()) return false;
    return true;
}

void Map_Endless::DelLine(NodeIndex index) {
    CmdDeleteLine* cmd = ObjectPool::Spawn<CmdDeleteLine>()->Init(9 * index.x);
    // Set before DoCommand, so the command already carries the mark when it runs.
    cmd->IsManual = false;
    MapCmdManager::Instance().DoCommand(cmd);
}

// Takes the last count nodes: 5 of 20 start at position 15. A count above the list size gives a
// negative start, and nothing is removed.
NodeVector* Map_Endless::RemoveNodeRange(int count) {
    return RemoveNodeRange(static_cast<int>(NodeList.size()) - count, count, false);
}

// Takes the nodes off the board without recycling them, so the caller can insert them again, and
// returns them in a pooled list. A bad start or count returns an empty list, though OnMapChange
// has already run. The count is cut at the end: start 18 and count 9 on 20 nodes remove 2.
NodeVector* Map_Endless::RemoveNodeRange(int startIndex, int count, bool delayRefreshUI) {
    (void)delayRefreshUI;
    OnMapChange();
    NodeVector* removed = SpawnNodeList();
    const int n = static_cast<int>(NodeList.size());
    if (startIndex < 0 || startIndex >= n || count <= 0) return removed;
    count = std::min(count, n - startIndex);
    removed->assign(NodeList.begin() + startIndex, NodeList.begin() + startIndex + count);
    NodeList.erase(NodeList.begin() + startIndex, NodeList.begin() + startIndex + count);
    // Nodes behind the gap moved forward, so they are renumbered to keep position and Index in
    // step.
    for (int i = startIndex; i < static_cast<int>(NodeList.size()); ++i) {
        NodeList[i]->Index = NodeIndex::SwitchIndex(i);
        if (NodeList[i]->OnIndexChange) NodeList[i]->OnIndexChange();
    }
    return removed;
}

void Map_Endless::InsertNodeRange(int startIndex, const NodeVector& nodelist) {
    OnMapChange();
    // A start outside the list becomes an insertion at the nearer end.
    startIndex = std::clamp(startIndex, 0, static_cast<int>(NodeList.size()));
    NodeList.insert(NodeList.begin() + startIndex, nodelist.begin(), nodelist.end());
    // Renumbers the inserted nodes too, whose Index may still come from their earlier place.
    for (int i = startIndex; i < static_cast<int>(NodeList.size()); ++i) {
        NodeList[i]->Index = NodeIndex::SwitchIndex(i);
        if (NodeList[i]->OnIndexChange) NodeList[i]->OnIndexChange();
    }
}

void Map_Endless::AddNodeRange(const NodeVector& nodelist) {
    InsertNodeRange(static_cast<int>(NodeList.size()), nodelist);
}

// Gathers the active nodes in the three-by-three block around the centre, clipped at the board's
// edges; from (0, 0) at most four remain. The bomb is counted and the command run even if the
// block is empty or node is null. The list is passed to the command and not recycled here.
void Map_Endless::Boom(NumNode* node) {
    GetMapSaver()->UseBomb();
    NodeVector* list = SpawnNodeList();
    const int n = static_cast<int>(NodeList.size());
    if (node && n > 0) {
        const int r = node->Index.x, c = node->Index.y, lastRow = (n - 1) / 9;
        for (int dr = -1; dr <= 1; ++dr) {
            int row = r + dr;
            if (row < 0 || row > lastRow) continue;
            for (int dc = -1; dc <= 1; ++dc) {
                int col = c + dc;
                if (col < 0 || col > 8) continue;
                int q = 9 * row + col;
                if (q < n && NodeList[q]->IsActive()) list->push_back(NodeList[q]);
            }
        }
    }
    MapCmdManager::Instance().DoCommand(ObjectPool::Spawn<CmdBoomInactive>()->Init(list, node));
}

// Detects two adds in a row with a counter that OnMapChange lowers. The first add sets it to 2;
// after one board change it is 1, and the next add counts as the second in a row. After two
// changes it is 0 and the series starts over. Below ten nodes an add counts as a first one.
void Map_Endless::SpawnNewNodes() {
    const int k = _continuousSpawnCount;
    _isContinuousSpawnTwice = false;
    if (k <= 0 || NodeList.size() < 10) {
        _continuousSpawnCount = 2;
    } else {
        _continuousSpawnCount = 0;
        _isContinuousSpawnTwice = true;
    }
    // Tested after the counter and flag are updated, so an attempt on a full board still counts
    // and subclasses can react to it.
    if (IsFull()) return;
    MapCmdManager::Instance().DoCommand(ObjectPool::Spawn<CmdCopyActiveNodeToEnd>()->Init(&NodeList));
}

void Map_Endless::OnMapChange() {
    MapBase::OnMapChange();
    // May fall below zero; SpawnNewNodes treats zero and less alike.
    --_continuousSpawnCount;
}

// Finds the matching pair whose earlier node comes first on the board, in one pass instead of a
// neighbour search per node. With firstOnly it stops at the first match, which answers whether a
// pair exists but need not be the earliest.
bool Map_Endless::FindFirstPair(PairKind kind, bool firstOnly, NumNode** first, NumNode** second) {
    const int n = static_cast<int>(NodeList.size());
    if (n == 0) return false;
    // Rounds up to count a short last row: 20 nodes give 3 rows.
    const int rows = (n + 8) / 9;
    // Last active node met so far: in row order, per column, per down-right diagonal (row - column) and per
    // down-left diagonal (row + column). Together with the wrap pair these are every neighbour pair once.
    int lastInCol[9];
    std::fill(std::begin(lastInCol), std::end(lastInCol), -1);
    _diagDown.assign(rows + 9, -1);
    _diagUp.assign(rows + 9, -1);
    int prevActive = -1, firstActive = -1, best = INT_MAX;
    for (int p = 0; p < n; ++p) {
        NumNode* node = NodeList[p];
        if (!node->IsActive()) continue;
        const int num = node->Number(), r = p / 9, c = p % 9;
        int& above = lastInCol[c];
        // The offset 8 keeps the index from going negative: row 0, column 8 gives 0. With 3 rows
        // both diagonal indexes end at 10, within the 12 slots.
        int& upLeft = _diagDown[r - c + 8];
        int& upRight = _diagUp[r + c];
        for (int q : {prevActive, above, upLeft, upRight}) {
            // Only an earlier node than the best so far can improve the result, so the number test
            // is skipped for the others.
            if (q >= 0 && q < best && PairMatches(kind, NodeList[q]->Number(), num)) {
                best = q;
                // No active node lies before firstActive, so such a match cannot be beaten.
                if (firstOnly || best == firstActive) goto found;
            }
        }
        if (firstActive < 0) firstActive = p;
        // These are references into the tables, updated after the comparisons so that the node is
        // not paired with itself.
        prevActive = above = upLeft = upRight = p;
    }
    // The last active digit and the first are row-order neighbours through the wrap.
    if (best > firstActive && prevActive != firstActive &&
        PairMatches(kind, NodeList[prevActive]->Number(), NodeList[firstActive]->Number()))
        best = firstActive;
    if (best == INT_MAX) return false;
found:
    // A null first asks for a yes or no only. If first is given, second must be valid too. The
    // partner is the first match in GetNeighbors order, so the next node in row order is preferred
    // to one below.
    if (first) {
        *first = NodeList[best];
        *second = nullptr;
        NodeVector* list = GetNeighbors(NodeList[best]->Index);
        for (NumNode* q : *list)
            if (PairMatches(kind, NodeList[best]->Number(), q->Number())) {
                *second = q;
                break;
            }
        ObjectPool::Recycle<NodeVector>(list);
    }
    return true;
}

bool Map_Endless::IsCanMerge() {
    return FindFirstPair(PairKind::Rule, true, nullptr, nullptr);
}

void Map_Endless::MarkTip(NumNode* a, NumNode* b) {
    a->SetTip(true);
    b->SetTip(true);
    TipList.clear();
    TipList.push_back(a);
    TipList.push_back(b);
}

// The tip is counted before the search, so a request that finds no pair is counted as well.
bool Map_Endless::ShowTip() {
    GetMapSaver()->UseTip();
    NumNode *a = nullptr, *b = nullptr;
    if (FindFirstPair(PairKind::Rule, false, &a, &b) && b) {
        MarkTip(a, b);
        return true;
    }
    CommonFunction::ShowHint(ConfigManger::Instance().GetTextContent(4100));
    return false;
}

bool Map_Endless::CheckLevelWin() {
    // More than three rows are never a win and are not scanned. A shorter board wins when no
    // active digit is left, and so does an empty one.
    if (NodeList.size() > 27) return false;
    for (NumNode* n : NodeList)
        if (n->IsActive()) return false;
    LevelManager::Instance().LevelSuccess();
    return true;
}

void Map_Endless::InitUI() {
    if (_view) _view->OnLevelStart();
}

void Map_Endless::RefreshUIGrid() {
    if (_view) _view->OnNodesChanged();
}

void Map_Endless::LocateTip() {
    if (!TipList.empty() && _view) _view->ShowIndex(NodeIndex::SwitchIndex(TipList[0]->Index), 0.3f);
}

// Picks the topmost visible node of the middle column, goes four rows down, then back up by whole
// rows until it is on the board. With 40 nodes and 13 the smallest in sight, 49 becomes 40 and
// then 31. With nothing in sight it starts from n: 3 nodes give 39, which steps down to -6, so the
// last node is returned.
NumNode* Map_Endless::DefaultBoomCenterFromView() {
    const int n = static_cast<int>(NodeList.size());
    if (n == 0) return nullptr;
    int smallest = n;
    if (_view)
        for (int i : _view->IndexesInSight())
            if (i % 9 == 4 && i < n && i < smallest) smallest = i;
    int result = smallest + 36;
    while (result > n - 1) result -= 9;
    return result < 0 ? NodeList.back() : NodeList[result];
}

void Map_Endless::ShowLastNodeLater() {
    // The list and the view are looked up when the callback runs, as both may have changed by
    // then.
    ScheduleFrames(3, "ShowLastNode", [this] {
        if (!NodeList.empty() && _view) _view->ShowIndex(static_cast<int>(NodeList.size()) - 1, 0.3f);
    });
}

// Without delay the view is rebuilt at once. With delay it is told which nodes went, and the
// deletions are flushed by the delay callbacks that Update runs.
void Map_Endless::RefreshAfterRemove(int startIndex, int removedCount, bool delayRefreshUI) {
    if (!delayRefreshUI) {
        RefreshUIGrid();
        return;
    }
    if (!_view) return;
    _view->OnRowsRemoved(startIndex, removedCount);
    // The view is tested again because it may be gone when the callback runs.
    AddDelayCallback([this] {
        if (_view) _view->FlushRowDeletions();
    });
}
