// Board generation. The no-pair stage uses only the digits 1 to 5 (no two of them sum to ten), avoids equal
// digits among fresh-board neighbours, then plants pairs and mirrors digits d -> 10 - d at random.
#include "board/MapRandom.h"

#include <algorithm>

#include "board/LevelManager.h"
#include "foundation/PrefsValue.h"
#include "foundation/RandomHelper.h"
#include "foundation/ServiceRegistry.h"

// Deals the 27 digits of a new board, with the number of planted pairs set by how many games the
// player has been dealt and has won. MapRandomManager turns two stored counters into a pair count
// and hands it to MapRandomHandler, which returns either a plain draw or a board from the current
// run's MapRandomNoMerge. That generator fills three rows of nine, then plants pairs, then mirrors
// digits, and its scratch vectors change meaning between these stages. Boards come back as
// references to reused buffers, so a caller must copy what it wants to keep past the next deal.
MapRandomNoMerge::MapRandomNoMerge()
    : _random(static_cast<uint32_t>(Extend::RandomTool::RandomHelper::GetRandomSeed())),
      _numbers(NUMBER_COUNT, 0),
      _free(NUMBER_COUNT, true) {
    _tmpFourNums.reserve(8);
    _randomArrNums.reserve(8);
}

// A Fisher-Yates shuffle: position k swaps with a random position from k to 4. _numberArr stays a
// permutation of 1 to 5 whatever order the last call left it in.
void MapRandomNoMerge::FillShuffled() {
    for (int k = 0; k < 4; ++k) std::swap(_numberArr[k], _numberArr[Draw(k, 4)]);
    _randomArrNums.assign(std::begin(_numberArr), std::end(_numberArr));
}

// Positions off the board and cells still at 0 add nothing, so callers need no edge checks.
void MapRandomNoMerge::AddAvoid(int cell) {
    if (cell >= 0 && cell < NUMBER_COUNT && _numbers[cell] != 0) _tmpFourNums.push_back(_numbers[cell]);
}

// The column is checked before flattening; otherwise column -1 of row 1 would turn into cell 8,
// the end of row 0.
void MapRandomNoMerge::AddAvoid(int row, int col) {
    if (row >= 0 && row <= 2 && col >= 0 && col <= 8) AddAvoid(9 * row + col);
}

// Takes digits off the shuffled list until one is not in the avoid list. At most four digits are
// avoided and five are on offer, so one is found, provided FillShuffled ran just before: the list
// is used up here.
void MapRandomNoMerge::PlaceAvoiding(int cell) {
    while (!_randomArrNums.empty()) {
        int candidate = _randomArrNums.back();
        _randomArrNums.pop_back();
        if (std::find(_tmpFourNums.begin(), _tmpFourNums.end(), candidate) == _tmpFourNums.end()) {
            _numbers[cell] = candidate;
            return;
        }
    }
}

const std::vector<int>& MapRandomNoMerge::GetRamdomMap(int mergeCount) {
    // 1. No-pair board.
    std::fill(_numbers.begin(), _numbers.end(), 0);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 9; ++col) {
            int i = 9 * row + col;
            FillShuffled();
            _tmpFourNums.clear();
            // This follows reading order, so the first cell of a row also avoids the last cell of
            // the row above: cell 9 avoids cell 8.
            AddAvoid(i - 1);
            if (row > 0) {
                AddAvoid(row - 1, col - 1);
                AddAvoid(row - 1, col);
                AddAvoid(row - 1, col + 1);
            }
            PlaceAvoiding(i);
        }
    }
    // The row order wraps from the last cell to the first.
    FillShuffled();
    _tmpFourNums.clear();
    // When cell 26 was filled it avoided 25, 17 and 16 but not cell 0, its neighbour across the
    // wrap. If it clashes it is drawn again against all four.
    for (int c : {0, 25, 17, 16}) AddAvoid(c);
    if (std::find(_tmpFourNums.begin(), _tmpFourNums.end(), _numbers[26]) != _tmpFourNums.end()) {
        _numbers[26] = 0;
        PlaceAvoiding(26);
    }

    // 2. Planting pairs.
    std::fill(_free.begin(), _free.end(), true);
    _planted.clear();
    int planted = 0;
    // Each pass takes at least cell a out of _free, even when a finds no partner, so the loop ends
    // when fewer than mergeCount pairs fit.
    while (planted < mergeCount) {
        _tmpFourNums.clear();  // the cells still free
        for (int c = 0; c < NUMBER_COUNT; ++c)
            if (_free[c]) _tmpFourNums.push_back(c);
        if (_tmpFourNums.empty()) break;
        int a = _tmpFourNums[Draw(0, static_cast<int>(_tmpFourNums.size()) - 1)];
        int row = a / 9, col = a % 9;
        _randomArrNums.clear();  // the candidate partners
        auto addCandidate = [&](int cell) {
            if (_free[cell]) _randomArrNums.push_back(cell);
        };
        // The neighbours in reading order, wrapping at both ends: for a = 0 these are cells 1 and
        // 26.
        addCandidate((a + 1) % NUMBER_COUNT);
        addCandidate((a + 26) % NUMBER_COUNT);
        // Offsets are row, then column. A same-row neighbour was already added above, so it is
        // listed twice and is twice as likely to be drawn as a diagonal one.
        static constexpr int kSides[6][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 1}, {0, 1}, {1, 1}};
        for (const auto& d : kSides) {
            int r = row + d[0], c = col + d[1];
            if (r >= 0 && r <= 2 && c >= 0 && c <= 8) addCandidate(9 * r + c);
        }
        _free[a] = false;
        if (_randomArrNums.empty()) continue;
        int b = _randomArrNums[Draw(0, static_cast<int>(_randomArrNums.size()) - 1)];
        // With both cells out of _free, no later pair can overwrite either of them.
        _free[b] = false;
        _numbers[b] = _numbers[a];
        _planted.emplace_back(a, b);
        ++planted;
    }

    // 3. Mirroring keeps planted pairs pairs and never makes new ones from different low digits.
    for (int& d : _numbers)
        if (Draw(0, 99) < 50) d = 10 - d;
    // After mirroring, a planted 3 and 3 reads 3-3, 3-7 or 7-7, equal or summing to ten; a 2
    // beside a 3 becomes 2 or 8 against 3 or 7, which is neither.
    return _numbers;
}

namespace {
struct HandlerState {
    std::vector<int> allMapNumbers;
    std::vector<int> numbers;
    MapRandomNoMerge noMergeMap;
    HandlerState() {
        for (int d = 1; d <= 9; ++d)
            for (int k = 0; k < 8; ++k) allMapNumbers.push_back(d);
        numbers.resize(MapRandomNoMerge::NUMBER_COUNT);
    }
};
// One per game run: a run's boards are dealt from its own generator, seeded when the run first deals.
HandlerState& Handler() {
    return RunLocal<HandlerState>();
}
}  // namespace

MapRandomNoMerge& MapRandomHandler::NoMergeGenerator() {
    return Handler().noMergeMap;
}

const std::vector<int>& MapRandomHandler::GetRamdomMap(int canMergeCount) {
    HandlerState& h = Handler();
    // The plain draw is made on every call, also when its result is dropped.
    std::vector<int> shuffled = Extend::RandomTool::RandomHelper::GetRandomList(h.allMapNumbers);
    std::copy_n(shuffled.begin(), MapRandomNoMerge::NUMBER_COUNT, h.numbers.begin());
    if (canMergeCount < 0) return h.numbers;
    return h.noMergeMap.GetRamdomMap(canMergeCount);
}

// Defined here because the header only forward-declares PrefsInt, and unique_ptr needs the
// complete type to delete it.
MapRandomManager::MapRandomManager() = default;
MapRandomManager::~MapRandomManager() = default;

void MapRandomManager::Initialize() {
    _startGameCount = std::make_unique<PrefsInt>("_startGameCount", 0);
    _continuousResult = std::make_unique<PrefsInt>("_continuousResult", 0);
}

int MapRandomManager::StartGameCount() const {
    return _startGameCount ? _startGameCount->GetValue() : 0;
}
int MapRandomManager::ContinuousResult() const {
    return _continuousResult ? _continuousResult->GetValue() : 0;
}

const std::vector<int>& MapRandomManager::GetRamdomMap() {
    if (!_startGameCount) Initialize();
    // Any other setting deals a plain board and leaves both counters alone.
    if (LevelManager::Instance().Tuning.DifficultyController != 1) return MapRandomHandler::GetRamdomMap(-1);
    _startGameCount->SetValue(_startGameCount->GetValue() + 1);
    if (_startGameCount->GetValue() <= 3) return MapRandomHandler::GetRamdomMap(7);
    // Each deal after the third takes one off and each win adds two. Starting from 0, deals
    // without a win give -1 and -2 (five pairs), then -3 (seven); with a win before each deal they
    // give 1, 2 and then 3, where the board drops to four.
    _continuousResult->SetValue(_continuousResult->GetValue() - 1);
    int c = _continuousResult->GetValue();
    if (c < -2) return MapRandomHandler::GetRamdomMap(7);
    if (c < 3) return MapRandomHandler::GetRamdomMap(5);
    return MapRandomHandler::GetRamdomMap(4);
}

void MapRandomManager::GameWin() {
    if (!_continuousResult) Initialize();
    // A negative count is lifted to 0 first, so one win ends a losing run at once: -6 becomes 2,
    // not -4.
    if (_continuousResult->GetValue() < 0) _continuousResult->SetValue(0);
    _continuousResult->SetValue(_continuousResult->GetValue() + 2);
}
