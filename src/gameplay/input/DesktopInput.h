// Desktop keys and window focus during a game: H asks for a hint, U or Ctrl+Z undoes, A or Space adds numbers
// (or refreshes in Dynamic), B aims and fires the bomb, S starts a swap, Backspace cancels either, and losing
// the window's focus pauses. Each goes through the game screen's own
// button, so a key does exactly what a click on that button does. While a dialog is over the game none of
// these act: the dialog's own focus keys do. Escape is the back key (the frame loop).
// A gamepad plays through the same keys: the d-pad and the left stick are the arrows, A is Return, B and
// Start are Escape, X the hint, Y add, the left shoulder undo and the right shoulder the bomb.
#pragma once

#include <string_view>

#include "engine/input/Keys.h"
#include "engine/scene/Component.h"
#include "foundation/ServiceRegistry.h"

namespace engine {
class Button;
class EventSystem;
class GamepadInput;
class Node;
}  // namespace engine

class DesktopInput : public engine::ComponentOf<DesktopInput> {
  public:
    static constexpr std::string_view GAME_UI = "GameUI";

    // The one listening to the keys (the board scene holds one), or null.
    static DesktopInput* Instance() { return s_instance; }

    DesktopInput() = default;
    DesktopInput(const DesktopInput& o) : ComponentOf(o) {}
    ~DesktopInput() override;

    // Listens to the keys of this event system (MouseEvent's when none is given).
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OnKey(const engine::KeyEvent& e);
    // Binds the pad's game buttons to the keys above (the engine binds the arrows, Return and Escape).
    static void BindGamepad(engine::GamepadInput& pads);
    void OnLifecycle(engine::LifecycleEvent e);

    // The open game screen's root, or null.
    static engine::Node* FindGameUI();
    // True while a dialog (a screen that pops in over others) is showing.
    static bool DialogShowing();
    // Presses the game screen's button at `path` when it is shown and interactable; false otherwise.
    static bool PressGameButton(std::string_view path);

  private:
    static inline ContextSlot<DesktopInput*> s_instance;
    engine::EventSystem* _input = nullptr;
    int _keyListener = 0;
};
