// Row view layout, recycling, scrolling and the smooth row deletion, and its animation companion.
#include "gameplay/view/UIDynamic.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/scene/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/MDebug.h"
#include "foundation/Scheduler.h"

// Looks for a group on the node first and adds one only if there is none, then keeps the pointer
// for later calls.
engine::CanvasGroup* UIDynamicItem::GetCanvaGroup() {
    if (!_canvasGroup) {
        _canvasGroup = node()->GetComponent<engine::CanvasGroup>();
        if (!_canvasGroup) _canvasGroup = node()->AddComponent<engine::CanvasGroup>();
    }
    return _canvasGroup;
}

UIDynamic::UIDynamic(const UIDynamic& o)
    : engine::ComponentOf<UIDynamic>(o),
      arrangement(o.arrangement),
      maxPerLine(o.maxPerLine),
      cellWidth(o.cellWidth),
      cellHeight(o.cellHeight),
      widthSpace(o.widthSpace),
      hegithSpace(o.hegithSpace),
      viewCount(o.viewCount),
      AppendSize(o.AppendSize),
      scrollRect(o.scrollRect),
      content(o.content),
      goItemTemplate(o.goItemTemplate),
      ItemFadeIn(o.ItemFadeIn) {}

void UIDynamic::RemapReferences(const engine::NodeMap& map) {
    Remap(content, map);
    Remap(goItemTemplate, map);
    if (scrollRect) {
        engine::Node* n = scrollRect->node();
        Remap(n, map);
        // The map translates nodes, not components, so the scroll view is followed through its
        // node and looked up again on the new one. If the node was not remapped, the pointer stays
        // as it is.
        if (n != scrollRect->node()) scrollRect = n ? n->GetComponent<engine::ScrollRect>() : nullptr;
    }
}

void UIDynamic::Awake() {
    Listen();
    // A template that lives among the views is moved aside where no line is drawn.
    if (goItemTemplate && content && goItemTemplate->IsChildOf(node())) {
        goItemTemplate->rect().SetAnchoredPosition(PositionOf(-1));
    }
}

// Called from Awake and again from each Init, so scrollRect may also be assigned after Awake.
// Remembering the scroll view already listened to keeps a repeated call from adding a second
// listener.
void UIDynamic::Listen() {
    if (!scrollRect || _listenedScroll == scrollRect) return;
    _scrollListener = scrollRect->onValueChanged.AddListener([this](engine::Vec2) { OnScroll(); });
    _listenedScroll = scrollRect;
}

void UIDynamic::OnDestroy() {
    if (_listenedScroll && _scrollListener) _listenedScroll->onValueChanged.RemoveListener(_scrollListener);
    // The empty handles stand for the ones added in DeleteLineSmoothly: owner and name identify
    // them, so the names must stay the same in both places. A timer left behind would call into a
    // destroyed object.
    Scheduler::Instance().RemoveTimer(OnScheduler(this, "UIDynamic.shrink", [] {}));
    Scheduler::Instance().RemoveFrame(OnScheduler(this, "UIDynamic.refresh", [] {}));
    UpdateItem = nullptr;
    UpdateItem2 = nullptr;
    CollectItem = nullptr;
    goItemTemplate = nullptr;
    scrollRect = nullptr;
    _listenedScroll = nullptr;
    listItem.clear();
    unUseItem.clear();
}

// Finds or adds the companion on the same node and points it back at this view, so callers can use
// the result without a null test.
UIDynamicAnim* UIDynamic::Anim() {
    if (!_dynamicAnim) {
        _dynamicAnim = node()->GetComponent<UIDynamicAnim>();
        if (!_dynamicAnim) _dynamicAnim = node()->AddComponent<UIDynamicAnim>();
        _dynamicAnim->UIDynamicComp = this;
    }
    return _dynamicAnim;
}

engine::Vec2 UIDynamic::PositionOf(int i) const {
    int per = std::max(maxPerLine, 1);
    // Integer division rounds towards zero, so index -1 lands on line 0, column -1: left of the content.
    if (arrangement == Arrangement::Vertical)
        return {(i % per) * (cellWidth + widthSpace), -(i / per) * (cellHeight + hegithSpace)};
    return {(i / per) * (cellWidth + widthSpace), -(i % per) * (cellHeight + hegithSpace)};
}

// Two cells left of and two above the first item, for instance (-400, 400) with 200 by 200 cells
// without gaps.
engine::Vec2 UIDynamic::ParkingPosition() const {
    return {-2 * (cellWidth + widthSpace), 2 * (cellHeight + hegithSpace)};
}

// Only the node is cached, its size is read on each call, so a resized viewport is followed.
// Without a scroll view the length is 0.
float UIDynamic::ViewportLength() {
    if (!_scrollRectTrans && scrollRect)
        _scrollRectTrans = scrollRect->viewport ? scrollRect->viewport : scrollRect->node();
    if (!_scrollRectTrans) return 0;
    engine::Vec2 s = _scrollRectTrans->rect().size();
    return arrangement == Arrangement::Vertical ? s.y : s.x;
}

// Scrolling forward moves vertical content up (y grows) and horizontal content left (x falls),
// hence the changed sign. The clamp keeps a drag past either end from giving a line before the
// first or beyond the last scroll position.
float UIDynamic::ScrollOffset() {
    if (!content) return 0;
    engine::Vec2 p = content->rect().anchoredPosition();
    float y = arrangement == Arrangement::Vertical ? p.y : -p.x;
    return std::clamp(y, 0.0f, MaxAnchorPos);
}

int UIDynamic::GetCurScrollPerLineIndex() {
    float step = LineStep();
    if (step <= 0) return 0;
    return static_cast<int>(std::floor(ScrollOffset() / step));
}

bool UIDynamic::CheckReferences() {
    if (scrollRect && content && goItemTemplate) return true;
    MDebug::LogError("UIDynamic on " + (node() ? node()->GetPath() : std::string("?")) +
                     ": please check the references scrollRect, content and goItemTemplate");
    if (!scrollRect) MDebug::LogError("UIDynamic: the scroll view is missing");
    if (!content) MDebug::LogError("UIDynamic: the content is missing");
    if (!goItemTemplate) MDebug::LogError("UIDynamic: the item template is missing");
    return false;
}

// Sizes the content for dataCount and updates MaxAnchorPos. If the content shrinks so far that the
// current offset lies past its new end, it is also moved back, at once or by a slide. The callback
// runs after the slide, or immediately when there is none. The content must not be null.
void UIDynamic::SetUpdateContentSize(bool smoothly, std::function<void()> callback) {
    int lines = LineCount();
    engine::Vec2 size = content->rect().size();
    bool vertical = arrangement == Arrangement::Vertical;
    float step = vertical ? cellHeight : cellWidth;
    float gap = vertical ? hegithSpace : widthSpace;
    // Gaps lie only between lines: 3 lines of 200 with a gap of 10 make 620, plus the append.
    float newLen = step * lines + gap * std::max(lines - 1, 0) + (vertical ? AppendSize.y : AppendSize.x);
    // The cross size is the content's own plus the append, taken from the first layout so that repeated
    // refreshes do not keep widening it.
    if (_baseWidth < 0) _baseWidth = vertical ? size.x : size.y;
    float newCross = _baseWidth + (vertical ? AppendSize.x : AppendSize.y);
    float curLen = vertical ? size.y : size.x;
    float view = ViewportLength();
    float newMax = std::max(newLen - view, 0.0f);
    // With the pivot at the top left the content grows right and down, so a new size does not
    // shift the lines already shown.
    content->rect().SetPivot({0, 1});
    auto setSize = [&] {
        content->rect().SetSize(vertical ? engine::Vec2{newCross, newLen} : engine::Vec2{newLen, newCross});
    };
    auto offsetPos = [&](float off) {
        engine::Vec2 p = content->rect().anchoredPosition();
        return vertical ? engine::Vec2{p.x, off} : engine::Vec2{-off, p.y};
    };
    float offset = vertical ? content->rect().anchoredPosition().y : -content->rect().anchoredPosition().x;
    MaxAnchorPos = newMax;
    // Ten lines of 200 in a view of 800 allow an offset up to 1200. Cut to six lines, the limit is
    // 400: an offset of 900 is brought back to 400, while one of 300 stays.
    if (newLen < curLen && offset > newMax) {
        if (smoothly) {
            // Vertical dragging is off for as long as the slide lasts, so that the two do not move
            // the content against each other.
            Anim()->DisableVertival(0.3f);
            setSize();
            Anim()->DoAnchorPos(content, offsetPos(newMax), 0.3f, std::move(callback));
            return;
        }
        setSize();
        content->rect().SetAnchoredPosition(offsetPos(newMax));
        if (callback) callback();
        return;
    }
    setSize();
    if (callback) callback();
}

void UIDynamic::Init(int n) {
    // Holds the old count while the views are built, so CreateItem can tell new items: going from
    // 10 to 12 fades in 10 and 11 when ItemFadeIn is set. It is brought level at the end, so
    // scrolling later fades nothing.
    lastDataCount = dataCount;
    if (!CheckReferences()) return;
    Listen();
    dataCount = std::max(n, 0);
    SetUpdateContentSize(false, {});
    if (curScrollPerLineIndex == -1) {
        SetUpdateRectItem(0, false);
    } else if (dataCount < lastDataCount) {
        SetUpdateRectItem(GetCurScrollPerLineIndex(), true);
    } else {
        SetUpdateRectItem(curScrollPerLineIndex, true);
    }
    lastDataCount = dataCount;
}

// Only items that have a view at the moment are found; for one scrolled out of range the result is
// null.
UIDynamicItem* UIDynamic::ViewOf(int dataIndex) const {
    for (UIDynamicItem* v : listItem)
        if (v->DataIndex == dataIndex) return v;
    return nullptr;
}

void UIDynamic::PlaceItem(UIDynamicItem* view, int i) {
    view->node()->rect().SetAnchoredPosition(PositionOf(i));
}

// Either callback may be unset. The extra number in the second names the view itself and stays the
// same when the view is reused for other items.
void UIDynamic::Bind(UIDynamicItem* view, int i) {
    if (UpdateItem) UpdateItem(view->node(), i);
    if (UpdateItem2) UpdateItem2(view->node(), i, view->ItemIndex);
}

void UIDynamic::SetUpdateRectItem(int line, bool force) {
    int per = std::max(maxPerLine, 1);
    int start = line * per;
    int end = std::min((line + viewCount) * per, dataCount);
    curScrollPerLineIndex = line;
    // Runs backwards because CollectOne erases from listItem.
    for (int k = static_cast<int>(listItem.size()) - 1; k >= 0; --k) {
        UIDynamicItem* v = listItem[k];
        if (v->DataIndex < start || v->DataIndex >= end) CollectOne(v);
    }
    // The views left are all in range: index them by line position once instead of searching per item.
    _slots.assign(static_cast<size_t>(std::max(end - start, 0)), nullptr);
    for (UIDynamicItem* v : listItem) _slots[static_cast<size_t>(v->DataIndex - start)] = v;
    for (int i = start; i < end; ++i) {
        UIDynamicItem* v = _slots[static_cast<size_t>(i - start)];
        if (v) {
            // On a plain scroll the views that stay are already placed and bound. After a data
            // change they may show old content, so force does both again.
            if (force) {
                PlaceItem(v, i);
                Bind(v, i);
            }
        } else {
            CreateItem(i);
        }
    }
}

// Reuses the view that has been parked longest, or clones the template when none is spare. The
// clone gets top left anchors and pivot, which PositionOf counts on, and a number it keeps for
// good.
void UIDynamic::CreateItem(int i) {
    UIDynamicItem* view = nullptr;
    if (!unUseItem.empty()) {
        view = unUseItem.front();
        unUseItem.pop_front();
    } else {
        if (!goItemTemplate || !content) {
            MDebug::LogError("UIDynamic.CreateItem: no template or content to create a view in");
            return;
        }
        engine::Node* copy = engine::Node::Instantiate(*goItemTemplate, content);
        copy->rect().SetAnchors({0, 1}, {0, 1});
        copy->rect().SetPivot({0, 1});
        view = copy->AddComponent<UIDynamicItem>();
        view->ItemIndex = _itemIndex++;
    }
    if (ItemFadeIn && i >= lastDataCount) Anim()->FadeIn(view->node());
    view->DataIndex = i;
    PlaceItem(view, i);
    char name[16];
    std::snprintf(name, sizeof name, "%05d", i);
    view->node()->SetName(name);
    view->node()->SetActive(true);
    listItem.push_back(view);
    // Bound last, so the owner's callback meets a view that is placed, active and already in
    // listItem.
    Bind(view, i);
}

// Parks a view for reuse and removes it from listItem, so a loop over that list must run backwards
// when it calls this. The owner hears of it last, with -1 in place of an item index.
void UIDynamic::CollectOne(UIDynamicItem* view) {
    // A slide or fade still pending belongs to the row this view showed: left running, it would carry the
    // view, once reused for another row, back to the old row's place (or leave it half faded).
    StopAnimations(view);
    view->DataIndex = -1;
    view->node()->SetName("collectItem");
    listItem.erase(std::remove(listItem.begin(), listItem.end(), view), listItem.end());
    unUseItem.push_back(view);
    view->node()->rect().SetAnchoredPosition(ParkingPosition());
    view->node()->SetActive(false);
    if (CollectItem) CollectItem(view->node(), -1);
}

// The group is only looked up, not added, so views that never faded do not gain one.
void UIDynamic::StopAnimations(UIDynamicItem* view) {
    Anim()->KillTweener(view->node());
    if (auto* g = view->node()->GetComponent<engine::CanvasGroup>()) g->SetAlpha(1);
}

// Before the first Init the line is -1 and scrolling is ignored. Afterwards work is done only when
// the first line changes, not for movement within a line.
void UIDynamic::OnScroll() {
    if (curScrollPerLineIndex < 0 || !content) return;
    int first = GetCurScrollPerLineIndex();
    if (first != curScrollPerLineIndex) SetUpdateRectItem(first, false);
}

void UIDynamic::SetIndexInSightSmoothly(int dataIndex, float duration,
                                        std::function<void(engine::Node*)> callback) {
    Anim()->SetIndexInSightSmoothly(dataIndex, duration, std::move(callback));
}

// Both start and count are in data items, not lines. Deleting 9 items from index 9 collects the
// views of 9 to 17 and slides the view of item 20 to the place of item 11. The loop runs backwards
// because CollectOne erases from the list.
void UIDynamic::DeleteLineSmoothly(int start, int count, float duration, float delay) {
    if (count <= 0) return;
    UIDynamicAnim* anim = Anim();
    for (int k = static_cast<int>(listItem.size()) - 1; k >= 0; --k) {
        UIDynamicItem* v = listItem[k];
        if (v->DataIndex >= start && v->DataIndex < start + count) {
            CollectOne(v);
        } else if (v->DataIndex >= start + count) {
            // Its earlier slide is replaced by one to the new row.
            StopAnimations(v);
            v->DataIndex -= count;
            anim->TweenItemPos(v->node(), PositionOf(v->DataIndex), duration, delay);
        }
        // A view above the deleted rows keeps its row, so a slide it still has from an earlier deletion
        // already ends there; stopping it would leave the view between two rows.
    }
    dataCount -= count;
    anim->DisableVertival(0.3f);
    // The content keeps its old length until the slides are over, then shrinks, and a frame timer
    // afterwards runs Init, which fills the freed places with views and rebinds all. Removing the
    // pending timer first means that a second deletion during the slides restarts the wait, so one
    // shrink serves both.
    OnScheduler shrink(this, "UIDynamic.shrink", [this] {
        if (!content) return;
        SetUpdateContentSize(true, [this] {
            OnScheduler refresh(this, "UIDynamic.refresh", [this] { Init(dataCount); });
            Scheduler::Instance().RemoveFrame(refresh);
            Scheduler::Instance().AddFrame(2, false, refresh);
        });
    });
    Scheduler::Instance().RemoveTimer(shrink);
    Scheduler::Instance().AddTimer(duration + delay, false, shrink);
}

void UIDynamicAnim::Init() {
    if (node()) UIDynamicComp = node()->GetComponent<UIDynamic>();
}

// The callback runs on its own timer after the duration, whether or not any scrolling is needed. A
// new call replaces both callback and timer, so an earlier callback still waiting is dropped.
void UIDynamicAnim::SetIndexInSightSmoothly(int index, float duration,
                                            std::function<void(engine::Node*)> callback) {
    _callback = std::move(callback);
    _callbackIndex = index;
    OnScheduler handle(this, "UIDynamicAnim.callback", [this] { HandleCallback(); });
    Scheduler::Instance().RemoveTimer(handle);
    Scheduler::Instance().AddTimer(duration, false, handle);
    UIDynamic* d = UIDynamicComp;
    if (!d || !d->scrollRect) return;
    float step = d->LineStep();
    float v = d->ViewportLength();
    int f = d->GetCurScrollPerLineIndex();
    int k = step > 0 ? static_cast<int>(std::floor(v / step)) : 0;
    int L = index / std::max(d->maxPerLine, 1);
    if (L >= f + 1 && L <= f + k) return;
    // Content that fits the view has nothing to scroll, and the divisions below need a limit above
    // 0.
    if (d->MaxAnchorPos <= 0) return;
    float target;
    if (L <= f) {
        target = 1 - std::min(step * L / d->MaxAnchorPos, 1.0f);
    } else {
        float ratio = (step * (L + 1) - v) / d->MaxAnchorPos;
        target = ratio < 0 ? 1 : 1 - std::min(ratio, 1.0f);
    }
    engine::ScrollRect* sr = d->scrollRect;
    float from = sr->verticalNormalizedPosition();
    engine::Tween::Value(
        from, target, duration, [sr](float y) { sr->SetVerticalNormalizedPosition(y); }, sr->node());
}

// The callback is moved out and cleared before it runs, so it may itself ask for another scroll
// without its new callback being wiped. If the item has no view by then, the callback is dropped
// without a call.
void UIDynamicAnim::HandleCallback() {
    if (!_callback) return;
    auto cb = std::move(_callback);
    _callback = nullptr;
    UIDynamicItem* view = UIDynamicComp ? UIDynamicComp->ViewOf(_callbackIndex) : nullptr;
    if (view) cb(view->node());
}

void UIDynamicAnim::TweenItemPos(engine::Node* view, engine::Vec2 position, float duration, float delay) {
    engine::Tween::AnchorPos(view, position, duration).SetDelay(delay).SetEase(engine::Ease::Linear);
}

void UIDynamicAnim::KillTweener(engine::Node* view) {
    engine::Tween::Kill(view, false);
}

void UIDynamicAnim::DoAnchorPos(engine::Node* rect, engine::Vec2 position, float duration,
                                std::function<void()> onComplete) {
    engine::Tween::AnchorPos(rect, position, duration)
        .SetEase(engine::Ease::Linear)
        .OnComplete([cb = std::move(onComplete)] {
            if (cb) cb();
        });
}

void UIDynamicAnim::FadeIn(engine::Node* view) {
    auto* item = view->GetComponent<UIDynamicItem>();
    engine::CanvasGroup* g = item ? item->GetCanvaGroup() : view->GetComponent<engine::CanvasGroup>();
    if (!g) g = view->AddComponent<engine::CanvasGroup>();
    g->SetAlpha(0);
    engine::Tween::Fade(view, 1.0f, 0.2f).SetEase(engine::Ease::Linear);
}

// Each call restarts the wait: calls of 0.3 seconds at times 0 and 0.2 give scrolling back at 0.5,
// not at 0.3, so overlapping slides are all covered.
void UIDynamicAnim::DisableVertival(float duration) {
    if (UIDynamicComp && UIDynamicComp->scrollRect) UIDynamicComp->scrollRect->vertical = false;
    OnScheduler enable(this, "UIDynamicAnim.enable", [this] { EnableVertival(); });
    Scheduler::Instance().RemoveTimer(enable);
    Scheduler::Instance().AddTimer(duration, false, enable);
}

void UIDynamicAnim::EnableVertival() {
    if (UIDynamicComp && UIDynamicComp->scrollRect) UIDynamicComp->scrollRect->vertical = true;
}

// Only the callback is cancelled. The timer that turns vertical scrolling back on is kept, as
// otherwise a view disabled during a slide would stay locked.
void UIDynamicAnim::OnDisable() {
    Scheduler::Instance().RemoveTimer(OnScheduler(this, "UIDynamicAnim.callback", [] {}));
}

void UIDynamicAnim::OnDestroy() {
    Scheduler::Instance().RemoveTimer(OnScheduler(this, "UIDynamicAnim.callback", [] {}));
    Scheduler::Instance().RemoveTimer(OnScheduler(this, "UIDynamicAnim.enable", [] {}));
}
