// The board's short effects: a cell crossed out, a row cleared, the bomb's explosion, a digit flying from
// one cell to another and the sparkles of a won board. Each effect is a copy of a template set in the scene,
// taken from a pool, placed over the cell, played and returned to its pool when done. The effects hang in a
// layer of their own over the board, not under the board's mask: a cell on the board's edge shows its effect
// whole, and an effect moves with the rows when they scroll while it plays.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "board/BoardViews.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "foundation/ServiceRegistry.h"

namespace engine {
class Node;
}

// Spare copies of one template, kept inactive under the effect parent between uses.
class EffectPool {
  public:
    void Init(engine::Node* templ, engine::Node* parent, int ready);
    engine::Node* Spawn();
    void Recycle(engine::Node* obj);
    // Ends every copy in use at once (their timers too) and takes them back.
    void RecycleAll();
    int countAll = 0;
    int countInactive() const { return static_cast<int>(_spare.size()); }
    int countActive() const { return countAll - countInactive(); }
    const std::vector<engine::Node*>& Active() const { return _active; }

  private:
    engine::Node* _templ = nullptr;
    engine::Node* _parent = nullptr;
    std::vector<engine::Node*> _spare;
    std::vector<engine::Node*> _active;
};

class MapEffectManager : public engine::ComponentOf<MapEffectManager>, public IBoardEffects {
  public:
    static MapEffectManager* Instance() { return s_instance; }
    static constexpr float EFFECT_TIME = 1.0f;
    static constexpr float FLY_TIME = 0.5f;
    // A won board: sparkles start one after another from the bottom of the board to its top, over
    // WIN_SWEEP_TIME, and each plays for WIN_SPARKLE_TIME; the results open at once, over them.
    static constexpr int WIN_SPARKLES = 14;
    static constexpr float WIN_SWEEP_TIME = 0.3f;
    static constexpr float WIN_SPARKLE_TIME = 0.6f;
    static constexpr float WIN_TIME = WIN_SWEEP_TIME + WIN_SPARKLE_TIME;

    engine::Node* eff_baoZha = nullptr;
    engine::Node* eff_hengPai = nullptr;
    engine::Node* eff_xiaoChu = nullptr;
    engine::Node* eff_flyNumber = nullptr;
    engine::Node* eff_sparkle = nullptr;
    engine::Node* _effParent = nullptr;
    // The board's visible rectangle (the board mask): where a won board sparkles and how wide a row is.
    engine::Node* _boardRect = nullptr;
    // Sprite names of the digits 1 to 9 for the flying number ("{0}" is replaced by the digit).
    std::string NumberSprite = "cell_{0}";

    MapEffectManager();
    MapEffectManager(const MapEffectManager& o);
    ~MapEffectManager() override;
    void RemapReferences(const engine::NodeMap& map) override;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void ShowXiaoChu(ICellView* view, float delay) override;
    void ShowBaoZha(ICellView* view) override;
    void ShowHengPai(ICellView* view) override;
    IFlyTween* FlyNumber(int number, const engine::Color& color, ICellView* from, ICellView* to,
                         std::function<void()> onComplete) override;

    // The same, by the cell's scene object.
    void ShowXiaoChu(engine::Node* itemTrans, float delay);
    void ShowBaoZha(engine::Node* itemTrans);
    void ShowHengPai(engine::Node* itemTrans);
    IFlyTween* FlyNumber(int num, const engine::Color& color, engine::Node* fromTrans, engine::Node* toTrans,
                         std::function<void()> onComplete);

    // The celebration of a won board: a sweep of sparkles over the visible board.
    void ShowWin();
    // Ends the effects of the board that is left (crossing out, rows, explosions, sparkles, and those still
    // waiting for their delay): a new board or the menu starts clean. A flying digit finishes by itself, as
    // its landing belongs to the board's move.
    void StopAll();

    engine::Node* GetEffect(EffectPool& pool, engine::Vec2 pos);
    // follow: the node the effect moves with while it plays (the scroll content of the cell), or none.
    engine::Node* ShowEffect(EffectPool& pool, engine::Vec2 pos, float timer, engine::Node* follow = nullptr);
    engine::Vec2 TranslatePos(engine::Node* itemTrans) const;

    EffectPool& BaozhaPool() { return _baozhaPool; }
    EffectPool& HengpaiPool() { return _hengpaiPool; }
    EffectPool& XiaochuPool() { return _xiaochuPool; }
    EffectPool& FlyNumberPool() { return _flyNumberPool; }
    EffectPool& SparklePool() { return _sparklePool; }

  private:
    struct Fly;
    // An effect that moves with its cell's scroll content: where the content's centre was when it started.
    struct Follow {
        engine::Node* effect = nullptr;
        engine::Node* content = nullptr;
        std::weak_ptr<void> contentLife;  // a board view that goes (the tutorial's) takes its content along
        engine::Vec2 contentAt;
    };
    static inline ContextSlot<MapEffectManager*> s_instance;
    float MapScale() const;
    void EnsurePools();
    void Hook(bool on);
    void OnGameStart();
    void OnGameEnd(bool win);
    void Forget(engine::Node* effect);
    engine::Rect BoardRectInParent() const;
    bool _poolsReady = false;
    bool _hooked = false;
    EffectPool _baozhaPool, _hengpaiPool, _xiaochuPool, _flyNumberPool, _sparklePool;
    std::vector<Follow> _follows;
    std::vector<std::unique_ptr<Fly>> _flies;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};
