// Shared board behaviour: the change-and-save cycle, score entry (only while online), undo, swap, number
// change, level hooks and cleaning.
#include "board/MapBase.h"

#include <algorithm>

#include "board/BoardViews.h"
#include "board/MapCommands.h"
#include "foundation/CommonFunction.h"
#include "foundation/MDebug.h"
#include "foundation/ObjectPool.h"
#include "foundation/Scheduler.h"
#include "meta/AchieveManager.h"
#include "meta/NetworkCheck.h"
#include "meta/UserManager.h"

using Extend::Pool::ObjectPool;

NodeVector* SpawnNodeList() {
    NodeVector* list = ObjectPool::Spawn<NodeVector>();
    list->clear();
    return list;
}

MapBase::MapBase() {
    TipList.reserve(2);
    NodeList.reserve(432);
}

MapBase::~MapBase() {
    ClearNeighbors();
    // Nodes still on the board go back to the pool with it.
    for (NumNode* n : NodeList) {
        n->ClearCallbacks();
        ObjectPool::Recycle<NumNode>(n);
    }
    NodeList.clear();
}

void MapBase::RemoveMapChangeListener(const Callback<>& cb) {
    auto it = std::find_if(_onMapChangeEvent.begin(), _onMapChangeEvent.end(), [&](const Callback<>& c) {
        return static_cast<const Extend::Event::CallbackIdentity&>(c) == cb;
    });
    if (it != _onMapChangeEvent.end()) _onMapChangeEvent.erase(it);
}

void MapBase::Init() {
    Init(_mapSaver->CurNodeList.Value(), false);
}

void MapBase::Init(const std::string& initParams, bool resetCurRecord) {
    std::vector<int> numbers;
    if (!initParams.empty()) {
        try {
            numbers = CommonFunction::ToIntList(initParams, ',');
        } catch (const std::exception& e) {
            // A damaged saved board must not crash the game: start from an empty board instead.
            MDebug::LogError(std::string("MapBase.Init: unreadable board text: ") + e.what());
            numbers.clear();
        }
    }
    Init(numbers, resetCurRecord);
}

void MapBase::ClearTip() {
    for (NumNode* n : TipList) n->SetTip(false);
}

void MapBase::Undo() {
    MapCmdManager::Instance().UndoLastCommand();
    _mapSaver->UseUndo();
}

void MapBase::Update() {
    if (_saveMap) {
        SaveMap();
        _saveMap = false;
    }
}

void MapBase::OnMapChange() {
    // Copy: a listener may remove itself.
    std::vector<Callback<>> listeners = _onMapChangeEvent;
    for (const Callback<>& cb : listeners)
        if (cb) cb();
    ClearNeighbors();
    ClearTip();
    _saveMap = true;
}

void MapBase::SaveMap() {
    _mapSaver->SaveNodeList(NodeList);
}

void MapBase::ClearNeighbors() {
    for (auto& [index, list] : _neighborRecord) ObjectPool::Recycle<NodeVector>(list);
    _neighborRecord.clear();
}

void MapBase::CleanMap() {
    for (NumNode* n : NodeList) ObjectPool::Recycle<NumNode>(n);
    NodeList.clear();
    TipList.clear();
    _neighborRecord.clear();
    // A save still due would write the emptied list over the player's game.
    _saveMap = false;
    RenewGameToken();
}

void MapBase::LevelStart() {
    ShowMap(true);
    _mapSaver->LevelStart();
}

void MapBase::LevelSuccess() {
    _mapSaver->LevelSuccess();
    if (BoardHooks::Selection) BoardHooks::Selection->Disable();
    CleanMap();
    // A won game leaves nothing to continue: the emptied board is written now (the cleaning dropped the save
    // that was due), so entering the mode again deals a new game instead of resuming the won one.
    SaveMap();
}

void MapBase::LevelExit() {
    // A change made in this frame is written before the board is cleaned, so leaving never loses the last
    // move.
    if (_saveMap) {
        SaveMap();
        _saveMap = false;
    }
    ShowMap(false);
    _mapSaver->LevelExit();
    if (BoardHooks::Selection) BoardHooks::Selection->Disable();
    CleanMap();
}

void MapBase::LevelRevive() {
    // The revived game plays on, so its play timer, stopped by the loss, runs again.
    _mapSaver->LevelStart();
}

void MapBase::LevelFailed() {
    _mapSaver->LevelFailed();
    if (BoardHooks::Selection) BoardHooks::Selection->Disable();
}

void MapBase::ChangeScore(int score) {
    if (!NetworkCheck::IsConnected()) return;
    _mapSaver->ChangeScore(score);
    UserManager::Instance().AddScore(score);
    if (score > 0) AchieveManager::Instance().TriggerEnter(AchievementType::TotalScore, {score});
}

void MapBase::SwapNodeNumber(NumNode* node1, NumNode* node2) {
    _mapSaver->UseSwap();
    CmdSwapNumber* cmd = ObjectPool::Spawn<CmdSwapNumber>()->Init(node1, node2);
    MapCmdManager::Instance().DoCommand(cmd);
}

void MapBase::ChangeNodeNumber(NumNode* node, int number, bool anim) {
    if (!node) return;
    if (std::find(NodeList.begin(), NodeList.end(), node) == NodeList.end()) {
        MDebug::LogError("ChangeNodeNumber 修改失败，没有该节点");
        return;
    }
    node->ChangeNumber(number, anim);
    OnMapChange();
}

void MapBase::RunDelayCallbacks() {
    // Index loop: a callback added while they run is run in this pass too.
    for (size_t i = 0; i < _delayCallback.size(); ++i) {
        std::function<void()> cb = _delayCallback[i];
        if (cb) cb();
    }
    _delayCallback.clear();
}

void MapBase::ScheduleFrames(uint32_t frames, std::string_view tag, std::function<void()> fn) {
    std::weak_ptr<int> alive = _alive;
    Scheduler::Instance().AddFrame(frames, false, OnScheduler(this, tag, [alive, fn = std::move(fn)] {
                                       if (!alive.expired()) fn();
                                   }));
}
