// What follows each board report, in the order the game has always run it: analytics first, then the game
// manager, then achievements.
#include "meta/GameBoardEvents.h"

#include <algorithm>
#include <string>

#include "board/LevelManager.h"
#include "foundation/ServiceRegistry.h"
#include "foundation/SoundManager.h"
#include "foundation/ui/FullScreenMask.h"
#include "foundation/ui/ScreenCalls.h"
#include "gameplay/GameManager.h"
#include "meta/ADCountRewardManager.h"
#include "meta/AchieveManager.h"
#include "meta/AdsController.h"
#include "meta/DailyRewardManager.h"
#include "meta/GameAnalyticsManager.h"
#include "meta/InteractiveInterstitialVideo.h"
#include "meta/LeaderBoardManager.h"
#include "meta/NetworkCheck.h"
#include "meta/PropGiftManager.h"
#include "meta/RemoteConfigManager.h"
#include "meta/UserManager.h"

namespace {
// Touches are held back while a cleared row's effect plays.
constexpr float kRowClearedBlockSeconds = 1.1f;

// One per game run, as the level manager it is handed to.
GameBoardEvents& Shared() {
    return RunLocal<GameBoardEvents>();
}

MetaGameEvents& SharedGame() {
    // Built on first use and kept for the whole process, so the address given to the game manager
    // at install is the same one RemoveGameBoardEvents checks for.
    static MetaGameEvents events;
    return events;
}
}  // namespace

bool GameBoardEvents::ScoresCount() {
    return NetworkCheck::IsConnected();
}

bool GameBoardEvents::IsPlaying() {
    return GameManager::Instance().IsPlaying();
}

ClassicRunState GameBoardEvents::ClassicRun() {
    GameManager& gm = GameManager::Instance();
    // The values fill the result by position: level, add count, current score, best score. The
    // order here has to follow ClassicRunState.
    return {gm.LevelID.Value(), gm.AddCount.Value(), gm.CurScore.Value(), gm.BestScore.Value()};
}

void GameBoardEvents::OnLevelEnter(EGameMode mode) {
    GameAnalyticsManager::Instance().OnLevelEnter(mode);
}

void GameBoardEvents::OnLevelWin(EGameMode mode, int time, int score) {
    // The event carries only mode and time; the score goes to the game manager alone. The win
    // achievements are triggered separately, in OnWinRecorded.
    GameAnalyticsManager::Instance().OnLevelWin(mode, time);
    GameManager::Instance().GameSuccess(time, score);
}

void GameBoardEvents::OnWinRecorded(EGameMode mode) {
    AchieveManager& ach = AchieveManager::Instance();
    // The total is triggered for every mode, then the mode's own achievement: a Survival win
    // triggers TotalWinGame and WinGameSurvival. A mode without a case below adds to the total
    // only.
    ach.TriggerEnter(AchievementType::TotalWinGame);
    switch (mode) {
        case EGameMode::Classic:
            ach.TriggerEnter(AchievementType::WinGameClassic);
            break;
        case EGameMode::Dynamic:
            ach.TriggerEnter(AchievementType::WinGameDynamic);
            break;
        case EGameMode::Survival:
            ach.TriggerEnter(AchievementType::WinGameSurvival);
            break;
        case EGameMode::Easy:
            // Easy is the mode that counts under the Casual name, as it does in the analytics mode
            // names.
            ach.TriggerEnter(AchievementType::WinGameCasual);
            break;
        default:
            break;
    }
}

void GameBoardEvents::OnLevelLost(EGameMode mode, int time, int score) {
    GameAnalyticsManager::Instance().OnLevelFailed(mode, time);
    GameManager::Instance().GameFailed(time, score);
}

void GameBoardEvents::PlaySound(std::string_view name) {
    SoundManager::Instance().PlayOneShot(name, 1);
}

void GameBoardEvents::OnPairTaken() {
    InteractiveInterstitialVideo::Instance().OnMergeNumber();
}

void GameBoardEvents::OnScoreAdded(int score) {
    // The user manager receives every value, zero and negative included, while the achievement
    // hears of positive ones only. A call with 0 therefore stops after this line.
    UserManager::Instance().AddScore(score);
    if (score > 0) AchieveManager::Instance().TriggerEnter(AchievementType::TotalScore, {score});
}

void GameBoardEvents::OnRecordScore(int curScore) {
    AchieveManager::Instance().TriggerEnter(AchievementType::BastScore, {curScore});
}

void GameBoardEvents::OnMergeCounted(EGameMode mode) {
    // Trigger parameters are passed as numbers, so the mode goes in as its enum value; renumbering
    // EGameMode would change what the achievement receives.
    AchieveManager::Instance().TriggerEnter(AchievementType::TotalMerge, {static_cast<int>(mode)});
}

void GameBoardEvents::OnTimerTick() {
    AchieveManager::Instance().TriggerEnter(AchievementType::TotalGameTimer);
}

void GameBoardEvents::OnBestTimer(int bestTimer) {
    AchieveManager::Instance().TriggerEnter(AchievementType::BestTimer, {bestTimer});
}

void GameBoardEvents::OnMergeWithoutRow(BoardPoint at) {
    PropGiftManager::Instance().DoMerge(at);
}

void GameBoardEvents::OnMergeUndone(BoardPoint at) {
    PropGiftManager::Instance().GetGiftInPosition(at);
}

void GameBoardEvents::OnRowCleared(BoardPoint at) {
    // The gifts are handled whether or not a mask exists; without one, only the touch block is
    // left out.
    PropGiftManager::Instance().GetGiftInLine(at);
    if (FullScreenMask* mask = FullScreenMask::Instance()) mask->SetEnable(kRowClearedBlockSeconds);
}

void GameBoardEvents::OnNoMoves() {
    ScreenCalls::ShowUI("NoMoveTipUI");
}

void GameBoardEvents::OnClassicRunScore(int score) {
    GameManager::Instance().AddNewClassicCurScore(score);
}

void GameBoardEvents::OnClassicRunDeadEnd() {
    GameManager::Instance().NewClassicFailed();
}

void GameBoardEvents::RefreshTuning() {
    const RemoteConfigManager& remote = RemoteConfigManager::Instance();
    BoardTuning& tuning = LevelManager::Instance().Tuning;
    // The tuning holds copies of the remote values, so a remote change reaches the board only when
    // this method runs again. InstallGameBoardEvents calls it once and registers it for later
    // updates.
    tuning.IncreaseController = remote.GetValueInt(RemoteConfigKey::Increase_controller);
    tuning.DifficultyController = remote.GetValueInt(RemoteConfigKey::Difficulty_controller);
}

RankProgress MetaGameEvents::CurrentRank() {
    // The score is read once, so the score returned and the rank looked up from it always belong
    // together.
    const int score = UserManager::Instance().LifetimeScore();
    return {score, LeaderBoardManager::Instance().GetRankDataByScore(score)};
}

BoxProgress MetaGameEvents::CurrentBoxProgress() {
    const ADCountRewardManager& box = ADCountRewardManager::Instance();
    // Filled by position: adverts seen today, the number needed for the reward, and whether
    // today's reward was already taken.
    return {box.TodaySeeADCount(), box.RewardSeeADCount, box.TodayGotAward()};
}

bool MetaGameEvents::IsOnline() {
    return NetworkCheck::IsConnected();
}

void MetaGameEvents::OnLevelEvent(std::string_view name, int levelId, int time) {
    GameAnalyticsManager::Instance().SendLevelEvent(name, levelId, time);
}

void MetaGameEvents::OnLevelQuit(EGameMode mode) {
    GameAnalyticsManager::Instance().LevelQuit(mode);
}

void MetaGameEvents::OnLevelRetry(EGameMode mode, int time) {
    GameAnalyticsManager::Instance().LevelRetry(mode, time);
}

void MetaGameEvents::OnPropUsed(EPropType type, std::string_view propName, int useCount, EGameMode mode,
                                int left) {
    GameAnalyticsManager& analytics = GameAnalyticsManager::Instance();
    // Two different counts are reported: the lifetime uses decide the milestone, the stock left
    // goes with the use itself. A 30th bomb with 4 left sends "consume_30bombs", then
    // "propsConsume" with num "1" and count "4". Each call stands for a single prop used.
    analytics.UsePropCount(type, useCount);
    analytics.PropConsum(propName, 1, mode, left);
}

void MetaGameEvents::OnTipUsed() {
    AchieveManager::Instance().TriggerEnter(AchievementType::ConsumeTip, {1});
}

void MetaGameEvents::OnNumbersAdded() {
    InteractiveInterstitialVideo::Instance().OnAddNumber();
}

void MetaGameEvents::ShowInterstitial(std::string_view placement) {
    AdsController::Instance().ShowInterstitialVideoAd(placement);
}

void MetaGameEvents::ShowDailyReward() {
    DailyRewardManager::Instance().ShowDailyReward();
}

void InstallGameBoardEvents() {
    GameManager::Instance().SetEvents(&SharedGame());
    PropGiftManager::Instance().Initialize();  // hears of every game start and end
    GameBoardEvents& events = Shared();
    LevelManager::Instance().SetEvents(&events);
    // Run at once because the listener added below acts only on the next remote update; until then
    // the board would keep the tuning it had before.
    events.RefreshTuning();
    auto& listeners = RemoteConfigManager::Instance().OnValueUpdate;
    const Callback<> refresh(&events, &GameBoardEvents::RefreshTuning);
    // Callbacks built from the same object and method compare equal, so installing twice does not
    // register the refresh twice.
    if (std::find(listeners.begin(), listeners.end(), refresh) == listeners.end())
        listeners.push_back(refresh);
}

void RemoveGameBoardEvents() {
    // HasInstance comes first so that Instance is called only on a manager that exists. HasEvents
    // then makes sure only this receiver is taken off, leaving one installed by someone else in
    // place. The level manager below is treated the same way.
    if (GameManager::HasInstance() && GameManager::Instance().HasEvents(&SharedGame()))
        GameManager::Instance().SetEvents(nullptr);
    GameBoardEvents& events = Shared();
    if (LevelManager::HasInstance() && LevelManager::Instance().HasEvents(&events))
        LevelManager::Instance().SetEvents(nullptr);
    if (RemoteConfigManager::HasInstance()) {
        auto& listeners = RemoteConfigManager::Instance().OnValueUpdate;
        // An equal callback is built afresh to find the registered one, so no handle has to be
        // kept from the install. If it was never registered, the erase removes nothing.
        const Callback<> refresh(&events, &GameBoardEvents::RefreshTuning);
        listeners.erase(std::remove(listeners.begin(), listeners.end(), refresh), listeners.end());
    }
}

void MetaGameEvents::OnPropObtained(EPropType type, int num, std::string_view way, std::string_view location,
                                    int count) {
    // The way is passed before the location, although the reported source puts the location first:
    // "ads" and "wheel" become "wheel_ads".
    GameAnalyticsManager::Instance().PropObtain(ToString(type), num, way, location, count);
}

void MetaGameEvents::OnProgressbarClick() {
    GameAnalyticsManager::Instance().ProgressbarClick("in_game");
}

void MetaGameEvents::OnWheelTileClick(std::string_view offerName) {
    GameAnalyticsManager& analytics = GameAnalyticsManager::Instance();
    // One press sends two events, one naming the offer and one naming the place, so a change to
    // either leaves the other report intact.
    analytics.TurnGiftClick(offerName);
    analytics.WheelClick(AnalyticsParamsStr::WheelLocation::IngameClick);
}

int MetaGameEvents::IdleHintSeconds() {
    // Asked of the remote configuration at each call instead of being copied like the board
    // tuning, so it needs no refresh listener.
    return RemoteConfigManager::Instance().GetValueInt(RemoteConfigKey::hints_bounce);
}

void MetaGameEvents::OnGuideStep(int step) {
    GameAnalyticsManager::Instance().GuideStep(step);
}

void MetaGameEvents::OnGuideClose(bool isFinish) {
    // Closing the guide before its end sends nothing; only a finished tutorial is reported.
    if (isFinish) GameAnalyticsManager::Instance().SendEvent("finish_tutorial");
}
