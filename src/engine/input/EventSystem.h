// Routes raw pointer, wheel and key input to the scene. Pointer events go to the topmost graphic under the
// pointer (canvas layers by sort order, then hierarchy order), honouring CanvasGroup blocksRaycasts, the
// graphics' raycastTarget flags and RectMask clipping. A press that moves further than dragThreshold pixels
// becomes a drag and is no longer a click. Backends and tests call the input functions directly; each is
// dispatched at once.
#pragma once

#include <map>
#include <set>

#include "engine/input/EventHandlers.h"
#include "engine/input/Gamepad.h"
#include "engine/input/KeyboardFocus.h"
#include "engine/input/Keys.h"
#include "engine/scene/Signal.h"

namespace engine {

class Graphic;

class EventSystem {
  public:
    explicit EventSystem(World& world) : _world(world), _focus(*this), _gamepad(*this) {}

    float dragThreshold = 10.0f;  // pixels

    // --- raw input (screen pixels, origin top-left)
    void PointerDown(int id, Vec2 pos, bool touch = false);
    void PointerMove(int id, Vec2 pos, bool touch = false);
    void PointerUp(int id, Vec2 pos, bool touch = false);
    // Cancels a press without a click (window focus lost, touch cancelled).
    void PointerCancel(int id);
    void Wheel(Vec2 pos, Vec2 notches);
    void KeyInput(const KeyEvent& e);

    // Called by the host at the end of every frame: clears the frame's key and release records, so input that
    // arrives between frames counts for the next one.
    void EndFrame();

    // --- queries
    // Topmost graphic under a screen point that receives touches; null when none. The graphics of
    // `countAsTarget` take part even while their raycast flag is off (a button on its click cool-down).
    Graphic* Raycast(Vec2 screenPos, const Node* countAsTarget = nullptr) const;
    bool IsPointerPressed(int id) const;
    int PressedPointerCount() const;
    Vec2 PointerPosition(int id) const;  // last known position (zero when never seen)
    bool WasPointerReleasedThisFrame(int id) const { return _releasedThisFrame.count(id) > 0; }
    const PointerEventData* Pointer(int id) const;
    bool IsKeyDown(Key k) const { return _keysDown.count(k) > 0; }
    bool WasKeyPressed(Key k) const { return _keysPressed.count(k) > 0; }
    // The back key (Escape or the platform back key) was pressed this frame.
    bool BackPressed() const { return _backPressed; }

    Signal<const KeyEvent&> onKey;
    Signal<> onBack;
    // A pointer went down (before the press is delivered); keyboard navigation steps aside.
    Signal<int> onPointerDown;

    // Arrow / Tab / Return focus among the pressable elements.
    KeyboardFocus& focus() { return _focus; }
    // Gamepads, reported by the backend; their buttons and stick arrive here as key input.
    GamepadInput& gamepad() { return _gamepad; }

    World& world() const { return _world; }

  private:
    PointerEventData& Data(int id, bool touch);
    void Move(PointerEventData& d, Vec2 pos);
    void EnterExit(PointerEventData& d, Node* hit);
    Node* HitNode(Vec2 pos) const;

    World& _world;
    std::map<int, PointerEventData> _pointers;
    std::set<int> _releasedThisFrame;
    std::set<Key> _keysDown, _keysPressed;
    bool _backPressed = false;
    KeyboardFocus _focus;
    GamepadInput _gamepad;
};

// Delivers to the first node from start upwards that has an enabled T; returns that node (null: none).
template <class T, class Fn>
Node* ExecuteHierarchy(Node* start, Fn&& fn);
// The first node from start upwards that has an enabled T, without delivering.
template <class T>
Node* FindHandler(Node* start);
// Delivers to every enabled T on exactly this node; false when it has none.
template <class T, class Fn>
bool Execute(Node* node, Fn&& fn);

}  // namespace engine

#include "engine/input/EventSystem.inl"
