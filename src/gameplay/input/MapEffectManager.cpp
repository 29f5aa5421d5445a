// Board effects from pools: placement over cells, timed return, following the scroll, the flying digit and
// the won board's sparkles.
#include "gameplay/input/MapEffectManager.h"

#include <algorithm>
#include <cmath>

#include "board/LevelManager.h"
#include "board/MapBase.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "foundation/MDebug.h"
#include "foundation/SoundManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/input/CellViews.h"

namespace {
// Where the sparkles of a won board stand, as fractions of the board's width and height from its bottom left,
// in the order they start: spread evenly with a little irregularity, so the sweep up the board reads as
// scattered light rather than a grid.
constexpr float kWinSpots[MapEffectManager::WIN_SPARKLES][2] = {
    {0.18f, 0.06f}, {0.62f, 0.10f}, {0.86f, 0.20f}, {0.36f, 0.24f}, {0.10f, 0.36f},
    {0.70f, 0.38f}, {0.48f, 0.48f}, {0.24f, 0.58f}, {0.88f, 0.60f}, {0.58f, 0.70f},
    {0.12f, 0.78f}, {0.38f, 0.86f}, {0.80f, 0.88f}, {0.56f, 0.95f}};
}  // namespace

// Switches the template itself off, so that just its copies are ever seen, and makes the first
// copies ahead of need. With a null template no copy is made, and the trouble shows later, when
// Spawn logs an error and returns null.
void EffectPool::Init(engine::Node* templ, engine::Node* parent, int ready) {
    _templ = templ;
    _parent = parent;
    if (_templ) _templ->SetActive(false);
    for (int i = 0; i < ready && _templ; ++i) {
        engine::Node* copy = engine::Node::Instantiate(*_templ, _parent ? _parent : _templ->parent());
        ++countAll;
        // A fresh copy is not in the active list yet, so this simply switches it off and stores it
        // as a spare.
        Recycle(copy);
    }
}

// Reuses the spare returned last, or grows the pool by one copy when none is left, so there is no
// upper limit. The caller gets an active node that still has the position, scale and size of its
// last use; GetEffect resets the first two.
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
    _active.push_back(obj);
    return obj;
}

// Moves a copy from the active list to the spares. A copy sits in one of the two lists at a time;
// the check against a second return keeps the same node from being handed to two effects at once.
void EffectPool::Recycle(engine::Node* obj) {
    if (!obj) return;
    for (engine::Node* n : _spare)
        if (n == obj) return;  // already back
    if (auto at = std::find(_active.begin(), _active.end(), obj); at != _active.end()) _active.erase(at);
    obj->SetActive(false);
    _spare.push_back(obj);
}

// Recycle erases the node from the active list, which is what makes this loop end.
void EffectPool::RecycleAll() {
    while (!_active.empty()) {
        engine::Node* obj = _active.back();
        engine::Tween::Kill(obj);  // its return timer: the copy may be handed out again before it would run
        if (auto* anim = obj->GetComponent<engine::Animator>()) anim->Stop();
        Recycle(obj);
    }
}

// State of one flying digit, handed to the board as an IFlyTween. The object is kept and reused
// after landing, so a handle held past that point may come to describe a later flight.
struct MapEffectManager::Fly : IFlyTween {
    engine::Tweener tween;
    bool playing = false;
    bool IsPlaying() const override { return playing; }
    void Complete() override {
        if (playing) tween.Kill(true);
    }
};

MapEffectManager::MapEffectManager() = default;

// Copies the template links and the sprite name only. Pools, follow entries, flights, the hook
// flag and the life token start fresh, so a copy never shares running effects with its source.
MapEffectManager::MapEffectManager(const MapEffectManager& o)
    : ComponentOf(o),
      eff_baoZha(o.eff_baoZha),
      eff_hengPai(o.eff_hengPai),
      eff_xiaoChu(o.eff_xiaoChu),
      eff_flyNumber(o.eff_flyNumber),
      eff_sparkle(o.eff_sparkle),
      _effParent(o._effParent),
      _boardRect(o._boardRect),
      NumberSprite(o.NumberSprite) {}

// Repeats the clean-up of OnDestroy for a manager destroyed without it. Running both is harmless:
// Hook returns at once when already unhooked, and the shared pointers are cleared only while they
// still point here.
MapEffectManager::~MapEffectManager() {
    Hook(false);
    if (s_instance == this) s_instance = nullptr;
    if (LevelManager::HasInstance() && BoardCompanionsOf().Effects == this)
        BoardCompanionsOf().Effects = nullptr;
}

// A new node link has to be added here as well as in the copy constructor, or a cloned manager
// would keep pointing at the nodes of its source.
void MapEffectManager::RemapReferences(const engine::NodeMap& map) {
    Remap(eff_baoZha, map);
    Remap(eff_hengPai, map);
    Remap(eff_xiaoChu, map);
    Remap(eff_flyNumber, map);
    Remap(eff_sparkle, map);
    Remap(_effParent, map);
    Remap(_boardRect, map);
}

// The first manager to wake becomes the instance. A later one leaves here without hooking the game
// events or replacing the board's effects.
void MapEffectManager::Awake() {
    if (!s_instance) s_instance = this;
    if (s_instance != this) return;
    BoardCompanionsOf().Effects = this;
    Hook(true);
}

// The flag keeps the callbacks from being added twice, or removed when they were never added. If
// GameManager is already gone there is nothing to remove from and only the flag changes.
void MapEffectManager::Hook(bool on) {
    if (on == _hooked) return;
    if (on) {
        GameManager::Instance().OnGameStart.Add(Callback<>(this, &MapEffectManager::OnGameStart));
        GameManager::Instance().OnGameEnd.Add(Callback<bool>(this, &MapEffectManager::OnGameEnd));
    } else if (GameManager::HasInstance()) {
        GameManager::Instance().OnGameStart.Remove(Callback<>(this, &MapEffectManager::OnGameStart));
        GameManager::Instance().OnGameEnd.Remove(Callback<bool>(this, &MapEffectManager::OnGameEnd));
    }
    _hooked = on;
}

void MapEffectManager::OnGameStart() {
    StopAll();
}

void MapEffectManager::OnGameEnd(bool win) {
    // A win celebrates under the results; any other end (a quit, a restart, a loss) leaves the board.
    if (win)
        ShowWin();
    else
        StopAll();
}

void MapEffectManager::Start() {
    EnsurePools();
}

// Runs its body once, and only for the current instance. GetEffect calls it too, so an effect
// asked for before Start still finds its pools.
void MapEffectManager::EnsurePools() {
    // Scene links are filled in after the components wake, so the pools are made on first need.
    if (_poolsReady || s_instance != this) return;
    _poolsReady = true;
    // Without a linked parent the effects hang under the manager's own node. This must be settled
    // before the Init calls, which store the parent.
    if (!_effParent) _effParent = node();
    _baozhaPool.Init(eff_baoZha, _effParent, 1);
    _hengpaiPool.Init(eff_hengPai, _effParent, 1);
    _xiaochuPool.Init(eff_xiaoChu, _effParent, 2);
    _flyNumberPool.Init(eff_flyNumber, _effParent, 1);
    // One copy per sparkle is made in advance, so a win need not create them all during the sweep.
    _sparklePool.Init(eff_sparkle, _effParent, eff_sparkle ? WIN_SPARKLES : 0);
    _follows.reserve(16);
}

void MapEffectManager::OnDestroy() {
    Hook(false);
    _follows.clear();
    // Stops digits in mid-flight, since their landing would touch a pool and a board that are
    // going away.
    for (auto& f : _flies) f->tween.Kill();
    if (s_instance == this) s_instance = nullptr;
    if (LevelManager::HasInstance() && BoardCompanionsOf().Effects == this)
        BoardCompanionsOf().Effects = nullptr;
}

// Effects take the scale of the current map so that they fit its cells; without a map they keep
// their own size.
float MapEffectManager::MapScale() const {
    MapBase* map = LevelManager::Instance().CurMap;
    return map ? map->MapScale : 1.0f;
}

engine::Vec2 MapEffectManager::TranslatePos(engine::Node* itemTrans) const {
    return CentreIn(itemTrans, _effParent);
}

// Takes a copy from the pool and makes it ready to show at pos, given in the effect parent's local
// space. It sets no return timer: the caller must recycle the copy, as ShowEffect does by timer
// and FlyNumber on landing.
engine::Node* MapEffectManager::GetEffect(EffectPool& pool, engine::Vec2 pos) {
    EnsurePools();
    engine::Node* obj = pool.Spawn();
    if (!obj) return nullptr;
    if (obj->parent() != _effParent) obj->SetParent(_effParent);
    // A reused copy keeps its old place among its siblings, so it is moved to the end to be drawn
    // over effects started earlier.
    obj->SetAsLastSibling();
    obj->rect().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    obj->rect().SetLocalScale(MapScale());
    // pos is measured from the parent's pivot; a centred anchor is the rect's centre.
    const engine::Rect pr = _effParent->LocalRect();
    // For a 200 by 100 parent with its pivot at the bottom left, the centre is (100, 50), so a pos
    // of (120, 80) becomes an anchored position of (20, 30).
    obj->rect().SetAnchoredPosition(pos - pr.Center());
    if (auto* anim = obj->GetComponent<engine::Animator>()) anim->Play("Show");
    return obj;
}

// Shows an effect for timer seconds and then returns it to its pool. The timer is bound to the
// copy itself, which lets RecycleAll cancel it by node; the weak token stops the callback from
// using a manager that no longer exists.
engine::Node* MapEffectManager::ShowEffect(EffectPool& pool, engine::Vec2 pos, float timer,
                                           engine::Node* follow) {
    engine::Node* obj = GetEffect(pool, pos);
    if (!obj) return nullptr;
    // Drops any entry left from an earlier use, so a copy has at most one node to follow.
    Forget(obj);
    if (follow) _follows.push_back({obj, follow, follow->LifeToken(), CentreIn(follow, _effParent)});
    std::weak_ptr<int> alive = _alive;
    EffectPool* p = &pool;
    engine::Tween::DelayedCall(
        timer,
        [this, alive, p, obj] {
            if (alive.expired()) return;
            Forget(obj);
            p->Recycle(obj);
        },
        obj);
    return obj;
}

// Removes the entry by moving the last one into its place. The order of the list carries no
// meaning, and a copy without an entry is simply not found.
void MapEffectManager::Forget(engine::Node* effect) {
    for (size_t i = 0; i < _follows.size(); ++i)
        if (_follows[i].effect == effect) {
            _follows[i] = std::move(_follows.back());
            _follows.pop_back();
            return;
        }
}

void MapEffectManager::LateUpdate() {
    // The rows scroll under the effects: each one moves by as much as its cell's content moved this frame.
    for (size_t i = 0; i < _follows.size();) {
        Follow& f = _follows[i];
        // When the followed content is gone its pointer must not be read. The effect then stays
        // where it is until its timer ends. The index is not advanced, because the last entry has
        // just moved into this slot.
        if (f.contentLife.expired()) {
            _follows[i] = std::move(_follows.back());
            _follows.pop_back();
            continue;
        }
        ++i;
        const engine::Vec2 now = CentreIn(f.content, _effParent);
        const engine::Vec2 moved{now.x - f.contentAt.x, now.y - f.contentAt.y};
        if (moved.x == 0.0f && moved.y == 0.0f) continue;
        // Remembering the new place makes the next frame add only the new movement. Adding the
        // difference, rather than setting a position, keeps the effect's offset from the content's
        // centre.
        f.contentAt = now;
        const engine::Vec2 at = f.effect->rect().anchoredPosition();
        f.effect->rect().SetAnchoredPosition({at.x + moved.x, at.y + moved.y});
    }
}

// Works in two parts: timers bound to this manager's node are effects that have not started yet,
// while RecycleAll ends those already showing. An effect delayed on any other target would escape
// the first part.
void MapEffectManager::StopAll() {
    if (!_poolsReady) return;
    engine::Tween::Kill(node());  // effects still waiting for their delay
    // RecycleAll kills the timers that would have removed these entries one by one, so they are
    // cleared here.
    _follows.clear();
    for (EffectPool* pool : {&_baozhaPool, &_hengpaiPool, &_xiaochuPool, &_sparklePool}) pool->RecycleAll();
}

// Gives the visible board in the effect parent's space, or the parent's whole rectangle when no
// board is linked.
engine::Rect MapEffectManager::BoardRectInParent() const {
    if (!_boardRect) return _effParent->LocalRect();
    const engine::Rect world = _boardRect->WorldRect();
    const engine::Vec2 a = _effParent->WorldToLocal(world.Min());
    const engine::Vec2 b = _effParent->WorldToLocal(world.Max());
    // The corners are sorted again because a flipped parent would swap them and give a negative
    // width or height.
    return engine::Rect::FromMinMax({std::fmin(a.x, b.x), std::fmin(a.y, b.y)},
                                    {std::fmax(a.x, b.x), std::fmax(a.y, b.y)});
}

// Spreads the starts evenly over the sweep: spot 0 starts at once, spot 1 after 0.3 * 1 / 13,
// about 0.023 seconds, and spot 13 after 0.3. The waiting ones are bound to this manager's node,
// so StopAll cancels them.
void MapEffectManager::ShowWin() {
    EnsurePools();
    if (!eff_sparkle || !_effParent) return;
    const engine::Rect board = BoardRectInParent();
    std::weak_ptr<int> alive = _alive;
    for (int i = 0; i < WIN_SPARKLES; ++i) {
        // On a board 600 wide and 800 high with its corner at (0, 0), the first spot lands at
        // (108, 48).
        const engine::Vec2 pos{board.x + board.w * kWinSpots[i][0], board.y + board.h * kWinSpots[i][1]};
        const float delay = WIN_SWEEP_TIME * static_cast<float>(i) / (WIN_SPARKLES - 1);
        if (delay <= 0.0f) {
            ShowEffect(_sparklePool, pos, WIN_SPARKLE_TIME);
            continue;
        }
        engine::Tween::DelayedCall(
            delay,
            [this, alive, pos] {
                if (!alive.expired()) ShowEffect(_sparklePool, pos, WIN_SPARKLE_TIME);
            },
            node());
    }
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

// The effect is tied to the cell's parent rather than to the cell, falling back to the cell itself
// when it has no parent.
void MapEffectManager::ShowXiaoChu(engine::Node* itemTrans, float delay) {
    if (!itemTrans) return;
    // Taken now, against the cell's content: the cell may be reused for another digit, the content may
    // scroll.
    engine::Node* content = itemTrans->parent() ? itemTrans->parent() : itemTrans;
    const engine::Vec2 pos = TranslatePos(itemTrans);
    if (delay <= 0.0f) {
        ShowEffect(_xiaochuPool, pos, EFFECT_TIME, content);
        return;
    }
    const engine::Vec2 contentAt = CentreIn(content, _effParent);
    // Keeps the place relative to the content, so scrolling during the delay is allowed for. With
    // pos (40, 10) and the content at (0, -100) the offset is (40, 110); if the content has moved
    // to (0, -60) by then, the effect starts at (40, 50).
    const engine::Vec2 offset{pos.x - contentAt.x, pos.y - contentAt.y};
    std::weak_ptr<int> alive = _alive;
    std::weak_ptr<void> contentLife = content->LifeToken();
    engine::Tween::DelayedCall(
        delay,
        [this, alive, content, contentLife, offset] {
            if (alive.expired() || contentLife.expired()) return;
            const engine::Vec2 now = CentreIn(content, _effParent);
            ShowEffect(_xiaochuPool, {now.x + offset.x, now.y + offset.y}, EFFECT_TIME, content);
        },
        node());
}

void MapEffectManager::ShowBaoZha(engine::Node* itemTrans) {
    if (!itemTrans) return;
    SoundManager::Instance().PlayOneShot("bomb", 1);
    ShowEffect(_baozhaPool, TranslatePos(itemTrans), EFFECT_TIME, itemTrans->parent());
}

// Takes its height from the cell and its centre from the board. The width is divided by the map
// scale because the node itself is scaled: a board 600 wide at scale 0.75 needs a size of 800 to
// cover 600.
void MapEffectManager::ShowHengPai(engine::Node* itemTrans) {
    if (!itemTrans) return;
    SoundManager::Instance().PlayOneShot("number_delete_hang", 1);
    engine::Vec2 pos = TranslatePos(itemTrans);
    const engine::Rect board = BoardRectInParent();
    pos.x = board.Center().x;  // across the whole board at the cell's height
    engine::Node* row = ShowEffect(_hengpaiPool, pos, EFFECT_TIME, itemTrans->parent());
    // As wide as the board in use (the Survival grid is narrower than the endless board).
    if (row && _boardRect) row->rect().SetSizeDelta({board.w / MapScale(), row->rect().sizeDelta().y});
}

// Sends a digit from one cell to the other and calls onComplete when it lands. If a cell or the
// template is missing, onComplete runs before this returns and the result is null, so the board's
// move still goes on; callers must accept both.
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
        // With the default name, 7 gives "cell_7"; a name without the placeholder is used as it
        // is.
        if (auto at = sprite.find("{0}"); at != std::string::npos) sprite.replace(at, 3, std::to_string(num));
        image->SetSprite(sprite);
        image->SetColor(color);
    }
    // Looks for a finished flight to reuse and adds one only when all are in the air. Each is
    // allocated on its own, so the pointer given to the caller and to the callback survives growth
    // of the vector.
    Fly* fly = nullptr;
    for (auto& f : _flies)
        if (!f->playing) fly = f.get();
    if (!fly) fly = _flies.emplace_back(std::make_unique<Fly>()).get();
    fly->playing = true;
    const engine::Rect pr = _effParent->LocalRect();
    // The target gets the same pivot-to-centre shift as GetEffect applies to the start, since the
    // tween moves the anchored position.
    const engine::Vec2 to = TranslatePos(toTrans) - pr.Center();
    std::weak_ptr<int> alive = _alive;
    fly->tween = engine::Tween::AnchorPos(img, to, FLY_TIME)
                     .SetEase(engine::Ease::InBack)
                     .OnComplete([this, alive, fly, img, done = std::move(onComplete)] {
                         if (alive.expired()) return;
                         // The flight and its copy are released before done runs, so a new digit
                         // started from there can use them again.
                         fly->playing = false;
                         _flyNumberPool.Recycle(img);
                         if (done) done();
                     });
    return fly;
}
