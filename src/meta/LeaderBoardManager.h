// The leaderboard: the player's rank tier from the lifetime score, the tier-up reward, the global list of
// 49 generated rivals drawn inside the player's tier (kept in the store and moved on every few hours), and
// the friend list from the account layer.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "foundation/PrefsValue.h"
#include "foundation/Singleton.h"
#include "foundation/config/ConfigRecords.h"
#include "meta/UserInfo.h"

struct RankInfo {
    ::UserInfo User;
    int Rank = 0;  // 1-based position; 0 until placed
};

enum class ELeaderboardType { None = 0, Global = 1, Friend = 2 };

struct RankList {
    int RankID = 0;  // the tier the rivals were drawn for; 0 = none yet
    std::vector<RankInfo> Rank;

    // The stored form: {"RankID": n, "Rank": [{"User": {"ID", "Name", "Country", "PicUrl", "Score"},
    // "Rank": n}, ...]}; text that does not parse gives an empty list.
    std::string ToJson() const;
    static RankList FromJson(const std::string& text);
};

struct LeaderboardScoreConfig {
    std::vector<int> UserRank{5, 15, 49};  // end positions of the three bands; the last is the rival count
    std::vector<int> ScorePercent{5, 15, 100};  // band edges in percent of the tier's range below its top
    int RefreshHour = 8;
};

class LeaderBoardManager : public Singleton<LeaderBoardManager> {
    friend class Singleton<LeaderBoardManager>;

  public:
    // Rivals' ids: this prefix and the rival name row's id; never a real account id.
    static constexpr std::string_view AI_ID_PREFIX = "ai_";

    void Initialize() override;
    ~LeaderBoardManager() override;

    const RankData* GetRankDataByScore(int score) const;
    // Answers with "UI_LEADERBOARD_SHOW_GLOBAL" or "UI_LEADERBOARD_SHOW_FRIEND" and a list of RankInfo.
    void RequestLeaderboard(ELeaderboardType type);
    // The global list with the player placed in it (refreshing the rivals first).
    std::vector<RankInfo> RefreshGlobalRank();
    int GlobalRankPlayerCount() const { return Config.UserRank.back() + 1; }
    // Tier-up reward: the props of the tier reached when a gain moves the player into a higher tier.
    void OnAddScore(int oldScore, int newScore);

    // Scores for a new rival list of a tier, ascending, drawn by the three bands.
    std::vector<int> DrawRivalScores(int min, int max);
    // Whole hours since the reference time divided by the refresh interval, at most 10 (0 when unreadable).
    int DueUpdates() const;

    LeaderboardScoreConfig Config;
    RankInfo UserRank;
    const RankData* CurRankData = nullptr;
    const ::RankList& StoredRankList() const { return _rankList; }

    // The clock the reference time is compared with (the system clock; tests move it).
    std::function<std::chrono::system_clock::time_point()> Now = [] {
        return std::chrono::system_clock::now();
    };
    void SeedRandom(uint32_t seed) { _random.seed(seed); }

    static std::string FormatLocalTime(std::chrono::system_clock::time_point t);
    static std::optional<std::chrono::system_clock::time_point> ParseLocalTime(const std::string& text);

  private:
    LeaderBoardManager() = default;
    int Uniform(int lower, int upper);  // [lower, upper); lower when the range is empty
    RankInfo NextRival(int score);
    void UpdateOneRival();
    void SaveRankList();
    std::vector<RankInfo> InsertUserToRankList(std::vector<RankInfo>& rivals);
    ::UserInfo PlayerEntry() const;
    void OnFriendAnswer(std::optional<std::vector<::UserInfo>> friends);
    void DrainFriendAnswers();

    std::mt19937 _random;
    ::RankList _rankList;
    std::unique_ptr<PrefsString> _storedList;
    std::unique_ptr<PrefsInt> _aiNameIndex;
    std::unique_ptr<PrefsString> _updateGlobalTime;
    ELeaderboardType _requested = ELeaderboardType::None;
    std::optional<std::vector<RankInfo>> _friendRanking;
    std::mutex _answerLock;
    std::vector<std::optional<std::vector<::UserInfo>>> _friendAnswers;
    int _scoreListener = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
