// Game flow: mode entry, new and continued boards, start, pause, restart, revive, win and loss, the Classic
// run's level and score, and the player's actions paid from the prop inventory.
#include "gameplay/GameManager.h"

#include <string>

#include "board/LevelManager.h"
#include "board/MapBase.h"
#include "board/MapCommands.h"
#include "board/MapRandom.h"
#include "engine/platform/PrefsStore.h"
#include "foundation/CommonFunction.h"
#include "foundation/Const.h"
#include "foundation/MDebug.h"
#include "foundation/MessageCenter.h"
#include "foundation/Scheduler.h"
#include "foundation/SoundManager.h"
#include "foundation/config/ConfigManger.h"
#include "foundation/ui/ScreenCalls.h"
#include "gameplay/BoardStarManager.h"
#include "gameplay/GuideManager.h"
#include "gameplay/PlayerData.h"

namespace {
constexpr int kOfflineNoticeText = 4225;

void PlaySound(std::string_view name) {
    SoundManager::Instance().PlayOneShot(name, 1);
}

// One key per mode, built on the text ToString gives, so changing that text would make the mode
// count as never entered.
std::string FirstEntryKey(EGameMode mode) {
    return std::string("firstingamemode").append(ToString(mode));
}
}  // namespace

// Delayed steps reach the manager through Instance(): they are not cancelled and may outlive this object.

void GameManager::Initialize() {
    _levelManager = &LevelManager::Instance();
    _playerData = &PlayerData::Instance();
    // The records were opened with the manager; read them again from the store now in use.
    for (RecordInt* r :
         {&LevelID, &BestScore, &CurScore, &AddCount, &_useTip, &_useBoom, &_useSwap, &_useUndo})
        r->LoadValue();
    // Loaded apart from the loop above because it is a RecordBool and the loop holds RecordInt
    // pointers.
    IsFixedClassic.LoadValue();
    // A stored level of 0 becomes 1 before the configuration is looked up, so the record and the
    // configuration agree from the start.
    if (LevelID.Value() == 0) LevelID.SetValue(1);
    LoadCurLvConfig();
}

EGameMode GameManager::CurMode() const {
    return LevelManager::Instance().GameMode;
}

// Seconds come from the current board's saver, so callers must read this before the board is
// exited. Without a board or saver the result is 0.
int GameManager::CurMapTimer() const {
    MapBase* map = LevelManager::Instance().CurMap;
    return map && map->GetMapSaver() ? map->GetMapSaver()->CurTimer.Value() : 0;
}

// The old configuration is dropped first, so a missing table or row leaves null and not the
// previous level's data. Readers such as SetNewMap must handle null.
void GameManager::LoadCurLvConfig() {
    LevelDataConfig* table = ConfigManger::Instance().LevelData;
    CurLvConfig = nullptr;
    if (!table || table->Count() == 0) return;  // tables not loaded (boards tested on their own)
    // Clamping comes before the cast, since a negative level would turn into a huge unsigned id.
    // With a MaxID of 50, level -3 gives id 1 and level 53 gives id 50.
    uint32_t id = static_cast<uint32_t>(std::max(LevelID.Value(), 1));
    // Levels past the last configured one replay the last configuration.
    if (id >= table->MaxID) id = table->MaxID;
    CurLvConfig = table->GetData(id);
    if (!CurLvConfig) MDebug::LogError("GameManager.LoadCurLvConfig: no level " + std::to_string(id));
}

// SetMode decides the path: true builds a new board through SetNewMap, false goes straight to
// StartGame. Both paths end in StartGame exactly once.
void GameManager::SetGameMode(EGameMode mode) {
    ScreenCalls::CloseUI("MenuUI");
    if (LevelManager::Instance().SetMode(mode))
        SetNewMap(mode);
    else
        StartGame();
}

// Classic builds its board from the level configuration, so LoadCurLvConfig must have run for the
// current LevelID. The other modes take a random board and leave the Classic records alone.
void GameManager::SetNewMap(EGameMode mode) {
    LevelManager& lm = LevelManager::Instance();
    if (mode != EGameMode::Classic) {
        lm.ResetCurMapRandom();
    } else {
        // The flag stands for the ClassicFixedMap board of InitClassicMap only. It is false here
        // although this board also goes in through ResetCurMapFixed.
        IsFixedClassic.SetValue(false);
        // Each new Classic board gives the full adds back, also when the run moves on to its next
        // level.
        SetAddCount(DEFAULT_ADD_COUNT);
        // Without a configuration the pair count is 0: the error is logged and the game still
        // starts.
        int pairs = CurLvConfig ? CurLvConfig->MergeCount1 : 0;
        if (!CurLvConfig)
            MDebug::LogError("GameManager.SetNewMap: no level configuration, board without pairs");
        lm.ResetCurMapFixed(MapRandomHandler::GetRamdomMap(pairs));
    }
    StartGame();
}

// Change the count through this method: writing AddCount directly would leave listeners of the
// message with the old number.
void GameManager::SetAddCount(int count) {
    AddCount.SetValue(count);
    MessageCenter::SendMessage(MessageID::UI_GAME_NEW_CLASSIC_ADD_COUNT, AddCount.Value());
}

// Unlike SetNewMap, this ignores the level configuration and leaves the adds left as they are.
void GameManager::InitClassicMap(bool fixedNums) {
    LevelManager& lm = LevelManager::Instance();
    if (fixedNums) {
        lm.ResetCurMapFixed(Const::ClassicFixedMap);
        IsFixedClassic.SetValue(true);
    } else {
        lm.ResetCurMapRandom();
        IsFixedClassic.SetValue(false);
    }
    StartGame();
}

// The play flags are set before the commands and the listeners run, so a listener that asks
// IsPlaying gets true. A pause left from the last game is cleared here without raising
// OnGamePause.
void GameManager::StartGame() {
    PlaySound(Const::Sound::StartGame);
    ScreenCalls::ShowUI("GameUI");
    ShowEnterGamePopup();
    LevelManager::Instance().LevelStart();
    if (BoardStarManager* stars = BoardStarManager::Instance()) stars->ShowStars(CurMode());
    _isGameStart = true;
    _isPause = false;
    // The commands start the new game before anyone else hears of it: nothing to undo, the current board.
    MapCmdManager::Instance().StartGame();
    OnGameStart.Invoke();
}

// The first entry to a mode may show its tip, with the offline notice after it; later entries go
// straight to the notice. For Easy, the first entry stores 1 and opens EasyGuideUI, and the second
// finds 1 and calls ShowOfflineNotice(true). A first entry to Classic shows neither.
void GameManager::ShowEnterGamePopup() {
    EGameMode mode = CurMode();
    if (mode == EGameMode::Tutorial) return;
    engine::PrefsStore& store = engine::PrefsStore::Current();
    const std::string key = FirstEntryKey(mode);
    if (store.GetInt(key, 0) == 1) {
        ShowOfflineNotice(true);
        return;
    }
    // Stored before the guide checks, so the first entry is used up even when the guide was
    // already finished and no tip appears.
    store.SetInt(key, 1);
    GuideManager& guide = GuideManager::Instance();
    switch (mode) {
        case EGameMode::Dynamic:
        case EGameMode::Survival:
            if (!guide.IsModeGuideFinish(mode)) {
                // The close handler is registered before the screen opens, so a close cannot come
                // ahead of it.
                ScreenCalls::WhenClosed("ModeTipUI", [] { Instance().ShowOfflineNotice(false); });
                ScreenCalls::ShowUI("ModeTipUI", {mode});
            }
            break;
        case EGameMode::Easy:
            if (!guide.IsEasyModeGuideFinish()) {
                ScreenCalls::WhenClosed("EasyGuideUI", [] { Instance().ShowOfflineNotice(false); });
                ScreenCalls::ShowUI("EasyGuideUI", {true});
                guide.SetEasyModeGuideFinish();
            }
            break;
        default:
            break;
    }
}

// When online nothing happens, the daily reward included, since that reward hangs on the notice's
// callback. With false the callback stays empty.
void GameManager::ShowOfflineNotice(bool dailyRewardFollowUp) {
    if (Events().IsOnline()) return;
    std::function<void()> followUp;
    if (dailyRewardFollowUp)
        followUp = [] {
            // The slot is tested before it is called; an unset one yields true and so no reward.
            bool firstDay = !IsFirstDayLaunchGame || IsFirstDayLaunchGame();
            if (!firstDay) Instance().Events().ShowDailyReward();
        };
    ScreenCalls::ShowMessageBox(ConfigManger::Instance().GetTextContent(kOfflineNoticeText),
                                std::move(followUp), nullptr, std::string(), std::string(), true);
}

// Level and score are kept, which lets GameSuccess use this to reach the next level. Callers that
// want a fresh run call ResetNewClassicLevel first.
void GameManager::RestartGame() {
    LevelManager::Instance().LevelExit();
    SetNewMap(CurMode());
}

// Listeners of the end event still see the old level and score. The reset must come before the
// restart, because SetNewMap reads CurLvConfig.
void GameManager::PauseToRestartGame() {
    OnGameEnd.Invoke(false);
    ResetNewClassicLevel();
    RestartGame();
}

// Level and configuration change together, or the next board would use the pairs of the lost
// level. The best score stays, as a score of 0 does not beat it.
void GameManager::ResetNewClassicLevel() {
    if (CurMode() != EGameMode::Classic) return;
    LevelID.SetValue(1);
    LoadCurLvConfig();
    SetNewClassicCurScore(0);
}

void GameManager::ReviveGame() {
    LevelManager::Instance().LevelRevive();
}

// Classic goes on to its next level by two delayed steps, while the other modes stop at the win
// screen.
void GameManager::GameSuccess(int time, int score) {
    OnGameEnd.Invoke(true);
    MapRandomManager::Instance().GameWin();
    if (CurMode() == EGameMode::Classic) {
        Events().OnLevelEvent("level_finish", LevelID.Value(), time);
        ScreenCalls::ShowUI("LevelWinUI");
        Scheduler& s = Scheduler::Instance();
        // Until this step runs, LevelID is still the level just won. It must run before the timer
        // below loads the configuration: after winning level 7 the record becomes 8, and then
        // level 8 is loaded.
        s.AddFrame(2, false, OnScheduler(this, "LevelUp", [] {
                       GameManager& gm = Instance();
                       gm.LevelID.SetValue(AddClamped(gm.LevelID.Value(), 1));
                   }));
        s.AddTimer(Const::TimerConfig::LevelWinUIShowTime, false, OnScheduler(this, "NextLevel", [] {
                       ScreenCalls::CloseUI("LevelWinUI");
                       Instance().LoadCurLvConfig();
                       Instance().RestartGame();
                   }));
        return;
    }
    ScreenCalls::ShowUI("GameWinUI", {CommonFunction::GetTimerString(time), std::to_string(score)});
}

void GameManager::GameFailed(int time, int score) {
    OnGameEnd.Invoke(false);
    ScreenCalls::ShowUI("GameLoseUI", {CommonFunction::GetTimerString(time), std::to_string(score)});
    Events().ShowInterstitial("level_fail");
}

// The screen's values and the report are taken before the reset, which sets the score to 0 and the
// level to 1.
void GameManager::NewClassicFailed() {
    ++_newClassicFailedCount;
    OnGameEnd.Invoke(false);
    MapBase* map = LevelManager::Instance().CurMap;
    std::vector<NumNode*> nodes;
    if (map) nodes = map->NodeList;
    // The best score rises along with the current one, so equality marks a record. With a best of
    // 900, a run ending at 950 has raised it to 950 and gives true; one ending at 800 gives false.
    ScreenCalls::ShowUI("NewClassicLoseUI", {CurScore.Value(), CurScore.Value() >= BestScore.Value(), nodes});
    Events().OnLevelEvent("level_fail", LevelID.Value(), CurMapTimer());
    ResetNewClassicLevel();
    Events().ShowInterstitial("level_fail");
}

// SetNewMap also starts the new board and shows GameUI; BackToMenu then ends that game and closes
// the screen.
void GameManager::NewClassicFailedToMenu() {
    LevelManager::Instance().LevelExit();
    SetNewMap(CurMode());
    BackToMenu();
}

void GameManager::SetNewClassicCurScore(int score) {
    CurScore.SetValue(score);
    if (BestScore.Value() < score) BestScore.SetValue(score);
}

// The reports come before LevelExit because the time is read from the current board.
void GameManager::BackToMenu() {
    Events().OnLevelQuit(CurMode());
    if (CurMode() == EGameMode::Classic) Events().OnLevelEvent("level_out", LevelID.Value(), CurMapTimer());
    OnGameEnd.Invoke(false);
    LevelManager::Instance().LevelExit();
    // No game runs on the menu: the props (an undo from the keyboard) must not reach the cleaned board.
    _isGameStart = false;
    _isPause = false;
    ScreenCalls::CloseUI("GameUI");
    ScreenCalls::ShowUI("MenuUI");
}

// A repeated state is ignored, so listeners hear only real changes.
void GameManager::PauseGame(bool state) {
    if (state == _isPause) return;
    _isPause = state;
    OnGamePause.Invoke(state);
}

// Only Classic limits the adds. From 4, the fourth add leaves 0 and a fifth returns early. The
// count drops after the numbers are spawned, so a missing board costs nothing.
void GameManager::UserAct_AddNewNodes() {
    if (!IsPlaying()) return;
    const bool classic = CurMode() == EGameMode::Classic;
    if (classic && AddCount.Value() <= 0) return;
    MapBase* map = LevelManager::Instance().CurMap;
    if (!map) {
        MDebug::LogError("GameManager.UserAct_AddNewNodes: no board");
        return;
    }
    map->SpawnNewNodes();
    if (BoardStarManager* stars = BoardStarManager::Instance()) stars->OnAddNumber();
    PlaySound(Const::Sound::Add_Number);
    Events().OnNumbersAdded();
    if (classic) SetAddCount(AddCount.Value() - 1);
}

// The inventory and the use count change before the report, which therefore carries the new
// values: with 3 held and 10 uses so far, it says 11 used and 2 left.
void GameManager::SpendProp(EPropType type, RecordInt& useCount, std::string_view propName) {
    // _playerData is null until Initialize has run, hence the fallback.
    PlayerData& props = _playerData ? *_playerData : PlayerData::Instance();
    props.ChangeProp(type, -1);
    useCount.SetValue(AddClamped(useCount.Value(), 1));
    Events().OnPropUsed(type, propName, useCount.Value(), CurMode(), props.GetPropNum(type));
}

// A hint is paid for only when the board shows a pair; otherwise the guide check runs instead. The
// sound plays either way.
void GameManager::UserAct_Tip() {
    if (!IsPlaying()) return;
    MapBase* map = LevelManager::Instance().CurMap;
    if (!map) return;
    if (map->ShowTip()) {
        SpendProp(EPropType::Tip, _useTip, "Hint");
        Events().OnTipUsed();
    } else {
        GuideManager::Instance().CheckShowAddBtnGuide();
    }
    PlaySound(Const::Sound::Hint);
}

void GameManager::UserAct_Undo() {
    if (!IsPlaying()) return;
    MapBase* map = LevelManager::Instance().CurMap;
    if (!map) return;
    SpendProp(EPropType::Undo, _useUndo, "Undo");
    map->Undo();
    PlaySound(Const::Sound::Undo);
}

// The board and node are checked before SpendProp, so a null target costs no prop.
void GameManager::UserAct_Boom(NumNode* node) {
    if (!IsPlaying()) return;
    MapBase* map = LevelManager::Instance().CurMap;
    if (!map || !node) return;
    SpendProp(EPropType::Boom, _useBoom, "Bomb");
    map->Boom(node);
}

void GameManager::UserAct_Swap(NumNode* node1, NumNode* node2) {
    if (!IsPlaying()) return;
    MapBase* map = LevelManager::Instance().CurMap;
    if (!map || !node1 || !node2) return;
    SpendProp(EPropType::Swap, _useSwap, "Swap");
    map->SwapNodeNumber(node1, node2);
    // The count is raised first, so the tags run SwapComplete1, SwapComplete2 and so on.
    std::string tag = "SwapComplete" + std::to_string(++_swapCount);
    Scheduler::Instance().AddTimer(0.6f, false, OnScheduler(this, tag, [] {
                                       MessageCenter::SendMessage(MessageID::UI_GAME_SWAP_COMPLETE);
                                   }));
}
