// The swap prop's two picks, their frames and the swap itself.
#include "gameplay/input/SwapSelectHandler.h"

#include <stdexcept>

#include "board/LevelManager.h"
#include "board/NumNode.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "gameplay/GameManager.h"
#include "gameplay/input/CellViews.h"
#include "gameplay/input/SelectHandler.h"

// Turns two taps on cells into one swap. EnableHandler picks the parent for the frames and
// switches the shared SelectType to Swap. OnImgDown then stores each pick and SetParent lays a
// frame over it. When the second frame has grown, its tween calls Swap, which hands both nodes to
// GameManager. The picks stay set until DisableHander clears them and returns SelectType to Merge.
SwapSelectHandler::~SwapSelectHandler() {
    if (s_instance == this) s_instance = nullptr;
}

void SwapSelectHandler::Awake() {
    if (!s_instance) s_instance = this;
}

void SwapSelectHandler::OnDestroy() {
    if (s_instance == this) s_instance = nullptr;
}

void SwapSelectHandler::Start() {
    FindParents();
    // Exactly two frames are required, since the pick index 0 or 1 is also the frame index.
    if (SelectBG.size() != 2 || !SelectBG[0] || !SelectBG[1])
        throw std::invalid_argument("交换道具的场景配置有误");
    for (engine::Node* bg : SelectBG) bg->SetActive(false);
}

void SwapSelectHandler::FindParents() {
    engine::World* world = engine::World::Current();
    if (!world) return;
    // Only a parent still missing is looked up, so calling this again from EnableHandler retries
    // what Start did not find.
    if (!_mapEndlessParent) _mapEndlessParent = world->Find(ENDLESS_PARENT);
    if (!_survivalParent) _survivalParent = world->Find(SURVIVAL_PARENT);
}

void SwapSelectHandler::EnableHandler() {
    FindParents();
    // Every mode other than Survival uses the endless parent.
    _parent = LevelManager::Instance().GameMode == EGameMode::Survival ? _survivalParent : _mapEndlessParent;
    if (SelectHandler* merge = SelectHandler::Instance()) merge->ClearSelectList();
    SelectHandler::SelectType = ESelectType::Swap;
    _isEnable = true;
}

void SwapSelectHandler::DisableHander() {
    _isEnable = false;
    for (engine::Node* bg : SelectBG)
        if (bg) {
            // The grow is stopped before its frame is hidden, as its completion would call Swap.
            engine::Tween::Kill(bg);
            bg->SetActive(false);
        }
    _numItems = {nullptr, nullptr};
    SelectHandler::SelectType = ESelectType::Merge;
}

void SwapSelectHandler::OnImgDown(NumNode* node) {
    if (!_isEnable || !node || !node->IsActive()) return;
    engine::Node* item = CellViewNode(node->Item);
    if (!_numItems[0]) {
        _numItems[0] = node;
        SetParent(0, item, false);
        return;
    }
    // A second tap on the first cell is ignored, and so is any tap once both picks are made.
    if (node == _numItems[0] || _numItems[1]) return;
    _numItems[1] = node;
    SetParent(1, item, true);
}

void SwapSelectHandler::SetParent(int index, engine::Node* itemTransform, bool startSwap) {
    if (index < 0 || index >= static_cast<int>(SelectBG.size()) || !SelectBG[index]) return;
    engine::Node* frame = SelectBG[static_cast<size_t>(index)];
    if (_parent && frame->parent() != _parent) frame->SetParent(_parent);
    frame->SetAsFirstSibling();  // drawn behind the cells
    if (itemTransform) {
        const engine::RectTransform& it = itemTransform->rect();
        engine::RectTransform& fr = frame->rect();
        fr.SetAnchors(it.anchorMin(), it.anchorMax());
        fr.SetSizeDelta(it.sizeDelta());
        const engine::Vec2 size = itemTransform->rect().size();
        // An anchored position places the pivot, so differing pivots need an offset. With the
        // item's pivot x at 0, the frame's at 0.5 and a width of 100, the frame moves 50 to the
        // right.
        fr.SetAnchoredPosition({it.anchoredPosition().x + (fr.pivot().x - it.pivot().x) * size.x,
                                it.anchoredPosition().y + (fr.pivot().y - it.pivot().y) * size.y});
    }
    frame->SetActive(true);
    frame->rect().SetLocalScale(0.0f);
    engine::Tweener grow = engine::Tween::Scale(frame, GROW_SCALE, GROW_TIME);
    if (startSwap) grow.OnComplete([this] { Swap(); });
}

void SwapSelectHandler::Swap() {
    // This runs after the grow time, so the handler and both picks are checked again.
    if (!_isEnable || !_numItems[0] || !_numItems[1]) return;
    GameManager::Instance().UserAct_Swap(_numItems[0], _numItems[1]);
}
