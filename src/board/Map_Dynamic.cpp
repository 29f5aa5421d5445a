// Dynamic board. The refresh is not a command: it rebuilds the board outside the undo stack, so it also
// clears the stack (the moves on it name positions and crossed-out nodes that no longer exist).
#include "board/Map_Dynamic.h"

#include "board/BoardViews.h"
#include "board/LevelManager.h"
#include "board/MapCommands.h"
#include "foundation/ClampedInt.h"
#include "foundation/Const.h"
#include "foundation/MessageCenter.h"
#include "foundation/ObjectPool.h"
#include "foundation/PrefsValue.h"
#include "foundation/Random.h"
#include "foundation/RecordItem.h"

using Extend::Pool::ObjectPool;

Map_Dynamic::Map_Dynamic() = default;
Map_Dynamic::~Map_Dynamic() = default;

// Init writes to these three records when it resets, so they must exist before that call.
void Map_Dynamic::InitMapSaver() {
    SetMapSaver(std::make_unique<::MapSaver>(EGameMode::Dynamic));
    ScoreMultiple = std::make_unique<RecordInt>("Map_Dynamic_ScoreMultiple");
    LevelUpCount = std::make_unique<RecordInt>("Map_Dynamic_LevelUpCount");
    DelLineCount = std::make_unique<RecordInt>("Map_Dynamic_DelLineCount");
}

// The colour is drawn anew on each Init and is not stored, so the nodes are painted after the
// draw. A continued game keeps its stored multiple and counts; a reset one starts at multiple 1
// and needs 10 deleted rows for a refresh.
void Map_Dynamic::Init(const std::vector<int>& initParams, bool resetCurRecord) {
    Map_Endless::Init(initParams, resetCurRecord);
    _randomColor =
        Const::Color_Survival[Random::Range(0, static_cast<int>(Const::Color_Survival.get().size()))];
    RefreshColor(0);
    _canMapRefresh = std::make_unique<PrefsBool>("Dynamic_canMapRefresh", false);
    if (resetCurRecord) {
        _canMapRefresh->SetValue(false);
        DelLineCount->SetValue(0);
        ScoreMultiple->SetValue(1);
        LevelUpCount->SetValue(10);
    }
}

void Map_Dynamic::RefreshColor(int startIndex) {
    for (int i = std::max(startIndex, 0); i < static_cast<int>(NodeList.size()); ++i)
        SetColorByIndex(NodeList[i]);
}

// Needs no recolouring, unlike the row-band boards: the colour and weight here do not depend on
// the row.
NodeVector* Map_Dynamic::RemoveNodeRange(int startIndex, int count, bool delayRefreshUI) {
    NodeVector* removed = Map_Endless::RemoveNodeRange(startIndex, count, delayRefreshUI);
    RefreshAfterRemove(startIndex, static_cast<int>(removed->size()), delayRefreshUI);
    return removed;
}

void Map_Dynamic::InsertNodeRange(int startIndex, const NodeVector& nodelist) {
    Map_Endless::InsertNodeRange(startIndex, nodelist);
    RefreshColor(startIndex);
    RefreshUIGrid();
}

// Counts the row after the base has run its deletion; AddClamped keeps the stored count from
// overflowing.
void Map_Dynamic::DelLine(NodeIndex index) {
    Map_Endless::DelLine(index);
    DelLineCount->SetValue(AddClamped(DelLineCount->Value(), 1));
    CheckCanRefreshByDelLine();
}

// The base call decides whether this is the second add in a row. Only then is the pair search
// worth its cost.
void Map_Dynamic::SpawnNewNodes() {
    Map_Endless::SpawnNewNodes();
    if (_isContinuousSpawnTwice) CheckCanRefreshByNoMove();
    ShowLastNodeLater();
}

bool Map_Dynamic::IsFull() {
    return !NodeList.empty() && NodeList.back()->Index.x >= Const::MaxRow_Dynamic;
}

void Map_Dynamic::ChangeScore(int score) {
    // The product is formed in 64 bits and then clamped. For example, 100000 times 30000 is
    // 3000000000, which does not fit a 32-bit int.
    Map_Endless::ChangeScore(ClampToInt(int64_t{score} * ScoreMultiple->Value()));
}

void Map_Dynamic::LevelStart() {
    Map_Endless::LevelStart();
    InitUI();
    InitRefreshState();
}

void Map_Dynamic::CleanMap() {
    MapBase::CleanMap();
    RefreshUIGrid();
}

bool Map_Dynamic::ShowTip() {
    bool shown = Map_Endless::ShowTip();
    if (shown) LocateTip();
    return shown;
}

// The stored flag is created in Init, so before that the answer is false.
bool Map_Dynamic::CanMapRefresh() const {
    return _canMapRefresh && _canMapRefresh->GetValue();
}

void Map_Dynamic::SetCanRefresh(bool state) {
    if (!_canMapRefresh) _canMapRefresh = std::make_unique<PrefsBool>("Dynamic_canMapRefresh", false);
    _canMapRefresh->SetValue(state);
}

// Sends the stored state at level start, so listeners match a continued game without waiting for
// the next change.
void Map_Dynamic::InitRefreshState() {
    MessageCenter::SendMessage(MessageID::MAP_DYNAMIC_CAN_REFRESH, CanMapRefresh());
    MessageCenter::SendMessage(MessageID::MAP_DYNAMIC_MULTIPLE_CHANGE, ScoreMultiple->Value());
}

// The count is not reset here, so further deleted rows raise the offer again until
// RefreshScoreMultiple sets it to zero.
void Map_Dynamic::CheckCanRefreshByDelLine() {
    if (DelLineCount->Value() < LevelUpCount->Value()) return;
    SetCanRefresh(true);
    MessageCenter::SendMessage(MessageID::MAP_DYNAMIC_CAN_REFRESH, true);
}

void Map_Dynamic::CheckCanRefreshByNoMove() {
    if (IsCanMerge()) return;
    SetCanRefresh(true);
    MessageCenter::SendMessage(MessageID::MAP_DYNAMIC_CAN_REFRESH, true);
}

// Uses up the offer and makes the next one dearer. With multiple = 1 on a new game, the rows
// needed go from 10 to 15, the deleted rows return to 0 and the score multiple goes from 1 to 2.
void Map_Dynamic::RefreshScoreMultiple(int multiple) {
    SetCanRefresh(false);
    if (BoardCompanionsOf().Selection) BoardCompanionsOf().Selection->ClearSelection();
    LevelUpCount->SetValue(AddClamped(LevelUpCount->Value(), 5));
    DelLineCount->SetValue(0);
    ScoreMultiple->SetValue(AddClamped(ScoreMultiple->Value(), multiple));
    MessageCenter::SendMessage(MessageID::MAP_DYNAMIC_MULTIPLE_CHANGE, ScoreMultiple->Value());
    // The stack's moves refer to the board before the refresh; undoing them afterwards would corrupt it.
    if (MapCmdManager::Instance().CurMap == this) MapCmdManager::Instance().Clear();

    NodeVector* active = SpawnNodeList();
    for (NumNode* n : NodeList) {
        if (n->IsActive()) {
            active->push_back(n);
        } else {
            // A pooled node may be handed out again, so its callbacks must not still lead to this
            // board's display.
            n->ClearCallbacks();
            ObjectPool::Recycle<NumNode>(n);
        }
    }
    const int count = static_cast<int>(active->size());
    for (int i = 0; i < count; ++i) {
        // A forward shuffle: position i takes a random node from those not yet placed, possibly
        // its own. Later swaps touch only higher positions, so the Index set in this pass is
        // final. With three nodes, i = 0 draws from 0 to 2 and i = 1 from 1 to 2.
        int j = Random::Range(i, count);
        std::swap((*active)[i], (*active)[j]);
        (*active)[i]->Index = NodeIndex::SwitchIndex(i);
        if ((*active)[i]->OnIndexChange) (*active)[i]->OnIndexChange();
    }
    // Copies the pointers, so the temporary list can go back to the pool while the nodes stay on
    // the board.
    NodeList.assign(active->begin(), active->end());
    // The marked tip nodes may have been recycled or moved.
    TipList.clear();
    RefreshUIGrid();
    ObjectPool::Recycle<NodeVector>(active);
    // The list was rebuilt directly, without RemoveNodeRange or InsertNodeRange, so the change has
    // to be announced here.
    OnMapChange();
}
