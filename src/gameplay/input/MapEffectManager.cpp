// Board effects from pools: placement over cells, timed return, and the flying digit.
#include "gameplay/input/MapEffectManager.h"

#include "board/LevelManager.h"
#include "board/MapBase.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "foundation/MDebug.h"
#include "foundation/SoundManager.h"
#include "gameplay/input/CellViews.h"

void EffectPool::Init(engine::Node* templ, engine::Node* parent, int ready) {
    _templ = templ;
    _parent = parent;
    if (_templ) _templ->SetActive(false);
    for (int i = 0; i < ready && _templ; ++i) {
        engine::Node* copy = engine::Node::Instantiate(*_templ, _parent ? _parent : _templ->parent());
        ++countAll;
        Recycle(copy);
    }
}

engine::Node* EffectPool::Spawn() {
    engine::Node* obj = nullptr;
    if (!_spare.empty()) {
        obj = _spare.back();
        _spare.pop_back();
    } else if (_templ) {
        obj = engine::Node::Instantiate(*_templ, _parent ? _parent : _templ->parent());
        ++countAll;
    } else {
        MDebug::LogError("MapEffectManager: an effect template is missing in the scene");
        return nullptr;
    }
    obj->SetActive(true);
    return obj;
}

void EffectPool::Recycle(engine::Node* obj) {
    if (!obj) return;
    for (engine::Node* n : _spare)
        if (n == obj) return;  // already back
    obj->SetActive(false);
    _spare.push_back(obj);
}

struct MapEffectManager::Fly : IFlyTween {
    engine::Tweener tween;
    bool playing = false;
    bool IsPlaying() const override { return playing; }
    void Complete() override {
        if (playing) tween.Kill(true);
    }
};

MapEffectManager::MapEffectManager() = default;

MapEffectManager::MapEffectManager(const MapEffectManager& o)
    : ComponentOf(o),
      eff_baoZha(o.eff_baoZha),
      eff_hengPai(o.eff_hengPai),
      eff_xiaoChu(o.eff_xiaoChu),
      eff_flyNumber(o.eff_flyNumber),
      _effParent(o._effParent),
      NumberSprite(o.NumberSprite) {}

MapEffectManager::~MapEffectManager() {
    if (s_instance == this) s_instance = nullptr;
    if (LevelManager::HasInstance() && BoardCompanionsOf().Effects == this)
        BoardCompanionsOf().Effects = nullptr;
}

void MapEffectManager::RemapReferences(const engine::NodeMap& map) {
    Remap(eff_baoZha, map);
    Remap(eff_hengPai, map);
    Remap(eff_xiaoChu, map);
    Remap(eff_flyNumber, map);
    Remap(_effParent, map);
}

void MapEffectManager::Awake() {
    if (!s_instance) s_instance = this;
    if (s_instance != this) return;
    BoardCompanionsOf().Effects = this;
}

void MapEffectManager::Start() {
    EnsurePools();
}

void MapEffectManager::EnsurePools() {
    // Scene links are filled in after the components wake, so the pools are made on first need.
    if (_poolsReady || s_instance != this) return;
    _poolsReady = true;
    if (!_effParent) _effParent = node();
    _baozhaPool.Init(eff_baoZha, _effParent, 1);
    _hengpaiPool.Init(eff_hengPai, _effParent, 1);
    _xiaochuPool.Init(eff_xiaoChu, _effParent, 2);
    _flyNumberPool.Init(eff_flyNumber, _effParent, 1);
}

void MapEffectManager::OnDestroy() {
    for (auto& f : _flies) f->tween.Kill();
    if (s_instance == this) s_instance = nullptr;
    if (LevelManager::HasInstance() && BoardCompanionsOf().Effects == this)
        BoardCompanionsOf().Effects = nullptr;
}

float MapEffectManager::MapScale() const {
    MapBase* map = LevelManager::Instance().CurMap;
    return map ? map->MapScale : 1.0f;
}

engine::Vec2 MapEffectManager::TranslatePos(engine::Node* itemTrans) const {
    return CentreIn(itemTrans, _effParent);
}

engine::Node* MapEffectManager::GetEffect(EffectPool& pool, engine::Vec2 pos) {
    EnsurePools();
    engine::Node* obj = pool.Spawn();
    if (!obj) return nullptr;
    if (obj->parent() != _effParent) obj->SetParent(_effParent);
    obj->SetAsLastSibling();
    obj->rect().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    obj->rect().SetLocalScale(MapScale());
    // pos is measured from the parent's pivot; a centred anchor is the rect's centre.
    const engine::Rect pr = _effParent->LocalRect();
    obj->rect().SetAnchoredPosition(pos - pr.Center());
    if (auto* anim = obj->GetComponent<engine::Animator>()) anim->Play("Show");
    return obj;
}

void MapEffectManager::ShowEffect(EffectPool& pool, engine::Vec2 pos, float timer) {
    engine::Node* obj = GetEffect(pool, pos);
    if (!obj) return;
    std::weak_ptr<int> alive = _alive;
    EffectPool* p = &pool;
    engine::Tween::DelayedCall(
        timer,
        [alive, p, obj] {
            if (!alive.expired()) p->Recycle(obj);
        },
        obj);
}

void MapEffectManager::ShowXiaoChu(ICellView* view, float delay) {
    ShowXiaoChu(CellViewNode(view), delay);
}
void MapEffectManager::ShowBaoZha(ICellView* view) {
    ShowBaoZha(CellViewNode(view));
}
void MapEffectManager::ShowHengPai(ICellView* view) {
    ShowHengPai(CellViewNode(view));
}
IFlyTween* MapEffectManager::FlyNumber(int number, const engine::Color& color, ICellView* from, ICellView* to,
                                       std::function<void()> onComplete) {
    return FlyNumber(number, color, CellViewNode(from), CellViewNode(to), std::move(onComplete));
}

void MapEffectManager::ShowXiaoChu(engine::Node* itemTrans, float delay) {
    if (!itemTrans) return;
    const engine::Vec2 pos = TranslatePos(itemTrans);  // taken now: the cell may scroll or be reused
    if (delay <= 0.0f) {
        ShowEffect(_xiaochuPool, pos, EFFECT_TIME);
        return;
    }
    std::weak_ptr<int> alive = _alive;
    engine::Tween::DelayedCall(
        delay,
        [this, alive, pos] {
            if (!alive.expired()) ShowEffect(_xiaochuPool, pos, EFFECT_TIME);
        },
        node());
}

void MapEffectManager::ShowBaoZha(engine::Node* itemTrans) {
    if (!itemTrans) return;
    SoundManager::Instance().PlayOneShot("bomb", 1);
    ShowEffect(_baozhaPool, TranslatePos(itemTrans), EFFECT_TIME);
}

void MapEffectManager::ShowHengPai(engine::Node* itemTrans) {
    if (!itemTrans) return;
    SoundManager::Instance().PlayOneShot("number_delete_hang", 1);
    engine::Vec2 pos = TranslatePos(itemTrans);
    pos.x = _effParent->LocalRect().Center().x;  // across the whole board at the cell's height
    ShowEffect(_hengpaiPool, pos, EFFECT_TIME);
}

IFlyTween* MapEffectManager::FlyNumber(int num, const engine::Color& color, engine::Node* fromTrans,
                                       engine::Node* toTrans, std::function<void()> onComplete) {
    if (!fromTrans || !toTrans) {
        if (onComplete) onComplete();
        return nullptr;
    }
    engine::Node* img = GetEffect(_flyNumberPool, TranslatePos(fromTrans));
    if (!img) {
        if (onComplete) onComplete();
        return nullptr;
    }
    if (auto* image = img->GetComponent<engine::Image>()) {
        std::string sprite = NumberSprite;
        if (auto at = sprite.find("{0}"); at != std::string::npos) sprite.replace(at, 3, std::to_string(num));
        image->SetSprite(sprite);
        image->SetColor(color);
    }
    Fly* fly = nullptr;
    for (auto& f : _flies)
        if (!f->playing) fly = f.get();
    if (!fly) fly = _flies.emplace_back(std::make_unique<Fly>()).get();
    fly->playing = true;
    const engine::Rect pr = _effParent->LocalRect();
    const engine::Vec2 to = TranslatePos(toTrans) - pr.Center();
    std::weak_ptr<int> alive = _alive;
    fly->tween = engine::Tween::AnchorPos(img, to, FLY_TIME)
                     .SetEase(engine::Ease::InBack)
                     .OnComplete([this, alive, fly, img, done = std::move(onComplete)] {
                         if (alive.expired()) return;
                         fly->playing = false;
                         _flyNumberPool.Recycle(img);
                         if (done) done();
                     });
    return fly;
}
