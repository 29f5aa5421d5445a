// The world: the loaded scenes (each owning its root nodes), the screen metrics the layout works in, and the
// frame: start/update, late update, then the end-of-frame destroy queue. One world is current at a time.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Color.h"
#include "engine/scene/Node.h"

namespace engine {

class World;

// A named set of root nodes, loaded and unloaded as one (scenes load additively).
class Scene {
  public:
    Scene(World* world, std::string name) : _world(world), _name(std::move(name)) {}
    ~Scene();
    const std::string& name() const { return _name; }
    World* world() const { return _world; }
    Node* CreateRoot(std::string name);
    Node* AddRoot(std::unique_ptr<Node> root, int index = -1);
    const std::vector<std::unique_ptr<Node>>& roots() const { return _roots; }
    Node* FindRoot(std::string_view name) const;

  private:
    friend class Node;
    friend class World;
    void TearDownRoots();
    World* _world;
    std::string _name;
    std::vector<std::unique_ptr<Node>> _roots;
};

class World {
  public:
    // The reference resolution: layouts are authored for a 720 x 1280 portrait screen, scaled by width.
    static constexpr float kReferenceWidth = 720.0f;
    static constexpr float kReferenceHeight = 1280.0f;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that Find, scene loading and hosts use; the newest world makes itself current.
    static World* Current();
    void MakeCurrent();

    // --- screen: pixel size of the output; layout units = pixels / scale, scale = pixel width / 720.
    // An output wider than the 720 x 1280 portrait (a desktop window pulled wide) keeps the portrait: the
    // layout is 720 x 1280 units scaled by height, centred, with bands of the background colour beside it.
    void SetScreenSize(int pixelWidth, int pixelHeight);
    int screenPixelWidth() const { return _pixelW; }
    int screenPixelHeight() const { return _pixelH; }
    float scale() const { return _scale; }
    Vec2 screenUnits() const { return _units; }
    // Left edge of the laid-out area in output pixels (0 unless the output is wider than the portrait).
    float screenOffsetX() const { return _offsetX; }
    // Screen pixels (origin top-left, y down) <-> world units (origin bottom-left, y up).
    Vec2 ScreenToWorld(Vec2 px) const { return {(px.x - _offsetX) / _scale, (_pixelH - px.y) / _scale}; }
    Vec2 WorldToScreen(Vec2 w) const { return {w.x * _scale + _offsetX, _pixelH - w.y * _scale}; }
    // Colour of the output outside the laid-out area, and under everything drawn.
    Color backgroundColor() const { return _background; }
    void SetBackgroundColor(Color c) { _background = c; }

    // --- scenes
    Scene* CreateScene(std::string name);
    // Loads a scene template (see template/FORMAT.md) as a new scene named after the file (or `name`).
    // Not additive: the other scenes are unloaded at the end of the frame first. Throws on a broken file.
    Scene* LoadScene(const std::string& path, bool additive = true, std::string name = {});
    // Unloads at the end of the frame; false when no scene has the name.
    bool UnloadScene(std::string_view name);
    Scene* GetScene(std::string_view name) const;
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return _scenes; }
    // Absolute path from the scene roots: "/UIRoot/TopCanvas" (the leading slash is optional).
    Node* Find(std::string_view path) const;
    // Every root of every scene, in load order.
    void ForEachRoot(const std::function<void(Node*)>& fn) const;

    // --- frame
    // Start (first time) and Update of every active component, then the tweens.
    void Update();
    // LateUpdate of every active component, then the end-of-frame destroy queue.
    void LateUpdate();
    // Deletes what Destroy queued and unloads queued scenes.
    void FlushDestroyed();
    // Layout-affecting change happened (screen size): every rect recomputes.
    void MarkAllLayoutDirty();

    // --- textures made ahead
    // A hidden element tree whose pictures and texts the host draws into textures in the spare time of the
    // coming frames (see PrepareAheadStep), so that the frame which first shows it finds them ready. A tree
    // destroyed before its turn is skipped. first: before the trees queued earlier (those likely opened
    // next from the screen just shown come before those of a screen left behind).
    void PrepareAhead(Node* tree, bool first = false);
    // Takes the tree's nodes still queued out of the queue (a screen no longer likely next).
    void ForgetPrepareAhead(Node* tree);
    bool HasPrepareAhead() const { return !_prepareAhead.empty() || !_spritesAhead.empty(); }
    // A screen that just opened keeps its frames light: for the next `frames` frames the work made ahead
    // fills a frame only up to `ms` (at most the host's usual share), and starts nothing it expects to
    // overrun that.
    void LimitPrepareShare(int frames, double ms);
    // This frame's share, given the host's usual one; called once a frame (it counts the limit down).
    double NextPrepareShareMs(double usual);
    bool PrepareShareLimited() const { return _limitFrames > 0; }
    // A sprite the game will show at `size` units though no tree holds it yet (the digits of a board).
    void PrepareSpriteAhead(std::string sprite, Vec2 size);
    // Next node to prepare, or null when none is left (nodes destroyed meanwhile are passed over).
    Node* NextToPrepare();
    // The node alone queued once more at the end, after the trees queued so far (a layer of what lies under
    // it, made once the pictures and texts there are).
    void PrepareAheadAgain(Node* node);
    // The node NextToPrepare would return, left in the queue (null when none is left).
    Node* PeekToPrepare();
    // Next sprite to prepare, if any is queued; sprites go before nodes.
    bool NextSpriteToPrepare(std::string& sprite, Vec2& size);

  private:
    friend class Node;
    void QueueDestroy(Node* node);
    void QueueDestroy(Component* c);
    void CollectComponents(Node* n);

    std::vector<std::unique_ptr<Scene>> _scenes;
    std::vector<std::pair<std::weak_ptr<void>, Node*>> _destroyNodes;
    std::vector<std::pair<std::weak_ptr<void>, Component*>> _destroyComponents;
    std::vector<std::string> _unloadScenes;
    // Depth first: the front is the next node; a prepared node's children (hidden ones too) go in at the
    // front.
    struct ToPrepare {
        std::weak_ptr<void> life;
        Node* node;
        bool alone;  // the node's own pictures only: its subtree was queued before
    };
    std::deque<ToPrepare> _prepareAhead;
    std::deque<std::pair<std::string, Vec2>> _spritesAhead;
    std::vector<Component*> _scratch;
    int _pixelW = 720, _pixelH = 1280;
    float _scale = 1.0f;
    float _offsetX = 0.0f;
    Vec2 _units{kReferenceWidth, kReferenceHeight};
    Color _background{0, 0, 0, 1};
    int _limitFrames = 0;
    double _limitMs = 0;
};

}  // namespace engine
