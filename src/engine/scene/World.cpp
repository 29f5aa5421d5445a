// Scenes, screen metrics, the per-frame component passes and the end-of-frame destroy queue.
#include "engine/scene/World.h"

#include <cmath>

#include <algorithm>
#include <filesystem>

#include "engine/platform/Time.h"
#include "engine/template/TemplateLoader.h"
#include "engine/tween/Tween.h"

namespace engine {
namespace {
// Runs a frame in two passes over the components and puts off destruction to its end. Update and
// LateUpdate each gather the active components into a flat list before calling any, so handlers
// may change the tree meanwhile; LateUpdate goes second because it skips what Update has not
// started, and then flushes the destroy queues. Queued nodes, for destruction or for preparing
// ahead, are held as a raw pointer with a life token, which is checked before the pointer is used.
World* g_current = nullptr;
// Every world alive, oldest first: when the current one ends, the newest left becomes current, whatever
// order the worlds end in.
std::vector<World*>& LiveWorlds() {
    // Built on the first call, so it is ready even for a world constructed during static
    // initialisation.
    static std::vector<World*> live;
    return live;
}
}  // namespace

// ---------------------------------------------------------------- Scene

Scene::~Scene() {
    TearDownRoots();
    while (!_roots.empty()) _roots.pop_back();
}

// Every component of the scene hears OnDestroy before any node is freed, so what one root's component lets
// go of at its end (the screen manager's screen objects and the element trees on the canvases) is still
// there. Roots go in reverse so later roots (which may refer to earlier ones) are torn down first.
void Scene::TearDownRoots() {
    // The size is tested again at each step because a handler run by TearDown may shrink the list.
    for (size_t i = _roots.size(); i-- > 0;)
        if (i < _roots.size()) _roots[i]->TearDown();
}

Node* Scene::CreateRoot(std::string name) {
    return AddRoot(std::make_unique<Node>(std::move(name)));
}

// The root must not be null. An index below 0 or past the end appends.
Node* Scene::AddRoot(std::unique_ptr<Node> root, int index) {
    Node* raw = root.get();
    raw->_parent = nullptr;
    raw->_scene = this;
    if (index < 0 || index > static_cast<int>(_roots.size())) index = static_cast<int>(_roots.size());
    _roots.insert(_roots.begin() + index, std::move(root));
    // A new node already carries the dirty flag; clearing it lets the marking start afresh from
    // this root.
    raw->_layoutDirty = false;
    raw->MarkLayoutDirty();
    // A root has no parent to switch it off, so its own active flag decides.
    raw->RefreshActive(true);
    return raw;
}

Node* Scene::FindRoot(std::string_view name) const {
    for (auto& r : _roots)
        if (r->name() == name) return r.get();
    return nullptr;
}

// ---------------------------------------------------------------- World

World::World() {
    LiveWorlds().push_back(this);
    g_current = this;
}

World::~World() {
    // All scenes are torn down before any is freed: a component of one may hold nodes of another.
    for (size_t i = _scenes.size(); i-- > 0;)
        if (i < _scenes.size()) _scenes[i]->TearDownRoots();
    while (!_scenes.empty()) _scenes.pop_back();
    std::vector<World*>& live = LiveWorlds();
    // With worlds A, B and C alive and C current, ending B leaves C current; ending C then hands
    // over to A.
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    if (g_current == this) g_current = live.empty() ? nullptr : live.back();
}

World* World::Current() {
    return g_current;
}
void World::MakeCurrent() {
    g_current = this;
}

void World::SetScreenSize(int pixelWidth, int pixelHeight) {
    // At least one pixel each way keeps the scale above zero, which ScreenToWorld divides by.
    pixelWidth = std::max(pixelWidth, 1);
    pixelHeight = std::max(pixelHeight, 1);
    if (pixelWidth == _pixelW && pixelHeight == _pixelH) return;
    _pixelW = pixelWidth;
    _pixelH = pixelHeight;
    // Wider than the reference portrait: scale by height and centre; otherwise scale by width (taller
    // screens get more layout height, which stretching layouts use).
    if (static_cast<float>(pixelWidth) * kReferenceHeight >
        static_cast<float>(pixelHeight) * kReferenceWidth) {
        // For 1920 x 1080 the scale is 1080 / 1280 = 0.84375, the portrait is 607.5 pixels wide
        // and the offset is floor(656.25) = 656, a whole pixel.
        _scale = static_cast<float>(pixelHeight) / kReferenceHeight;
        _offsetX = std::floor((static_cast<float>(pixelWidth) - kReferenceWidth * _scale) * 0.5f);
        _units = {kReferenceWidth, kReferenceHeight};
    } else {
        // For 1080 x 2400 the scale is 1.5 and the layout is 720 x 1600 units. An exact 9:16
        // output comes here too and gets 720 x 1280.
        _scale = static_cast<float>(pixelWidth) / kReferenceWidth;
        _offsetX = 0.0f;
        _units = {kReferenceWidth, static_cast<float>(pixelHeight) / _scale};
    }
    MarkAllLayoutDirty();
}

void World::MarkAllLayoutDirty() {
    ForEachRoot([](Node* r) {
        r->_layoutDirty = false;
        r->MarkLayoutDirty();
    });
}

Scene* World::CreateScene(std::string name) {
    _scenes.push_back(std::make_unique<Scene>(this, std::move(name)));
    return _scenes.back().get();
}

Scene* World::LoadScene(const std::string& path, bool additive, std::string name) {
    // Loaded before anything is queued or created, so a throw here leaves the world as it was.
    std::vector<std::unique_ptr<Node>> roots = TemplateLoader::LoadSceneRoots(path);
    if (!additive)
        for (auto& s : _scenes) _unloadScenes.push_back(s->name());
    // "scenes/Menu.json" gives "Menu".
    if (name.empty()) name = std::filesystem::path(path).stem().string();
    Scene* scene = CreateScene(std::move(name));
    for (auto& r : roots) {
        Node* raw = scene->AddRoot(std::move(r));
        // Done after AddRoot, so components that wake here already have a scene above them.
        raw->SetInert(false);
    }
    return scene;
}

bool World::UnloadScene(std::string_view name) {
    if (!GetScene(name)) return false;
    // Queued by name: when several scenes share it, the flush removes the one loaded first, once
    // per queued entry.
    _unloadScenes.emplace_back(name);
    return true;
}

Scene* World::GetScene(std::string_view name) const {
    for (auto& s : _scenes)
        if (s->name() == name) return s.get();
    return nullptr;
}

Node* World::Find(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return nullptr;
    size_t slash = path.find('/');
    // "/UIRoot/TopCanvas" splits into "UIRoot" and "TopCanvas"; without a slash the rest is empty
    // and the root itself is found.
    std::string_view rootName = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (auto& s : _scenes)
        for (auto& r : s->_roots)
            if (r->name() == rootName) {
                // A root with the right name but without the rest of the path does not end the
                // search: later roots of that name are tried.
                if (Node* n = r->Find(rest)) return n;
            }
    return nullptr;
}

void World::PrepareAhead(Node* tree, bool first) {
    if (!tree) return;
    if (first)
        _prepareAhead.push_front({tree->LifeToken(), tree, false});
    else
        _prepareAhead.push_back({tree->LifeToken(), tree, false});
}

void World::PrepareAheadAgain(Node* node) {
    if (node) _prepareAhead.push_back({node->LifeToken(), node, true});
}

void World::ForgetPrepareAhead(Node* tree) {
    if (!tree) return;
    // Expiry is tested first, so IsChildOf is not called on a freed node; expired entries of other
    // trees go as well.
    std::erase_if(_prepareAhead, [tree](const ToPrepare& queued) {
        return queued.life.expired() || queued.node->IsChildOf(tree);
    });
}

void World::PrepareSpriteAhead(std::string sprite, Vec2 size) {
    if (!sprite.empty()) _spritesAhead.emplace_back(std::move(sprite), size);
}

bool World::NextSpriteToPrepare(std::string& sprite, Vec2& size) {
    if (_spritesAhead.empty()) return false;
    sprite = std::move(_spritesAhead.front().first);
    size = _spritesAhead.front().second;
    _spritesAhead.pop_front();
    return true;
}

Node* World::NextToPrepare() {
    while (!_prepareAhead.empty()) {
        ToPrepare next = _prepareAhead.front();
        _prepareAhead.pop_front();
        if (next.life.expired() || next.node->IsDestroyQueued()) continue;
        if (next.alone) return next.node;
        const auto& children = next.node->children();
        // Pushed in reverse so the first child ends up in front: with A (children B, C) and X
        // queued, this returns A and leaves B, C, X.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            _prepareAhead.push_front({(*it)->LifeToken(), it->get(), false});
        return next.node;
    }
    return nullptr;
}

Node* World::PeekToPrepare() {
    while (!_prepareAhead.empty()) {
        const ToPrepare& next = _prepareAhead.front();
        if (!next.life.expired() && !next.node->IsDestroyQueued()) return next.node;
        // Dropping dead entries here matches what NextToPrepare would pass over; children are not
        // queued until the node is really taken.
        _prepareAhead.pop_front();
    }
    return nullptr;
}

void World::ForEachRoot(const std::function<void(Node*)>& fn) const {
    for (auto& s : _scenes)
        for (auto& r : s->_roots) fn(r.get());
}

void World::CollectComponents(Node* n) {
    // An inactive or inert node cuts off its whole subtree.
    if (!n->activeInHierarchy() || n->_inert) return;
    for (auto& c : n->_components) _scratch.push_back(c.get());
    for (auto& ch : n->_children) CollectComponents(ch.get());
}

void World::Update() {
    _scratch.clear();
    for (auto& s : _scenes)
        for (auto& r : s->_roots) CollectComponents(r.get());
    // Pointers stay valid for the whole pass: destruction waits for the end of the frame.
    std::vector<Component*> list;
    // The pass walks a local list, and the swap back at the end keeps the buffer's capacity for
    // the next frame.
    list.swap(_scratch);
    for (Component* c : list) {
        // Checked again because a component called earlier in this pass may have disabled this
        // one.
        if (!c->IsActiveAndEnabled()) continue;
        if (!c->_started) {
            // Set before the call, so Start is not entered twice if it leads back into an update.
            c->_started = true;
            c->Start();
            if (!c->IsActiveAndEnabled()) continue;
        }
        c->Update();
    }
    list.clear();
    _scratch.swap(list);
    TweenManager::Instance().Update(Time::deltaTime());
}

void World::LateUpdate() {
    _scratch.clear();
    for (auto& s : _scenes)
        for (auto& r : s->_roots) CollectComponents(r.get());
    std::vector<Component*> list;
    list.swap(_scratch);
    // A component activated after this frame's Update waits for its Start before it gets a
    // LateUpdate.
    for (Component* c : list)
        if (c->_started && c->IsActiveAndEnabled()) c->LateUpdate();
    list.clear();
    _scratch.swap(list);
    FlushDestroyed();
}

void World::QueueDestroy(Node* node) {
    if (node->_destroyQueued) return;
    node->_destroyQueued = true;
    _destroyNodes.emplace_back(node->LifeToken(), node);
}

void World::QueueDestroy(Component* c) {
    if (c->_destroyQueued) return;
    c->_destroyQueued = true;
    // The token is the owning node's: once that node is freed, its components are gone too and the
    // entry is skipped.
    _destroyComponents.emplace_back(c->_node->LifeToken(), c);
}

void World::FlushDestroyed() {
    // OnDestroy handlers may queue more; loop until the queues stay empty.
    for (int round = 0; round < 8; ++round) {
        // After eight rounds whatever is still queued waits for the next flush.
        if (_destroyNodes.empty() && _destroyComponents.empty() && _unloadScenes.empty()) break;
        // Taken out of the member first, so handlers can queue more without disturbing the loop.
        // Components go before nodes and nodes before scenes, while their owners still exist.
        auto comps = std::move(_destroyComponents);
        _destroyComponents.clear();
        for (auto& [token, c] : comps)
            if (!token.expired()) c->_node->DestroyComponentNow(c);
        auto nodes = std::move(_destroyNodes);
        _destroyNodes.clear();
        for (auto& [token, n] : nodes)
            if (!token.expired()) n->DestroyNow();
        auto unload = std::move(_unloadScenes);
        _unloadScenes.clear();
        for (auto& name : unload) {
            auto it =
                std::find_if(_scenes.begin(), _scenes.end(), [&](auto& s) { return s->name() == name; });
            if (it == _scenes.end()) continue;
            // Out of the list before it is destroyed, so handlers run by its teardown no longer
            // find it through the world.
            std::unique_ptr<Scene> doomed = std::move(*it);
            _scenes.erase(it);
            doomed.reset();
        }
    }
}

void World::LimitPrepareShare(int frames, double ms) {
    // Two dialogs opening close together: the lighter share and the later end hold.
    _limitMs = _limitFrames > 0 ? std::min(_limitMs, ms) : ms;
    // With 10 frames left at 4 ms, a call for 6 frames at 2 ms gives 10 frames at 2 ms. Once the
    // count reaches 0 the old ms is ignored.
    _limitFrames = std::max(_limitFrames, frames);
}

double World::NextPrepareShareMs(double usual) {
    if (_limitFrames <= 0) return usual;
    // With 2 frames left at 3 ms and a usual share of 8, successive calls return 3, 3, then 8.
    --_limitFrames;
    return std::min(usual, _limitMs);
}

}  // namespace engine
