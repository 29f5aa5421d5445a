// The board cursor for keyboard play: while a game runs with no dialog over it, the arrow keys move a frame
// over the board's cells (the endless boards' rows of nine, the Survival grid) and Return taps the cell under
// it through the cell's own touch route, so merging, bomb aiming and swapping behave as with a finger.
#pragma once

#include "board/NodeIndex.h"
#include "engine/input/Keys.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "foundation/ServiceRegistry.h"

class MapBase;
class NumNode;
namespace engine {
class EventSystem;
class Node;
}  // namespace engine

class BoardCursor : public engine::ComponentOf<BoardCursor> {
  public:
    static constexpr float SCROLL_TIME = 0.2f;

    static BoardCursor* Instance() { return s_instance; }

    engine::Node* Frame = nullptr;  // the cursor picture, under the board's mask (set in the scene)

    BoardCursor() = default;
    BoardCursor(const BoardCursor& o) : ComponentOf(o), Frame(o.Frame) {}
    ~BoardCursor() override;
    void RemapReferences(const engine::NodeMap& map) override { Remap(Frame, map); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void LateUpdate() override;

    void OnKey(const engine::KeyEvent& e);
    // Whether the arrows belong to the board now: a game is playing and no dialog is over the game screen.
    static bool BoardOwnsKeys();

    bool IsShown() const { return _shown; }
    // The cell under the cursor: row and column of the endless list or of the Survival grid.
    NodeIndex Cell() const { return _cell; }
    // The board node in that cell, or null (an empty Survival cell, no board).
    NumNode* NodeUnder() const;
    void Hide();

  private:
    void Move(int dx, int dy);
    void ShowAtStart(MapBase* map);
    void Clamp(MapBase* map);
    void Tap();
    void PlaceFrame();
    bool CellRect(engine::Vec2& centre, engine::Vec2& size) const;  // world units

    static inline ContextSlot<BoardCursor*> s_instance;
    engine::EventSystem* _input = nullptr;
    int _keyListener = 0, _pointerListener = 0;
    bool _owns = false;
    bool _shown = false;
    NodeIndex _cell;
};
