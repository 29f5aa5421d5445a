// The scroll stick: its switch and place (persisted), its visibility rule, and the scroll it drives.
#include "gameplay/input/ScrollSpeedControl.h"

#include <cmath>

#include "board/LevelManager.h"
#include "board/MapBase.h"
#include "board/NumNode.h"
#include "engine/platform/PrefsStore.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/Const.h"
#include "foundation/RecordItem.h"
#include "gameplay/GameManager.h"
#include "gameplay/input/ScrollSpeedBtn.h"

namespace {
// Turns the pull on a knob into a scroll velocity for the board's view, and decides when the stick
// can be seen and touched. Awake finds the parts and opens the saved records; Start then hooks the
// knob and the game's start and end. OnBtnDrag only stores a speed, and Update hands it to the
// scroll view each frame while a game runs with the switch on, outside Survival mode. Game and
// board changes refresh _isGaming and _isMultiPage, and ShowGroup combines the wanted state with
// the switch.
constexpr const char* kMapScrollPath = "/Map_Classic/Scroll View";
constexpr float kFadeTime = 0.2f;
constexpr float kReleasedAlpha = 0.5f;
}  // namespace

bool ScrollSpeedControl::IsOpenScrollBtn() {
    return Const::ScrollButtonEnabled.get();
}

ScrollSpeedControl::ScrollSpeedControl() = default;
ScrollSpeedControl::ScrollSpeedControl(const ScrollSpeedControl& o)
    : ComponentOf(o),
      Rtran_Self(o.Rtran_Self),
      ScrollSpeed(o.ScrollSpeed),
      Img_Force(o.Img_Force),
      Grp_Btn(o.Grp_Btn),
      Speed(o.Speed),
      LeftBtnPos(o.LeftBtnPos),
      RightBtnPos(o.RightBtnPos),
      MapScroll(o.MapScroll) {}

ScrollSpeedControl::~ScrollSpeedControl() {
    if (s_instance == this) s_instance = nullptr;
    if (LevelManager::HasInstance() && BoardCompanionsOf().ScrollControl == this)
        BoardCompanionsOf().ScrollControl = nullptr;
}

void ScrollSpeedControl::RemapReferences(const engine::NodeMap& map) {
    Remap(Rtran_Self, map);
    Remap(Img_Force, map);
    // Components on copied nodes are found again by node in Awake.
}

void ScrollSpeedControl::OpenRecords() {
    // The switch record doubles as the mark that all records are open, so every caller may ask
    // again at no cost.
    if (_isOpenScrollBtn) return;
    _isOpenScrollBtn = std::make_unique<RecordBool>("ScrollSpeedControl_isOpenScrollBtn");
    const bool hasAnchor = engine::PrefsStore::Current().HasKey("key__btnLocateAnchorX");
    _btnLocateAnchorX = std::make_unique<RecordInt>("_btnLocateAnchorX");
    _btnLocateAnchorY = std::make_unique<RecordInt>("_btnLocateAnchorY");
    if (!hasAnchor) {
        // With no stored X, both coordinates are seeded from the right-hand preset, (-110, 300) by
        // default.
        _btnLocateAnchorX->SetValue(static_cast<int>(RightBtnPos.AnchorPosition.x));
        _btnLocateAnchorY->SetValue(static_cast<int>(RightBtnPos.AnchorPosition.y));
    }
    // The guide of the stick is never shown.
    RecordBool guide("_completeScrollSpeedGuide");
    guide.SetValue(true);
    // Copies the saved switch to the shared constant that IsOpenScrollBtn reads, so the switch can
    // be asked without a stick.
    Const::ScrollButtonEnabled = _isOpenScrollBtn->Value();
}

void ScrollSpeedControl::Awake() {
    if (!s_instance) s_instance = this;
    // A second stick stops here: it never registers with the board, and Start and Update turn it
    // away by the same test.
    if (s_instance != this) return;
    BoardCompanionsOf().ScrollControl = this;
    if (!Rtran_Self) Rtran_Self = node();
    if (!Grp_Btn) Grp_Btn = node()->GetComponent<engine::CanvasGroup>();
    if (!Grp_Btn) Grp_Btn = node()->AddComponent<engine::CanvasGroup>();
    if (!ScrollSpeed)
        if (engine::Node* knob = node()->Find("Btn")) ScrollSpeed = knob->GetComponent<ScrollSpeedBtn>();
    if (!Img_Force) Img_Force = node()->Find("Force");
    OpenRecords();
}

void ScrollSpeedControl::Start() {
    if (s_instance != this || _hooked) return;
    _hooked = true;
    // The template's width is kept for every later pull; OnBtnDrag replaces only the height.
    if (Img_Force) _forceSize = Img_Force->rect().sizeDelta();
    _forceRotation = 0.0f;
    if (ScrollSpeed) {
        ScrollSpeed->OnBtnDrag = [this](engine::Vec2 d) { OnBtnDrag(d); };
        ScrollSpeed->OnBtnDown = [this] { OnBtnDown(); };
        ScrollSpeed->OnBtnUp = [this] { OnBtnUp(); };
    }
    GameManager::Instance().OnGameStart.Add(Callback<>(this, &ScrollSpeedControl::OnGameStart));
    GameManager::Instance().OnGameEnd.Add(Callback<bool>(this, &ScrollSpeedControl::OnGameEnd));
    SetBtnPos();
    if (Grp_Btn) {
        // Hidden from the start, whatever the template said.
        Grp_Btn->SetAlpha(0.0f);
        Grp_Btn->interactable = false;
        Grp_Btn->blocksRaycasts = false;
    }
}

void ScrollSpeedControl::OnDestroy() {
    // _hooked tells whether Start added the listeners; a stick destroyed before that has none to
    // remove.
    if (_hooked && GameManager::HasInstance()) {
        GameManager::Instance().OnGameStart.Remove(Callback<>(this, &ScrollSpeedControl::OnGameStart));
        GameManager::Instance().OnGameEnd.Remove(Callback<bool>(this, &ScrollSpeedControl::OnGameEnd));
    }
    _tweener.Kill();
    if (s_instance == this) s_instance = nullptr;
    if (LevelManager::HasInstance() && BoardCompanionsOf().ScrollControl == this)
        BoardCompanionsOf().ScrollControl = nullptr;
}

engine::Vec2 ScrollSpeedControl::AnchorPosition() const {
    // Until the records are open, the preset stands in for the saved place.
    if (!_btnLocateAnchorX) return RightBtnPos.AnchorPosition;
    return {static_cast<float>(_btnLocateAnchorX->Value()), static_cast<float>(_btnLocateAnchorY->Value())};
}

void ScrollSpeedControl::SetBtnPos(float x, float y) {
    OpenRecords();
    // Stored in whole units with the fraction cut off, so -110.7 is kept as -110.
    _btnLocateAnchorX->SetValue(static_cast<int>(x));
    _btnLocateAnchorY->SetValue(static_cast<int>(y));
    SetBtnPos();
}

void ScrollSpeedControl::SetBtnPos() {
    if (!Rtran_Self) return;
    // The stored position is measured from the right-hand preset's anchor (the default corner).
    Rtran_Self->rect().SetAnchors(RightBtnPos.AnchorMin, RightBtnPos.AnchorMax);
    Rtran_Self->rect().SetAnchoredPosition(AnchorPosition());
}

bool ScrollSpeedControl::IsShown() const {
    // Raycast blocking is the shown flag because alpha can't be: it moves between half and full
    // while the stick is in use.
    return Grp_Btn && Grp_Btn->blocksRaycasts;
}

void ScrollSpeedControl::ShowGroup(bool state) {
    if (!Grp_Btn) return;
    _tweener.Kill();
    const bool show = state && IsOpenScrollBtn();
    // An unchanged state returns before alpha is set, so a board change during a press doesn't
    // throw the stick back to its released alpha.
    if (show == IsShown()) return;
    Grp_Btn->interactable = show;
    Grp_Btn->blocksRaycasts = show;
    Grp_Btn->SetAlpha(show ? kReleasedAlpha : 0.0f);
}

void ScrollSpeedControl::FadeGroup(bool state) {
    // A release that arrives after the game has ended finds the stick hidden and must not fade it
    // back to half alpha.
    if (!Grp_Btn || !IsShown()) return;
    _tweener.Kill();
    _tweener = engine::Tween::Fade(node(), state ? 1.0f : kReleasedAlpha, kFadeTime);
}

void ScrollSpeedControl::OnGameStart() {
    _isGaming = true;
    // The board may have been filled before _isGaming was set, so its size is judged again now.
    OnMapChange(LevelManager::Instance().CurMap);
}

void ScrollSpeedControl::OnGameEnd(bool) {
    _isGaming = false;
    _btnSpeed = {};
    ShowGroup(false);
}

void ScrollSpeedControl::OnMapChange(MapBase* map) {
    // Survival hides the stick whatever the board's size; a missing board in another mode leaves
    // visibility as it was.
    if (LevelManager::Instance().GameMode == EGameMode::Survival || !map) {
        if (LevelManager::Instance().GameMode == EGameMode::Survival) ShowGroup(false);
        return;
    }
    // With 12 lines in sight, a last node at Index.x 12 or more makes the board multi-page; an
    // empty list never does.
    _isMultiPage = !map->NodeList.empty() && map->NodeList.back()->Index.x >= LineCountInSight();
    ShowGroup(_isGaming && _isMultiPage);
}

engine::ScrollRect* ScrollSpeedControl::GetMapScoll() {
    // The found view is kept while it has a node; otherwise the path is searched again, and the
    // result may be null.
    if (MapScroll && MapScroll->node()) return MapScroll;
    engine::World* world = engine::World::Current();
    engine::Node* n = world ? world->Find(kMapScrollPath) : nullptr;
    MapScroll = n ? n->GetComponent<engine::ScrollRect>() : nullptr;
    return MapScroll;
}

int ScrollSpeedControl::LineCountInSight() {
    engine::ScrollRect* scroll = GetMapScoll();
    if (!scroll) return 0;
    engine::Node* view = scroll->viewport ? scroll->viewport : scroll->node();
    // The division drops a partial row before 3 is taken off: a view 925 high gives 15 - 3 = 12.
    // Without a scroll view the count is 0, so a last Index.x of 0 already counts as multi-page.
    return static_cast<int>(view->LocalRect().h) / ROW_HEIGHT - 3;
}

void ScrollSpeedControl::SetScrollBtnState(bool state) {
    OpenRecords();
    _isOpenScrollBtn->SetValue(state);
    // Must be set before ShowGroup below, which reads the switch from here rather than from the
    // record.
    Const::ScrollButtonEnabled = state;
    if (!state) _btnSpeed = {};
    if (_isGaming) ShowGroup(_isMultiPage);
    if (OnOpenScrollBtnChange) OnOpenScrollBtnChange();
}

void ScrollSpeedControl::OnBtnDown() {
    FadeGroup(true);
}

void ScrollSpeedControl::OnBtnUp() {
    FadeGroup(false);
    _btnSpeed = {};
}

float ScrollSpeedControl::Get2DQuaternion(engine::Vec2 dir) {
    // The quarter turn makes a pull straight down 0 degrees: (0, -50) gives -90 + 90. A pull to
    // the right gives 90 and one straight up 180.
    return std::atan2(dir.y, dir.x) * 180.0f / 3.14159265358979f + 90.0f;
}

void ScrollSpeedControl::OnBtnDrag(engine::Vec2 posDelta) {
    const float d = posDelta.Length();
    if (Img_Force) {
        Img_Force->rect().SetSizeDelta({_forceSize.x, d});
        _forceRotation = Get2DQuaternion(posDelta);
        Img_Force->rect().SetRotation(_forceRotation);
        Img_Force->SetActive(d > 0.0f);
    }
    // The full length of the pull sets the speed and the sign of y only the direction. At Speed
    // 10, a pull of (30, -40) has length 50 and gives 500, while (30, 40) gives -500; a purely
    // sideways pull counts as downward.
    _btnSpeed = posDelta.y <= 0.0f ? engine::Vec2{0, d * Speed} : engine::Vec2{0, -d * Speed};
}

void ScrollSpeedControl::SetScrollSpeed() {
    // Written each frame even when zero, so the rows stop with the knob instead of gliding on.
    if (engine::ScrollRect* scroll = GetMapScoll()) scroll->SetVelocity(_btnSpeed);
}

void ScrollSpeedControl::Update() {
    if (s_instance != this) return;
    if (IsOpenScrollBtn() && _isGaming && LevelManager::Instance().GameMode != EGameMode::Survival &&
        LevelManager::Instance().CurMap)
        SetScrollSpeed();
}
