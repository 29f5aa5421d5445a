// Bomb aiming: centre choice, the area marker's placement and its grow animation.
#include "gameplay/input/BoomSelectHandler.h"

#include <cmath>

#include "board/LevelManager.h"
#include "board/MapBase.h"
#include "board/NumNode.h"
#include "engine/platform/Time.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/CommonFunction.h"
#include "foundation/Const.h"
#include "foundation/MDebug.h"
#include "foundation/MessageCenter.h"
#include "foundation/config/ConfigManger.h"
#include "gameplay/GameManager.h"
#include "gameplay/input/CellViews.h"
#include "gameplay/input/MouseEvent.h"

namespace {
constexpr float kGrowTime = 0.1f;
constexpr float kGrowFrom = 0.5f;
constexpr int kNoCentreHint = 2021;
}  // namespace

BoomSelectHandler::~BoomSelectHandler() {
    if (s_instance == this) s_instance = nullptr;
}

void BoomSelectHandler::Awake() {
    // The first instance keeps the slot; a later one leaves it alone and, in OnDestroy, clears it
    // only if it is its own.
    if (!s_instance) s_instance = this;
    MessageCenter::AddListener(MessageID::MAP_UPDATE_BOOMCENTER,
                               Callback<ICellView*>(this, &BoomSelectHandler::UpdateBoomCenter));
}

void BoomSelectHandler::Start() {
    FindTip();
}

void BoomSelectHandler::OnDestroy() {
    MessageCenter::RemoveListener(MessageID::MAP_UPDATE_BOOMCENTER,
                                  Callback<ICellView*>(this, &BoomSelectHandler::UpdateBoomCenter));
    _tweener.Kill();
    if (s_instance == this) s_instance = nullptr;
}

void BoomSelectHandler::FindTip() {
    // Start and EnableHandler both come through here, so a marker absent at Start is looked for
    // again when aiming begins; once found, the search is skipped.
    if (_tipTrans) return;
    engine::World* world = engine::World::Current();
    _tipParent = world ? world->Find(TIP_PARENT) : nullptr;
    _tipTrans = _tipParent ? _tipParent->Find("BoomTip") : nullptr;
    if (!_tipTrans) {
        MDebug::LogError("BoomSelectHandler: no bomb marker at /Map_Bottom/MaskRect/BoomTip");
        return;
    }
    _cvsGrp = _tipTrans->GetComponent<engine::CanvasGroup>();
    if (!_cvsGrp) _cvsGrp = _tipTrans->AddComponent<engine::CanvasGroup>();
    // The marker sits over the cells, so it must let touches through or it would take the presses
    // meant for them.
    _cvsGrp->blocksRaycasts = false;
    HideBoomTip();
}

float BoomSelectHandler::MapScale() const {
    MapBase* map = LevelManager::Instance().CurMap;
    return map ? map->MapScale : 1.0f;
}

// Changes only the view, not _boomCenter. SetTipPosition keeps the marker hidden while this view
// differs from the centre node's Item.
void BoomSelectHandler::UpdateBoomCenter(ICellView* item) {
    _numItem = item;
}

void BoomSelectHandler::EnableHandler() {
    FindTip();
    _isEnable = true;
    if (SelectHandler* merge = SelectHandler::Instance()) merge->ClearSelectList();
    SelectHandler::SelectType = ESelectType::Bomb;
    MapBase* map = LevelManager::Instance().CurMap;
    // When the map offers no default, aiming starts without a centre and SubmitTheBoom shows its
    // hint until a cell is picked.
    if (NumNode* centre = map ? map->GetDefaultBoomCenter() : nullptr) SelectItem(centre, true);
}

void BoomSelectHandler::DisableHander() {
    _isEnable = false;
    // Scrolling is locked only on entering Multi, so leaving in the middle of a hold has to unlock
    // it here; the release branch in Update no longer runs once _isEnable is false.
    if (_pointerState == ESelectState::Multi)
        if (SelectHandler* merge = SelectHandler::Instance()) merge->EnableScroll(true);
    _pointerState = ESelectState::Up;
    HideBoomTip();
    SelectHandler::SelectType = ESelectType::Merge;
    if (_boomCenter) _boomCenter->SetBoomCenter(false);
    _boomCenter = nullptr;
    _numItem = nullptr;
    _downImg = nullptr;
}

bool BoomSelectHandler::SubmitTheBoom() {
    if (_boomCenter && _numItem) {
        // DisableHander sets _boomCenter to null, so the node is copied first. Aiming is already
        // over and SelectType is back to Merge when the bomb goes off.
        NumNode* centre = _boomCenter;
        DisableHander();
        GameManager::Instance().UserAct_Boom(centre);
        return true;
    }
    CommonFunction::ShowHint(ConfigManger::Instance().GetTextContent(kNoCentreHint));
    return false;
}

// Only records the press. Update decides later whether it is a tap, a drag or a hold.
void BoomSelectHandler::OnImgDown(NumNode* node) {
    if (!_isEnable || !node) return;
    _downImg = node;
    _downPos = MouseEvent::Position();
    _downTime = engine::Time::time();
    _pointerState = ESelectState::Down;
}

void BoomSelectHandler::OnImgEnter(NumNode* node) {
    // Sliding moves the centre only after a hold has reached Multi. The marker jumps at full size
    // instead of growing again at every cell.
    if (_isEnable && _pointerState == ESelectState::Multi && node) SelectItem(node, false);
}

void BoomSelectHandler::Update() {
    if (!_isEnable) return;
    if (_pointerState == ESelectState::Down) {
        const float elapsed = engine::Time::time() - _downTime;
        if (elapsed < Const::TimeToJudgeDrag()) {
            const engine::Vec2 p = MouseEvent::Position();
            // The distance is the sum of both axes, not the straight line: 3 across and 4 down
            // counts as 7, not 5. Drag is left only by release or DisableHander, so a scrolling
            // finger selects nothing.
            if (std::fabs(p.x - _downPos.x) + std::fabs(p.y - _downPos.y) > SelectHandler::DRAG_PIXELS)
                _pointerState = ESelectState::Drag;
        } else {
            // Held long enough without dragging: the list stops scrolling so that the slide can
            // move the centre, and the pressed cell is taken at once.
            _pointerState = ESelectState::Multi;
            if (SelectHandler* merge = SelectHandler::Instance()) merge->EnableScroll(false);
            if (_downImg) SelectItem(_downImg, false);
        }
    }
    // Checked after the step above, so if the hold time runs out in the frame of the release, the
    // state is already Multi and the cell is not selected a second time by Tap.
    if (MouseEvent::IsPointUp()) {
        if (_pointerState == ESelectState::Down) Tap(_downImg);
        _pointerState = ESelectState::Up;
        if (SelectHandler* merge = SelectHandler::Instance()) merge->EnableScroll(true);
    }
}

void BoomSelectHandler::Tap(NumNode* node) {
    if (_isEnable && node) SelectItem(node, true);
}

void BoomSelectHandler::LateUpdate() {
    // Repeated every frame while aiming, because the centre's cell can move or go out of sight as
    // the list scrolls.
    if (_isEnable) SetTipPosition();
}

void BoomSelectHandler::SelectItem(NumNode* node, bool needAnim) {
    // The old flag is cleared before the new one is set; in the other order, picking the same node
    // again would leave it unmarked.
    if (_boomCenter) _boomCenter->SetBoomCenter(false);
    _boomCenter = node;
    node->SetBoomCenter(true);
    _numItem = node->Item;
    ShowBoomTip(needAnim);
}

void BoomSelectHandler::ShowBoomTip(bool needAnim) {
    if (!_tipTrans) return;
    // A grow still running would go on overwriting the scale set below.
    _tweener.Kill();
    const float scale = MapScale();
    if (needAnim) {
        // The starting scale is absolute, not a share of the map's: at a map scale of 0.8 the
        // marker grows from 0.5 to 0.8.
        _tipTrans->rect().SetLocalScale(kGrowFrom);
        _tweener = engine::Tween::Scale(_tipTrans, scale, kGrowTime).SetEase(engine::Ease::Linear);
    } else {
        _tipTrans->rect().SetLocalScale(scale);
    }
    _beHide = false;
    if (_cvsGrp) _cvsGrp->SetAlpha(1.0f);
}

void BoomSelectHandler::HideBoomTip() {
    // Hiding works through alpha alone and the node stays active. The flag tells SetTipPosition to
    // play the grow again when the cell comes back.
    _beHide = true;
    if (_cvsGrp) _cvsGrp->SetAlpha(0.0f);
}

void BoomSelectHandler::SetTipPosition() {
    if (!_tipTrans || !_tipParent) return;
    // Node and view must still belong together: if the node has been given another view, or has
    // lost its centre mark, the marker hides rather than sit on the wrong cell.
    engine::Node* cell =
        _numItem && _boomCenter && _boomCenter->IsBoomCenter() && _boomCenter->Item == _numItem
            ? CellViewNode(_numItem)
            : nullptr;
    if (cell && cell->activeInHierarchy()) {
        const engine::Vec2 local = CentreIn(cell, _tipParent);
        // The marker's own anchor point is the parent's centre by default: place its pivot at the point.
        const engine::Rect pr = _tipParent->LocalRect();
        // Turns a point in the parent's space into an offset from the anchor. With a parent rect
        // from x -300 and 600 wide, anchor 0.5 gives reference 0, so local 120 stays 120; anchor 0
        // gives -300, so it becomes 420.
        const engine::Vec2 anchorRef{pr.x + pr.w * _tipTrans->rect().anchorMin().x,
                                     pr.y + pr.h * _tipTrans->rect().anchorMin().y};
        _tipTrans->rect().SetAnchoredPosition(local - anchorRef);
        if (_beHide) ShowBoomTip(true);
    } else {
        HideBoomTip();
    }
}
