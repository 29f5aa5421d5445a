// The merge selection: turns presses on number cells into taps (pick two cells one after the other), slide
// selections (hold 0.3 s, then slide over cells) or board scrolls (the finger moved first), and asks the
// board to merge a valid pair. A second finger cancels a selection. The board enables it at level start.
#pragma once

#include <vector>

#include "board/BoardViews.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "foundation/GameTypes.h"
#include "foundation/ServiceRegistry.h"

class MapBase;
class NumNode;
namespace engine {
class ScrollRect;
}

enum class ESelectState { Up = 0, Down = 1, Drag = 2, Multi = 3 };

class SelectHandler : public engine::ComponentOf<SelectHandler>, public ISelectionInput {
  public:
    // Which handler receives cell touches; shared by all handlers.
    static inline ContextSlot<ESelectType> SelectType{ESelectType::Merge};
    // Fewer than this many pixels of movement (|dx| + |dy|) before the decision time still make a tap.
    static constexpr float DRAG_PIXELS = 2.0f;

    static SelectHandler* Instance() { return s_instance; }

    SelectHandler() = default;
    SelectHandler(const SelectHandler& o) : ComponentOf(o) {}
    ~SelectHandler() override;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void Initialize();
    void EnableHandler(MapBase* map, engine::ScrollRect* scrollrect);
    void DisableHander();
    bool IsEnable() const { return _isEnable; }
    ESelectState PointerState() const { return _pointerState; }

    void OnImgDown(NumNode* node);
    void OnImgEnter(NumNode* node);
    void OnImgUp();
    // A tap on a cell: picks it, or merges it with the cell picked before.
    void Tap(NumNode* node);
    void SelectFromClick(NumNode* node);
    void SelectFromDrag(NumNode* node);
    void FirstSelectDrag(NumNode* node);
    void ClearSelectList();
    void AddToSelectList(NumNode* node);
    void EnableScroll(bool enable);
    bool Judge(NumNode* node1, NumNode* node2);
    bool OnBoard(const NumNode* node) const;
    void Merge(NumNode* node1, NumNode* node2);
    const std::vector<NumNode*>& SelectNums() const { return _selectNums; }
    engine::ScrollRect* ScrollView() const { return _scrollRect; }

    // The board's seam.
    void Enable(MapBase* map, engine::ScrollRect* scroll) override;
    void Disable() override { DisableHander(); }
    void ClearSelection() override { ClearSelectList(); }

  private:
    static inline ContextSlot<SelectHandler*> s_instance;

    std::vector<NumNode*> _selectNums;
    ESelectState _pointerState = ESelectState::Up;
    engine::Vec2 _downPos;
    float _downTime = 0.0f;
    NumNode* _downImg = nullptr;
    MapBase* _map = nullptr;
    engine::ScrollRect* _scrollRect = nullptr;
    bool _isEnable = false;
};
