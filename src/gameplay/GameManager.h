// The game flow manager, as far as the boards need it: the Classic run's records (level, score, best score,
// adds left), the play state the board timer reads, the game-start event and the end-of-game entries.
// Screens, props and the full flow are built on top of this.
#pragma once

#include <memory>
#include <vector>

#include "foundation/Callback.h"
#include "foundation/RecordItem.h"
#include "foundation/Singleton.h"

class GameManager : public Singleton<GameManager> {
public:
    static constexpr bool IS_NEW_CLASSIC_LOGIC = true;
    static constexpr int DEFAULT_ADD_COUNT = 4;

    RecordInt LevelID{"GameManager_levelID"};
    RecordInt BestScore{"GameManager_BestScore"};
    RecordInt CurScore{"GameManager_CurScore"};
    RecordInt AddCount{"GameManager_AddCount", DEFAULT_ADD_COUNT};

    void Initialize() override;

    bool IsGameStart() const { return _isGameStart; }
    bool IsPause() const { return _isPause; }
    bool IsPlaying() const { return _isGameStart && !_isPause; }
    void SetPlayState(bool started, bool paused) {
        _isGameStart = started;
        _isPause = paused;
    }

    void AddGameStartListener(const Callback<>& cb) { _onGameStart.push_back(cb); }
    void RaiseGameStart();

    void SetAddCount(int count);
    void AddNewClassicCurScore(int score) { SetNewClassicCurScore(CurScore.Value() + score); }
    void SetNewClassicCurScore(int score);
    void ResetNewClassicLevel();

    void GameSuccess(int time, int score);
    void GameFailed(int time, int score);
    void NewClassicFailed();
    int NewClassicFailedCount() const { return _newClassicFailedCount; }

private:
    friend class Singleton<GameManager>;
    GameManager() = default;
    bool _isGameStart = false;
    bool _isPause = false;
    int _newClassicFailedCount = 0;
    std::vector<Callback<>> _onGameStart;
};
