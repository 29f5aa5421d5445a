// The tutorial script as the board plays it: each step rebuilds the board, the fixed judge accepts only the
// pair the script waits for, and a merge moves the script on; after the last step the Classic rules apply.
#include "gameplay/Map_Tutorial.h"

#include "board/LevelManager.h"
#include "board/MapCommands.h"
#include "engine/scene/Node.h"
#include "engine/ui/Animator.h"
#include "foundation/Const.h"
#include "foundation/MDebug.h"
#include "foundation/MessageCenter.h"
#include "foundation/Scheduler.h"
#include "foundation/ui/ScreenCalls.h"
#include "gameplay/GameManager.h"
#include "gameplay/GuideManager.h"
#include "gameplay/input/MapEffectManager.h"

// Drives the lesson with two nested counters: _stepMerge picks the authored step and _curMerge the
// pair within it. StartTutorial binds the board and deals the first step; after that a pair
// accepted by Judge goes through Merge to ToNextMerge, which either arms the finger for the next
// pair or calls DoNextStep. When the steps run out, DoNextStep clears _useFixedJudge, and Judge
// and ShowTip then fall back to their Classic versions. The finger appears through a single
// delayed timer, tracked by _tipPending.
Map_Tutorial::~Map_Tutorial() {
    // A timer still pending would call ShowTipDelay on a destroyed board.
    CancelTipDelay();
}

void Map_Tutorial::InitMapSaver() {
    SetMapSaver(std::make_unique<MapSaver_None>(EGameMode::Tutorial));
}

void Map_Tutorial::StartTutorial() {
    LevelManager::Instance().CurMap = this;
    MapCmdManager::Instance().Clear();
    MapCmdManager::Instance().CurMap = this;
    _canMerge = true;
    _stepMerge = 0;
    _stepBtn = 0;
    _useFixedJudge = true;
    DoNextStep();
    // The Classic level start shows the rows and enables the merge selection on this board.
    Map_Classic::LevelStart();
}

// _stepMerge is the index of the next step to load, so with 3 steps the calls see 0, 1, 2 and then
// 3, which deals the free board.
void Map_Tutorial::DoNextStep() {
    if (_stepMerge < static_cast<int>(Config.MergeTutorial.size())) {
        _useFixedJudge = true;
        _curMergeStep = &Config.MergeTutorial[static_cast<size_t>(_stepMerge)];
        ResetMap(_curMergeStep->Nums);
        // ToNextMerge adds one before it looks, so -1 makes pair 0 the first.
        _curMerge = -1;
        _curMergeList = _curMergeStep->MergeList;
        _curFingerAnimList = _curMergeStep->MergeFingerAnim;
        _curTipeList = _curMergeStep->TipList;
        ToNextMerge();
        _stepMerge += 1;
        return;
    }
    CancelTipDelay();
    // UseUndo and UseAdd come here in the free phase too; without this return they would deal the
    // final board again.
    if (!_useFixedJudge) return;
    HideFinger();
    ResetMap(Config.WinStep.Nums);
    _curMerge = 0;
    _useFixedJudge = false;
    _curMergeStep = nullptr;
    _curMergeList.clear();
    _curFingerAnimList.clear();
    _curTipeList.clear();
    MessageCenter::SendMessage(MessageID::GUIDE_SHOW_BTN);
    MessageCenter::SendMessage(MessageID::GUIDE_SHOW_TITLE, Config.WinStep.TipTitleID);
    MessageCenter::SendMessage(MessageID::GUIDE_SHOW_CONTENT, Config.WinStep.TipContentID);
}

void Map_Tutorial::ToNextMerge() {
    HideFinger();
    _curMerge += 1;
    if (_curMerge < static_cast<int>(_curMergeList.size())) {
        for (const MergeTip& tip : _curTipeList) {
            if (tip.MergeIndex != _curMerge) continue;
            MessageCenter::SendMessage(MessageID::GUIDE_SHOW_TITLE, tip.TitleID);
            MessageCenter::SendMessage(MessageID::GUIDE_SHOW_CONTENT, tip.ContentID);
        }
        ScheduleTipDelay();
        return;
    }
    // The step is done.
    if (GuideManager::Instance().IsFirstGuide) GameManager::Instance().Events().OnGuideStep(_stepMerge);
    DoNextStep();
}

void Map_Tutorial::ResetMap(const std::vector<int>& initParams) {
    MapCmdManager::Instance().Clear();
    Map_Endless::Init(initParams, false);
    for (NumNode* n : NodeList) n->SetColor(Const::Color_Classic[0]);
    RefreshUIGrid();
}

// The pointer refers into _curMergeList and is valid only until DoNextStep loads or clears the
// lists.
const std::array<int, 2>* Map_Tutorial::ExpectedMerge() const {
    if (!_useFixedJudge || _curMerge < 0 || _curMerge >= static_cast<int>(_curMergeList.size()))
        return nullptr;
    return &_curMergeList[static_cast<size_t>(_curMerge)];
}

bool Map_Tutorial::ShowTip() {
    if (!_useFixedJudge) return Map_Classic::ShowTip();
    const std::array<int, 2>* pair = ExpectedMerge();
    if (!pair) {
        MDebug::LogError("tutorial error");
        return false;
    }
    // Animations are matched to merges by position; when the list is shorter than MergeList, the
    // later pairs are marked without the finger.
    if (_curMerge < static_cast<int>(_curFingerAnimList.size()) && Img_GuideFinger) {
        Img_GuideFinger->SetAsLastSibling();
        Img_GuideFinger->SetActive(true);
        if (Anim_GuideFinger) Anim_GuideFinger->Play(_curFingerAnimList[static_cast<size_t>(_curMerge)]);
    }
    const int n = static_cast<int>(NodeList.size());
    if ((*pair)[0] < 0 || (*pair)[0] >= n || (*pair)[1] < 0 || (*pair)[1] >= n) {
        MDebug::LogError("tutorial error: merge " + std::to_string((*pair)[0]) + "," +
                         std::to_string((*pair)[1]) + " is off the board");
        return false;
    }
    MarkTip(NodeList[static_cast<size_t>((*pair)[0])], NodeList[static_cast<size_t>((*pair)[1])]);
    return true;
}

// The scripted pair counts in either order: with {3, 12}, the nodes at row 0 column 3 and row 1
// column 3 (9 x 1 + 3 = 12) match whichever comes first.
bool Map_Tutorial::Judge(NumNode* node1, NumNode* node2) {
    if (!_useFixedJudge) return Map_Classic::Judge(node1, node2);
    const std::array<int, 2>* pair = ExpectedMerge();
    if (!_canMerge || !pair || !node1 || !node2) return false;
    const int a = 9 * node1->Index.x + node1->Index.y;
    const int b = 9 * node2->Index.x + node2->Index.y;
    return (a == (*pair)[0] && b == (*pair)[1]) || (a == (*pair)[1] && b == (*pair)[0]);
}

void Map_Tutorial::Merge(NumNode* node1, NumNode* node2) {
    // Read before the Classic merge, so the script advances by the phase in which the pair was
    // merged.
    const bool scripted = _useFixedJudge;
    Map_Classic::Merge(node1, node2);
    if (scripted) ToNextMerge();
}

bool Map_Tutorial::CheckLevelWin() {
    for (NumNode* n : NodeList)
        if (n->IsActive()) return false;
    if (MapEffectManager* fx = MapEffectManager::Instance()) fx->ShowWin();
    ScreenCalls::ShowUI("GuideWinUI");
    return true;
}

void Map_Tutorial::UseTip() {
    ShowTip();
    _canMerge = true;
}

// During the script this drops the step's remaining merges and deals the next board; in the free
// phase DoNextStep deals nothing and the undone board stays.
void Map_Tutorial::UseUndo() {
    Undo();
    DoNextStep();
}

void Map_Tutorial::UseAdd() {
    SpawnNewNodes();
    DoNextStep();
}

void Map_Tutorial::ShowTipDelay() {
    // The timer has fired, so CancelTipDelay has nothing left to remove.
    _tipPending = false;
    ShowTip();
}

void Map_Tutorial::MapStepFinish() {
    // Receivers get a pointer into this board's Config, valid only while the board lives.
    MessageCenter::SendMessage(MessageID::GUIDE_MAP_FINISH, &Config.ContentTutorial);
}

void Map_Tutorial::HideFinger() {
    if (Anim_GuideFinger) Anim_GuideFinger->Stop();
    if (Img_GuideFinger) Img_GuideFinger->SetActive(false);
}

void Map_Tutorial::CancelTipDelay() {
    // Removal has to name the same object and method that ScheduleTipDelay registered.
    if (_tipPending) Scheduler::Instance().RemoveTimer(OnScheduler(this, &Map_Tutorial::ShowTipDelay));
    _tipPending = false;
}

void Map_Tutorial::ScheduleTipDelay() {
    CancelTipDelay();
    Scheduler::Instance().AddTimer(TIP_DELAY, false, OnScheduler(this, &Map_Tutorial::ShowTipDelay));
    _tipPending = true;
}
