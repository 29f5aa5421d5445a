// Board records: values write through to the preference store at once; the board text is rebuilt into a
// reused buffer so a save allocates nothing once the buffer has grown.
#include "board/MapSaver.h"

#include "board/LevelManager.h"
#include "board/NumNode.h"
#include "foundation/MDebug.h"
#include "foundation/MessageCenter.h"
#include "foundation/PrefsValue.h"
#include "foundation/Scheduler.h"

StatisticItemInt::StatisticItemInt(std::string_view name, EGameMode mode) : StatisticItemLv(name, mode) {
    _value = Prefs::GetInt(_key, 0);
}

void StatisticItemInt::SetValue(int v) {
    _value = v;
    Prefs::SetInt(_key, v);
}

StatisticItemStr::StatisticItemStr(std::string_view name, EGameMode mode) : StatisticItemLv(name, mode) {
    _value = Prefs::GetString(_key, "");
}

void StatisticItemStr::SetValue(std::string v) {
    _value = std::move(v);
    Prefs::SetString(_key, _value);
}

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
    Scheduler::Instance().RemoveTimer(TimerCallback());
}

OnScheduler MapSaver::TimerCallback() {
    return OnScheduler(this, "MapSaver.UpdateTimer", [this] { UpdateTimer(); });
}

void MapSaver::ResetCurrentRecords(const std::vector<NumNode*>& nodelist) {
    ClearCurData();
    SaveNodeList(nodelist);
}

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

void MapSaver::ChangeScore(int score) {
    CurScore.Add(score);
    MessageCenter::SendMessage(MessageID::MAP_SCORE_CHANGE, CurScore.Value());
    if (CurScore.Value() > StatisticData.BestScore.Value())
        StatisticData.BestScore.SetValue(CurScore.Value());
    BoardEventsOf().OnRecordScore(CurScore.Value());
}

void MapSaver::LevelStart() {
    Scheduler& s = Scheduler::Instance();
    if (!s.IsAddTimer(1.0f, true, TimerCallback())) s.AddTimer(1.0f, true, TimerCallback());
}

void MapSaver::LevelSuccess() {
    Scheduler::Instance().RemoveTimer(TimerCallback());
    StatisticData.WinGameCount.Add(1);
    if (StatisticData.BestTimer.Value() == 0 || CurTimer.Value() < StatisticData.BestTimer.Value())
        StatisticData.BestTimer.SetValue(CurTimer.Value());
    BoardEventsOf().OnBestTimer(StatisticData.BestTimer.Value());
}

void MapSaver::LevelFailed() {
    Scheduler::Instance().RemoveTimer(TimerCallback());
}
void MapSaver::LevelExit() {
    Scheduler::Instance().RemoveTimer(TimerCallback());
}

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
    if (!BoardEventsOf().IsPlaying()) return;
    CurTimer.Add(1);
    StatisticData.TotalTimer.Add(1);
    MessageCenter::SendMessage(MessageID::MAP_UPDATE_TIMER, CurTimer.Value());
    BoardEventsOf().OnTimerTick();
}
