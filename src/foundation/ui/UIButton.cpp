// Interface button behaviour (click sound, cool-down, hover and press reports), grey-able text, click sound.
#include "foundation/ui/UIButton.h"

#include "engine/scene/Node.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/MDebug.h"
#include "foundation/Scheduler.h"
#include "foundation/ui/UISound.h"

// Without a Handler the sound name only goes to the log, so callers need not check whether sound
// is set up.
void UISound::PlayOneShot(std::string_view name) {
    if (Handler)
        Handler(name);
    else
        MDebug::Log(std::string("ui sound: ") + std::string(name));
}

// A copy is a fresh button: its listeners are added again when it wakes.
UIButton::UIButton(const UIButton& other)
    : engine::ComponentOf<UIButton, engine::Button>(other),
      _btnSound(other._btnSound),
      _cdTimer(other._cdTimer) {}

void UIButton::Awake() {
    engine::Button::Awake();
    if (!_hasAddListener) {
        // The flag and the listener id together keep the sound from being added twice, which would
        // play it twice per click.
        _soundListener = onClick.AddListener([this] { PlaySound(); });
        _hasAddListener = true;
    }
    if (_cdTimer > 0) _cdListener = onClick.AddListener([this] { CDControl(); });
    // The cool-down works by switching off touches on this graphic. The button's own Image is
    // preferred, then its target graphic; with neither it stays null and CDControl can only warn.
    _raycaster = node()->GetComponent<engine::Image>();
    if (!_raycaster) _raycaster = TargetGraphic();
}

// Id 0 means no listener is registered. The cool-down timer goes too, because its callback holds
// this button.
void UIButton::OnDestroy() {
    if (_soundListener) onClick.RemoveListener(_soundListener);
    if (_cdListener) onClick.RemoveListener(_cdListener);
    _soundListener = _cdListener = 0;
    Scheduler::Instance().RemoveTimer(OnScheduler(this, "UIButton.EnableBtnClick", [] {}));
}

void UIButton::PlaySound() {
    // The default is written back, so BtnSound() returns "btn" once an unnamed button has played.
    if (_btnSound.empty()) _btnSound = "btn";
    UISound::PlayOneShot(_btnSound);
}

// Runs as a click listener, so the click that starts the cool-down still counts and only later
// ones are blocked. With 0.5 the graphic takes touches again half a second later.
void UIButton::CDControl() {
    if (_raycaster)
        _raycaster->SetRaycastTarget(false);
    else
        MDebug::LogWarning("按钮的碰撞检测图片为空，可能导致按钮CD控制失败");
    OnScheduler enable(this, "UIButton.EnableBtnClick", [this] { EnableBtnClick(); });
    // Removing first leaves a single pending timer, so a second call restarts the wait instead of
    // ending it early.
    Scheduler::Instance().RemoveTimer(enable);
    Scheduler::Instance().AddTimer(_cdTimer, false, enable);
}

void UIButton::EnableBtnClick() {
    if (_raycaster) _raycaster->SetRaycastTarget(true);
}

// The listener changes only when the value crosses zero. Going from 0.5 to 2 keeps it, and the
// next click waits 2 s because CDControl reads the value then. Setting 0 during a cool-down leaves
// its timer running, so the button still comes back.
void UIButton::SetCDTimer(float value) {
    bool had = _cdTimer > 0;
    _cdTimer = value;
    if (!had && value > 0 && !_cdListener) _cdListener = onClick.AddListener([this] { CDControl(); });
    if (had && value <= 0 && _cdListener) {
        onClick.RemoveListener(_cdListener);
        _cdListener = 0;
    }
}

// The listener id tells whether the sound is on, so asking for the state it already has does
// nothing.
void UIButton::SetBtnNeedSound(bool needSound) {
    if (needSound && !_soundListener) {
        _soundListener = onClick.AddListener([this] { PlaySound(); });
        _hasAddListener = true;
    } else if (!needSound && _soundListener) {
        onClick.RemoveListener(_soundListener);
        _soundListener = 0;
        _hasAddListener = false;
    }
}

void UIButton::SetBtnSound(const std::string& sound, bool needSound) {
    // An empty name keeps the current sound; needSound applies either way.
    if (!sound.empty()) _btnSound = sound;
    SetBtnNeedSound(needSound);
}

// In the four pointer handlers the engine button updates itself first, then the optional hook is
// told: true for enter and down, false for exit and up.
void UIButton::OnPointerEnter(engine::PointerEventData& e) {
    engine::Button::OnPointerEnter(e);
    if (onHover) onHover(true);
}
void UIButton::OnPointerExit(engine::PointerEventData& e) {
    engine::Button::OnPointerExit(e);
    if (onHover) onHover(false);
}
void UIButton::OnPointerDown(engine::PointerEventData& e) {
    engine::Button::OnPointerDown(e);
    if (onPress) onPress(true);
}
void UIButton::OnPointerUp(engine::PointerEventData& e) {
    engine::Button::OnPointerUp(e);
    if (onPress) onPress(false);
}

// Looked up on each call and null when there is no node or no text; the callers then do nothing or
// return a default colour.
engine::Text* UIText::TextComp() const {
    return node() ? node()->GetComponent<engine::Text>() : nullptr;
}

engine::Color UIText::colorNormal() const {
    engine::Text* t = TextComp();
    return t ? t->color() : engine::Color{};
}

void UIText::SetColorNormal(engine::Color c) {
    if (engine::Text* t = TextComp()) t->SetColor(c);
}

void UIText::Awake() {
    // Both outline colours start as the outline's own colour; with no outline they stay unused.
    outlineColor.Normal = outlineColor.Gray = colorNormal();
}

void UIText::SetGray(bool isGray) {
    if (engine::Text* t = TextComp()) t->SetColor(isGray ? colorGray : t->color());
}

void UIClickSound::Awake() {
    // Without a button on the same node no listener is added and the id stays 0, which OnDestroy
    // checks.
    if (auto* b = node()->GetComponent<engine::Button>())
        _listener = b->onClick.AddListener([] { UISound::PlayOneShot("btn"); });
}

void UIClickSound::OnDestroy() {
    // The button is looked up again rather than remembered, so one already gone from the node is
    // simply skipped.
    if (auto* b = node()->GetComponent<engine::Button>(); b && _listener)
        b->onClick.RemoveListener(_listener);
    _listener = 0;
}
