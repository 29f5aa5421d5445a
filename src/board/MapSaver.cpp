// Board records: values write through to the preference store at once; the board text is rebuilt into a
// reused buffer so a save allocates nothing once the buffer has grown.
#include "board/MapSaver.h"

#include <algorithm>

#include "board/LevelManager.h"
#include "board/NumNode.h"
#include "foundation/MDebug.h"
#include "foundation/MessageCenter.h"
#include "foundation/PrefsValue.h"
#include "foundation/Scheduler.h"

// Keeps a board's running game and its mode's statistics in memory and in the preference store
// together. Game events enter through MapSaver, which updates its record items; their SetValue
// writes to the store on the spot, and Reload goes the other way. The board travels from node list
// to comma-separated text in WriteNodeList, then into BoardTextItem, which splits a long text into
// separately stored pieces and joins them again on load. A repeating scheduler timer, started by
// LevelStart and removed by the other level events and the destructor, counts the playing time.
StatisticItemInt::StatisticItemInt(std::string_view name, EGameMode mode) : StatisticItemLv(name, mode) {
    Reload();
}

void StatisticItemInt::Reload() {
    _value = Prefs::GetInt(_key, 0);
}

void StatisticItemInt::SetValue(int v) {
    _value = v;
    Prefs::SetInt(_key, v);
}

StatisticItemStr::StatisticItemStr(std::string_view name, EGameMode mode) : StatisticItemLv(name, mode) {
    _value = Prefs::GetString(_key, "");
}

void StatisticItemStr::Reload() {
    _value = Prefs::GetString(_key, "");
}

void StatisticItemStr::SetValue(std::string v) {
    _value = std::move(v);
    // The store is given _value, since v has already been moved from.
    Prefs::SetString(_key, _value);
}

namespace {
// The cells are views into text, so text must outlive them and stay unchanged.
std::vector<std::string_view> Cells(std::string_view text) {
    std::vector<std::string_view> cells;
    if (text.empty()) return cells;
    size_t start = 0;
    // The loop runs one step past the end so that the last cell, which has no comma after it, is
    // added too.
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == ',') {
            cells.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    return cells;
}

std::string Join(const std::vector<std::string_view>& cells, size_t from, size_t count) {
    std::string out;
    for (size_t i = from; i < from + count; ++i) {
        if (i > from) out += ',';
        out += cells[i];
    }
    return out;
}

// The inverse of Join: "3,-7,0" has two commas and so three cells, while an empty piece has none
// rather than one.
size_t CellCount(const std::string& piece) {
    return piece.empty() ? 0 : static_cast<size_t>(std::count(piece.begin(), piece.end(), ',')) + 1;
}
}  // namespace

// The base constructor has only read the raw value under the key, which may be a header; this
// Reload resolves it into the full text.
BoardTextItem::BoardTextItem(std::string_view name, EGameMode mode) : StatisticItemStr(name, mode) {
    Reload();
}

void BoardTextItem::Reload() {
    StatisticItemStr::Reload();
    _pieces.clear();
    // Text without the leading '@' was stored whole, and an empty _pieces records that.
    if (_value.empty() || _value[0] != '@') return;
    const std::string count = _value.substr(1);
    // At most six digits are accepted, so stoul can neither throw nor overflow. Any other header
    // counts as 0 pieces and stays in _value as it is.
    const bool number =
        !count.empty() && count.size() <= 6 && count.find_first_not_of("0123456789") == std::string::npos;
    const size_t n = number ? std::stoul(count) : 0;
    std::string whole;
    for (size_t i = 0; i < n; ++i) {
        if (!Prefs::HasKey(PieceKey(i))) {
            _pieces.clear();
            return;  // a piece is missing: the header stays the value, which reads as a damaged board
        }
        // Empty pieces are kept in _pieces so that its indexes still match the stored keys, but
        // they are left out of the joined text, where they would add a stray comma.
        _pieces.push_back(Prefs::GetString(PieceKey(i), ""));
        if (_pieces.back().empty()) continue;  // emptied by removed rows
        whole += (whole.empty() ? "" : ",") + _pieces.back();
    }
    if (n > 0) _value = std::move(whole);
}

// Works out the new pieces by comparing text with _value and _pieces, which must therefore still
// describe the stored board. It writes nothing itself.
std::vector<std::string> BoardTextItem::Repiece(const std::string& text) const {
    const std::vector<std::string_view> now = Cells(text);
    std::vector<std::string> pieces;
    if (now.size() <= static_cast<size_t>(kPieceCells)) return pieces;  // stored whole
    size_t emptied = 0;
    for (const std::string& p : _pieces) emptied += p.empty();
    // Cut afresh into pieces of 36 when there are none yet or more than half are empty: 100 cells
    // become 36, 36 and 28. With five pieces, two empty ones are tolerated and three trigger the
    // new cut.
    if (_pieces.empty() || emptied * 2 > _pieces.size()) {
        for (size_t i = 0; i < now.size(); i += kPieceCells)
            pieces.push_back(Join(now, i, std::min<size_t>(kPieceCells, now.size() - i)));
        return pieces;
    }
    // The pieces keep their cells except where the text changed (between the common beginning and end):
    // the pieces over that stretch take its new cells, and the pieces after it stay as stored, so a
    // removed row or a crossed-out digit rewrites one piece.
    const std::vector<std::string_view> before = Cells(_value);
    size_t head = 0, tail = 0;
    while (head < before.size() && head < now.size() && before[head] == now[head]) ++head;
    // The tail may not run into the head, or repeated cells would be counted twice. Going from
    // 5,5,5 to 5,5 the head is 2 and the tail is held at 0, so the changed stretch is cell 2; an
    // unlimited tail would put hi before lo.
    while (tail < before.size() - head && tail < now.size() - head &&
           before[before.size() - 1 - tail] == now[now.size() - 1 - tail])
        ++tail;
    std::vector<size_t> counts, starts;
    size_t at = 0;
    for (const std::string& p : _pieces) {
        starts.push_back(at);
        counts.push_back(CellCount(p));
        at += counts.back();
    }
    const size_t lo = head, hi = before.size() - tail;  // the changed cells of the old text
    // The first and last pieces over [lo, hi); a bare insertion joins the piece that holds the cell before.
    const size_t probeLo = lo == hi && lo > 0 ? lo - 1 : lo;
    // For 40 cells growing to 45, lo and hi are both 40, so cell 39 is probed and the add lands in
    // the piece that holds it.
    const size_t probeHi = lo == hi ? probeLo + 1 : hi;
    size_t first = _pieces.size(), last = 0;
    for (size_t i = 0; i < _pieces.size(); ++i)
        if (counts[i] > 0 && starts[i] < probeHi && starts[i] + counts[i] > probeLo) {
            first = std::min(first, i);
            last = i;
        }
    if (first == _pieces.size()) first = last = 0;  // the text was empty of cells before
    const size_t from = starts[first];
    size_t span = 0;
    for (size_t i = first; i <= last; ++i) span += counts[i];
    // The new cell count of pieces first to last. With three pieces of 36, removing the nine cells
    // 36 to 44 touches only piece 1: span is 36, length is 36 + 99 - 108 = 27, and piece 2 is not
    // rewritten.
    size_t length = span + now.size() - before.size();
    pieces.assign(_pieces.begin(), _pieces.end());
    size_t cell = from;
    for (size_t i = first; i <= last; ++i) {
        // Earlier pieces keep their old size as far as the cells last, and the last one takes
        // whatever remains, more or less than before.
        const size_t take = i == last ? length : std::min(counts[i], length);
        pieces[i] = Join(now, cell, take);
        cell += take;
        length -= take;
    }
    // The last piece grows with the adds; past two pieces' worth it is cut, and the new pieces go after it.
    if (CellCount(pieces.back()) > static_cast<size_t>(2 * kPieceCells)) {
        // Moved out before pop_back because the views in cut point into it, and the push_backs
        // below may reallocate pieces. A last piece of 73 cells becomes 36, 36 and 1.
        const std::string grown = std::move(pieces.back());
        pieces.pop_back();
        const std::vector<std::string_view> cut = Cells(grown);
        for (size_t i = 0; i < cut.size(); i += kPieceCells)
            pieces.push_back(Join(cut, i, std::min<size_t>(kPieceCells, cut.size() - i)));
    }
    return pieces;
}

void BoardTextItem::SetValue(std::string v) {
    // Must run before _pieces and _value are replaced at the end, as it compares against the old
    // ones.
    std::vector<std::string> pieces = Repiece(v);
    for (size_t i = 0; i < pieces.size(); ++i)
        if (i >= _pieces.size() || _pieces[i] != pieces[i]) Prefs::SetString(PieceKey(i), pieces[i]);
    // Keys beyond the new count are deleted; when the text is now stored whole, that is every old
    // piece.
    for (size_t i = pieces.size(); i < _pieces.size(); ++i) Prefs::DeleteKey(PieceKey(i));
    const std::string head = pieces.empty() ? v : "@" + std::to_string(pieces.size());
    // With the same number of pieces the header is normally unchanged, so it is written again only
    // if the store holds something else.
    if (pieces.empty() || _pieces.size() != pieces.size() || Prefs::GetString(_key, "") != head)
        Prefs::SetString(_key, head);
    _pieces = std::move(pieces);
    _value = std::move(v);
}

// These names become part of the store keys, so their spelling has to stay: a changed name would
// start again from 0 instead of the saved value.
StatisticData::StatisticData(EGameMode mode)
    : WinGameCount("WinGameCount", mode),
      BestScore("BestScore", mode),
      BestTimer("BestTimer", mode),
      TotalTimer("TotalTimer", mode),
      TotalMerge("TotalMerge", mode),
      TotalDelLine("TotalDelLine", mode),
      MaxStepWhitoutTip("MaxStepWhitoutTip", mode),
      MaxStepWhitoutUndo("MaxStepWhitoutUndo", mode),
      MaxStepWhitoutBomb("MaxStepWhitoutBomb", mode),
      MaxStepWhitoutSwap("MaxStepWhitoutSwap", mode) {}

void StatisticData::Reload() {
    for (StatisticItemInt* item :
         {&WinGameCount, &BestScore, &BestTimer, &TotalTimer, &TotalMerge, &TotalDelLine, &MaxStepWhitoutTip,
          &MaxStepWhitoutUndo, &MaxStepWhitoutBomb, &MaxStepWhitoutSwap})
        item->Reload();
}

MapSaver::MapSaver(EGameMode mode)
    : CurTimer("CurTimer", mode),
      CurScore("CurScore", mode),
      CurNodeList("CurNodeList", mode),
      CurSetpWithoutTip("CurSetpWithoutTip", mode),
      CurSetpWithoutUndo("CurSetpWithoutUndo", mode),
      CurSetpWithoutBomb("CurSetpWithoutBomb", mode),
      CurSetpWithoutSwap("CurSetpWithoutSwap", mode),
      StatisticData(mode),
      GameMode(mode) {}

MapSaver::~MapSaver() {
    // The callback captures this, so it must not stay registered after the saver is gone.
    Scheduler::Instance().RemoveTimer(TimerCallback());
}

// Adding, looking up and removing the timer each build their own callback object, so the owner and
// name have to be the same every time; building it in one place ensures that.
OnScheduler MapSaver::TimerCallback() {
    return OnScheduler(this, "MapSaver.UpdateTimer", [this] { UpdateTimer(); });
}

void MapSaver::Reload() {
    for (StatisticItemInt* item : {&CurTimer, &CurScore, &CurSetpWithoutTip, &CurSetpWithoutUndo,
                                   &CurSetpWithoutBomb, &CurSetpWithoutSwap})
        item->Reload();
    CurNodeList.Reload();
    StatisticData.Reload();
}

void MapSaver::ResetCurrentRecords(const std::vector<NumNode*>& nodelist) {
    // Clearing comes first because it also empties CurNodeList, and would otherwise wipe the board
    // just saved.
    ClearCurData();
    SaveNodeList(nodelist);
}

// Expects nodes in ascending position. Active digits are written positive, others negative, and
// gaps as 0: an active 5 at position 2 and an inactive 7 at position 4 give "0,0,5,0,-7". An empty
// list gives an empty text, which IsMapEmpty reports as no game.
void MapSaver::WriteNodeList(const std::vector<NumNode*>& nodelist, std::string& out) {
    out.clear();
    if (nodelist.empty()) return;
    auto signedNumber = [](const NumNode* n) { return n->IsActive() ? n->Number() : -n->Number(); };
    int first = NodeIndex::SwitchIndex(nodelist[0]->Index);
    for (int i = 0; i < first; ++i) out += "0,";
    out += std::to_string(signedNumber(nodelist[0]));
    int prev = first;
    for (size_t k = 1; k < nodelist.size(); ++k) {
        int q = NodeIndex::SwitchIndex(nodelist[k]->Index);
        for (int i = prev + 1; i < q; ++i) out += ",0";
        out += ',';
        out += std::to_string(signedNumber(nodelist[k]));
        prev = q;
    }
}

void MapSaver::SaveNodeList(const std::vector<NumNode*>& nodelist) {
    WriteNodeList(nodelist, _stringBuilder);
    CurNodeList.SetValue(_stringBuilder);
}

// The argument is a change, not a total. A negative one lowers the current score, but the best
// score only ever rises here.
void MapSaver::ChangeScore(int score) {
    CurScore.Add(score);
    MessageCenter::SendMessage(MessageID::MAP_SCORE_CHANGE, CurScore.Value());
    if (CurScore.Value() > StatisticData.BestScore.Value())
        StatisticData.BestScore.SetValue(CurScore.Value());
    BoardEventsOf().OnRecordScore(CurScore.Value());
}

void MapSaver::LevelStart() {
    Scheduler& s = Scheduler::Instance();
    // Starting an already running level must not add a second timer, which would count every
    // second twice.
    if (!s.IsAddTimer(1.0f, true, TimerCallback())) s.AddTimer(1.0f, true, TimerCallback());
}

void MapSaver::LevelSuccess() {
    Scheduler::Instance().RemoveTimer(TimerCallback());
    StatisticData.WinGameCount.Add(1);
    // A best time of 0 means no win yet, so the first win sets it whatever its length. After that
    // only a shorter time replaces it: 300, then 250, stays 250 after a win in 400.
    if (StatisticData.BestTimer.Value() == 0 || CurTimer.Value() < StatisticData.BestTimer.Value())
        StatisticData.BestTimer.SetValue(CurTimer.Value());
    BoardEventsOf().OnBestTimer(StatisticData.BestTimer.Value());
}

// Only the clock stops; the current records stay in the store, as they do in LevelExit.
void MapSaver::LevelFailed() {
    Scheduler::Instance().RemoveTimer(TimerCallback());
}
void MapSaver::LevelExit() {
    Scheduler::Instance().RemoveTimer(TimerCallback());
}

// An undone merge takes back the total and the four running counts but not the maxima: a count
// going from 5 to 6 raises the maximum to 6, and undoing it leaves 5 and 6.
void MapSaver::DoMerge(bool isDo) {
    int d = isDo ? 1 : -1;
    StatisticData.TotalMerge.Add(d);
    auto step = [d](StatisticItemInt& cur, StatisticItemInt& max) {
        cur.Add(d);
        if (cur.Value() > max.Value()) max.SetValue(cur.Value());
    };
    step(CurSetpWithoutTip, StatisticData.MaxStepWhitoutTip);
    step(CurSetpWithoutUndo, StatisticData.MaxStepWhitoutUndo);
    step(CurSetpWithoutBomb, StatisticData.MaxStepWhitoutBomb);
    step(CurSetpWithoutSwap, StatisticData.MaxStepWhitoutSwap);
    BoardEventsOf().OnMergeCounted(GameMode);
}

// Every Clear writes through to the store, so the saved game is gone too, while the mode's
// statistics are kept. The two messages carry the new zeros to listeners.
void MapSaver::ClearCurData() {
    MDebug::Log("MapSaver: ClearCurData");
    CurTimer.Clear();
    CurScore.Clear();
    CurNodeList.Clear();
    CurSetpWithoutTip.Clear();
    CurSetpWithoutUndo.Clear();
    CurSetpWithoutBomb.Clear();
    CurSetpWithoutSwap.Clear();
    MessageCenter::SendMessage(MessageID::MAP_SCORE_CHANGE, 0);
    MessageCenter::SendMessage(MessageID::MAP_UPDATE_TIMER, 0);
}

void MapSaver::UpdateTimer() {
    // The timer stays registered while the game is not being played; its ticks simply count for
    // nothing.
    if (!BoardEventsOf().IsPlaying()) return;
    CurTimer.Add(1);
    StatisticData.TotalTimer.Add(1);
    MessageCenter::SendMessage(MessageID::MAP_UPDATE_TIMER, CurTimer.Value());
    BoardEventsOf().OnTimerTick();
}
