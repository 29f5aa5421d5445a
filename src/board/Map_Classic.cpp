// Classic colouring by row band (top rows weigh most), the Classic add and no-moves dialog, and the level
// run's add limit, score display and dead-end check.
#include "board/Map_Classic.h"

#include "board/LevelManager.h"
#include "foundation/Const.h"
#include "foundation/config/ConfigManger.h"

namespace {
struct Band {
    int lastRow;  // 1-based, inclusive
    int score;
};
// Entries must stay in ascending lastRow order, since RowBand takes the first band that reaches
// the row. An entry's position is also its colour index.
constexpr Band kBands[] = {{5, 8}, {15, 7}, {30, 6}, {50, 5}, {75, 4}, {105, 3}, {140, 2}};
}  // namespace

void Map_Classic::InitMapSaver() {
    SetMapSaver(std::make_unique<::MapSaver>(EGameMode::Classic));
}

// Both outputs are set for every row, as rows past the last band fall through to score 1 and
// colour 7. Row 4 becomes r = 5 and gets score 8 with colour 0; row 5 becomes r = 6 and gets score
// 7 with colour 1.
void Map_Classic::RowBand(int row, int* score, int* colorIndex) {
    const int r = row + 1;
    for (int i = 0; i < static_cast<int>(std::size(kBands)); ++i) {
        if (r <= kBands[i].lastRow) {
            *score = kBands[i].score;
            *colorIndex = i;
            return;
        }
    }
    *score = 1;
    *colorIndex = 7;
}

// Reads the node's Index, so the list must be renumbered before this runs.
void Map_Classic::SetColorByIndex(NumNode* node) {
    int score = 1, colorIndex = 7;
    RowBand(node->Index.x, &score, &colorIndex);
    node->Score = score;
    node->SetColor(Const::Color_Classic[colorIndex]);
}

void Map_Classic::RefreshColor() {
    for (NumNode* n : NodeList) SetColorByIndex(n);
}

void Map_Classic::Init(const std::vector<int>& initParams, bool resetCurRecord) {
    Map_Endless::Init(initParams, resetCurRecord);
    RefreshColor();
}

// The base renumbers the remaining nodes first, because digits that move up may enter a heavier
// band. The view is given removed->size() rather than count, since the base cuts count at the end
// of the list.
NodeVector* Map_Classic::RemoveNodeRange(int startIndex, int count, bool delayRefreshUI) {
    NodeVector* removed = Map_Endless::RemoveNodeRange(startIndex, count, delayRefreshUI);
    RefreshColor();
    RefreshAfterRemove(startIndex, static_cast<int>(removed->size()), delayRefreshUI);
    return removed;
}

void Map_Classic::InsertNodeRange(int startIndex, const NodeVector& nodelist) {
    Map_Endless::InsertNodeRange(startIndex, nodelist);
    RefreshColor();
    RefreshUIGrid();
}

// The last node has the highest row. Rows are 0-based, so the board becomes full when a digit
// stands in row MaxRow_Classic, and an empty board is not full.
bool Map_Classic::IsFull() {
    return !NodeList.empty() && NodeList.back()->Index.x >= Const::MaxRow_Classic;
}

void Map_Classic::LevelStart() {
    Map_Endless::LevelStart();
    InitUI();
}

void Map_Classic::CleanMap() {
    MapBase::CleanMap();
    RefreshUIGrid();
}

bool Map_Classic::ShowTip() {
    bool shown = Map_Endless::ShowTip();
    if (shown) LocateTip();
    return shown;
}

// The base call sets _isContinuousSpawnTwice and runs the add, so the pair search sees the board
// with the new digits. The event needs both a second add in a row and no pair left.
void Map_Classic::SpawnNewNodes() {
    Map_Endless::SpawnNewNodes();
    if (_isContinuousSpawnTwice && !IsCanMerge()) BoardEventsOf().OnNoMoves();
    ShowLastNodeLater();
}

// ---- the level run

void Map_NewClassic::Init(const std::vector<int>& initParams, bool resetCurRecord) {
    Map_Endless::Init(initParams, resetCurRecord);
    _deadEndReported = false;
    RefreshColor();
    if (Panel) {
        std::string label = ConfigManger::Instance().GetTextContent(5001);
        std::string level = std::to_string(BoardEventsOf().ClassicRun().LevelID);
        // Replaces the first three-character placeholder; a text without one is shown unchanged.
        if (auto at = label.find("{0}"); at != std::string::npos) label.replace(at, 3, level);
        Panel->ShowLevel(label);
    }
    ShowScoreNew();
}

// Full means that no adds are left, whatever the number of rows. Map_Endless::SpawnNewNodes asks
// this before it runs the add command.
bool Map_NewClassic::IsFull() {
    return BoardEventsOf().ClassicRun().AddCount <= 0;
}

void Map_NewClassic::ChangeScore(int score) {
    MapBase::ChangeScore(score);
    IBoardEvents& events = BoardEventsOf();
    // A copy taken before the score is reported, so the crossing can be seen. With a best of 100,
    // going from 95 to 105 plays the effect; a further gain starts at 105, no longer below 100,
    // and does not.
    const ClassicRunState before = events.ClassicRun();
    events.OnClassicRunScore(score);
    if (before.CurScore < before.BestScore && events.ClassicRun().CurScore >= before.BestScore && Panel)
        Panel->PlayHighScoreEffect();
    ShowScoreNew();
}

void Map_NewClassic::ShowScoreNew() {
    if (!Panel) return;
    const ClassicRunState run = BoardEventsOf().ClassicRun();
    Panel->ShowScore(run.CurScore, run.BestScore, run.CurScore >= run.BestScore);
}

void Map_NewClassic::OnMapChange() {
    Map_Endless::OnMapChange();  // the base change work and the two-adds counter
    // The board methods call OnMapChange before they alter the list, so an immediate check would
    // judge the old board.
    ScheduleFrames(2, "CheckFailed", [this] { CheckFailed(); });
}

// The cheap tests come first, and the pair search runs only when no adds are left and nothing has
// been reported yet.
void Map_NewClassic::CheckFailed() {
    if (NodeList.empty() || BoardEventsOf().ClassicRun().AddCount > 0) return;
    if (_deadEndReported || IsCanMerge()) return;
    _deadEndReported = true;
    ScheduleFrames(2, "NewClassicFailed", [] { BoardEventsOf().OnClassicRunDeadEnd(); });
}

void Map_NewClassic::LevelStart() {
    _deadEndReported = false;
    Map_Classic::LevelStart();
    // A board continued from the record may already be a dead end (the game was closed on the level-lose
    // screen): it is checked as a move would check it.
    ScheduleFrames(2, "CheckFailed", [this] { CheckFailed(); });
}
