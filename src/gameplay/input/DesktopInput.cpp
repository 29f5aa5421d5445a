// Keys and focus loss routed to the game screen's buttons.
#include "gameplay/input/DesktopInput.h"

#include <functional>
#include <string>

#include "engine/input/EventSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Selectable.h"
#include "foundation/CommonFunction.h"
#include "foundation/MDebug.h"
#include "foundation/config/ConfigManger.h"
#include "foundation/ui/ScreenCalls.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/input/BoomSelectHandler.h"
#include "gameplay/input/MouseEvent.h"
#include "gameplay/input/SwapSelectHandler.h"

DesktopInput::~DesktopInput() {
    OnDestroy();
}

void DesktopInput::Awake() {
    if (!s_instance) s_instance = this;
}

void DesktopInput::Start() {
    _input = MouseEvent::Input();
    if (_input) _keyListener = _input->onKey.AddListener([this](const engine::KeyEvent& e) { OnKey(e); });
}

void DesktopInput::OnDestroy() {
    // The host takes its event system down before the scene; once unbound it is no longer ours to touch.
    if (_input && _keyListener && MouseEvent::Input() == _input) _input->onKey.RemoveListener(_keyListener);
    _input = nullptr;
    _keyListener = 0;
    if (s_instance == this) s_instance = nullptr;
}

engine::Node* DesktopInput::FindGameUI() {
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    engine::Node* found = nullptr;
    std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
        if (found || !n->activeInHierarchy()) return;
        if (n->name() == GAME_UI) {
            found = n;
            return;
        }
        for (auto& c : n->children()) walk(c.get());
    };
    world->ForEachRoot(walk);
    return found;
}

bool DesktopInput::DialogShowing() {
    UIManager* ui = UIManager::HasInstance() ? UIManager::Instance() : nullptr;
    if (!ui) return false;
    for (const std::string& name : ui->ShowingViews()) {
        const ScreenEntry* info = ui->FindScreen(name);
        if (info && info->popup) return true;
    }
    return false;
}

namespace {
// The toasts of a prop key that cannot act: the mode has no such prop (Classic keeps only the hint and the
// add), or there is nothing to undo yet.
constexpr int kNoUndoHere = 6240, kNoBombHere = 6241, kNoSwapHere = 6242, kNothingToUndo = 6243;

engine::Node* GameButtonNode(std::string_view path) {
    engine::Node* ui = DesktopInput::FindGameUI();
    return ui ? ui->Find(path) : nullptr;
}
// The mode keeps this button off the screen.
bool ButtonHidden(std::string_view path) {
    engine::Node* n = GameButtonNode(path);
    return n && !n->activeInHierarchy();
}
// The button is in sight and would take a tap, but cannot be pressed now (greyed).
bool ButtonIdle(std::string_view path) {
    engine::Node* n = GameButtonNode(path);
    auto* btn = n ? n->GetComponent<engine::Button>() : nullptr;
    return btn && n->activeInHierarchy() && engine::CanvasGroup::NodeBlocksRaycasts(n) &&
           !btn->IsInteractable();
}
void Toast(int textId) {
    CommonFunction::ShowHint(ConfigManger::Instance().GetTextContent(textId));
}
void PressUndo() {
    if (DesktopInput::PressGameButton("NormalBtn/Undo")) return;
    if (ButtonHidden("NormalBtn/Undo"))
        Toast(kNoUndoHere);
    else if (ButtonIdle("NormalBtn/Undo"))
        Toast(kNothingToUndo);
}
}  // namespace

bool DesktopInput::PressGameButton(std::string_view path) {
    engine::Node* btnNode = GameButtonNode(path);
    auto* btn = btnNode ? btnNode->GetComponent<engine::Button>() : nullptr;
    if (!btn || !btnNode->activeInHierarchy() || !btn->IsInteractable() ||
        !engine::CanvasGroup::NodeBlocksRaycasts(btnNode))
        return false;
    btn->Press();
    return true;
}

void DesktopInput::BindGamepad(engine::GamepadInput& pads) {
    using engine::Key;
    using engine::PadButton;
    pads.Bind(PadButton::X, Key::H);
    pads.Bind(PadButton::Y, Key::A);
    pads.Bind(PadButton::LeftShoulder, Key::U);
    pads.Bind(PadButton::RightShoulder, Key::B);
}

void DesktopInput::OnKey(const engine::KeyEvent& e) {
    if (!e.down || e.repeat) return;
    if (!GameManager::HasInstance() || !GameManager::Instance().IsPlaying()) return;
    if (DialogShowing()) return;  // the dialog's buttons take the keys, not the game behind it
    using engine::Key;
    switch (e.key) {
        case Key::H:
            PressGameButton("NormalBtn/Tip");
            break;
        case Key::U:
            PressUndo();
            break;
        case Key::Z:
            if (e.ctrl) PressUndo();
            break;
        case Key::A:
        case Key::Space:
            if (!PressGameButton("NormalBtn/Add")) PressGameButton("NormalBtn/Refresh");
            break;
        // The props the arrows cannot reach while the board cursor owns them: B aims the bomb and, once
        // aimed, sets it off; S starts a swap; Backspace puts an aimed bomb or a swap away.
        case Key::B:
            if (!PressGameButton("NormalBtn/Boom") && !PressGameButton("BoomBtn/Submit") &&
                ButtonHidden("NormalBtn/Boom"))
                Toast(kNoBombHere);
            break;
        case Key::S:
            if (!PressGameButton("NormalBtn/Swap") && ButtonHidden("NormalBtn/Swap")) Toast(kNoSwapHere);
            break;
        case Key::Backspace:
            if (!PressGameButton("BoomBtn/Cancel")) PressGameButton("SwapBtn/SwapCancel");
            break;
        default:
            break;
    }
}

void DesktopInput::OnLifecycle(engine::LifecycleEvent e) {
    if (e != engine::LifecycleEvent::FocusLost && e != engine::LifecycleEvent::Minimized) return;
    if (!GameManager::HasInstance() || !GameManager::Instance().IsPlaying()) return;
    if (PressGameButton("Pause")) return;
    // No game screen button to press: do what it does.
    if (auto* boom = BoomSelectHandler::Instance(); boom && boom->IsEnable()) boom->DisableHander();
    if (auto* swap = SwapSelectHandler::Instance(); swap && swap->IsEnable()) swap->DisableHander();
    ScreenCalls::ShowUI("PauseUI");
}
