// The scroll stick's knob: a drag moves it inside its parent and reports the offset from its rest point;
// release puts it back (offset 0). The settings copy keeps its place on release, where the player put it.
#pragma once

#include <functional>

#include "engine/input/EventHandlers.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

class ScrollSpeedBtn : public engine::ComponentOf<ScrollSpeedBtn>,
                       public engine::IPointerDownHandler,
                       public engine::IPointerUpHandler,
                       public engine::IBeginDragHandler,
                       public engine::IDragHandler,
                       public engine::IEndDragHandler {
  public:
    ScrollSpeedBtn() = default;
    ScrollSpeedBtn(const ScrollSpeedBtn& o) : ComponentOf(o), returnsToRest(o.returnsToRest) {}

    std::function<void(engine::Vec2)> OnBtnDrag;
    std::function<void()> OnBtnDown;
    std::function<void()> OnBtnUp;
    // False for the settings copy (ScrollSpeedBtnInSetting).
    bool returnsToRest = true;

    void Start() override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnBeginDrag(engine::PointerEventData&) override {}
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData&) override {}

    void SetPosition(engine::Vec2 localPoint);
    void SetAnchorPosition(engine::Vec2 pos);
    engine::Vec2 OriginalPos() const { return _originalPos; }

  private:
    // The screen point in the parent's rectangle space; false when it cannot be mapped.
    bool ScreenToParent(const engine::PointerEventData& e, engine::Vec2& out) const;
    engine::Vec2 _originalPos;
    bool _started = false;
};

// The knob's copy in the settings screen.
class ScrollSpeedBtnInSetting : public engine::ComponentOf<ScrollSpeedBtnInSetting, ScrollSpeedBtn> {
  public:
    ScrollSpeedBtnInSetting() { returnsToRest = false; }
};
