// Binding an endless board to the row view: only the rows in sight have cell views.
#include "gameplay/view/EndlessBoardView.h"

#include <cmath>

#include "board/Map_Endless.h"

void EndlessBoardView::FitViewCount() {
    _fittedViewport = _rows->ViewportHeight();
    _rows->SetViewCount(static_cast<int>(std::ceil(_fittedViewport / 60.0f)) + 4);
}

void EndlessBoardView::OnLevelStart() {
    if (!_rows) return;
    FitViewCount();
    _rows->SetItemCallbacks([this](ICellView* v, int i) { UpdateItem(v, i); },
                            [this](ICellView* v, int i) { CollectItem(v, i); });
    OnNodesChanged();
}

void EndlessBoardView::OnNodesChanged() {
    // The view must see a removal before a refresh that already counts it: played afterwards, the deferred
    // deletion would shift views that the refresh had bound to the shortened list once more.
    FlushRowDeletions();
    if (_rows) _rows->Init(static_cast<int>(_board->NodeList.size()));
}

void EndlessBoardView::OnRowsRemoved(int startIndex, int count) {
    _pendingRowDeletions.push_back({startIndex, count});
}

void EndlessBoardView::FlushRowDeletions() {
    if (_pendingRowDeletions.empty()) return;
    std::vector<RowDeletion> pending;
    pending.swap(_pendingRowDeletions);
    // In the order the rows were removed: each start counts the removals before it.
    for (const RowDeletion& d : pending)
        if (_rows) _rows->DeleteLineSmoothly(d.start, d.count, 0.3f, 0.8f);
}

void EndlessBoardView::OnFrame() {
    // A resized window changes the board's height: the view gets enough rows for it.
    if (_rows && _fittedViewport >= 0 && _rows->ViewportHeight() != _fittedViewport) {
        FitViewCount();
        OnNodesChanged();
    }
}

void EndlessBoardView::ShowIndex(int listIndex, float duration) {
    if (_rows) _rows->SetIndexInSightSmoothly(listIndex, duration);
}

std::vector<int> EndlessBoardView::IndexesInSight() const {
    return _rows ? _rows->LiveDataIndexes() : std::vector<int>{};
}

void EndlessBoardView::UpdateItem(ICellView* view, int index) {
    if (_rows && index >= 0 && index < static_cast<int>(_board->NodeList.size()))
        _rows->BindItem(view, _board->NodeList[index]);
}

void EndlessBoardView::CollectItem(ICellView* view, int index) {
    (void)index;
    if (_rows) _rows->UnbindItem(view);
}
