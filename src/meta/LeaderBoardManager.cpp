// Rank tiers, rival generation and updates, placement of the player, the friend list and the tier reward.
#include "meta/LeaderBoardManager.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <ctime>
#include <iomanip>
#include <nlohmann/json.hpp>
#include <sstream>

#include "foundation/MDebug.h"
#include "foundation/MessageCenter.h"
#include "foundation/Scheduler.h"
#include "foundation/TextFormatter.h"
#include "foundation/config/ConfigManger.h"
#include "foundation/ui/ScreenCalls.h"
#include "gameplay/PlayerData.h"
#include "meta/UserManager.h"

namespace {

// Single-precision value rounded half to even, as every band edge is.
int RoundEven(float v) {
    // std::nearbyint follows the current rounding mode; in the default one 2.5 gives 2 and 3.5
    // gives 4.
    return static_cast<int>(std::nearbyint(v));
}

}  // namespace

std::string RankList::ToJson() const {
    nlohmann::ordered_json out;
    out["RankID"] = RankID;
    out["Rank"] = nlohmann::ordered_json::array();
    for (const RankInfo& r : Rank) {
        nlohmann::ordered_json user;
        user["ID"] = r.User.ID;
        user["Name"] = r.User.Name;
        user["Country"] = r.User.Country;
        user["PicUrl"] = r.User.PicUrl;
        user["Score"] = r.User.Score;
        nlohmann::ordered_json entry;
        entry["User"] = std::move(user);
        entry["Rank"] = r.Rank;
        out["Rank"].push_back(std::move(entry));
    }
    return out.dump();
}

// Fields read with value() fall back to a default when missing, but a missing "Rank" or "User", or
// a field of the wrong type, throws. One bad entry therefore discards the whole list.
RankList RankList::FromJson(const std::string& text) {
    RankList list;
    if (text.empty()) return list;
    try {
        nlohmann::json in = nlohmann::json::parse(text);
        list.RankID = in.value("RankID", 0);
        for (const nlohmann::json& entry : in.at("Rank")) {
            RankInfo r;
            const nlohmann::json& user = entry.at("User");
            r.User.ID = user.value("ID", std::string());
            r.User.Name = user.value("Name", std::string());
            r.User.Country = user.value("Country", std::string());
            r.User.PicUrl = user.value("PicUrl", std::string());
            r.User.Score = user.value("Score", 0);
            r.Rank = entry.value("Rank", 0);
            list.Rank.push_back(std::move(r));
        }
    } catch (const nlohmann::json::exception& e) {
        MDebug::LogError(std::string("LeaderBoardManagerRankList unreadable, rivals drawn again: ") +
                         e.what());
        // A new list is returned because the one being filled may already hold a RankID and some
        // of the rivals.
        return RankList();
    }
    return list;
}

std::string LeaderBoardManager::FormatLocalTime(std::chrono::system_clock::time_point t) {
    std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&tt, &local);
    std::ostringstream out;
    out << std::put_time(&local, "%Y-%m-%d %H:%M:%S");
    return out.str();
}

std::optional<std::chrono::system_clock::time_point> LeaderBoardManager::ParseLocalTime(
    const std::string& text) {
    std::tm local{};
    std::istringstream in(text);
    in >> std::get_time(&local, "%Y-%m-%d %H:%M:%S");
    if (in.fail()) return std::nullopt;
    // A negative value lets mktime work out whether daylight saving applies. The zero left by the
    // initialisation would mean standard time and shift summer times by an hour.
    local.tm_isdst = -1;
    std::time_t tt = std::mktime(&local);
    if (tt == static_cast<std::time_t>(-1)) return std::nullopt;
    return std::chrono::system_clock::from_time_t(tt);
}

void LeaderBoardManager::Initialize() {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Now().time_since_epoch()).count();
    _random.seed(static_cast<uint32_t>(ms % 1000));
    Config = LeaderboardScoreConfig();
    _storedList = std::make_unique<PrefsString>("LeaderBoardManagerRankList", "");
    _aiNameIndex = std::make_unique<PrefsInt>("LeaderBoard_curAiNameIndex", 0);
    // With nothing stored, the refresh clock starts at the current time, so no updates are due at
    // first.
    _updateGlobalTime = std::make_unique<PrefsString>("_updateGlobalTime", FormatLocalTime(Now()));
    _rankList = RankList::FromJson(_storedList->GetValue());
    UserManager& user = UserManager::Instance();
    // A repeated Initialize must drop the earlier listener, or one score change would run
    // OnAddScore twice and could grant the tier reward twice.
    if (_scoreListener) user.OnScoreChange.RemoveListener(_scoreListener);
    _scoreListener = user.OnScoreChange.AddListener(
        [this](int oldScore, int newScore) { OnAddScore(oldScore, newScore); });
}

LeaderBoardManager::~LeaderBoardManager() {
    *_alive = false;
    // The listener captures this, so it has to be gone from UserManager before this object is.
    if (_scoreListener && UserManager::HasInstance())
        UserManager::Instance().OnScoreChange.RemoveListener(_scoreListener);
}

// Tiers include MinScore and exclude MaxScore: with bands 0 to 100 and 100 to 300, a score of 100
// is in the second. A score at or above the last row's MaxScore stays in that row, which relies on
// the table ending with the highest tier. Null means an empty table or a score that no band
// covers, so callers must check it. The row belongs to the config table.
const RankData* LeaderBoardManager::GetRankDataByScore(int score) const {
    const RankDataConfig* table = ConfigManger::Instance().RankData;
    if (!table || table->Count() == 0) return nullptr;
    const auto& rows = table->GetDataList();
    for (const RankData* r : rows)
        if (r->MinScore <= score && score < r->MaxScore) return r;
    if (score >= rows.back()->MaxScore) return rows.back();
    MDebug::LogError("GetRankIDByScore Error: score=" + std::to_string(score));
    return nullptr;
}

// Tiers are compared by ID, and only a rise pays out. A jump from tier 2 to tier 4 grants the
// PropItems of tier 4 alone. A drop, or a change within one tier, does nothing.
void LeaderBoardManager::OnAddScore(int oldScore, int newScore) {
    const RankData* before = GetRankDataByScore(oldScore);
    const RankData* after = GetRankDataByScore(newScore);
    if (!after || (before && after->ID <= before->ID)) return;
    PlayerData::Instance().ChangeProp(after->PropItems, "ads", "progressbar");
    ScreenCalls::ShowUI("RewardUI");
    std::vector<ShopDataItem> items = after->PropItems.value_or(std::vector<ShopDataItem>());
    std::string text = StringFormatter::Format(ConfigManger::Instance().GetTextContent(2024), after->Name());
    MessageCenter::SendMessage(MessageID::UI_REWARD_SET_REWARD, items, after->Icon, text);
}

// The upper bound is excluded: Uniform(0, 10) gives 0 to 9. An empty or reversed range returns
// lower, which also keeps invalid bounds away from the distribution.
int LeaderBoardManager::Uniform(int lower, int upper) {
    if (upper <= lower) return lower;
    return std::uniform_int_distribution<int>(lower, upper - 1)(_random);
}

// Splits the tier into a top band, a second band and evenly cut slices for the rest. If UserRank
// were 3, 10, 20 and ScorePercent 10, 30, a tier of 0 to 1000 would have the lower edges 900 and
// 700: three scores from 900 to 999, seven from 700 to 899, and ten from slices of 70 points below
// 700.
std::vector<int> LeaderBoardManager::DrawRivalScores(int min, int max) {
    const int count = Config.UserRank.back();
    std::vector<int> scores;
    scores.reserve(static_cast<size_t>(count));
    const float range = static_cast<float>(max - min);
    const int top = max;
    const int firstLower =
        RoundEven(static_cast<float>(max) - static_cast<float>(Config.ScorePercent[0]) * range / 100.0f);
    const int secondLower =
        RoundEven(static_cast<float>(max) - static_cast<float>(Config.ScorePercent[1]) * range / 100.0f);
    int position = 0;
    for (; position < Config.UserRank[0] && position < count; ++position)
        scores.push_back(Uniform(firstLower, top));
    for (; position < Config.UserRank[1] && position < count; ++position)
        scores.push_back(Uniform(secondLower, firstLower));
    const int steps = Config.UserRank[2] - Config.UserRank[1];
    const float step = steps > 0 ? static_cast<float>(secondLower - min) / static_cast<float>(steps) : 0.0f;
    float high = static_cast<float>(secondLower);
    // One rival per slice, going down: in the same example 630 to 699, then 560 to 629. A slice's
    // lower edge is the next one's excluded upper edge, so the scores spread over the tier without
    // overlap.
    for (; position < count; ++position) {
        scores.push_back(Uniform(RoundEven(high - step), RoundEven(high)));
        high -= step;
    }
    // Repeated subtraction in single precision can leave the last slice's edge slightly below min,
    // which would put that rival outside the tier.
    if (!scores.empty() && scores.back() < min) scores.back() = min;
    // Ascending order decides who gets which name: RefreshGlobalRank calls NextRival in this
    // order, so the lowest score takes the next name row.
    std::sort(scores.begin(), scores.end());
    return scores;
}

// Names are handed out in table order through a stored cursor, so successive rivals differ until
// the table is used up. Without a name table the rival has just a score.
RankInfo LeaderBoardManager::NextRival(int score) {
    RankInfo rival;
    const AINameDataConfig* names = ConfigManger::Instance().AINameData;
    if (names && names->Count() > 0) {
        int cursor = _aiNameIndex->GetValue();
        // The cursor wraps when it is read, not when it is stored. With 3 names, cursor 2 uses the
        // last row and stores 3; the next call finds 3 out of range and starts at 0. This also
        // covers a table that has become shorter.
        if (cursor < 0 || cursor >= static_cast<int>(names->Count())) cursor = 0;
        const AINameData* row = names->GetDataList()[static_cast<size_t>(cursor)];
        _aiNameIndex->SetValue(cursor + 1);
        rival.User.ID = std::string(AI_ID_PREFIX) + std::to_string(row->ID);
        rival.User.Name = row->Name;
        rival.User.Country = row->Country;
    }
    rival.User.Score = score;
    return rival;
}

// Counts whole refresh periods since the stored time, at most 10. With RefreshHour 4, 11 hours
// give 2 updates and 100 hours give 10 instead of 25. An unreadable time, a clock set back or a
// RefreshHour of 0 or less gives none.
int LeaderBoardManager::DueUpdates() const {
    auto since = ParseLocalTime(_updateGlobalTime ? _updateGlobalTime->GetValue() : std::string());
    if (!since) return 0;
    auto hours = std::chrono::duration_cast<std::chrono::hours>(Now() - *since).count();
    if (hours <= 0 || Config.RefreshHour <= 0) return 0;
    return static_cast<int>(std::min<long long>(hours / Config.RefreshHour, 10));
}

void LeaderBoardManager::UpdateOneRival() {
    if (_rankList.Rank.empty()) {
        MDebug::LogError("_rankList.Rank.Count == 0");
        return;
    }
    const int count = static_cast<int>(_rankList.Rank.size());
    // Half of the draws (0 to 4) replace a random rival with a new one, the others raise a random
    // rival's score. Either way the number of rivals stays the same.
    if (Uniform(0, 10) < 5) {
        _rankList.Rank.erase(_rankList.Rank.begin() + Uniform(0, count));
        int min = CurRankData ? CurRankData->MinScore : 0;
        int max = CurRankData ? CurRankData->MaxScore : 0;
        _rankList.Rank.push_back(NextRival(Uniform(min, max)));
    } else {
        RankInfo& rival = _rankList.Rank[static_cast<size_t>(Uniform(0, count))];
        int max = CurRankData ? CurRankData->MaxScore : rival.User.Score;
        // The present score is the lower bound, so a rival does not lose points and does not climb
        // out of the tier. One already at max or above is left as it is.
        rival.User.Score = Uniform(rival.User.Score, max);
    }
}

// Both callers save before the player is placed, so the stored Rank values can be out of date.
// InsertUserToRankList numbers everyone again before the list is shown.
void LeaderBoardManager::SaveRankList() {
    _storedList->SetValue(_rankList.ToJson());
}

UserInfo LeaderBoardManager::PlayerEntry() const {
    const UserManager& user = UserManager::Instance();
    // Both flags must be set before the account's data is used. Otherwise the player appears as a
    // guest with a name from the text table; the score is LifetimeScore() in either case.
    if (user.IsLogin && user.IsGetUser) {
        ::UserInfo entry = user.UserInfo;
        entry.Score = user.LifetimeScore();
        return entry;
    }
    ::UserInfo guest;
    guest.Name = ConfigManger::Instance().GetTextContent(2022);
    guest.Score = user.LifetimeScore();
    return guest;
}

// Sorts pointers instead of the entries, so that ranks are written into rivals and UserRank
// themselves while the order of rivals stays unchanged. The returned list holds copies.
std::vector<RankInfo> LeaderBoardManager::InsertUserToRankList(std::vector<RankInfo>& rivals) {
    UserRank = RankInfo{PlayerEntry(), 0};
    std::vector<RankInfo*> order;
    order.reserve(rivals.size() + 1);
    for (RankInfo& r : rivals) order.push_back(&r);
    // The player goes in last and the sort is stable, so on equal scores the rivals come first:
    // against 900 and 500, a player with 500 is placed third.
    order.push_back(&UserRank);
    std::stable_sort(order.begin(), order.end(),
                     [](const RankInfo* a, const RankInfo* b) { return a->User.Score > b->User.Score; });
    std::vector<RankInfo> placed;
    placed.reserve(order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        // The rank has to be written before the copy on the next line, or the returned entry would
        // carry the old one.
        order[i]->Rank = static_cast<int>(i) + 1;
        placed.push_back(*order[i]);
    }
    return placed;
}

// Within the same tier the stored rivals are kept and aged by the updates due; a different tier,
// or no stored list yet, draws a new set. If no tier is found, the rivals are placed as they are.
std::vector<RankInfo> LeaderBoardManager::RefreshGlobalRank() {
    // A guest is placed among rivals of the guest score's tier, as a logged-in player is among those of the
    // cloud score's.
    CurRankData = GetRankDataByScore(UserManager::Instance().LifetimeScore());
    if (CurRankData) {
        if (static_cast<int>(CurRankData->ID) == _rankList.RankID) {
            int due = DueUpdates();
            for (int i = 0; i < due; ++i) UpdateOneRival();
            // The time moves on only when updates were made. With RefreshHour 4, a look after 3
            // hours leaves it alone, so one after 5 hours still makes an update.
            if (due > 0) {
                _updateGlobalTime->SetValue(FormatLocalTime(Now()));
                SaveRankList();
            }
        } else {
            _rankList.Rank.clear();
            for (int score : DrawRivalScores(CurRankData->MinScore, CurRankData->MaxScore))
                _rankList.Rank.push_back(NextRival(score));
            _rankList.RankID = static_cast<int>(CurRankData->ID);
            // The new list starts its own refresh period; with the old time, the next call could
            // already alter it.
            _updateGlobalTime->SetValue(FormatLocalTime(Now()));
            SaveRankList();
        }
    }
    return InsertUserToRankList(_rankList.Rank);
}

void LeaderBoardManager::RequestLeaderboard(ELeaderboardType type) {
    UserManager& user = UserManager::Instance();
    if (type == ELeaderboardType::Friend) {
        // Without a login the request ends with no message, and _requested keeps its former value.
        if (!user.IsLogin) return;
        _requested = ELeaderboardType::Friend;
        // A friend list received once is reused for later requests. Only the player's entry and
        // the ranks are worked out again.
        if (_friendRanking) {
            MessageCenter::SendMessage(MessageID::UI_LEADERBOARD_SHOW_FRIEND,
                                       InsertUserToRankList(*_friendRanking));
            return;
        }
        std::weak_ptr<bool> alive = _alive;
        user.RequestFriendList([this, alive](std::optional<std::vector<::UserInfo>> friends) {
            // Answers may come from a worker thread: they queue in arrival order and are handled on the main
            // thread one frame later (same-frame scheduler entries run newest first, so one drain keeps the
            // order).
            if (!alive.lock()) return;
            {
                std::lock_guard lock(_answerLock);
                _friendAnswers.push_back(std::move(friends));
            }
            Scheduler::Instance().AddFrame(1, false, OnScheduler(this, "friend answers", [this, alive] {
                                               if (alive.lock()) DrainFriendAnswers();
                                           }));
        });
        return;
    }
    if (type != ELeaderboardType::Global) return;
    if (user.IsLogin && !user.IsGetScore) return;  // the cloud score is not read yet
    _requested = ELeaderboardType::Global;
    MessageCenter::SendMessage(MessageID::UI_LEADERBOARD_SHOW_GLOBAL, RefreshGlobalRank());
}

void LeaderBoardManager::DrainFriendAnswers() {
    std::vector<std::optional<std::vector<::UserInfo>>> answers;
    {
        // The swap keeps the lock short: the answers are handled without it, so a thread bringing
        // another one need not wait for the message listeners. If one drain takes several answers,
        // the later drains find the list empty.
        std::lock_guard lock(_answerLock);
        answers.swap(_friendAnswers);
    }
    for (auto& answer : answers) OnFriendAnswer(std::move(answer));
}

void LeaderBoardManager::OnFriendAnswer(std::optional<std::vector<::UserInfo>> friends) {
    // If the player has switched to the global board in the meantime, the answer is dropped and
    // not kept, so the next friend request asks again.
    if (_requested != ELeaderboardType::Friend) return;
    std::vector<RankInfo> ranking;
    // No answer and an empty friend list end the same way, as a ranking that holds just the
    // player.
    if (friends)
        for (const ::UserInfo& f : *friends) ranking.push_back(RankInfo{f, 0});
    _friendRanking = ranking;
    MessageCenter::SendMessage(MessageID::UI_LEADERBOARD_SHOW_FRIEND, InsertUserToRankList(*_friendRanking));
}
