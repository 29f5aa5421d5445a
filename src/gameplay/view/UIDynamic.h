// The recycling row view: lays out data items in lines of fixed size inside a scroll view, keeps views only
// for the lines in sight (plus spares), and asks its owner to bind and unbind them. UIDynamicAnim does the
// smooth moves (scroll into sight, rows sliding up after a deletion, content shrinking, fade-ins);
// UIDynamicItem remembers which data item a view shows. The endless boards and the leaderboard use it.
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
class ScrollRect;
}  // namespace engine

class UIDynamicItem : public engine::ComponentOf<UIDynamicItem> {
  public:
    int DataIndex = -1;
    int ItemIndex = 0;
    engine::CanvasGroup* GetCanvaGroup();

  private:
    engine::CanvasGroup* _canvasGroup = nullptr;
};

class UIDynamicAnim;

class UIDynamic : public engine::ComponentOf<UIDynamic> {
  public:
    enum class Arrangement { Horizontal = 0, Vertical = 1 };

    UIDynamic() = default;
    // A copy takes the settings, not the views or callbacks.
    UIDynamic(const UIDynamic& o);

    std::function<void(engine::Node*, int)> UpdateItem;
    std::function<void(engine::Node*, int, int)> UpdateItem2;
    std::function<void(engine::Node*, int)> CollectItem;

    Arrangement arrangement = Arrangement::Vertical;
    int maxPerLine = 1;
    float cellWidth = 200, cellHeight = 200;
    float widthSpace = 0, hegithSpace = 0;
    int viewCount = 5;
    engine::Vec2 AppendSize;
    engine::ScrollRect* scrollRect = nullptr;
    engine::Node* content = nullptr;
    engine::Node* goItemTemplate = nullptr;
    bool ItemFadeIn = false;

    float MaxAnchorPos = 0;
    int dataCount = 0;
    int curScrollPerLineIndex = -1;
    std::vector<UIDynamicItem*> listItem;
    std::deque<UIDynamicItem*> unUseItem;

    void Init(int dataCount);
    void SetIndexInSightSmoothly(int dataIndex, float duration,
                                 std::function<void(engine::Node*)> callback = {});
    void DeleteLineSmoothly(int startDataIndex, int count, float duration, float delay);
    int GetCurScrollPerLineIndex();
    const std::vector<UIDynamicItem*>& useList() const { return listItem; }

    // Layout helpers (public for the animation companion and tests).
    engine::Vec2 PositionOf(int dataIndex) const;
    engine::Vec2 ParkingPosition() const;
    float LineStep() const {
        return arrangement == Arrangement::Vertical ? cellHeight + hegithSpace : cellWidth + widthSpace;
    }
    int LineCount() const { return maxPerLine > 0 ? (dataCount + maxPerLine - 1) / maxPerLine : 0; }
    float ViewportLength();
    float ScrollOffset();
    void SetUpdateContentSize(bool smoothly, std::function<void()> callback);
    void SetUpdateRectItem(int line, bool force);
    UIDynamicAnim* Anim();
    UIDynamicItem* ViewOf(int dataIndex) const;

    void Awake() override;
    void OnDestroy() override;
    void RemapReferences(const engine::NodeMap& map) override;

  private:
    bool CheckReferences();
    void Listen();
    void OnScroll();
    void CreateItem(int i);
    void CollectOne(UIDynamicItem* view);
    void StopAnimations(UIDynamicItem* view);
    std::vector<UIDynamicItem*> _slots;  // scratch of SetUpdateRectItem
    void PlaceItem(UIDynamicItem* view, int i);
    void Bind(UIDynamicItem* view, int i);

    engine::Node* _scrollRectTrans = nullptr;
    int _itemIndex = 0;
    UIDynamicAnim* _dynamicAnim = nullptr;
    int lastDataCount = 0;
    int _scrollListener = 0;
    engine::ScrollRect* _listenedScroll = nullptr;
    float _baseWidth = -1;
};

class UIDynamicAnim : public engine::ComponentOf<UIDynamicAnim> {
  public:
    UIDynamic* UIDynamicComp = nullptr;

    void Init();
    void SetIndexInSightSmoothly(int index, float duration, std::function<void(engine::Node*)> callback);
    void TweenItemPos(engine::Node* view, engine::Vec2 position, float duration, float delay);
    void KillTweener(engine::Node* view);
    void DoAnchorPos(engine::Node* rect, engine::Vec2 position, float duration,
                     std::function<void()> onComplete);
    void FadeIn(engine::Node* view);
    void DisableVertival(float duration);
    void EnableVertival();
    void HandleCallback();

    void Awake() override { Init(); }
    void OnDisable() override;
    void OnDestroy() override;

  private:
    std::function<void(engine::Node*)> _callback;
    int _callbackIndex = -1;
};
