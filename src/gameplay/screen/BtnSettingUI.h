// The scroll-stick placement screen: the player drags a copy of the stick's knob to where it should sit,
// picks swiping or the stick for scrolling, and saves both into the stick's persisted switch and place.
#pragma once

#include "engine/scene/Math.h"
#include "foundation/ui/UIBase.h"

class ScrollSpeedBtnInSetting;
class UIButton;
namespace engine {
class Toggle;
}

class BtnSettingUIBase : public UIBase {
  public:
    void OnInitialize(engine::Node* uiRoot) override;

  protected:
    ScrollSpeedBtnInSetting* Btn_Target = nullptr;
    UIButton* Btn_Reset = nullptr;
    engine::Toggle* Tog_Scroll = nullptr;
    engine::Toggle* Tog_SlideBtn = nullptr;
    UIButton* Btn_Save = nullptr;
};

class BtnSettingUI : public BtnSettingUIBase {
  public:
    static constexpr const char* NAME = "BtnSettingUI";

    void OnInitialize(engine::Node* uiRoot) override;
    // Argument 0: true when opened from a running game.
    void OnShow(const UIParams& paras) override;

    void OnReset();
    void OnSave();

  private:
    engine::Vec2 DefaultPos() const;
    // Shows or hides the classic board behind the screen (only outside a game, where nothing else shows it).
    static void SetBoardAlpha(float alpha);
    bool _inGame = false;
};
