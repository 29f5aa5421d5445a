// Board gifts: now and then a merge that deletes no row drops an undo gift on the merged cell, in Classic,
// Dynamic and Easy games (never in Survival or the tutorial). A game allows a few gifts per step of play
// time; the allowance of each mode is kept across restarts. The player collects a gift by tapping it, or it
// is collected when its row goes or an undo brings back its number; it then flies to its prop's button and
// the prop is granted when it lands. The board reports merges, deleted rows and undos through its events;
// this decides.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "board/BoardViews.h"
#include "engine/scene/Component.h"
#include "foundation/GameTypes.h"
#include "foundation/RecordItem.h"
#include "foundation/Singleton.h"

class PropGiftManager;

// On each gift's picture: tells the manager when the picture goes (with its game, or with the board's scene
// when it is loaded again), so nothing keeps pointing at it.
class PropGiftView : public engine::ComponentOf<PropGiftView> {
  public:
    PropGiftManager* Owner = nullptr;
    void OnDestroy() override;
};

struct PropGiftTimer {
    int Time = 0;  // seconds of play
    int MaxCount = 0;
};

// One gift on the board.
struct PropGiftItem {
    EPropType Type = EPropType::Undo;
    bool CanCollect = false;
    BoardPoint At;  // the merged cell's position in the board's content
    engine::Node* View = nullptr;
};

class PropGiftManager : public Singleton<PropGiftManager> {
    friend class Singleton<PropGiftManager>;

  public:
    static constexpr float GIFT_CHANCE = 0.05f;
    static constexpr float FLY_TIME = 1.5f;
    static constexpr float SHRINK_DELAY = 0.75f;
    static constexpr float SHRINK_TIME = 0.75f;
    static constexpr int STEP_SECONDS_PAST_LIST = 300;
    static constexpr float NEAR = 5.0f;
    // Where the gifts sit: the endless boards' scrolling content.
    static constexpr const char* GIFT_LAYER = "/Map_Classic/Scroll View/Viewport/Content";

    std::vector<PropGiftTimer> giftTimers{{60, 2}, {180, 1}};
    // A uniform value in [0, 1) for each chance; its own generator, so gifts never shift the board's draws.
    std::function<float()> Random01;

    ~PropGiftManager() override;
    // Hears of every game start and end (once per game manager).
    void Initialize() override;

    void OnGameStart();
    void OnGameEnd(bool win);
    void OnTimer(int seconds);

    // A merge that deleted no row, at the anchor cell's position.
    void DoMerge(BoardPoint position);
    // A row was deleted at this position: every gift from that row down is collected.
    void GetGiftInLine(BoardPoint position);
    // An undo brought back a number here: the first gift on it is collected.
    void GetGiftInPosition(BoardPoint position);
    void SetFlyItemPos(EPropType type, engine::Node* target);
    // Sends a gift on its way to its button (taps come here); a gift goes only once.
    void Collect(PropGiftItem* gift);

    // The step of a play time: -1 before play, then the index of the first timer not yet reached, then one
    // more step every 300 seconds past the last timer.
    static int StepOf(const std::vector<PropGiftTimer>& timers, int seconds);
    int AllowanceOfStep(int step) const;

    bool IsActive() const { return _active; }
    int CurStep() const { return _curStep; }
    int RemainCount() const { return _remain ? _remain->Value() : 0; }
    int RemainCount(EGameMode mode) const;
    const std::vector<std::unique_ptr<PropGiftItem>>& Gifts() const { return _gifts; }
    int Flying() const { return static_cast<int>(_flying.size()); }
    // A gift's picture has gone: its gift and its place in the pool go too.
    void ForgetView(engine::Node* view);

  private:
    PropGiftManager();
    RecordInt* RecordOf(EGameMode mode) const;
    // The board's content as the scene has it now.
    engine::Node* CurrentLayer();
    engine::Node* SpawnView(engine::Node* layer);
    void Fly(std::unique_ptr<PropGiftItem> gift);
    engine::Node* FlyTarget(EPropType type) const;
    void Listen(bool on);

    std::unique_ptr<RecordInt> _classic, _dynamic, _easy;
    RecordInt* _remain = nullptr;
    bool _active = false;
    bool _listening = false;
    bool _hooked = false;
    int _curStep = -1;
    EGameMode _mode = EGameMode::Classic;
    engine::Node* _layer = nullptr;
    std::vector<std::unique_ptr<PropGiftItem>> _gifts;
    std::vector<engine::Node*> _pool;
    std::vector<engine::Node*> _flying;
    std::vector<engine::Node*> _views;  // every picture made and not yet gone
    std::array<engine::Node*, 4> _flyTargets{};
    std::mt19937 _random;
};
