// The game flow manager: turns a mode chosen in the menu into a board on screen, starts, pauses, restarts,
// revives and ends games, carries the level-based Classic run (level, score, best score, adds left) and
// turns the player's actions (add, hint, undo, bomb, swap) into board operations paid from the inventory.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "foundation/Callback.h"
#include "foundation/ClampedInt.h"
#include "foundation/GameTypes.h"
#include "foundation/RecordItem.h"
#include "foundation/ServiceRegistry.h"
#include "foundation/Singleton.h"
#include "gameplay/GameEvents.h"

class LevelManager;
class PlayerData;
class NumNode;
struct LevelData;

// A small multicast event: listeners are called in the order they were added; a listener may remove itself.
template <class... Args>
class GameEvent {
  public:
    void Add(const Callback<Args...>& cb) { _listeners.push_back(cb); }
    void Remove(const Callback<Args...>& cb) {
        for (size_t i = 0; i < _listeners.size(); ++i)
            if (static_cast<const Extend::Event::CallbackIdentity&>(_listeners[i]) == cb) {
                _listeners.erase(_listeners.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
    }
    void Invoke(Args... args) const {
        const std::vector<Callback<Args...>> listeners = _listeners;
        for (const auto& cb : listeners)
            if (cb) cb(args...);
    }
    size_t Count() const { return _listeners.size(); }

  private:
    std::vector<Callback<Args...>> _listeners;
};

class GameManager : public Singleton<GameManager> {
    friend class Singleton<GameManager>;

  public:
    static constexpr bool IS_NEW_CLASSIC_LOGIC = true;
    static constexpr int DEFAULT_ADD_COUNT = 4;

    GameEvent<> OnGameStart;
    GameEvent<bool> OnGameEnd;
    GameEvent<bool> OnGamePause;

    RecordBool IsFixedClassic{"IsFixedClassic"};
    RecordInt LevelID{"GameManager_levelID"};
    const LevelData* CurLvConfig = nullptr;
    RecordInt BestScore{"GameManager_BestScore"};
    RecordInt CurScore{"GameManager_CurScore"};
    RecordInt AddCount{"GameManager_AddCount", DEFAULT_ADD_COUNT};

    // Whether today is the day of the first launch; the theme layer installs the real answer. Until then
    // every day counts as the first, so the daily reward is never offered by mistake.
    static inline ContextSlot<std::function<bool()>> IsFirstDayLaunchGame;

    void Initialize() override;

    // What the game flow reports to the meta-game: the ones handed in, or the defaults of a game on its own.
    IGameEvents& Events() { return _events ? *_events : _noEvents; }
    void SetEvents(IGameEvents* events) { _events = events; }
    bool HasEvents(const IGameEvents* events) const { return _events == events; }

    bool IsGameStart() const { return _isGameStart; }
    bool IsPause() const { return _isPause; }
    bool IsPlaying() const { return _isGameStart && !_isPause; }
    // Sets both play flags at once (boards tested without the flow).
    void SetPlayState(bool started, bool paused) {
        _isGameStart = started;
        _isPause = paused;
    }

    void AddGameStartListener(const Callback<>& cb) { OnGameStart.Add(cb); }
    void RaiseGameStart() { OnGameStart.Invoke(); }

    void SetGameMode(EGameMode mode);
    void SetNewMap(EGameMode mode);
    void SetAddCount(int count);
    void InitClassicMap(bool fixedNums);
    void LoadCurLvConfig();
    void StartGame();
    void ShowEnterGamePopup();
    void RestartGame();
    void PauseToRestartGame();
    void ReviveGame();
    void GameSuccess(int time, int score);
    void GameFailed(int time, int score);
    void NewClassicFailed();
    void NewClassicFailedToMenu();
    void ResetNewClassicLevel();
    void AddNewClassicCurScore(int score) { SetNewClassicCurScore(AddClamped(CurScore.Value(), score)); }
    void SetNewClassicCurScore(int score);
    void BackToMenu();
    void PauseGame(bool state);

    void UserAct_AddNewNodes();
    void UserAct_Tip();
    void UserAct_Undo();
    void UserAct_Boom(NumNode* node);
    void UserAct_Swap(NumNode* node1, NumNode* node2);

    // Times the run was lost (each dead-end call counts).
    int NewClassicFailedCount() const { return _newClassicFailedCount; }
    int UseTipCount() const { return _useTip.Value(); }
    int UseBoomCount() const { return _useBoom.Value(); }
    int UseUndoCount() const { return _useUndo.Value(); }
    int UseSwapCount() const { return _useSwap.Value(); }

  private:
    GameManager() = default;
    EGameMode CurMode() const;
    int CurMapTimer() const;
    void ShowOfflineNotice(bool dailyRewardFollowUp);
    // Spends one prop, counts the use and reports it.
    void SpendProp(EPropType type, RecordInt& useCount, std::string_view propName);

    bool _isGameStart = false;
    bool _isPause = false;
    IGameEvents* _events = nullptr;
    IGameEvents _noEvents;
    LevelManager* _levelManager = nullptr;
    PlayerData* _playerData = nullptr;
    RecordInt _useTip{"GameManager_useTip"};
    RecordInt _useBoom{"GameManager_useBoom"};
    RecordInt _useSwap{"GameManager_useSwap"};
    RecordInt _useUndo{"GameManager_useUndo"};
    int _newClassicFailedCount = 0;
    unsigned _swapCount = 0;  // tags each swap's completion timer so two quick swaps both complete
};
