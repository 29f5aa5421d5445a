// The small interfaces through which the boards tell views, effects and input what changed. Each is absent in
// headless tests; the board then behaves as for a node without a view.
#pragma once

#include <functional>
#include <vector>

#include "engine/platform/Color.h"

class NumNode;
class MapBase;
namespace engine {
class ScrollRect;  // handed through to the selection input; the board never uses it
}

// A point in layout units (a cell view's anchored position, reported with the board events).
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

// The input that picks cells of the current board; an endless board hands it the scroll view it sits in.
class ISelectionInput {
  public:
    virtual ~ISelectionInput() = default;
    virtual void Enable(MapBase* map, engine::ScrollRect* scroll) = 0;
    virtual void Disable() = 0;
    virtual void ClearSelection() = 0;
};

class IScrollControl {
  public:
    virtual ~IScrollControl() = default;
    virtual void OnMapChange(MapBase* map) = 0;
};

// The view of an endless board: the rows in sight. The board tells it what changed; the view decides how
// that looks (how many rows it keeps, how a deletion slides).
class IEndlessView {
  public:
    virtual ~IEndlessView() = default;
    virtual void OnLevelStart() = 0;                            // fit the rows to the viewport and show all
    virtual void OnNodesChanged() = 0;                          // the node list changed: show it again
    virtual void OnRowsRemoved(int startIndex, int count) = 0;  // slide the rows below up, at the next flush
    virtual void FlushRowDeletions() = 0;                       // hand the waiting deletions to the rows now
    virtual void DropRowDeletions() = 0;                        // the board was rebuilt: they name old rows
    virtual void OnFrame() = 0;                                 // the board is current: refit a resized view
    virtual void ShowIndex(int listIndex, float duration) = 0;  // bring a list position into sight smoothly
    virtual std::vector<int> IndexesInSight() const = 0;        // list positions that have a cell view now
};

// The companions of the boards that the game screen hands in: effects, selection input and the scroll
// control. Each is absent in headless tests; the board then behaves as for a node without a view.
struct BoardCompanions {
    IBoardEffects* Effects = nullptr;
    ISelectionInput* Selection = nullptr;
    IScrollControl* ScrollControl = nullptr;
};
