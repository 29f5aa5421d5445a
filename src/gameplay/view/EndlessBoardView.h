// The view of an endless board: binds the board's nodes to the recycling row view, keeps as many rows as
// the viewport shows plus a margin, brings positions into sight, and plays row deletions as slides at the
// board's next frame. One per endless board; the board tells it what changed through IEndlessView.
#pragma once

#include <functional>
#include <vector>

#include "board/BoardViews.h"

class Map_Endless;

// The recycling row view that shows only the rows in sight (BoardRowView over UIDynamic).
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

class EndlessBoardView : public IEndlessView {
  public:
    EndlessBoardView(Map_Endless* board, IRowView* rows) : _board(board), _rows(rows) {}

    IRowView* Rows() const { return _rows; }

    void OnLevelStart() override;
    void OnNodesChanged() override;
    void OnRowsRemoved(int startIndex, int count) override;
    void FlushRowDeletions() override;
    void DropRowDeletions() override { _pendingRowDeletions.clear(); }
    void OnFrame() override;
    void ShowIndex(int listIndex, float duration) override;
    std::vector<int> IndexesInSight() const override;

  private:
    void UpdateItem(ICellView* view, int index);
    void CollectItem(ICellView* view, int index);
    // As many row views as the viewport shows, plus a margin for scrolling.
    void FitViewCount();

    struct RowDeletion {
        int start;
        int count;
    };
    Map_Endless* _board;
    IRowView* _rows;
    float _fittedViewport = -1;  // viewport height the view count was fitted to; -1 before the first
    std::vector<RowDeletion> _pendingRowDeletions;  // removed rows the row view has not been told of yet
};
