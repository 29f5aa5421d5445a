// The board's short effects: a cell crossed out, a row cleared, the bomb's explosion and a digit flying from
// one cell to another. Each effect is a copy of a template set in the scene, taken from a pool, placed over
// the cell, played and returned to its pool when done.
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
    int countAll = 0;
    int countInactive() const { return static_cast<int>(_spare.size()); }
    int countActive() const { return countAll - countInactive(); }

  private:
    engine::Node* _templ = nullptr;
    engine::Node* _parent = nullptr;
    std::vector<engine::Node*> _spare;
};

class MapEffectManager : public engine::ComponentOf<MapEffectManager>, public IBoardEffects {
  public:
    static MapEffectManager* Instance() { return s_instance; }
    static constexpr float EFFECT_TIME = 1.0f;
    static constexpr float FLY_TIME = 0.5f;

    engine::Node* eff_baoZha = nullptr;
    engine::Node* eff_hengPai = nullptr;
    engine::Node* eff_xiaoChu = nullptr;
    engine::Node* eff_flyNumber = nullptr;
    engine::Node* _effParent = nullptr;
    // Sprite names of the digits 1 to 9 for the flying number ("{0}" is replaced by the digit).
    std::string NumberSprite = "cell_{0}";

    MapEffectManager();
    MapEffectManager(const MapEffectManager& o);
    ~MapEffectManager() override;
    void RemapReferences(const engine::NodeMap& map) override;

    void Awake() override;
    void Start() override;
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

    engine::Node* GetEffect(EffectPool& pool, engine::Vec2 pos);
    void ShowEffect(EffectPool& pool, engine::Vec2 pos, float timer);
    engine::Vec2 TranslatePos(engine::Node* itemTrans) const;

    EffectPool& BaozhaPool() { return _baozhaPool; }
    EffectPool& HengpaiPool() { return _hengpaiPool; }
    EffectPool& XiaochuPool() { return _xiaochuPool; }
    EffectPool& FlyNumberPool() { return _flyNumberPool; }

  private:
    struct Fly;
    static inline ContextSlot<MapEffectManager*> s_instance;
    float MapScale() const;
    void EnsurePools();
    bool _poolsReady = false;
    EffectPool _baozhaPool, _hengpaiPool, _xiaochuPool, _flyNumberPool;
    std::vector<std::unique_ptr<Fly>> _flies;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};
