// Behaviour of the scroll-stick placement screen. The knob copy sits in a full-screen group with the stick's
// default corner as its anchor, so its anchored position is the stick's stored place as it is.
#include "gameplay/screen/BtnSettingUI.h"

#include <memory>
#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Selectable.h"
#include "foundation/MDebug.h"
#include "foundation/ui/ScreenCalls.h"
#include "foundation/ui/UIButton.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/input/ScrollSpeedBtn.h"
#include "gameplay/input/ScrollSpeedControl.h"

namespace {

constexpr const char* kBoardPath = "/Map_Classic";

}  // namespace

// The stick's right-hand preset; without the stick, where the template puts the knob.
engine::Vec2 BtnSettingUI::DefaultPos() const {
    if (ScrollSpeedControl* c = ScrollSpeedControl::Instance()) return c->RightBtnPos.AnchorPosition;
    return Btn_Target ? Btn_Target->OriginalPos() : engine::Vec2{};
}

void BtnSettingUIBase::OnInitialize(engine::Node*) {
    Btn_Target = Bind<ScrollSpeedBtnInSetting>("SlideBtnGroup/target");
    Btn_Reset = Bind<UIButton>("SlideBtnGroup/Reset");
    Tog_Scroll = Bind<engine::Toggle>("Scroll");
    Tog_SlideBtn = Bind<engine::Toggle>("SlideBtn");
    Btn_Save = Bind<UIButton>("Save");
}

void BtnSettingUI::OnInitialize(engine::Node* uiRoot) {
    BtnSettingUIBase::OnInitialize(uiRoot);
    // The knob takes its rest place from the template now, before any opening moves it.
    if (Btn_Target) Btn_Target->Start();
    if (Btn_Reset) Btn_Reset->onClick.AddListener([this] { OnReset(); });
    if (Btn_Save) Btn_Save->onClick.AddListener([this] { OnSave(); });
    // The two toggles are one choice: turning either on or off sets the other to the opposite.
    if (Tog_Scroll && Tog_SlideBtn) {
        Tog_Scroll->onValueChanged.AddListener([this](bool on) { Tog_SlideBtn->SetIsOn(!on, false); });
        Tog_SlideBtn->onValueChanged.AddListener([this](bool on) { Tog_Scroll->SetIsOn(!on, false); });
    }
}

void BtnSettingUI::OnShow(const UIParams& paras) {
    _inGame = UIParam<bool>(paras, 0, false);
    if (!_inGame) {
        ScreenCalls::CloseUI("MenuUI");
        ScreenCalls::CloseUI("SettingUI");
        SetBoardAlpha(1.0f);
    }
    ScrollSpeedControl* control = ScrollSpeedControl::Instance();
    if (Btn_Target) Btn_Target->SetAnchorPosition(control ? control->AnchorPosition() : DefaultPos());
    const bool enabled = ScrollSpeedControl::IsOpenScrollBtn();
    if (Tog_SlideBtn) Tog_SlideBtn->SetIsOn(enabled, false);
    if (Tog_Scroll) Tog_Scroll->SetIsOn(!enabled, false);
}

void BtnSettingUI::OnReset() {
    if (Btn_Target) Btn_Target->SetAnchorPosition(DefaultPos());
}

void BtnSettingUI::OnSave() {
    ScrollSpeedControl* control = ScrollSpeedControl::Instance();
    if (!control) {
        // The stick lives in the board scene; without it there is nothing to store the choice in.
        MDebug::LogError("BtnSettingUI: no scroll stick in the scene, the choice is not saved");
    } else {
        if (Tog_SlideBtn) control->SetScrollBtnState(Tog_SlideBtn->isOn());
        if (Btn_Target) {
            const engine::Vec2 p = Btn_Target->node()->rect().anchoredPosition();
            control->SetBtnPos(p.x, p.y);
        }
    }
    ScreenCalls::CloseUI(NAME);
    if (!_inGame) {
        SetBoardAlpha(0.0f);
        ScreenCalls::ShowUI("MenuUI");
    }
}

void BtnSettingUI::SetBoardAlpha(float alpha) {
    engine::World* world = engine::World::Current();
    engine::Node* board = world ? world->Find(kBoardPath) : nullptr;
    engine::CanvasGroup* group = board ? board->GetComponent<engine::CanvasGroup>() : nullptr;
    if (!group) {
        MDebug::LogError(std::string("BtnSettingUI: no board group at \"") + kBoardPath + "\"");
        return;
    }
    group->SetAlpha(alpha);
}
