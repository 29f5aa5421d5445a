// The keyboard's board cursor: who owns the arrows, moving over the cells, keeping the row in sight,
// Return as a tap, and placing the frame over the cell each frame.
#include "gameplay/input/BoardCursor.h"

#include <algorithm>

#include "board/BoardViews.h"
#include "board/LevelManager.h"
#include "board/MapBase.h"
#include "board/Map_Endless.h"
#include "board/Map_Survival.h"
#include "board/NumNode.h"
#include "board/SurvivalGrid.h"
#include "engine/input/EventSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/input/CellViews.h"
#include "gameplay/input/DesktopInput.h"
#include "gameplay/input/MouseEvent.h"
#include "gameplay/input/SwapSelectHandler.h"
#include "gameplay/view/NumItem.h"

namespace {
constexpr int kColumns = 9;

MapBase* CurMap() {
    return LevelManager::HasInstance() ? LevelManager::Instance().CurMap : nullptr;
}
}  // namespace

BoardCursor::~BoardCursor() {
    OnDestroy();
}

void BoardCursor::Awake() {
    if (!s_instance) s_instance = this;
    if (Frame) Frame->SetActive(false);
}

void BoardCursor::Start() {
    _input = MouseEvent::Input();
    if (!_input) return;
    _keyListener = _input->onKey.AddListener([this](const engine::KeyEvent& e) { OnKey(e); });
    // Pointer players see no keyboard cursor.
    _pointerListener = _input->onPointerDown.AddListener([this](int) { Hide(); });
}

void BoardCursor::OnDestroy() {
    // The host takes its event system down before the scene; once unbound it is no longer ours to touch.
    if (_input && MouseEvent::Input() == _input) {
        if (_keyListener) _input->onKey.RemoveListener(_keyListener);
        if (_pointerListener) _input->onPointerDown.RemoveListener(_pointerListener);
        _input->focus().SetEnabled(true);
    }
    _input = nullptr;
    _keyListener = _pointerListener = 0;
    if (s_instance == this) s_instance = nullptr;
}

bool BoardCursor::BoardOwnsKeys() {
    if (!GameManager::HasInstance() || !GameManager::Instance().IsPlaying() || !CurMap()) return false;
    UIManager* ui = UIManager::Instance();
    if (!ui || !ui->IsTheUIShowing("GameUI")) return false;
    return !DesktopInput::DialogShowing();  // a dialog is over the game: its buttons take the keys
}

void BoardCursor::LateUpdate() {
    // Decided once a frame, after every screen had its say, so a key goes to the cursor or to the button
    // focus, never to both.
    _owns = BoardOwnsKeys();
    if (_input) _input->focus().SetEnabled(!_owns);
    if (!_owns) {
        Hide();
        return;
    }
    if (_shown) Clamp(CurMap());
    PlaceFrame();
}

void BoardCursor::Hide() {
    _shown = false;
    if (Frame) Frame->SetActive(false);
}

void BoardCursor::OnKey(const engine::KeyEvent& e) {
    if (!_owns || !e.down) return;
    using engine::Key;
    switch (e.key) {
        case Key::Left:
            Move(-1, 0);
            break;
        case Key::Right:
            Move(1, 0);
            break;
        case Key::Up:
            Move(0, -1);
            break;
        case Key::Down:
            Move(0, 1);
            break;
        case Key::Return:
            if (!e.repeat && _shown) Tap();
            break;
        default:
            break;
    }
}

NumNode* BoardCursor::NodeUnder() const {
    MapBase* map = CurMap();
    if (!map) return nullptr;
    if (auto* survival = dynamic_cast<Map_Survival*>(map)) return survival->GetNode(_cell);
    const int i = NodeIndex::SwitchIndex(_cell);
    return i >= 0 && i < static_cast<int>(map->NodeList.size()) ? map->NodeList[static_cast<size_t>(i)]
                                                                : nullptr;
}

void BoardCursor::ShowAtStart(MapBase* map) {
    _cell = NodeIndex(0, 0);
    if (dynamic_cast<Map_Survival*>(map)) {
        // The top-left digit of the stack (rows count upwards from the bottom).
        for (const NumNode* n : map->NodeList)
            if (n->Index.x > _cell.x || (n->Index.x == _cell.x && n->Index.y < _cell.y)) _cell = n->Index;
    } else {
        // The first cell the player can see, so the board does not jump.
        engine::Node* area = Frame ? Frame->parent() : nullptr;
        const engine::Rect sight = area ? area->WorldRect() : engine::Rect{};
        for (size_t i = 0; i < map->NodeList.size(); ++i) {
            engine::Node* cell = CellViewNode(map->NodeList[i]->Item);
            if (cell && cell->activeInHierarchy() && sight.Contains(cell->WorldRect().Center())) {
                _cell = NodeIndex::SwitchIndex(static_cast<int>(i));
                break;
            }
        }
    }
    _shown = true;
}

void BoardCursor::Clamp(MapBase* map) {
    if (!map || dynamic_cast<Map_Survival*>(map)) return;
    const int count = static_cast<int>(map->NodeList.size());
    if (count == 0) {
        Hide();
        return;
    }
    // Rows that vanished take the cursor up with them; it never rests past the last digit.
    const int i = std::min(NodeIndex::SwitchIndex(_cell), count - 1);
    _cell = NodeIndex::SwitchIndex(std::max(i, 0));
}

void BoardCursor::Move(int dx, int dy) {
    MapBase* map = CurMap();
    if (!map) return;
    if (!_shown) {
        ShowAtStart(map);
        PlaceFrame();
        return;
    }
    if (dynamic_cast<Map_Survival*>(map)) {
        // Up the screen is up the rows.
        const NodeIndex to(_cell.x - dy, _cell.y + dx);
        if (Map_Survival::InGrid(to)) _cell = to;
    } else {
        Clamp(map);
        const int count = static_cast<int>(map->NodeList.size());
        if (count == 0) return;
        const int lastRow = (count - 1) / kColumns;
        int i = NodeIndex::SwitchIndex(_cell) + dx + kColumns * dy;
        if (i < 0) return;
        if (i >= count) {
            // Down into the short last row lands on its last digit; beyond it there is nothing.
            if (dy <= 0 || i / kColumns > lastRow) return;
            i = count - 1;
        }
        _cell = NodeIndex::SwitchIndex(i);
        if (auto* endless = dynamic_cast<Map_Endless*>(map); endless && endless->View())
            endless->View()->ShowIndex(i, SCROLL_TIME);
    }
    PlaceFrame();
}

void BoardCursor::Tap() {
    NumNode* node = NodeUnder();
    if (!node) return;  // an empty Survival cell: nothing to touch
    auto* view = dynamic_cast<NumItem*>(node->Item);
    engine::Node* cell = CellViewNode(node->Item);
    if (!view || !cell || !cell->activeInHierarchy()) {
        // Still scrolling into sight: bring it and let the player press again once it is there.
        if (auto* endless = dynamic_cast<Map_Endless*>(CurMap()); endless && endless->View())
            endless->View()->ShowIndex(NodeIndex::SwitchIndex(_cell), SCROLL_TIME);
        return;
    }
    view->OnTap();
}

bool BoardCursor::CellRect(engine::Vec2& centre, engine::Vec2& size) const {
    MapBase* map = CurMap();
    if (auto* survival = dynamic_cast<Map_Survival*>(map)) {
        engine::World* world = engine::World::Current();
        engine::Node* grid = world ? world->Find(SwapSelectHandler::SURVIVAL_PARENT) : nullptr;
        if (!grid || !survival->SurvivalGrid) return false;
        const GridPoint p = survival->SurvivalGrid->GetPositionByIndex(_cell);
        const float w = survival->SurvivalGrid->NodeWidth;
        centre = grid->LocalToWorld({p.x, p.y});
        const engine::Vec2 edge = grid->LocalToWorld({p.x + w, p.y + w});
        size = {edge.x - centre.x, edge.y - centre.y};
        return true;
    }
    NumNode* node = NodeUnder();
    engine::Node* cell = node ? CellViewNode(node->Item) : nullptr;
    if (!cell || !cell->activeInHierarchy()) return false;
    const engine::Rect r = cell->WorldRect();
    centre = r.Center();
    size = r.Size();
    return true;
}

void BoardCursor::PlaceFrame() {
    if (!Frame) return;
    engine::Node* parent = Frame->parent();
    engine::Vec2 centre, size;
    if (!_shown || !parent || !CellRect(centre, size)) {
        Frame->SetActive(false);
        return;
    }
    const engine::Rect pr = parent->LocalRect();
    const engine::Rect pw = parent->WorldRect();
    const float perWorld = pw.w > 0 ? pr.w / pw.w : 1.0f;
    engine::RectTransform& fr = Frame->rect();
    const engine::Vec2 local = parent->WorldToLocal(centre);
    const engine::Vec2 anchorRef{pr.x + pr.w * fr.anchorMin().x, pr.y + pr.h * fr.anchorMin().y};
    fr.SetAnchoredPosition({local.x - anchorRef.x + (fr.pivot().x - 0.5f) * size.x * perWorld,
                            local.y - anchorRef.y + (fr.pivot().y - 0.5f) * size.y * perWorld});
    fr.SetSizeDelta({size.x * perWorld, size.y * perWorld});
    Frame->SetActive(true);
}
