// The interface button every screen uses: an engine button that plays its click sound, blocks a second
// click for a cool-down (0.5 s unless the template says otherwise) and reports hover and press changes.
// UIText (a text with a grey mode) and UIClickSound (the click sound alone) live here too.
#pragma once

#include <functional>
#include <string>

#include "engine/platform/Color.h"
#include "engine/ui/Selectable.h"

namespace engine {
class Graphic;
class Text;
}  // namespace engine

class UIButton : public engine::ComponentOf<UIButton, engine::Button> {
  public:
    UIButton() = default;
    UIButton(const UIButton& other);

    std::function<void(bool)> onHover;
    std::function<void(bool)> onPress;

    float CDTimer() const { return _cdTimer; }
    void SetCDTimer(float value);
    void SetBtnNeedSound(bool needSound);
    void SetBtnSound(const std::string& sound, bool needSound);
    const std::string& BtnSound() const { return _btnSound; }
    engine::Graphic* Raycaster() const { return _raycaster; }

    void PlaySound();
    void CDControl();
    void EnableBtnClick();

    void Awake() override;
    void OnDestroy() override;
    void OnPointerEnter(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;

  private:
    std::string _btnSound;
    bool _hasAddListener = false;
    float _cdTimer = 0.5f;
    engine::Graphic* _raycaster = nullptr;
    int _soundListener = 0;
    int _cdListener = 0;
};

class UIText : public engine::ComponentOf<UIText> {
  public:
    struct TextColor {
        engine::Color Normal;
        engine::Color Gray;
    };
    engine::Color colorGray{0.5f, 0.5f, 0.5f, 1};
    TextColor outlineColor;

    // The text's current colour; UIText keeps none of its own.
    engine::Color colorNormal() const;
    void SetColorNormal(engine::Color c);
    void SetGray(bool isGray);
    bool HasOutline() const { return _hasOutline; }

    void Awake() override;

  private:
    engine::Text* TextComp() const;
    // The engine draws no outline effect, so a text never has one; the outline colours are kept but unused.
    bool _hasOutline = false;
};

class UIClickSound : public engine::ComponentOf<UIClickSound> {
  public:
    void Awake() override;
    void OnDestroy() override;

  private:
    int _listener = 0;
};
