// The game screen's behaviour: its buttons, the board and inventory events it follows, the Classic layout
// (adds left instead of score, only add and hint), rank progress and the rising score.
#include "gameplay/screen/GameUI.h"

#include <algorithm>
#include <cmath>

#include "board/LevelManager.h"
#include "board/MapBase.h"
#include "board/Map_Dynamic.h"
#include "engine/input/EventSystem.h"
#include "engine/scene/Node.h"
#include "engine/template/TemplateLoader.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/CommonFunction.h"
#include "foundation/LifecycleManager.h"
#include "foundation/MDebug.h"
#include "foundation/MessageCenter.h"
#include "foundation/Random.h"
#include "foundation/RecordItem.h"
#include "foundation/Scheduler.h"
#include "foundation/config/ConfigManger.h"
#include "foundation/ui/ScreenCalls.h"
#include "foundation/ui/UIButton.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/GuideManager.h"
#include "gameplay/Main.h"
#include "gameplay/PlayerData.h"
#include "gameplay/input/BoomSelectHandler.h"
#include "gameplay/input/NoTouchHandler.h"
#include "gameplay/input/SwapSelectHandler.h"
#include "gameplay/screen/FlyPropUI.h"
#include "gameplay/view/NumItem.h"

namespace {
// Runs the in-game screen. Elements are looked up by template path once in OnInitialize; OnShow
// then fills them from the board's record and subscribes to the message center, whose messages
// drive the texts, bars and button states until OnClose undoes it all. Button presses go the other
// way, to GameManager, to the bomb and swap pick handlers or to another dialog. The rank widget
// and the flying score are parts with their own listeners, started and stopped by the screen.
// OnShow and OnClose must pair up, because listeners, the back-key entry and the tick are all
// registered in one and removed in the other.
engine::Node* NodeOf(engine::Component* c) {
    return c ? c->node() : nullptr;
}
void SetShown(engine::Component* c, bool shown) {
    if (c) c->node()->SetActive(shown);
}
void SetText(engine::Text* t, const std::string& s) {
    if (t) t->SetText(s);
}
void OpenUI(const std::string& name, const UIParams& args = {}) {
    ScreenCalls::ShowUI(name, args);
}
}  // namespace

// ---- prop button group

void GameUI_PropBtnGroup::SetState(bool state) {
    if (Button) Button->SetActive(state);
    for (engine::Node* n : RelativeObjs)
        if (n) n->SetActive(state);
}

// ---- rank progress

void GameUI_RankItem::Init(engine::Node* root) {
    Btn_ShowProgress = FindElement<UIButton>(root, "RankItem");
    Img_ProgressFg = FindElement<engine::Image>(root, "RankItem/Bar/Fill");
    Trans_Icon = FindElement(root, "RankItem/Icon");
    CGrp_ProgressNum = FindElement<engine::CanvasGroup>(root, "RankItem/Num");
    Txt_ProgressNum = FindElement<engine::Text>(root, "RankItem/Num/Text");
    if (Btn_ShowProgress) Btn_ShowProgress->onClick.AddListener([this] { BtnEvt_ShowProgressNum(); });
}

// Fills the bar before listening, so it is right at once and not only after the next score
// message. Needs a matching Close, which takes both listeners off again.
void GameUI_RankItem::Show() {
    _isShowing = false;
    if (CGrp_ProgressNum) CGrp_ProgressNum->SetAlpha(AlwaysShowNumber ? 1 : 0);
    UpdateProgress();
    MessageCenter::AddListener(MessageID::GET_DB_USER_SCORE, Callback<>(this, &GameUI_RankItem::OnScore));
    MessageCenter::AddListener(MessageID::USER_SCORE_CHANGE, Callback<>(this, &GameUI_RankItem::OnScore));
}

// Each removal builds a new Callback, so it has to name the same object and method as the one
// added in Show.
void GameUI_RankItem::Close() {
    MessageCenter::RemoveListener(MessageID::GET_DB_USER_SCORE, Callback<>(this, &GameUI_RankItem::OnScore));
    MessageCenter::RemoveListener(MessageID::USER_SCORE_CHANGE, Callback<>(this, &GameUI_RankItem::OnScore));
}

void GameUI_RankItem::OnScore() {
    UpdateProgress();
}

void GameUI_RankItem::UpdateProgress() {
    // The lifetime score and its tier come from the meta-game (persisted across runs).
    const RankProgress progress = GameManager::Instance().Events().CurrentRank();
    const long long score = progress.Score;
    const RankData* rank = progress.Rank;
    // Without a rank the bar, number and icon stay as they were.
    if (!rank) return;
    // The floor of 1 keeps the division valid for a tier whose MaxScore is 0. A score of 1500 with
    // a maximum of 2000 fills 0.75; 2500 is clamped to 1, while the label below still reads
    // "2500/2000".
    const int max = std::max(rank->MaxScore, 1);
    const float fill = std::clamp(static_cast<float>(score) / static_cast<float>(max), 0.0f, 1.0f);
    if (Img_ProgressFg) {
        // The fill grows by moving its right anchor, so its width is a share of its parent and
        // follows any resize; the vertical anchor is kept.
        engine::Node* bar = Img_ProgressFg->node();
        engine::Vec2 mx = bar->rect().anchorMax();
        bar->rect().SetAnchorMax({fill, mx.y});
    }
    SetText(Txt_ProgressNum, std::to_string(score) + "/" + std::to_string(rank->MaxScore));
    // The icon is rebuilt when the tier changes, not on every score. The ID starts at -1, so the
    // first valid rank gets its icon, and the old icon is destroyed before the new one is made.
    if (static_cast<int>(rank->ID) != _lastRankID && Trans_Icon) {
        if (_iconObj) engine::Node::Destroy(_iconObj);
        _iconObj = nullptr;
        if (auto tpl = CommonFunction::LoadResourceIconTemplate(rank->Icon))
            _iconObj = tpl->Instantiate(Trans_Icon);
        _lastRankID = static_cast<int>(rank->ID);
    }
}

void GameUI_RankItem::BtnEvt_ShowProgressNum() {
    // When the number is permanently in sight, _isShowing stays false, so Tick has nothing to
    // hide.
    if (_isShowing || AlwaysShowNumber) return;
    _isShowing = true;
    _armed = false;
    if (CGrp_ProgressNum) CGrp_ProgressNum->SetAlpha(1);
}

// Works as a small state machine over frames. Pressed, released, pressed gives: ignored because
// not armed, armed, hidden.
void GameUI_RankItem::Tick(bool primaryPressed) {
    if (!_isShowing) return;
    // The press that opened the number is still down on the first frames; wait for its release.
    if (!primaryPressed) {
        _armed = true;
        return;
    }
    if (!_armed) return;
    _isShowing = false;
    if (CGrp_ProgressNum) CGrp_ProgressNum->SetAlpha(0);
}

// ---- fly score

void FlyScoreControl::Init(engine::Node* root) {
    RTrans_Parent = FindElement(root, "FlyScoreControl");
    RTrans_Item = FindElement(root, "FlyScoreControl/Item");
    Txt_Score = FindElement<engine::Text>(root, "FlyScoreControl/Item/Score");
    Anim = RTrans_Item ? RTrans_Item->GetComponent<engine::Animator>() : nullptr;
    // The item stays hidden until the first score arrives.
    if (RTrans_Item) RTrans_Item->SetActive(false);
}

void FlyScoreControl::StartListen() {
    MessageCenter::AddListener(MessageID::MAP_FLY_SCORE,
                               Callback<ICellView*, int>(this, &FlyScoreControl::OnFlyScore));
}

void FlyScoreControl::StopListen() {
    MessageCenter::RemoveListener(MessageID::MAP_FLY_SCORE,
                                  Callback<ICellView*, int>(this, &FlyScoreControl::OnFlyScore));
}

// A single item serves every score: one that comes while the last is still rising takes over its
// text and position. A view without a node is ignored.
void FlyScoreControl::OnFlyScore(ICellView* from, int score) {
    engine::Node* cell = NumItemNode(from);
    if (!cell || !RTrans_Item || !RTrans_Parent) return;
    SetText(Txt_Score, "+" + std::to_string(score));
    RTrans_Item->SetActive(true);
    // The position is worked out in the space of FlyScoreControl, the item's parent, since the
    // cell lives in another part of the tree.
    RTrans_Item->rect().SetAnchoredPosition(BoundsCentreIn(cell, RTrans_Parent));
    if (Anim) Anim->Play("FlyScore");
}

// ---- the screen's elements

void GameUIBase::OnInitialize(engine::Node* root) {
    Btn_Pause = FindElement<UIButton>(root, "Pause");
    Txt_Timer = FindElement<engine::Text>(root, "Timer");
    Txt_Score = FindElement<engine::Text>(root, "Score");
    Img_BoxProgressfg = FindElement<engine::Image>(root, "BoxProgressfg");
    Txt_BoxProgress = FindElement<engine::Text>(root, "BoxProgress");
    Gobj_Box = FindElement(root, "Box");
    Btn_BoxTip = FindElement<UIButton>(root, "BoxTip");
    Btn_Roulette = FindElement<UIButton>(root, "Roulette");
    Trans_RouletteIcon = FindElement(root, "Roulette/Icon");
    Txt_RouletteName = FindElement<engine::Text>(root, "Roulette/Name");
    CvsGrp_NormalBtn = FindElement<engine::CanvasGroup>(root, "NormalBtn");
    Btn_Add = FindElement<UIButton>(root, "NormalBtn/Add");
    Btn_Tip = FindElement<UIButton>(root, "NormalBtn/Tip");
    Btn_Boom = FindElement<UIButton>(root, "NormalBtn/Boom");
    Btn_Swap = FindElement<UIButton>(root, "NormalBtn/Swap");
    Btn_Undo = FindElement<UIButton>(root, "NormalBtn/Undo");
    Btn_Refresh = FindElement<UIButton>(root, "NormalBtn/Refresh");
    Gobj_AddCount = FindElement(root, "NormalBtn/AddCount");
    Txt_AddCount = FindElement<engine::Text>(root, "NormalBtn/AddCount/AddCount");
    // The counts of the props hang under TipGroup and not under their buttons, so hiding, moving
    // or dimming a button does not reach its count. That is why later code handles the two
    // separately.
    CvsGrp_TipGroup = FindElement<engine::CanvasGroup>(root, "NormalBtn/TipGroup");
    Txt_TipCount = FindElement<engine::Text>(root, "NormalBtn/TipGroup/TipCount");
    Txt_BoomCount = FindElement<engine::Text>(root, "NormalBtn/TipGroup/BoomCount");
    Txt_SwapCount = FindElement<engine::Text>(root, "NormalBtn/TipGroup/SwapCount");
    Txt_UndoCount = FindElement<engine::Text>(root, "NormalBtn/TipGroup/UndoCount");
    CvsGrp_BoomBtn = FindElement<engine::CanvasGroup>(root, "BoomBtn");
    Btn_Cancel = FindElement<UIButton>(root, "BoomBtn/Cancel");
    Btn_Submit = FindElement<UIButton>(root, "BoomBtn/Submit");
    CvsGrp_SwapBtn = FindElement<engine::CanvasGroup>(root, "SwapBtn");
    Btn_SwapCancel = FindElement<UIButton>(root, "SwapBtn/SwapCancel");
    Gobj_ScoreBG = FindElement(root, "ScoreBG");
    Gobj_Multiple = FindElement(root, "Multiple");
    Txt_Multiple = FindElement<engine::Text>(root, "Multiple/Text");
    RankItem.Init(root);
    FlyScore.Init(root);
}

// ---- the screen

void GameUI::OnInitialize(engine::Node* root) {
    // The base lookup has to come first: the bindings and groups below read the fields it fills.
    GameUIBase::OnInitialize(root);
    _levelManager = &LevelManager::Instance();
    _playerData = &PlayerData::Instance();
    // Skips a button the template lacks. Binding belongs here and not in OnShow, where every new
    // showing would add another handler and one press would act several times.
    auto bind = [](UIButton* b, std::function<void()> fn) {
        if (b) b->onClick.AddListener(std::move(fn));
    };
    bind(Btn_Pause, [this] { OnBtnPause(); });
    bind(Btn_Add, [this] { OnBtnAdd(); });
    bind(Btn_Tip, [this] { OnBtnTip(); });
    bind(Btn_Undo, [this] { OnBtnUndo(); });
    bind(Btn_Boom, [this] { OnBtnBoom(); });
    bind(Btn_Swap, [this] { OnBtnSwap(); });
    bind(Btn_Submit, [this] { OnBtnSubmit(); });
    bind(Btn_Cancel, [this] { OnBtnCancel(); });
    bind(Btn_SwapCancel, [this] { OnBtnSwapCancel(); });
    bind(Btn_Refresh, [this] { OnBtnRefresh(); });
    bind(Btn_BoxTip, [this] { OnBtnBoxTip(); });
    bind(Btn_Roulette, [this] { OnBtnRoulette(); });
    // These three groups are hidden in Classic by SetAddCount. The hint button is left out because
    // it stays in every mode.
    _propBtns[0].Button = NodeOf(Btn_Boom);
    _propBtns[0].RelativeObjs = {NodeOf(Txt_BoomCount)};
    _propBtns[1].Button = NodeOf(Btn_Swap);
    _propBtns[1].RelativeObjs = {NodeOf(Txt_SwapCount)};
    _propBtns[2].Button = NodeOf(Btn_Undo);
    _propBtns[2].RelativeObjs = {NodeOf(Txt_UndoCount)};
    // On the game screen the rank's progress is always in sight: a glance tells how far the next tier is.
    RankItem.AlwaysShowNumber = true;
    // Measured before UpdateBoxProgress first resizes the bar; read later, a partly filled width
    // would pass for the full one.
    if (Img_BoxProgressfg) _boxBarWidth = Img_BoxProgressfg->node()->rect().size().x;
}

void GameUI::OnShow(const UIParams&) {
    // Where granted props fly to: the prop buttons, index EPropType - 1.
    FlyPropUI::Targets = {NodeOf(Btn_Tip), NodeOf(Btn_Boom), NodeOf(Btn_Undo), NodeOf(Btn_Swap)};
    // The board's and the game's messages: score, timer, board states, prop counts, guides, adds left.
    Listen(true);
    // Score and time from the board's record.
    MapBase* map = _levelManager->CurMap;
    // OnScore sets the saved score directly, so a resumed board does not count up from the
    // previous one. With no board or no saver both values start at 0.
    if (map && map->GetMapSaver()) {
        OnScore(map->GetMapSaver()->CurScore.Value());
        OnTimer(map->GetMapSaver()->CurTimer.Value());
    } else {
        OnScore(0);
        OnTimer(0);
    }
    // The normal prop bar, with the bomb and swap bars hidden and both picks off.
    CommonFunction::SetCanvasGroupEnable(CvsGrp_NormalBtn, true);
    CommonFunction::SetCanvasGroupEnable(CvsGrp_BoomBtn, false);
    CommonFunction::SetCanvasGroupEnable(CvsGrp_SwapBtn, false);
    _choosingBoom = _choosingSwap = false;
    // Both buttons start enabled, and this must precede the SetAddCount call further down, which
    // greys the add button in Classic when no adds are left.
    SetAddInteractable(true);
    SetUndoInteractable(true);
    ShowRefreshBtn(false);
    // The prop counts.
    for (EPropType t : {EPropType::Tip, EPropType::Boom, EPropType::Undo, EPropType::Swap}) SetPropNum(t);
    ShowRouletteTile();
    UpdateBoxProgress();
    ShowScoreMultiple(CurrentMultiple());
    // The flying scores and the rank progress.
    FlyScore.StartListen();
    RankItem.Show();
    // The back key and coming back to the foreground both pause.
    if (Main* main = Main::Instance()) main->AddKeyEscapeEvt([this] { OnBtnPause(); });
    if (LifecycleManager* life = LifecycleManager::Instance())
        _foregroundListener = life->OnEnterForground.AddListener([this] { OnForeground(); });
    // The idle timer: the hint button bounces when the player does nothing for a while.
    if (NoTouchHandler* idle = NoTouchHandler::Instance())
        idle->StartTimer(static_cast<float>(GameManager::Instance().Events().IdleHintSeconds()),
                         _levelManager->CurMap, [this] { OnNoAction(); });
    // The adds left, and the per-frame tick that drives the rank progress.
    SetAddCount(GameManager::Instance().AddCount.Value());
    // The owner and the name "GameUI.Tick" identify this entry when OnClose removes it.
    Scheduler::Instance().AddUpdator(OnScheduler(this, "GameUI.Tick", [this] { Tick(); }));
    _shown = true;
}

void GameUI::OnClose() {
    // OnDestory calls this too, perhaps after a normal close. Without the guard the second pass
    // would pop a back-key entry that belongs to some other screen.
    if (!_shown) return;
    _shown = false;
    // The running count writes into the score text and _shownScore, so it must not outlive the
    // showing.
    _scoreCount.Kill();
    // The empty function is just a filler: the removal has to match by owner and name, not by the
    // function.
    Scheduler::Instance().RemoveUpdator(OnScheduler(this, "GameUI.Tick", [] {}));
    // An id of -1 means no foreground listener was registered, as when there was no
    // LifecycleManager at show time.
    if (LifecycleManager* life = LifecycleManager::Instance(); life && _foregroundListener >= 0)
        life->OnEnterForground.RemoveListener(_foregroundListener);
    _foregroundListener = -1;
    RankItem.Close();
    if (NoTouchHandler* idle = NoTouchHandler::Instance()) idle->StopTimer();
    // This takes off whatever entry is on top, so screens that pushed their own back-key action
    // above this one must have removed it first.
    if (Main* main = Main::Instance()) main->RemoveTopKeyEscapeEvt();
    Listen(false);
    FlyScore.StopListen();
}

void GameUI::OnDestory() {
    OnClose();
}

// One list serves both directions, so a message added here is also removed on close. The callbacks
// are rebuilt on each call and must stay identical for both.
void GameUI::Listen(bool on) {
    auto both = [on](std::string_view msg, const auto& cb) {
        if (on)
            MessageCenter::AddListener(msg, cb);
        else
            MessageCenter::RemoveListener(msg, cb);
    };
    both(MessageID::UI_GAME_SWAP_COMPLETE, Callback<>(this, &GameUI::OnSwapComplete));
    both(MessageID::MAP_UPDATE_TIMER, Callback<int>(this, &GameUI::OnTimer));
    both(MessageID::MAP_SCORE_CHANGE, Callback<int>(this, &GameUI::OnScoreChanged));
    both(MessageID::MAP_IS_FULL, Callback<bool>(this, &GameUI::OnMapFull));
    both(MessageID::MAP_CAN_UNDO, Callback<bool>(this, &GameUI::OnCanUndo));
    both(MessageID::MAP_DYNAMIC_CAN_REFRESH, Callback<bool>(this, &GameUI::OnCanRefresh));
    both(MessageID::UI_UPDATE_PROPNUM, Callback<EPropType>(this, &GameUI::OnPropNum));
    both(MessageID::GUIDE_ADD_BTN_GUIDE, Callback<>(this, &GameUI::OnAddGuide));
    both(MessageID::GUIDE_REFRESH_BTN_GUIDE, Callback<>(this, &GameUI::OnRefreshGuide));
    both(MessageID::UI_GAME_NEW_CLASSIC_ADD_COUNT, Callback<int>(this, &GameUI::SetAddCount));
    both(MessageID::MAP_DYNAMIC_MULTIPLE_CHANGE, Callback<int>(this, &GameUI::OnMultipleChange));
    both(MessageID::UI_UPDATE_SEEADCOUNT, Callback<>(this, &GameUI::OnSeeAdCount));
}

void GameUI::Tick() {
    engine::EventSystem* input = CommonFunction::Input;
    // A missing input system counts as not pressed.
    RankItem.Tick(input && input->IsPointerPressed(0));
}

void GameUI::OnTimer(int seconds) {
    SetText(Txt_Timer, CommonFunction::GetTimerString(seconds));
}
// The running count is stopped first; otherwise its next step would overwrite the score just set.
void GameUI::OnScore(int score) {
    _scoreCount.Kill();
    _shownScore = score;
    SetText(Txt_Score, std::to_string(score));
}

void GameUI::OnScoreChanged(int score) {
    // Without a text there is nothing to animate. If the new score equals the number now on
    // display, even halfway through a count, the count simply stops there.
    if (!Txt_Score || score == _shownScore) return OnScore(score);
    // Stops the old count so that two do not write the same text. The new one starts from the
    // number on display: counting 100 to 200 and standing at 150 when 260 arrives, it goes on from
    // 150 to 260.
    _scoreCount.Kill();
    // The callback holds plain pointers to the text and to this screen's field, which is why
    // OnClose kills the count.
    engine::Text* text = Txt_Score;
    int* shown = &_shownScore;
    // Each step is rounded to the nearest whole number and kept in _shownScore, so an interrupted
    // count knows where it stood.
    _scoreCount = engine::Tween::Value(
                      static_cast<float>(_shownScore), static_cast<float>(score), SCORE_COUNT_TIME,
                      [text, shown](float v) {
                          *shown = static_cast<int>(std::lround(v));
                          text->SetText(std::to_string(*shown));
                      },
                      text->node())
                      .SetEase(engine::Ease::OutQuad);
}

void GameUI::OnMapFull(bool full) {
    SetAddInteractable(!full);
}

void GameUI::OnCanUndo(bool can) {
    SetUndoInteractable(can);
}

// Every true message draws a new multiple, and OnBtnRefresh hands the last one drawn to the
// dialog. A false message leaves the number alone and just brings the add button back.
void GameUI::OnCanRefresh(bool can) {
    // The multiple a refresh offers, 2 to 8.
    if (can) _dynamicMultiple = Random::Range(2, 9);
    ShowRefreshBtn(can);
}

// Falls back to 1, a plain score, when there is no Dynamic board or it has no multiple.
int GameUI::CurrentMultiple() const {
    const Map_Dynamic* dynamic = _levelManager->Map_Dynamic;
    return dynamic && dynamic->ScoreMultiple ? dynamic->ScoreMultiple->Value() : 1;
}

void GameUI::ShowScoreMultiple(int multiple) {
    // Only Dynamic multiplies its scores; the badge stays out of the other modes.
    const bool dynamic = _levelManager->GameMode == EGameMode::Dynamic;
    if (Gobj_Multiple) Gobj_Multiple->SetActive(dynamic);
    // Values below 1 are shown as "x1".
    if (dynamic) SetText(Txt_Multiple, "<b>x" + std::to_string(std::max(multiple, 1)) + "</b>");
}

void GameUI::UpdateBoxProgress() {
    const BoxProgress box = GameManager::Instance().Events().CurrentBoxProgress();
    // Needed of 0 or less means there is no box to work towards, and the whole group disappears.
    const bool hasBox = box.Needed > 0;
    for (engine::Node* n : {Gobj_Box, NodeOf(Btn_BoxTip), NodeOf(Img_BoxProgressfg), NodeOf(Txt_BoxProgress)})
        if (n) n->SetActive(hasBox);
    // The bar's background has no field of its own, so it is found by name among the siblings of
    // the box.
    if (engine::Node* bar = Gobj_Box ? Gobj_Box->parent()->Find("BoxBar") : nullptr) bar->SetActive(hasBox);
    if (!hasBox) return;
    // Needed is above 0 from here on, so the clamp's bounds are in order and the division is
    // valid. With 3 of 5 and a bar 200 wide, fill is 0.6 and the width 120; 7 of 5 counts as 5. A
    // taken box shows a full bar whatever its count.
    const int count = std::clamp(box.Count, 0, box.Needed);
    const float fill = box.Taken ? 1.0f : static_cast<float>(count) / static_cast<float>(box.Needed);
    if (Img_BoxProgressfg) {
        engine::Node* bar = Img_BoxProgressfg->node();
        bar->rect().SetSizeDelta({_boxBarWidth * fill, bar->rect().sizeDelta().y});
        // Switches the bar off again at zero fill, after the loop above turned it on.
        bar->SetActive(fill > 0);
    }
    SetText(Txt_BoxProgress, BoxProgressLabel(box));
}

std::string GameUI::BoxProgressLabel(const BoxProgress& box) {
    // Does its own clamping because FillAhead passes the raw progress. The inner max keeps the
    // upper bound from falling below 0, which std::clamp does not allow.
    const int count = std::clamp(box.Count, 0, std::max(box.Needed, 0));
    // Tested before the count, since a taken box may also have a full count and would then read as
    // ready to open. Callers check Needed first: with 0 needed, the next test would pass and
    // announce a box.
    if (box.Taken) return ConfigManger::Instance().GetTextContent(TEXT_BOX_TOMORROW);
    if (count >= box.Needed) return ConfigManger::Instance().GetTextContent(TEXT_BOX_OPEN);
    return std::to_string(count) + "/" + std::to_string(box.Needed);
}

// Add and refresh take turns: exactly one of them is shown. The bounce is requested by message and
// comes back through OnRefreshGuide, so it needs the listeners that OnShow registers.
void GameUI::ShowRefreshBtn(bool state) {
    SetShown(Btn_Add, !state);
    SetShown(Btn_Refresh, state);
    // The refresh button bounces whenever it appears, until the player has once pressed it while it did.
    if (state && GuideManager::Instance().NeedShowRefreshBtnGuide())
        MessageCenter::SendMessage(MessageID::GUIDE_REFRESH_BTN_GUIDE);
}

// A type outside the four leaves the text null, which SetText ignores.
void GameUI::SetPropNum(EPropType type) {
    engine::Text* text = nullptr;
    switch (type) {
        case EPropType::Tip:
            text = Txt_TipCount;
            break;
        case EPropType::Boom:
            text = Txt_BoomCount;
            break;
        case EPropType::Undo:
            text = Txt_UndoCount;
            break;
        case EPropType::Swap:
            text = Txt_SwapCount;
            break;
    }
    const int n = _playerData->GetPropNum(type);
    // An empty prop shows "+" in place of a zero.
    SetText(text, n <= 0 ? std::string(_txtAdd) : std::to_string(n));
}

// Sets the number of adds and also the whole layout of the mode, so it must run in every mode: a
// later non-Classic showing relies on it to bring back the score, the props and the button
// positions.
void GameUI::SetAddCount(int count) {
    const bool classic = _levelManager->GameMode == EGameMode::Classic;
    ShowScoreMultiple(CurrentMultiple());
    if (Gobj_ScoreBG) Gobj_ScoreBG->SetActive(!classic);
    SetShown(Txt_Score, !classic);
    if (Gobj_AddCount) Gobj_AddCount->SetActive(classic);
    for (auto& group : _propBtns) group.SetState(!classic);
    // With only add and hint left, the two sit as a pair in the middle of the bar.
    if (Btn_Tip && Btn_Add) {
        // The template positions are stored once, before the first move. Reading them again later
        // would take the Classic positions for the originals.
        if (!_layoutKept) {
            _tipX = Btn_Tip->node()->rect().anchoredPosition().x;
            _addX = Btn_Add->node()->rect().anchoredPosition().x;
            _layoutKept = true;
        }
        const float tipX = classic ? -CLASSIC_PAIR_GAP : _tipX, addX = classic ? CLASSIC_PAIR_GAP : _addX;
        auto moveX = [](engine::Node* n, float dx) {
            if (!n) return;
            engine::Vec2 p = n->rect().anchoredPosition();
            n->rect().SetAnchoredPosition({p.x + dx, p.y});
        };
        // Both shifts are measured before anything moves, and the companions get the same shift as
        // their button, which keeps their offsets. If add sits at 300, Classic takes it to 90, so
        // refresh and the badge also move by -210; a repeated call finds a shift of 0 and moves
        // nothing.
        const float dTip = tipX - Btn_Tip->node()->rect().anchoredPosition().x;
        const float dAdd = addX - Btn_Add->node()->rect().anchoredPosition().x;
        moveX(Btn_Tip->node(), dTip);
        moveX(NodeOf(Txt_TipCount), dTip);
        moveX(Btn_Add->node(), dAdd);
        moveX(NodeOf(Btn_Refresh), dAdd);
        moveX(Gobj_AddCount, dAdd);
    }
    if (!classic) return;
    SetText(Txt_AddCount, std::to_string(std::max(count, 0)));
    // Greys the button at zero but does not enable it for a positive count, so a lock set by a
    // full board stays in place.
    if (count <= 0) SetAddInteractable(false);
}

namespace {
// A count badge of a button that cannot be pressed fades with it, so a greyed button never wears a bright
// count that promises something.
constexpr float kDimmedBadgeAlpha = 0.4f;
void DimBadge(engine::Node* badge, bool dim) {
    if (!badge) return;
    const float alpha = dim ? kDimmedBadgeAlpha : 1.0f;
    std::vector<engine::Graphic*> graphics;
    badge->GetComponentsInChildren(graphics, true);
    for (engine::Graphic* g : graphics) {
        engine::Color c = g->color();
        // Replaces the alpha and keeps the colour. Undimming sets it to 1, not to a remembered
        // value, so badge graphics are expected to be fully opaque.
        c.a = alpha;
        g->SetColor(c);
    }
}
}  // namespace

void GameUI::SetAddInteractable(bool on) {
    if (Btn_Add) Btn_Add->interactable = on;
    DimBadge(Gobj_AddCount, !on);
}

void GameUI::SetUndoInteractable(bool on) {
    if (!Btn_Undo) return;
    Btn_Undo->interactable = on;
    // The badge is a child of the button but the count is not, hence two calls.
    DimBadge(Btn_Undo->node()->Find("Badge"), !on);
    DimBadge(NodeOf(Txt_UndoCount), !on);
}

void GameUI::OnNoAction() {
    // The hint bounces just when the player owns at least one.
    if (_playerData->GetPropNum(EPropType::Tip) >= 1) PlayGuide(Btn_Tip, "TipBtns");
}

void GameUI::PlayGuide(UIButton* button, const char* state) {
    if (!button) return;
    if (auto* anim = button->node()->GetComponent<engine::Animator>()) anim->Play(state);
}

void GameUI::OnAddGuide() {
    PlayGuide(Btn_Add, "TipBtns");
}
void GameUI::OnRefreshGuide() {
    PlayGuide(Btn_Refresh, "TipBtns");
}

void GameUI::OnForeground() {
    // Returning to the foreground pauses a game in progress; otherwise there is nothing to stop.
    if (GameManager::Instance().IsGameStart()) OnBtnPause();
}

// ---- buttons

void GameUI::OnBtnPause() {
    // An open pick is cancelled first, so the player comes back from the pause to the normal bar
    // and not to a half-finished aim.
    if (_choosingBoom) OnBtnCancel();
    if (_choosingSwap) OnBtnSwapCancel();
    // The back key and the foreground event can both ask for a pause, so one already on screen is
    // left alone.
    if (UIManager* ui = UIManager::Instance(); ui && ui->IsTheUIShowing("PauseUI")) return;
    OpenUI("PauseUI");
}

void GameUI::OnBtnAdd() {
    // Ends the button's bounce when the guide reports that this press finished it; the add itself
    // goes ahead either way.
    if (GuideManager::Instance().AddBtnGuideFinish()) PlayGuide(Btn_Add, "TipBtns_idle");
    GameManager::Instance().UserAct_AddNewNodes();
}

void GameUI::OnBtnTip() {
    // This method does not lower the count; the new number reaches the screen through
    // UI_UPDATE_PROPNUM. Undo works the same way.
    if (_playerData->IsPropEmpty(EPropType::Tip, true)) return;
    GameManager::Instance().UserAct_Tip();
}

void GameUI::OnBtnUndo() {
    if (_playerData->IsPropEmpty(EPropType::Undo, true)) return;
    GameManager::Instance().UserAct_Undo();
}

void GameUI::OnBtnBoom() {
    // Tested before anything is switched, so pressing an empty prop leaves a running swap pick as
    // it was.
    if (_playerData->IsPropEmpty(EPropType::Boom, true)) return;
    if (_choosingSwap) OnBtnSwapCancel();  // one aiming mode at a time
    // Has to follow the swap cancel, which turns the normal bar back on.
    CommonFunction::SetCanvasGroupEnable(CvsGrp_NormalBtn, false);
    CommonFunction::SetCanvasGroupEnable(CvsGrp_BoomBtn, true);
    if (BoomSelectHandler* boom = BoomSelectHandler::Instance()) boom->EnableHandler();
    _choosingBoom = true;
}

void GameUI::OnBtnSwap() {
    if (_playerData->IsPropEmpty(EPropType::Swap, true)) return;
    // As with the bomb, the other pick is cancelled before the bars change, because its cancel
    // brings back the normal bar.
    if (_choosingBoom) OnBtnCancel();
    CommonFunction::SetCanvasGroupEnable(CvsGrp_NormalBtn, false);
    CommonFunction::SetCanvasGroupEnable(CvsGrp_SwapBtn, true);
    if (SwapSelectHandler* swap = SwapSelectHandler::Instance()) swap->EnableHandler();
    _choosingSwap = true;
}

void GameUI::OnBtnSubmit() {
    BoomSelectHandler* boom = BoomSelectHandler::Instance();
    // If the handler does not accept the submit, the bomb bar stays and the player can go on
    // aiming or cancel.
    if (!boom || !boom->SubmitTheBoom()) return;
    CommonFunction::SetCanvasGroupEnable(CvsGrp_NormalBtn, true);
    CommonFunction::SetCanvasGroupEnable(CvsGrp_BoomBtn, false);
    _choosingBoom = false;
}

void GameUI::OnBtnCancel() {
    CommonFunction::SetCanvasGroupEnable(CvsGrp_NormalBtn, true);
    CommonFunction::SetCanvasGroupEnable(CvsGrp_BoomBtn, false);
    if (BoomSelectHandler* boom = BoomSelectHandler::Instance()) boom->DisableHander();
    _choosingBoom = false;
}

// Also ends a completed swap: OnSwapComplete calls it, so bar, handler and flag are reset in one
// place for both outcomes.
void GameUI::OnBtnSwapCancel() {
    CommonFunction::SetCanvasGroupEnable(CvsGrp_NormalBtn, true);
    CommonFunction::SetCanvasGroupEnable(CvsGrp_SwapBtn, false);
    if (SwapSelectHandler* swap = SwapSelectHandler::Instance()) swap->DisableHander();
    _choosingSwap = false;
}

void GameUI::OnBtnRefresh() {
    if (GuideManager::Instance().RefreshBtnGuideFinish()) PlayGuide(Btn_Refresh, "TipBtns_idle");
    // The dialog receives the multiple drawn when the refresh became possible, so closing and
    // reopening it does not roll a new one.
    OpenUI("DynamicRefreshUI", {_dynamicMultiple});
}

namespace {
constexpr uint32_t kWheelOfferID = 50;

// Returns null while the shop configuration is absent, so callers have to test the result.
const ShopData* WheelOffer() {
    const ShopDataConfig* shop = ConfigManger::Instance().ShopData;
    return shop ? shop->GetData(kWheelOfferID) : nullptr;
}
}  // namespace

// Writes the expected texts into a tree directly, without using the screen's fields, so it does
// not depend on OnInitialize. Formats match those of the live screen, for example "+0" for the
// flying score, and should change together with them.
void GameUI::FillAhead(engine::Node* tree) {
    auto textAt = [tree](const char* path) { return FindElement<engine::Text>(tree, path); };
    if (const ShopData* offer = WheelOffer()) SetText(textAt("Roulette/Name"), offer->Name());
    SetText(textAt("Score"), std::to_string(0));
    SetText(textAt("FlyScoreControl/Item/Score"), "+" + std::to_string(0));
    // BoxProgressLabel needs a box to describe, hence the test on Needed.
    if (const BoxProgress box = GameManager::Instance().Events().CurrentBoxProgress(); box.Needed > 0)
        SetText(textAt("BoxProgress"), BoxProgressLabel(box));
    SetText(textAt("NormalBtn/AddCount/AddCount"),
            std::to_string(std::max(GameManager::Instance().AddCount.Value(), 0)));
    if (const RankProgress rank = GameManager::Instance().Events().CurrentRank(); rank.Rank)
        SetText(textAt("RankItem/Num/Text"),
                std::to_string(rank.Score) + "/" + std::to_string(rank.Rank->MaxScore));
}

void GameUI::ShowRouletteTile() {
    const ShopData* offer = WheelOffer();
    if (!offer) return;
    // The name is written on each showing, while the icon is created once and kept, so reopening
    // the screen does not stack icons.
    SetText(Txt_RouletteName, offer->Name());
    if (!_rouletteIcon && Trans_RouletteIcon)
        if (auto tpl = CommonFunction::LoadResourceIconTemplate(offer->Icon))
            _rouletteIcon = tpl->Instantiate(Trans_RouletteIcon);
}

void GameUI::OnBtnRoulette() {
    const ShopData* offer = WheelOffer();
    // Without an offer the click is reported under an empty name, and the wheel opens all the
    // same.
    GameManager::Instance().Events().OnWheelTileClick(offer ? offer->NameEN : std::string());
    OpenUI("RouletteUI");
}

void GameUI::OnBtnBoxTip() {
    GameManager::Instance().Events().OnProgressbarClick();
    OpenUI("BoxRewardUI");
}
