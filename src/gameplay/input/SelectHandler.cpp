// The merge selection's gesture decision and pair picking.
#include "gameplay/input/SelectHandler.h"

#include <algorithm>
#include <cmath>

#include "board/LevelManager.h"
#include "board/MapBase.h"
#include "board/NumNode.h"
#include "engine/platform/Time.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/Const.h"
#include "foundation/MDebug.h"
#include "foundation/VibratorTool.h"
#include "gameplay/input/MouseEvent.h"
#include "gameplay/view/NumItem.h"

// Sorts each press on a cell into a tap, a slide or a scroll and merges matching pairs. OnImgDown
// opens a press in state Down; Update moves it to Drag if the pointer travels too far before the
// decision time, or to Multi once that time is up. A release still in Down is a tap, while in
// Multi each entered cell is tried against the first one picked. Both ways share _selectNums,
// which points to the board's nodes without owning them.
SelectHandler::~SelectHandler() {
    if (s_instance == this) s_instance = nullptr;
    if (LevelManager::HasInstance() && BoardCompanionsOf().Selection == this)
        BoardCompanionsOf().Selection = nullptr;
}

void SelectHandler::Awake() {
    if (!s_instance) s_instance = this;
    if (s_instance == this) {
        BoardCompanionsOf().Selection = this;
        Initialize();
    }
}

void SelectHandler::OnDestroy() {
    if (s_instance == this) s_instance = nullptr;
    if (LevelManager::HasInstance() && BoardCompanionsOf().Selection == this)
        BoardCompanionsOf().Selection = nullptr;
}

void SelectHandler::Initialize() {
    _pointerState = ESelectState::Up;
}

void SelectHandler::Enable(MapBase* map, engine::ScrollRect* scroll) {
    EnableHandler(map, scroll);
}

void SelectHandler::EnableHandler(MapBase* map, engine::ScrollRect* scrollrect) {
    // Nodes picked on an earlier board went back to the pool with it; forget them without touching them.
    if (map != _map) _selectNums.clear();
    _map = map;
    _scrollRect = scrollrect;
    _pointerState = ESelectState::Up;
    _downImg = nullptr;
    _isEnable = true;
}

void SelectHandler::DisableHander() {
    // Multi is the state that holds scrolling off, so leaving it here must give scrolling back.
    if (_pointerState == ESelectState::Multi) EnableScroll(true);
    _isEnable = false;
    _pointerState = ESelectState::Up;
    _downImg = nullptr;
}

void SelectHandler::OnImgDown(NumNode* node) {
    if (!_isEnable || !node) return;
    _downImg = node;
    _downPos = MouseEvent::Position();
    _downTime = engine::Time::time();
    _pointerState = ESelectState::Down;
}

void SelectHandler::OnImgEnter(NumNode* node) {
    if (_isEnable && _pointerState == ESelectState::Multi && node && node->IsActive()) SelectFromDrag(node);
}

void SelectHandler::Update() {
    if (!_isEnable) return;
    if (MouseEvent::TouchCount() > 1) {
        // A second finger drops the selection and ends the press, so the later release finds state
        // Up and makes no tap.
        ClearSelectList();
        if (_pointerState == ESelectState::Multi) EnableScroll(true);
        _pointerState = ESelectState::Up;
    } else if (_pointerState == ESelectState::Down) {
        const float elapsed = engine::Time::time() - _downTime;
        if (elapsed < Const::TimeToJudgeDrag()) {
            const engine::Vec2 p = MouseEvent::Position();
            // Moves of 1 and 1 pixels add up to 2 and stay a press; 2 and 1 make a drag. Drag then
            // lasts until release and selects nothing.
            if (std::fabs(p.x - _downPos.x) + std::fabs(p.y - _downPos.y) > DRAG_PIXELS)
                _pointerState = ESelectState::Drag;
        } else {
            _pointerState = ESelectState::Multi;
            EnableScroll(false);
            if (_downImg) FirstSelectDrag(_downImg);
        }
    }
    // Tested after the state step: a press released in the frame its time runs out has already
    // become Multi and ends as a slide, not a tap.
    if (MouseEvent::IsPointUp()) OnImgUp();
}

void SelectHandler::OnImgUp() {
    if (!_isEnable) return;
    if (_pointerState == ESelectState::Multi) {
        // A lone cell stays selected after a hold, so the next tap can complete the pair; a longer
        // slide that found no pair is dropped.
        if (_selectNums.size() > 1) ClearSelectList();
        EnableScroll(true);
    } else if (_pointerState == ESelectState::Down) {
        Tap(_downImg);
    }
    _pointerState = ESelectState::Up;
}

void SelectHandler::Tap(NumNode* node) {
    if (_isEnable && node) SelectFromClick(node);
}

void SelectHandler::SelectFromClick(NumNode* node) {
    if (_selectNums.size() == 1) {
        NumNode* first = _selectNums.front();
        // The first cell is saved above because this empties the list; a merge therefore starts
        // with nothing selected.
        ClearSelectList();
        if (node == first) return;  // a second tap deselects
        if (Judge(first, node)) {
            Merge(first, node);
            return;
        }
        // Not a pair: both digits shake and nothing stays selected, so the player sees the move was refused.
        // (A selection whose digit has left the board is only dropped: the tap selects anew.)
        if (OnBoard(first) && OnBoard(node)) {
            for (NumNode* n : {first, node})
                if (auto* view = dynamic_cast<NumItem*>(n->Item)) view->Shake();
            return;
        }
    } else if (_selectNums.size() > 1) {
        MDebug::LogError("error");
        return;
    }
    AddToSelectList(node);
}

void SelectHandler::FirstSelectDrag(NumNode* node) {
    // Holding the cell already picked keeps it as the first of the pair for the slide that
    // follows.
    if (node->IsSelected()) return;
    if (_selectNums.size() == 1) {
        NumNode* first = _selectNums.front();
        ClearSelectList();
        // A failed pair doesn't shake here, unlike a tap: the held cell becomes the new selection.
        if (Judge(first, node)) {
            Merge(first, node);
            return;
        }
    } else if (_selectNums.size() > 1) {
        MDebug::LogError("error ");
        return;
    }
    AddToSelectList(node);
}

void SelectHandler::SelectFromDrag(NumNode* node) {
    if (_pointerState != ESelectState::Multi || node->IsSelected()) return;
    if (!_selectNums.empty()) {
        // Only the first cell is compared: sliding over A, B and C tries A with B and A with C,
        // never B with C. After a merge the list is empty and the state still Multi, so the next
        // cell entered starts a new selection.
        NumNode* first = _selectNums.front();
        if (Judge(first, node)) {
            ClearSelectList();
            Merge(first, node);
            return;
        }
    }
    AddToSelectList(node);
}

void SelectHandler::AddToSelectList(NumNode* node) {
    VibratorTool::Instance().StartVibrator();
    _selectNums.push_back(node);
    node->SetSelected(true);
    // Only the first pick prepares the board, as later cells are judged against it.
    if (_selectNums.size() == 1 && _map) _map->PreWarmNode(node->Index);
}

void SelectHandler::ClearSelectList() {
    // Writes to every listed node, so they must still exist; EnableHandler empties the list
    // directly when the board changes.
    for (NumNode* n : _selectNums) n->SetSelected(false);
    _selectNums.clear();
}

void SelectHandler::EnableScroll(bool enable) {
    if (_scrollRect) {
        _scrollRect->vertical = enable;
        // Ends any glide, so the cells don't move under the held finger.
        if (!enable) _scrollRect->StopMovement();
    }
}

// The first digit was selected before the board changed under it (an undo, an add taken back, a row
// removed, a bomb): it may have left the board, and then it pairs with nothing.
bool SelectHandler::Judge(NumNode* node1, NumNode* node2) {
    // The board is tested first because OnBoard reads its list without a check of its own.
    return _map && OnBoard(node1) && OnBoard(node2) && _map->Judge(node1, node2);
}

bool SelectHandler::OnBoard(const NumNode* node) const {
    // Compares addresses only, so a node that has left the board is not read.
    return std::find(_map->NodeList.begin(), _map->NodeList.end(), node) != _map->NodeList.end();
}

void SelectHandler::Merge(NumNode* node1, NumNode* node2) {
    VibratorTool::Instance().StartVibrator();
    if (_map) _map->Merge(node1, node2);
}
