// Bomb aiming: while the bomb prop is aimed, a touched cell (crossed-out ones too) becomes the bomb centre
// and the 3 x 3 area marker sits over it; holding and sliding drags the centre. The game screen's confirm
// button sets the bomb off through SubmitTheBoom.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/tween/Tween.h"
#include "foundation/ServiceRegistry.h"
#include "gameplay/input/SelectHandler.h"

class ICellView;
class NumNode;
namespace engine {
class CanvasGroup;
class Node;
}  // namespace engine

class BoomSelectHandler : public engine::ComponentOf<BoomSelectHandler> {
  public:
    static BoomSelectHandler* Instance() { return s_instance; }
    // The marker's path: the child "BoomTip" of this object.
    static constexpr const char* TIP_PARENT = "/Map_Bottom/MaskRect";

    BoomSelectHandler() = default;
    BoomSelectHandler(const BoomSelectHandler& o) : ComponentOf(o) {}
    ~BoomSelectHandler() override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;

    void EnableHandler();
    void DisableHander();
    bool SubmitTheBoom();
    void OnImgDown(NumNode* node);
    void OnImgEnter(NumNode* node);
    // A tap on a cell: it becomes the bomb's centre.
    void Tap(NumNode* node);
    void SelectItem(NumNode* node, bool needAnim);
    void ShowBoomTip(bool needAnim);
    void HideBoomTip();
    void SetTipPosition();
    void UpdateBoomCenter(ICellView* item);

    bool IsEnable() const { return _isEnable; }
    bool IsTipHidden() const { return _beHide; }
    NumNode* BoomCenter() const { return _boomCenter; }
    engine::Node* TipTrans() const { return _tipTrans; }
    ESelectState PointerState() const { return _pointerState; }

  private:
    void FindTip();
    float MapScale() const;

    static inline ContextSlot<BoomSelectHandler*> s_instance;
    bool _isEnable = false;
    bool _beHide = true;
    ESelectState _pointerState = ESelectState::Up;
    float _downTime = 0.0f;
    engine::Vec2 _downPos;
    NumNode* _downImg = nullptr;
    engine::Tweener _tweener;
    NumNode* _boomCenter = nullptr;
    ICellView* _numItem = nullptr;
    engine::Node* _tipTrans = nullptr;
    engine::CanvasGroup* _cvsGrp = nullptr;
    engine::Node* _tipParent = nullptr;
};
