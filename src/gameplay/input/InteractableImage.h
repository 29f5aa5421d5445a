// A touch area that draws nothing: the number cells use it to report presses and slides to the selection
// input, and hand drags on to the board's scroll view (unless the scroll stick has taken over scrolling).
#pragma once

#include <functional>

#include "engine/input/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace engine {
class ScrollRect;
}

class InteractableImage : public engine::ComponentOf<InteractableImage, engine::Graphic>,
                          public engine::IPointerDownHandler,
                          public engine::IPointerEnterHandler,
                          public engine::IInitializePotentialDragHandler,
                          public engine::IBeginDragHandler,
                          public engine::IDragHandler,
                          public engine::IEndDragHandler {
  public:
    InteractableImage() = default;
    // Copies are fresh touch areas: their owner sets the callbacks again.
    InteractableImage(const InteractableImage& o) : ComponentOf(o) {}

    std::function<void()> OnImgDown;
    std::function<void()> OnImgEnter;

    void Start() override;
    void Draw(engine::DrawContext&) override {}

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerEnter(engine::PointerEventData& e) override;
    void OnInitializePotentialDrag(engine::PointerEventData& e) override;
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

    engine::ScrollRect* scrollRect() const { return _scrollRect; }

  private:
    engine::ScrollRect* ScrollTarget();
    engine::ScrollRect* _scrollRect = nullptr;
};
