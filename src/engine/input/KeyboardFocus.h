// Keyboard focus among the buttons and toggles a pointer could press right now: arrows move it to the
// nearest one in that direction, Tab / Shift+Tab in reading order, Return presses it through the click path.
// The EventSystem owns one; it wakes on the first navigation key and is dropped by any pointer press.
#pragma once

#include <vector>

#include "engine/input/EventHandlers.h"
#include "engine/input/Keys.h"
#include "engine/platform/Color.h"
#include "engine/scene/Math.h"

namespace engine {

class EventSystem;
class Node;
class Selectable;

class KeyboardFocus {
  public:
    explicit KeyboardFocus(EventSystem& input) : _input(input) {}
    ~KeyboardFocus();
    KeyboardFocus(const KeyboardFocus&) = delete;
    KeyboardFocus& operator=(const KeyboardFocus&) = delete;

    // Look of the focus mark: a frame this much outside the focused element (layout units).
    Color frameColor{0.16f, 0.42f, 0.93f, 1.0f};
    float frameWidth = 5.0f;
    float frameMargin = 6.0f;

    // Off: keys are left alone and any focus is dropped (the game turns it off while the arrows are its own).
    void SetEnabled(bool on);
    bool enabled() const { return _enabled; }

    // Handles arrows, Tab and Return; true when the key was taken.
    bool OnKey(const KeyEvent& e);
    // A pointer was pressed: keyboard focus ends.
    void Drop();
    // End of frame: a focused element that can no longer be pressed (its screen closed, a veil over it)
    // loses the mark.
    void Refresh();

    Selectable* focused() const;

    // The selectables a pointer could press now: active, interactable and the topmost under their centre.
    std::vector<Selectable*> Candidates() const;
    // Whether a press at the element's centre reaches it. A button on its own click cool-down still counts
    // unless `strict` (a press then does nothing, so Return must not go through either).
    bool IsCandidate(Selectable* s, bool strict = false) const;

    // Pure choices, exposed for tests: the index of the best target from `from` (screen pixels, y down) in
    // direction (dx, dy), or -1; the reading order of centres (rows top to bottom, then left to right).
    static int PickInDirection(Vec2 from, Vec2 dir, const std::vector<Vec2>& centres);
    static std::vector<int> ReadingOrder(const std::vector<Rect>& boxes);

  private:
    void SetFocus(Selectable* s);
    void PlaceMark();
    float FrameRadius(Node* target) const;
    Vec2 ScreenCentre(Selectable* s) const;
    Rect ScreenBox(Selectable* s) const;

    EventSystem& _input;
    bool _enabled = true;
    NodeRef _focused;  // the focused selectable's node
    NodeRef _mark;     // the frame node, a child of the focused node while shown
};

}  // namespace engine
