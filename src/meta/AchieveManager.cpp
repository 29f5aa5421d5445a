// Achievement counters, completion and persistence.
#include "meta/AchieveManager.h"

#include <array>
#include <string>
#include <utility>

#include "board/LevelManager.h"
#include "board/MapBase.h"
#include "board/Map_Classic.h"
#include "board/Map_Dynamic.h"
#include "engine/platform/PrefsStore.h"
#include "foundation/ClampedInt.h"
#include "foundation/MDebug.h"
#include "foundation/config/ConfigManger.h"
#include "foundation/ui/ScreenCalls.h"
#include "meta/GameAnalyticsManager.h"

namespace {

// Indexed by the enumerator's number; slot 0 is empty because the enumeration starts at 1. The
// spellings are part of the stored progress keys, so correcting one would make its counter start
// again from 0.
constexpr std::array<std::string_view, 18> kTypeNames = {
    "",
    "StartGame",
    "TotalMerge",
    "BastScore",
    "WinGameClassic",
    "WinGameDynamic",
    "WinGameSurvival",
    "TotalWinGame",
    "TotalGameTimer",
    "MergeWhitoutUndo",
    "MergeWhitoutTip",
    "BestTimer",
    "CompleteAchieve",
    "WinGameCasual",
    "MergeWhitoutBomb",
    "MergeWhitoutSwap",
    "TotalScore",
    "ConsumeTip",
};

// Event names of the achievements 1001 upward, in id order.
constexpr std::array<std::string_view, 34> kEventNames = {
    "achievement_10pairs",         "achievement_200pairs",        "achievement_500pairs",
    "achievement_1000pairs",       "achievement_1000points",      "achievement_5000points",
    "achievement_10000points",     "achievement_50000points",     "achievement_100000points",
    "achievement_classicfirstwin", "achievement_dynamicfirstwin", "achievement_survivalfirstwin",
    "achievement_casualfirstwin",  "achievement_5victory",        "achievement_15victory",
    "achievement_30victory",       "achievement_50victory",       "achievement_70victory",
    "achievement_100victory",      "achievement_halfhtime",       "achievement_1htime",
    "achievement_2htime",          "achievement_3htime",          "achievement_undosnoitems",
    "achievement_hintsnoitems",    "achievement_bombsnoitems",    "achievement_5sum",
    "achievement_10sum",           "achievement_15sum",           "achievement_20sum",
    "achievement_swapsnoitems",    "achievement_500000points",    "achievement_750000points",
    "achievement_1000000points",
};

// TotalMerge gives "AchievementProgress_TotalMerge". CreateStatistic makes the key once and
// SaveDatas reuses it.
std::string ProgressKey(AchievementType type) {
    return "AchievementProgress_" + std::string(ToString(type));
}

std::string StateKey(uint32_t id) {
    return "AchievementState_" + std::to_string(id);
}

int FirstParameter(const std::vector<int>& parameters) {
    return parameters.empty() ? 0 : parameters.front();
}

}  // namespace

// A negative value turns into a huge index in the cast, so the one upper bound check covers both
// ends.
std::string_view ToString(AchievementType type) {
    auto i = static_cast<size_t>(type);
    return i < kTypeNames.size() ? kTypeNames[i] : std::string_view();
}

// With 34 names the valid ids run from 1001 to 1034: 1001 gives index 0, "achievement_10pairs",
// and 1034 gives index 33. The lower bound is tested before the subtraction, which would wrap on
// an unsigned id.
std::string_view AchievementEventName(uint32_t id) {
    if (id < 1001 || id >= 1001 + kEventNames.size()) return {};
    return kEventNames[id - 1001];
}

// Can run again: everything but the log of reported types is emptied and rebuilt from the table
// and the store. Without a table the lists stay empty, and TriggerEnter then finds no counter to
// move.
void AchieveManager::Initialize() {
    _statistics.clear();
    _changed.clear();
    _completed.clear();
    _uncompleted.clear();
    _progressKeys.clear();
    _progressDirty.clear();
    _stateKeys.clear();
    _statesDirty.clear();
    // Makes the next SaveDatas write every key, not only those that moved.
    _savedOnce = false;
    const AchievementDataConfig* table = ConfigManger::Instance().AchievementData;
    if (!table) return;
    engine::PrefsStore& store = engine::PrefsStore::Current();
    for (const ::AchievementData* row : table->GetDataList()) {
        auto type = static_cast<AchievementType>(row->Type);
        // Several achievements may share a type, such as the same counter with rising thresholds;
        // they share one statistic too.
        if (!FindStatistic(type)) CreateStatistic(type);
        // The reference stays valid because a map does not move its entries when others are added.
        const std::string& key = _stateKeys.try_emplace(row->ID, StateKey(row->ID)).first->second;
        // A key not yet stored reads as 0, Uncompleted. Any other value, GotReward included, puts
        // the achievement in the completed list.
        AchievementInfo info{row, row->ID, static_cast<AchievementState>(store.GetInt(key, 0))};
        (info.IsCompleted != AchievementState::Uncompleted ? _completed : _uncompleted).push_back(info);
    }
}

// A linear search over the few types. The pointer is good only until CreateStatistic grows the
// vector, so don't keep it across a call that may create one.
AchStatistic* AchieveManager::FindStatistic(AchievementType type) {
    for (AchStatistic& s : _statistics)
        if (s.EAchieveType == type) return &s;
    return nullptr;
}

const AchStatistic* AchieveManager::FindStatistic(AchievementType type) const {
    for (const AchStatistic& s : _statistics)
        if (s.EAchieveType == type) return &s;
    return nullptr;
}

// Adds one entry to each of _progressKeys, _progressDirty and _statistics. The three are matched
// by index, so they must always grow together.
AchStatistic& AchieveManager::CreateStatistic(AchievementType type) {
    AchStatistic s;
    s.AchieveType = static_cast<int>(type);
    s.EAchieveType = type;
    _progressKeys.push_back(ProgressKey(type));
    s.Progress = engine::PrefsStore::Current().GetInt(_progressKeys.back(), 0);
    _progressDirty.push_back(true);  // written with the next save, as every counter is
    _statistics.push_back(s);
    return _statistics.back();
}

// The index comes from the element's address, so s must be a reference into _statistics; a copy
// would give a meaningless index. _changed opens the type to the completion check, while the dirty
// flag gets the counter written.
void AchieveManager::MarkMoved(const AchStatistic& s) {
    _changed[s.AchieveType] = true;
    _progressDirty[static_cast<size_t>(&s - _statistics.data())] = true;
}

// Creates the counter from the store when no achievement uses the type. From then on TriggerEnter
// treats that type as counted and SaveDatas writes it. GetAchieveProgress, being const, logs an
// error and answers 0 instead.
int AchieveManager::GetProgressByAchievementType(AchievementType type) {
    if (AchStatistic* s = FindStatistic(type)) return s->Progress;
    return CreateStatistic(type).Progress;
}

// True for completed achievements whether or not the reward was taken; an unknown id gives false.
bool AchieveManager::GetAchievementState(uint32_t id) const {
    for (const AchievementInfo& info : _completed)
        if (info.ID == id) return true;
    return false;
}

int AchieveManager::GetAchieveProgress(AchievementType type) const {
    if (const AchStatistic* s = FindStatistic(type)) return s->Progress;
    MDebug::LogError("GetAchieveProgress ERROR : " + std::to_string(static_cast<int>(type)));
    return 0;
}

void AchieveManager::ReportMissing(std::string_view what, AchievementType type) {
    // A type no achievement uses comes with every merge or score change: said once per run, not every time.
    if (!_reported.insert(std::string(what) + std::to_string(static_cast<int>(type))).second) return;
    MDebug::LogError(std::string(what) + std::to_string(static_cast<int>(type)));
}

// Returns the new total, or 0 when the type has no counter.
int AchieveManager::AddAchieveProgress(AchievementType type, int factor) {
    AchStatistic* s = FindStatistic(type);
    if (!s) {
        ReportMissing("AddAchieveProgress ERROR : ", type);
        return 0;
    }
    // A lifetime counter stops at the largest value instead of wrapping to a negative one.
    s->Progress = AddClamped(s->Progress, factor);
    MarkMoved(*s);
    return s->Progress;
}

void AchieveManager::SetAchieveProgress(AchievementType type, int progress) {
    AchStatistic* s = FindStatistic(type);
    if (!s) {
        ReportMissing("SetAchieveProgress ERROR : ", type);
        return;
    }
    // A best of 12 is kept against a run of 9 or another 12, and nothing is marked for saving; 13
    // replaces it.
    if (s->Progress >= progress) return;
    s->Progress = progress;
    MarkMoved(*s);
}

void AchieveManager::SetAchieveProgressMin(AchievementType type, int progress) {
    AchStatistic* s = FindStatistic(type);
    if (!s) return;
    // Zero means no time has been set, so the first time is always taken. After that 90 stays
    // against 120 and gives way to 75.
    if (s->Progress != 0 && s->Progress < progress) return;
    s->Progress = progress;
    MarkMoved(*s);
}

// Reads the longest runs from the saver of the mode's map and raises the matching counters.
// TriggerEnter calls it on each merge, with the mode as the event's value.
void AchieveManager::RaiseMergeRuns(int mode) {
    LevelManager& levels = LevelManager::Instance();
    MapBase* map = nullptr;
    switch (static_cast<EGameMode>(mode)) {
        case EGameMode::Classic:
            map = levels.Map_Classic;
            break;
        case EGameMode::Dynamic:
            map = levels.Map_Dynamic;
            break;
        case EGameMode::Survival:
            map = levels.Map_Survival;
            break;
        default:
            // Modes without a case here leave the run counters as they are.
            return;
    }
    // Without a map or a saver there are no runs to read, and the counters stay untouched.
    const MapSaver* saver = map ? map->GetMapSaver() : nullptr;
    if (!saver) return;
    const StatisticData& stats = saver->StatisticData;
    const std::pair<AchievementType, int> runs[] = {
        {AchievementType::MergeWhitoutUndo, stats.MaxStepWhitoutUndo.Value()},
        {AchievementType::MergeWhitoutTip, stats.MaxStepWhitoutTip.Value()},
        {AchievementType::MergeWhitoutBomb, stats.MaxStepWhitoutBomb.Value()},
        {AchievementType::MergeWhitoutSwap, stats.MaxStepWhitoutSwap.Value()},
    };
    // Only the runs some achievement counts.
    for (const auto& [type, run] : runs)
        if (FindStatistic(type)) SetAchieveProgress(type, run);
}

void AchieveManager::TriggerEnter(AchievementType trigger, std::vector<int> parameters) {
    // The game reports its events whether or not an achievement counts them (the shipped table counts
    // neither the best score nor the hints spent): such a trigger is no fault, it moves and completes
    // nothing. The update operations still log a type they do not know when called for it directly.
    const bool counted = FindStatistic(trigger) != nullptr;
    // TotalMerge goes on even when no achievement counts it, because the same event feeds the four
    // merge-run counters, which may be in use.
    if (!counted && trigger != AchievementType::TotalMerge) return;
    // An event without parameters has the value 0. The win, timer and completion types don't use
    // it and add 1.
    int value = FirstParameter(parameters);
    switch (trigger) {
        case AchievementType::StartGame:
        case AchievementType::TotalScore:
        case AchievementType::ConsumeTip:
            AddAchieveProgress(trigger, value);
            break;
        case AchievementType::TotalMerge:
            if (counted) AddAchieveProgress(trigger, 1);
            RaiseMergeRuns(value);
            break;
        case AchievementType::BastScore:
            SetAchieveProgress(trigger, value);
            break;
        case AchievementType::WinGameClassic:
        case AchievementType::WinGameDynamic:
        case AchievementType::WinGameSurvival:
        case AchievementType::TotalWinGame:
        case AchievementType::TotalGameTimer:
        case AchievementType::CompleteAchieve:
        case AchievementType::WinGameCasual:
            AddAchieveProgress(trigger, 1);
            break;
        case AchievementType::BestTimer:
            SetAchieveProgressMin(trigger, value);
            break;
        default:
            break;  // the merge-run types move only through TotalMerge
    }
    // One event can complete several achievements, so the whole uncompleted list is checked after
    // the counters have moved. The call also saves them.
    GetCurFightChangeList();
}

const ::AchievementData* AchieveManager::LikelyNext() const {
    const ::AchievementData* best = nullptr;
    // Below any real share, so the first entry with data is chosen even at share 0. The strict
    // comparison further down keeps the earlier entry on a tie.
    double bestShare = -1;
    for (const AchievementInfo& info : _uncompleted) {
        if (!info.Data) continue;
        const auto type = static_cast<AchievementType>(info.Data->Type);
        const AchStatistic* s = FindStatistic(type);
        double share = 0;
        // A best time improves downward, so progress over threshold says nothing about nearness.
        // Any set time counts as a flat 0.5: a counter at 30 of 50 (0.6) beats it, one at 20 of 50
        // (0.4) does not.
        if (s && type == AchievementType::BestTimer)
            share = s->Progress > 0 ? 0.5 : 0;
        else if (s && info.Data->Value > 0)
            share = static_cast<double>(s->Progress) / info.Data->Value;
        if (share > bestShare) best = info.Data, bestShare = share;
    }
    return best;
}

// Walks backwards because CompleteAchievement erases the entry at i, which shifts only the entries
// behind it that were already visited.
void AchieveManager::GetCurFightChangeList() {
    for (int i = static_cast<int>(_uncompleted.size()) - 1; i >= 0; --i) {
        // A nested completion may have shortened the list under the walk.
        if (i >= static_cast<int>(_uncompleted.size())) break;
        const AchievementInfo& info = _uncompleted[i];
        auto type = static_cast<AchievementType>(info.Data->Type);
        // Skips types that have not moved since Initialize, so a counter loaded at or above its
        // threshold completes nothing until its next event.
        if (!InChangeSet(type)) continue;
        const AchStatistic* s = FindStatistic(type);
        if (!s) continue;
        // A best time completes at or under its threshold, and 0 is no time at all: with a
        // threshold of 300, 240 completes while 0 and 310 do not. Other types complete at or above
        // theirs.
        bool reached = type == AchievementType::BestTimer
                           ? s->Progress != 0 && s->Progress <= info.Data->Value
                           : s->Progress >= info.Data->Value;
        if (reached) CompleteAchievement(static_cast<size_t>(i));
    }
    // Runs even when nothing completed, since the counters themselves may have moved.
    SaveDatas();
}

void AchieveManager::CompleteAchievement(size_t index) {
    // A copy, because the erase below destroys the list entry while its id and row are still
    // needed.
    AchievementInfo info = _uncompleted[index];
    info.IsCompleted = AchievementState::Completed;
    _completed.push_back(info);
    // Noted before the nested TriggerEnter, whose save then already writes this achievement's
    // state.
    _statesDirty.push_back(info.ID);
    const ::AchievementData* row = info.Data;
    ScreenCalls::ShowUI("AchievementRewardUI", {row});
    ScreenCalls::ShowUI("AchievementTipUI", {row});
    // Must come before the nested trigger: its walk would otherwise find this entry still
    // uncompleted with its counter reached, and complete it again.
    _uncompleted.erase(_uncompleted.begin() + static_cast<std::ptrdiff_t>(index));
    // Achievements that count completions don't add to their own counter. Others do, and this can
    // complete further achievements inside this call, so the uncompleted list may be shorter on
    // return.
    if (row->Type != static_cast<int>(AchievementType::CompleteAchieve))
        TriggerEnter(AchievementType::CompleteAchieve);
    // Ids above 1034 have no event; of these, 1035 is the one passed over without an error.
    std::string_view event = AchievementEventName(info.ID);
    if (!event.empty())
        GameAnalyticsManager::Instance().SendEvent(event);
    else if (info.ID != 1035)
        MDebug::LogError("成就事件统计ID不对 " + std::to_string(info.ID));
}

void AchieveManager::SaveDatas() {
    engine::PrefsStore& store = engine::PrefsStore::Current();
    for (size_t i = 0; i < _statistics.size(); ++i) {
        // Until the first save is done the dirty flag is ignored and every counter is written.
        if (!_progressDirty[i] && _savedOnce) continue;
        store.SetInt(_progressKeys[i], _statistics[i].Progress);
        _progressDirty[i] = false;
    }
    if (!_savedOnce) {
        // The first save writes every state, so each key holds its value from then on.
        for (const AchievementInfo& info : _completed)
            store.SetInt(_stateKeys.at(info.ID), static_cast<int>(info.IsCompleted));
        // Stores an explicit 0, the same value Initialize assumes for a missing key.
        for (const AchievementInfo& info : _uncompleted) store.SetInt(_stateKeys.at(info.ID), 0);
        _savedOnce = true;
    } else {
        // A state moves only when its achievement completes.
        for (uint32_t id : _statesDirty)
            for (const AchievementInfo& info : _completed)
                if (info.ID == id) store.SetInt(_stateKeys.at(id), static_cast<int>(info.IsCompleted));
    }
    // Also right after the first save, which wrote these states together with the rest.
    _statesDirty.clear();
}
