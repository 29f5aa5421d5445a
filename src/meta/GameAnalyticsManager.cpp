// The analytics reports: names and parameters of every event, handed to the installed platform.
#include "meta/GameAnalyticsManager.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

namespace {
// Event parameters travel as one flat list of strings, so numbers are turned into text first.
std::string Str(int v) {
    return std::to_string(v);
}

// The lifetime use counts at which a "consume_{0}..." event is sent.
bool IsMilestone(EPropType type, int count, std::string_view& suffix) {
    // Counts must match exactly: 100 hints is a milestone, 99 and 101 are not, and a count that
    // jumps past a listed value reports nothing for it.
    static constexpr int kHints[] = {50, 100, 150, 200, 300, 500, 550, 1150, 1300};
    static constexpr int kBombs[] = {10, 20, 30, 50, 75, 100};
    static constexpr int kUndos[] = {25, 50, 75, 100, 150, 200};
    static constexpr int kSwaps[] = {50, 100, 150, 200, 300, 500};
    // The generic parameter accepts each table as an array of its own length, so a table can grow
    // without changing the search.
    auto in = [count](const auto& list) {
        return std::find(std::begin(list), std::end(list), count) != std::end(list);
    };
    switch (type) {
        case EPropType::Tip:
            suffix = "hints";
            return in(kHints);
        case EPropType::Boom:
            suffix = "bombs";
            return in(kBombs);
        case EPropType::Undo:
            suffix = "undos";
            return in(kUndos);
        case EPropType::Swap:
            suffix = "swaps";
            return in(kSwaps);
    }
    // Reached for a type outside the four cases. The suffix is then left untouched, which is fine
    // because UsePropCount reads it only after a true result.
    return false;
}
}  // namespace

void GameAnalyticsManager::SetPlatform(std::unique_ptr<IAnalyticsPlatform> platform) {
    // Null is replaced by the do-nothing platform, so _platform is never empty and the reports
    // below call it without a check. The previous platform is destroyed by this assignment, before
    // the new one is initialized.
    _platform = platform ? std::move(platform) : std::make_unique<AnalyticsPlatform_None>();
    _platform->Initialize();
}

std::string_view GameAnalyticsManager::GetLevelID(EGameMode mode) {
    return mode == EGameMode::Classic ? "set_random" : "default";
}

void GameAnalyticsManager::OnLevelEnter(EGameMode mode) {
    _platform->SendMapEvent("onLevelEnter",
                            {"level_id", std::string(GetLevelID(mode)), "mode", std::string(ToString(mode))});
}

void GameAnalyticsManager::OnLevelWin(EGameMode mode, int timer) {
    // Counts wins in every mode; losses, quits and retries leave it alone, and the number is not
    // part of the event.
    ++_current_level_count;
    _platform->SendMapEvent("onLevelWin", {"level_id", std::string(GetLevelID(mode)), "mode",
                                           std::string(ToString(mode)), "time", Str(timer)});
}

void GameAnalyticsManager::OnLevelFailed(EGameMode mode, int timer) {
    _platform->SendMapEvent("onLevelFailed", {"level_id", std::string(GetLevelID(mode)), "mode",
                                              std::string(ToString(mode)), "time", Str(timer)});
}

void GameAnalyticsManager::SendLevelEvent(std::string_view eventName, int levelId, int finishTime) {
    _platform->SendMapEvent(eventName, {"level_name", Str(levelId), "finish_time", Str(finishTime)});
}

void GameAnalyticsManager::LevelQuit(EGameMode mode) {
    // A quit goes out as "onLevelFailed" with time "0"; the event has no separate mark for
    // quitting.
    OnLevelFailed(mode, 0);
}

void GameAnalyticsManager::LevelRetry(EGameMode mode, int timer) {
    // The failure goes first, closing the old attempt before the new one opens. A Classic retry
    // after 42 seconds sends "onLevelFailed" with level id "set_random" and time "42", then
    // "onLevelEnter" with the same level id.
    OnLevelFailed(mode, timer);
    OnLevelEnter(mode);
}

void GameAnalyticsManager::GuideStep(int step) {
    _platform->SendMapEvent("onGuideClick", {"step", Str(step)});
}

void GameAnalyticsManager::SendEvent(std::string_view eventName) {
    _platform->SendEvent(eventName);
}

void GameAnalyticsManager::SendEvent(std::string_view eventName, const std::vector<std::string>& pairs) {
    _platform->SendMapEvent(eventName, pairs);
}

void GameAnalyticsManager::SendScreenEvent(std::string_view screen) {
    _platform->SendEvent("ui_screen_" + std::string(screen));
}

void GameAnalyticsManager::UsePropCount(EPropType type, int count) {
    std::string_view suffix;
    // The count comes directly before the suffix: the 30th bomb sends "consume_30bombs", the 31st
    // sends nothing.
    if (IsMilestone(type, count, suffix)) _platform->SendEvent("consume_" + Str(count) + std::string(suffix));
}

void GameAnalyticsManager::PropConsum(std::string_view propName, int num, EGameMode mode, int count) {
    _platform->SendMapEvent(
        "propsConsume", {"prop", std::string(propName), "mode", std::string(ToString(mode)), "num", Str(num),
                         "count", Str(count)});
}

void GameAnalyticsManager::ProgressbarClick(std::string_view location) {
    _platform->SendMapEvent("progressbar_click", {"location", std::string(location)});
}

void GameAnalyticsManager::ProgressbarComplete() {
    _platform->SendEvent("progressbar_complete");
}

void GameAnalyticsManager::TurnGiftClick(std::string_view name) {
    _platform->SendMapEvent("turngift_click", {"turngift_name", std::string(name)});
}

void GameAnalyticsManager::WheelClick(std::string_view location) {
    _platform->SendMapEvent("wheel_click", {"location", std::string(location)});
}

void GameAnalyticsManager::PropObtain(std::string_view propType, int num, std::string_view way,
                                      std::string_view location, int count) {
    // The source is the location, an underscore, then the way, so "wheel" and "ads" give
    // "wheel_ads". The amount loses its sign, so -2 is reported as "2", while the count held is
    // sent as it is.
    _platform->SendMapEvent("propsObtain", {"prop", std::string(propType), "source",
                                            std::string(location) + "_" + std::string(way), "num",
                                            Str(std::abs(num)), "count", Str(count)});
}

void GameAnalyticsManager::SetUserProperty(std::string_view name, std::string_view value) {
    // Shares the ordinary event path; only the event name tells a property from a usage report.
    _platform->SendMapEvent("setUserProperty", {"name", std::string(name), "value", std::string(value)});
}

void GameAnalyticsManager::RewardButton(std::string_view report, std::string_view placement) {
    // The report text is itself the event name, so showing and pressing a button differ only in
    // what the caller passes.
    _platform->SendMapEvent(report, {"placement", std::string(placement)});
}
