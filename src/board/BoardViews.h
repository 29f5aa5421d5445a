// The small interfaces through which views, effects and other screens reach the boards. Each is absent in
// headless tests; the board then behaves as for a node without a view.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/platform/Color.h"
#include "foundation/ServiceRegistry.h"

class NumNode;
class MapBase;

// A point in layout units (a cell view's anchored position, handed to the gift hooks).
struct BoardPoint {
    float x = 0;
    float y = 0;
};

// The on-screen cell that shows a node (the endless boards' number cell).
class ICellView {
  public:
    virtual ~ICellView() = default;
    virtual void AnimateNumber(int number) = 0;  // animated change of the shown digit
    virtual BoardPoint AnchoredPosition() const = 0;
};

// The recycling row view that shows only the rows in sight.
class IRowView {
  public:
    virtual ~IRowView() = default;
    virtual void SetViewCount(int lines) = 0;
    virtual void SetItemCallbacks(std::function<void(ICellView*, int)> updateItem,
                                  std::function<void(ICellView*, int)> collectItem) = 0;
    virtual float ViewportHeight() const = 0;
    virtual void Init(int dataCount) = 0;
    virtual void SetIndexInSightSmoothly(int dataIndex, float duration) = 0;
    virtual void DeleteLineSmoothly(int startDataIndex, int count, float duration, float delay) = 0;
    virtual std::vector<int> LiveDataIndexes() const = 0;
    // Binding of a node to a cell view (the view sets the node's slots and Item) and its release.
    virtual void BindItem(ICellView* view, NumNode* node) = 0;
    virtual void UnbindItem(ICellView* view) = 0;
};

// A running fly animation; Complete() finishes it at once, running its completion.
class IFlyTween {
  public:
    virtual ~IFlyTween() = default;
    virtual bool IsPlaying() const = 0;
    virtual void Complete() = 0;
};

class IBoardEffects {
  public:
    virtual ~IBoardEffects() = default;
    virtual void ShowXiaoChu(ICellView* view, float delay) = 0;  // a cell is crossed out
    virtual void ShowBaoZha(ICellView* view) = 0;                // explosion
    virtual void ShowHengPai(ICellView* view) = 0;               // a row is cleared
    virtual IFlyTween* FlyNumber(int number, const engine::Color& color, ICellView* from, ICellView* to,
                                 std::function<void()> onComplete) = 0;
};

class ISelectionInput {
  public:
    virtual ~ISelectionInput() = default;
    virtual void Enable(MapBase* map, void* scroll) = 0;
    virtual void Disable() = 0;
    virtual void ClearSelection() = 0;
};

class IScrollControl {
  public:
    virtual ~IScrollControl() = default;
    virtual void OnMapChange(MapBase* map) = 0;
};

// Seams the screens install for the game run; all empty by default.
struct BoardHooks {
    static inline ContextSlot<IBoardEffects*> Effects;
    static inline ContextSlot<ISelectionInput*> Selection;
    static inline ContextSlot<IScrollControl*> ScrollControl;
    // The full-screen touch blocker (seconds) and opening a screen by class name.
    static inline ContextSlot<std::function<void(float)>> BlockTouches;
    static inline ContextSlot<std::function<void(std::string_view)>> OpenScreen;
    static inline ContextSlot<std::function<void(std::string_view, int)>> PlaySound;

    // Remote tuning values the board reads (tests replace the source; the game reads remote configuration).
    static inline ContextSlot<std::function<int(std::string_view)>> RemoteValueSource;
    static int RemoteValue(std::string_view key);

    static void Sound(std::string_view name) {
        if (PlaySound) PlaySound(name, 1);
    }
};
