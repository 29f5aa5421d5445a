// Touch area of a number cell: presses and enters go to the owner, drags to the nearest scroll view.
#include "gameplay/input/InteractableImage.h"

#include "engine/scene/Node.h"
#include "engine/ui/ScrollRect.h"
#include "gameplay/input/ScrollSpeedControl.h"

void InteractableImage::Start() {
    engine::Node* parent = node() ? node()->parent() : nullptr;
    _scrollRect = parent ? parent->GetComponentInParent<engine::ScrollRect>() : nullptr;
}

void InteractableImage::OnPointerDown(engine::PointerEventData&) {
    if (OnImgDown) OnImgDown();
}

void InteractableImage::OnPointerEnter(engine::PointerEventData&) {
    if (OnImgEnter) OnImgEnter();
}

engine::ScrollRect* InteractableImage::ScrollTarget() {
    // Cells are reused under another parent while scrolling, so look again when the first look found none.
    if (!_scrollRect) Start();
    if (!_scrollRect || ScrollSpeedControl::IsOpenScrollBtn()) return nullptr;
    return _scrollRect;
}

void InteractableImage::OnInitializePotentialDrag(engine::PointerEventData& e) {
    if (auto* s = ScrollTarget()) s->OnInitializePotentialDrag(e);
}
void InteractableImage::OnBeginDrag(engine::PointerEventData& e) {
    if (auto* s = ScrollTarget()) s->OnBeginDrag(e);
}
void InteractableImage::OnDrag(engine::PointerEventData& e) {
    if (auto* s = ScrollTarget()) s->OnDrag(e);
}
void InteractableImage::OnEndDrag(engine::PointerEventData& e) {
    // An end always reaches the view so a drag begun before the stick was switched on does not hang.
    if (!_scrollRect) Start();
    if (_scrollRect) _scrollRect->OnEndDrag(e);
}
