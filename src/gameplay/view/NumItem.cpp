// Number cells: binding a node to its view, the digit picture and highlights, touch routing, and the column
// board's falling and fading cells.
#include "gameplay/view/NumItem.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "board/NumNode.h"
#include "board/SurvivalGrid.h"
#include "engine/scene/Node.h"
#include "engine/template/TemplateLoader.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/Const.h"
#include "foundation/MDebug.h"
#include "foundation/MessageCenter.h"
#include "gameplay/input/BoomSelectHandler.h"
#include "gameplay/input/InteractableImage.h"
#include "gameplay/input/SelectHandler.h"
#include "gameplay/input/SwapSelectHandler.h"

// Shows one board node per cell and turns touches into calls on the selection handlers. InitItem
// stores the node, installs callbacks on it and draws its current state; later changes to the node
// arrive through those callbacks until Uninit lets go of it. NumItem_Survival adds a position and
// an alpha on top, and takes its target from Grid, which must be set before InitItem for the cell
// to be placed. Digit pictures come from the current LevelConfig; with none loaded, or a number
// outside 1 to 9, the picture name is empty.
std::string LevelConfig::SpriteOf(int num) {
    if (!s_instance || num < 1 || num > 9) return {};
    return s_instance->NumberSptArr[num - 1];
}

// The copied node pointers still refer to the source's children until RemapReferences translates
// them. Image, text and touch pointers stay null, so the copy relies on its own Awake to find
// them.
NumItem::NumItem(const NumItem& o)
    : ComponentOf(o),
      BGNode(o.BGNode),
      NumNodeView(o.NumNodeView),
      IndexNode(o.IndexNode),
      SelectColor(o.SelectColor),
      TipColor(o.TipColor) {}

// Inside a destructor this call resolves to NumItem::Uninit, not to an override. After OnDestroy
// has run it finds no shake and no node, and does nothing.
NumItem::~NumItem() {
    Uninit();
}

void NumItem::RemapReferences(const engine::NodeMap& map) {
    Remap(BGNode, map);
    Remap(NumNodeView, map);
    Remap(IndexNode, map);
}

void NumItem::Awake() {
    FindParts();
    InteractClick = node()->GetComponent<InteractableImage>();
    if (!InteractClick)
        if (engine::Node* touch = node()->Find("Touch"))
            InteractClick = touch->GetComponent<InteractableImage>();
    if (InteractClick) {
        InteractClick->OnImgDown = [this] { OnPointerDown(); };
        InteractClick->OnImgEnter = [this] { OnPointerEnter(); };
    }
}

void NumItem::FindParts() {
    Img_BG = BGNode ? BGNode->GetComponent<engine::Image>() : nullptr;
    Img_Num = NumNodeView ? NumNodeView->GetComponent<engine::Image>() : nullptr;
    Txt_Index = IndexNode ? IndexNode->GetComponent<engine::Text>() : nullptr;
}

void NumItem::InitItem(NumNode* node) {
    // Binding a different node first releases the old one, so its changes no longer reach this
    // cell. Binding the same node again skips the release and only redraws.
    if (NodeData && NodeData != node) Uninit();
    NodeData = node;
    if (!node) return;
    // Covers a cell that is bound before its Awake has looked up the images.
    if (!Img_Num) FindParts();
    node->OnColor = [this](const engine::Color& c) { SetColor(c); };
    node->OnTip = [this](bool s) { SetTipState(s); };
    node->OnActive = [this](bool s) { SetActiveState(s); };
    node->OnSelected = [this](bool s) { SetSelectedState(s); };
    node->OnIndexChange = [this] { SetIndex(); };
    node->OnNumberChange = [this](int n) { SetNumImg(n); };
    // Item records which cell the callbacks belong to. When a node moves to a new cell, the old
    // cell's Uninit sees another owner here and leaves the new callbacks alone.
    node->Item = this;
    ShowNode();
}

void NumItem::ShowNode() {
    NumNode* node = NodeData;
    if (NumNodeView) {
        // A reused cell may have been in the middle of ChangeNumWithAnim, with the digit at any
        // scale from 0 to 1, so the scale is reset as well.
        engine::Tween::Kill(NumNodeView);
        NumNodeView->rect().SetLocalScale(1.0f);
    }
    SetNumImg(node->Number());
    SetActiveState(node->IsActive());
    // One background shows either highlight; a hint wins over a selection so a marked pair stays visible.
    SetSelectedState(node->IsSelected());
    // Called only for a marked node: with false, SetTipState would hide the background and so undo
    // the selection shown just above.
    if (node->IsTip()) SetTipState(true);
    SetIndex();
    if (node->IsBoomCenter())
        MessageCenter::SendMessage(MessageID::MAP_UPDATE_BOOMCENTER, static_cast<ICellView*>(this));
}

void NumItem::Shake() {
    if (!NumNodeView) return;
    // The rest position is read only when no shake is running. Reading it in mid-swing would take
    // a displaced position as rest, and repeated shakes would make the digit drift.
    if (!_shaking) _shakeRest = NumNodeView->rect().anchoredPosition();
    _shake.Kill();
    _shaking = true;
    engine::Node* num = NumNodeView;
    const engine::Vec2 rest = _shakeRest;
    // Three swings that die away, ending where the digit rests.
    _shake = engine::Tween::Value(
                 0, 1, SHAKE_TIME,
                 [num, rest](float t) {
                     // The angle reaches 6 pi at t = 1, which is three full periods, while 1 - t
                     // shrinks the swing to zero. At t = 1/12 the sine is 1 and the offset is 7 *
                     // 11/12, about 6.4 units.
                     const float dx = std::sin(t * 6 * 3.14159265f) * SHAKE_UNITS * (1 - t);
                     num->rect().SetAnchoredPosition({rest.x + dx, rest.y});
                 },
                 num)
                 .OnComplete([this] { _shaking = false; });
}

void NumItem::StopShake() {
    // _shakeRest holds a valid position only during a shake; writing it back at other times would
    // put the digit at an old place or at zero.
    if (!_shaking) return;
    _shake.Kill();
    _shaking = false;
    if (NumNodeView) NumNodeView->rect().SetAnchoredPosition(_shakeRest);
}

void NumItem::Uninit() {
    StopShake();  // a recycled cell comes back at rest
    if (!NodeData) return;
    // Another cell may have taken over the node since; clearing then would cut that cell off from
    // its node.
    if (NodeData->Item == this) NodeData->ClearCallbacks();
    NodeData = nullptr;
    // Hides the highlight so that it does not show up on the next node this cell is given.
    if (Img_BG && BGNode) BGNode->SetActive(false);
}

void NumItem::SetNumImg(int num) {
    if (Img_Num) Img_Num->SetSprite(LevelConfig::SpriteOf(num));
}

void NumItem::ChangeNumWithAnim(int num) {
    if (!NumNodeView) {
        SetNumImg(num);
        return;
    }
    engine::Tween::Kill(NumNodeView);
    // The picture changes while the digit is scaled to nothing, so the swap itself is not seen.
    // Shrinking and growing take 0.2 seconds each.
    engine::Tween::Scale(NumNodeView, 0.0f, 0.2f).OnComplete([this, num] {
        SetNumImg(num);
        engine::Tween::Scale(NumNodeView, 1.0f, 0.2f);
    });
}

void NumItem::SetSelectedState(bool state) {
    if (!Img_BG) return;
    BGNode->SetActive(state);
    Img_BG->SetColor(SelectColor);
}

void NumItem::SetTipState(bool state) {
    if (!Img_BG) {
        MDebug::LogError("SetTipState Img_BG == null");
        return;
    }
    // Switching off hides the background only when the node itself no longer reports a hint, so
    // the node's flag has to be cleared before this is called.
    if (!state) {
        if (!NodeData) {
            MDebug::LogError("SetTipState NodeData == null");
        } else if (!NodeData->IsTip()) {
            BGNode->SetActive(false);
        }
    } else {
        BGNode->SetActive(true);
    }
    Img_BG->SetColor(TipColor);
}

void NumItem::SetActiveState(bool state) {
    if (!Img_Num || !NodeData) return;
    Img_Num->SetColor(state ? NodeData->Color : Const::Color_InActive);
}

// The passed colour is ignored. The node's own colour is read instead, so an inactive cell keeps
// the inactive colour when its node is recoloured.
void NumItem::SetColor(const engine::Color&) {
    if (!Img_Num || !NodeData) return;
    Img_Num->SetColor(NodeData->IsActive() ? NodeData->Color : Const::Color_InActive);
}

void NumItem::SetIndex() {
    if (Txt_Index && NodeData) Txt_Index->SetText(NodeData->Index.ToString());
}

void NumItem::OnPointerDown() {
    switch (SelectHandler::SelectType.get()) {
        case ESelectType::Swap:
            if (SwapSelectHandler* swap = SwapSelectHandler::Instance()) swap->OnImgDown(NodeData);
            break;
        case ESelectType::Bomb:
            // Crossed-out cells can be the bomb's centre.
            if (BoomSelectHandler* boom = BoomSelectHandler::Instance())
                boom->OnImgDown(NodeData);
            else
                MDebug::LogError("OnPointerDown BoomSelectHandler.Instance == null");
            break;
        case ESelectType::Merge:
            if (!NodeData) {
                MDebug::LogError("OnPointerDown NodeData == null");
            } else if (SelectHandler* merge = SelectHandler::Instance()) {
                // Inactive cells take no part in merging, so a press on one is dropped without an
                // error.
                if (NodeData->IsActive()) merge->OnImgDown(NodeData);
            } else {
                MDebug::LogError("OnPointerDown SelectHandler.Instance == null");
            }
            break;
    }
}

void NumItem::OnPointerEnter() {
    if (!NodeData) return;
    switch (SelectHandler::SelectType.get()) {
        case ESelectType::Bomb:
            if (BoomSelectHandler* boom = BoomSelectHandler::Instance()) boom->OnImgEnter(NodeData);
            break;
        case ESelectType::Merge:
            if (SelectHandler* merge = SelectHandler::Instance(); merge && NodeData->IsActive())
                merge->OnImgEnter(NodeData);
            break;
        case ESelectType::Swap:
            break;
    }
}

void NumItem::OnTap() {
    if (!NodeData) return;
    switch (SelectHandler::SelectType.get()) {
        case ESelectType::Swap:
            // The swap picks on the press itself.
            if (SwapSelectHandler* swap = SwapSelectHandler::Instance()) swap->OnImgDown(NodeData);
            break;
        case ESelectType::Bomb:
            if (BoomSelectHandler* boom = BoomSelectHandler::Instance()) boom->Tap(NodeData);
            break;
        case ESelectType::Merge:
            if (SelectHandler* merge = SelectHandler::Instance(); merge && NodeData->IsActive())
                merge->Tap(NodeData);
            break;
    }
}

BoardPoint NumItem::AnchoredPosition() const {
    engine::Vec2 p = node()->rect().anchoredPosition();
    return {p.x, p.y};
}

// ---- the column board's cells

void NumItem_Survival::Awake() {
    NumItem::Awake();
    CvsGrp_Item = node()->GetComponent<engine::CanvasGroup>();
    // SetActiveState hides a cell through the group's alpha, so a template without a group gets
    // one here.
    if (!CvsGrp_Item) CvsGrp_Item = node()->AddComponent<engine::CanvasGroup>();
}

void NumItem_Survival::InitItem(NumNode* node, bool newOne) {
    NumItem::InitItem(node);
    if (!node) return;
    // The base class drew the node through the overridden SetActiveState, which touches only the
    // alpha, so the digit's colour has to be set here.
    SetColor(node->Color);
    if (CvsGrp_Item) CvsGrp_Item->SetAlpha(1);
    if (!Grid) return;
    GridPoint target = Grid->GetPositionByIndex(node->Index);
    // The base InitItem has already started a move through the overridden SetIndex. Left running,
    // it would work against the position set below.
    _tweener.Kill();
    if (newOne) {
        // A new cell starts DROP_HEIGHT above its target: for a target y of -100 it starts at -60
        // and covers the 40 units in 0.2 seconds.
        this->node()->rect().SetAnchoredPosition({target.x, target.y + DROP_HEIGHT});
        MoveToIndex();
    } else {
        this->node()->rect().SetAnchoredPosition({target.x, target.y});
    }
}

void NumItem_Survival::Uninit() {
    _tweener.Kill();
    NumItem::Uninit();
}

void NumItem_Survival::MoveToIndex() {
    // Replaces a move still under way, so a cell whose index changes again heads for the newest
    // target, with a full MOVE_TIME.
    _tweener.Kill();
    if (!Grid || !NodeData) return;
    GridPoint target = Grid->GetPositionByIndex(NodeData->Index);
    _tweener =
        engine::Tween::AnchorPos(node(), {target.x, target.y}, MOVE_TIME).SetEase(engine::Ease::Linear);
}

// Runs as the node's OnIndexChange callback, so changing a node's index is enough to make its cell
// slide there.
void NumItem_Survival::SetIndex() {
    NumItem::SetIndex();
    MoveToIndex();
}

void NumItem_Survival::SetActiveState(bool state) {
    if (CvsGrp_Item) CvsGrp_Item->SetAlpha(state ? 1.0f : 0.0f);
}

// ---- template types

namespace {
void ReadCell(engine::TemplateContext& ctx, NumItem* item) {
    item->SelectColor = ctx.GetColor("selectColor", item->SelectColor);
    item->TipColor = ctx.GetColor("tipColor", item->TipColor);
    // The link callbacks keep the raw item pointer, so the item must stay alive until they have
    // run. Returning the unique_ptr does not change its address.
    if (ctx.Has("bg")) ctx.Link("bg", [item](engine::Node* n) { item->BGNode = n; });
    if (ctx.Has("num")) ctx.Link("num", [item](engine::Node* n) { item->NumNodeView = n; });
    if (ctx.Has("index")) ctx.Link("index", [item](engine::Node* n) { item->IndexNode = n; });
}
}  // namespace

void RegisterNumItemComponents() {
    using engine::TemplateContext;
    engine::TemplateLoader::RegisterComponent(
        "LevelConfig", [](TemplateContext& ctx) -> std::unique_ptr<engine::Component> {
            auto config = std::make_unique<LevelConfig>();
            // A missing key becomes a null value, which the array check below catches together
            // with a wrong length.
            const auto& sprites =
                ctx.settings().contains("sprites") ? ctx.settings()["sprites"] : nlohmann::json();
            if (!sprites.is_array() || sprites.size() != 9)
                ctx.Fail("sprites", "expected nine digit pictures");
            for (size_t i = 0; i < 9; ++i) {
                if (!sprites[i].is_string()) ctx.Fail("sprites", "expected picture names");
                config->NumberSptArr[i] = sprites[i].get<std::string>();
            }
            return config;
        });
    engine::TemplateLoader::RegisterComponent("NumItem",
                                              [](TemplateContext& ctx) -> std::unique_ptr<engine::Component> {
                                                  auto item = std::make_unique<NumItem>();
                                                  ReadCell(ctx, item.get());
                                                  return item;
                                              });
    engine::TemplateLoader::RegisterComponent("NumItem_Survival",
                                              [](TemplateContext& ctx) -> std::unique_ptr<engine::Component> {
                                                  // The template does not supply Grid; whoever creates
                                                  // the cell has to set it before binding a node.
                                                  auto item = std::make_unique<NumItem_Survival>();
                                                  ReadCell(ctx, item.get());
                                                  return item;
                                              });
}

engine::Node* NumItemNode(ICellView* view) {
    // A cast across to a separate base class, hence dynamic_cast; a null view gives null too.
    auto* component = dynamic_cast<engine::Component*>(view);
    return component ? component->node() : nullptr;
}

engine::Vec2 BoundsCentreIn(engine::Node* item, engine::Node* space) {
    engine::Vec2 c[4];
    item->GetWorldCorners(c);
    // Relies on corners 0 and 2 being diagonal opposites: (0, 0) and (10, 20) give (5, 10).
    engine::Vec2 mid{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    return space->WorldToLocal(mid);
}
