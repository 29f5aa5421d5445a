// Board cell: field writes first, then the matching view callback, so a listener reads the new value.
#include "board/NumNode.h"

#include "board/BoardViews.h"

// Holds one cell's state and passes each change to the bound view, if there is one. Init restarts
// a node for reuse but leaves score, colour, bomb mark and view alone, so the caller resets those.
NumNode* NumNode::Init(NodeIndex index, int number, bool isActive) {
    Index = index;
    _number = number;
    _isActive = isActive;
    _isSelected = false;
    _isTip = false;
    if (OnActive) OnActive(isActive);
    if (OnSelected) OnSelected(false);
    if (OnTip) OnTip(false);
    return this;
}

void NumNode::SetNumber(int num) {
    _number = num;
    if (OnNumberChange) OnNumberChange(num);
}

void NumNode::SetIndex(NodeIndex index) {
    Index = index;
    if (OnIndexChange) OnIndexChange();
}

void NumNode::SetColor(const engine::Color& c) {
    float dr = c.r - Color.r, dg = c.g - Color.g, db = c.b - Color.b, da = c.a - Color.a;
    // Compares the squared distance over four channels: a change of 0.000009 in one gives 8.1e-11
    // and is dropped, field included.
    if (dr * dr + dg * dg + db * db + da * da < 9.9999994e-11f) return;
    Color = c;
    if (OnColor) OnColor(c);
}

void NumNode::SetSelected(bool state) {
    _isSelected = state;
    if (OnSelected) OnSelected(state);
}

void NumNode::SetActive(bool state) {
    _isActive = state;
    if (OnActive) OnActive(state);
}

void NumNode::SetTip(bool state) {
    _isTip = state;
    if (OnTip) OnTip(state);
}

void NumNode::ChangeNumber(int number, bool anim) {
    _number = number;
    // An animated change reaches the view through AnimateNumber alone; OnNumberChange is not
    // called as well.
    if (Item && anim) {
        Item->AnimateNumber(number);
        return;
    }
    if (OnNumberChange) OnNumberChange(number);
}

// Drops only the pointer to the view; returning the view is the board's task.
void NumNode::ClearCallbacks() {
    OnTip = nullptr;
    OnSelected = nullptr;
    OnActive = nullptr;
    OnColor = nullptr;
    OnIndexChange = nullptr;
    OnNumberChange = nullptr;
    Item = nullptr;
}
