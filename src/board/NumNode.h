// One board cell: a digit, its position, whether it is still in play, its score weight and colour, and the
// single-slot callbacks through which the cell view that shows it follows its changes.
#pragma once

#include <functional>

#include "board/NodeIndex.h"
#include "engine/platform/Color.h"

class ICellView;

class NumNode {
  public:
    NodeIndex Index{0, 0};
    int Score = 1;
    ICellView* Item = nullptr;  // the view showing this node, none while off screen
    engine::Color Color{0, 0, 0, 0};

    // Single slots: a binding view replaces them all; an empty slot is skipped.
    std::function<void(bool)> OnTip;
    std::function<void(bool)> OnSelected;
    std::function<void(bool)> OnActive;
    std::function<void(const engine::Color&)> OnColor;
    std::function<void()> OnIndexChange;
    std::function<void(int)> OnNumberChange;

    bool IsActive() const { return _isActive; }
    int Number() const { return _number; }
    bool IsSelected() const { return _isSelected; }
    bool IsTip() const { return _isTip; }
    bool IsBoomCenter() const { return _isBoomCenter; }

    NumNode* Init(NodeIndex index, int number, bool isActive);
    void SetNumber(int num);
    void SetIndex(int x, int y) { SetIndex(NodeIndex(x, y)); }
    void SetIndex(NodeIndex index);
    void SetScore(int score) { Score = score; }
    void SetColor(const engine::Color& c);
    void SetBoomCenter(bool state) { _isBoomCenter = state; }
    void SetSelected(bool state);
    void SetActive(bool state);
    void SetTip(bool state);
    void ChangeNumber(int number, bool anim);
    // Clears the six slots and the view reference (a view unbinding, or a node leaving for good).
    void ClearCallbacks();

  private:
    bool _isActive = false;
    int _number = 0;
    bool _isSelected = false;
    bool _isTip = false;
    bool _isBoomCenter = false;
};

// The three orders the column board sorts by; each returns negative, zero or positive.
struct NodeListSort {
    static int SortNodeInOneColumn(const NumNode* a, const NumNode* b) { return a->Index.x - b->Index.x; }
    static int SortForNeighbor(const NumNode* a, const NumNode* b) {
        if (a->Index.x != b->Index.x) return b->Index.x - a->Index.x;
        return a->Index.y - b->Index.y;
    }
    static int SortForSave(const NumNode* a, const NumNode* b) {
        if (a->Index.x != b->Index.x) return a->Index.x - b->Index.x;
        return a->Index.y - b->Index.y;
    }
};
