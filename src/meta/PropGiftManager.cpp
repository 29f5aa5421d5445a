// Board gifts: the allowance per step of play time, the chance per merge, collection and the flight.
#include "meta/PropGiftManager.h"

#include <algorithm>
#include <cmath>

#include "board/LevelManager.h"
#include "board/MapBase.h"
#include "board/MapSaver.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "foundation/MessageCenter.h"
#include "foundation/TextFormatter.h"
#include "foundation/ui/UIButton.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/PlayerData.h"
#include "gameplay/screen/FlyPropUI.h"
#include "gameplay/view/NumItem.h"
#include "meta/GameAnalyticsManager.h"

namespace {
// Drops gifts on merged cells, keeps them in _gifts while they stand on the board, and flies them
// to a prop button when collected. OnGameStart picks the record of the current mode, OnTimer
// refills it when play time reaches a new step, and DoMerge spends one from it for each gift
// dropped. Taps, deleted rows and undos all meet in Collect, which takes the gift out of _gifts
// and hands it to Fly. The picture is a scene node with its own lifetime, so PropGiftView reports
// its end to ForgetView, which clears the pointers held here.
constexpr float kGiftSize = 40.0f;
// Where the flight ends, from the centre of the prop's button, and how high its curve rises.
constexpr float kEndLeft = 30.0f;
constexpr float kEndUp = 65.0f;
constexpr float kCurveUp = 160.0f;
// The share of the sideways distance, measured back from the end towards the start, at which the
// curve's middle point lies.
constexpr float kCurveToward = 0.8f;

std::string GiftSprite(EPropType type) {
    return "gift_" + std::string(ToString(type));
}
}  // namespace

PropGiftManager::PropGiftManager() : _random(std::random_device{}()) {
    // Kept as a replaceable function, so a caller can set fixed draws in place of the generator.
    Random01 = [this] { return std::uniform_real_distribution<float>(0.0f, 1.0f)(_random); };
}

void PropGiftView::OnDestroy() {
    if (Owner) Owner->ForgetView(node());
}

// Erasing the entry from _gifts also deletes the gift itself, so a PropGiftItem pointer for this
// picture is dead afterwards. A picture that is in none of the lists is simply ignored.
void PropGiftManager::ForgetView(engine::Node* view) {
    auto drop = [view](std::vector<engine::Node*>& list) {
        list.erase(std::remove(list.begin(), list.end(), view), list.end());
    };
    drop(_views);
    drop(_pool);
    drop(_flying);
    _gifts.erase(
        std::remove_if(_gifts.begin(), _gifts.end(), [view](const auto& g) { return g->View == view; }),
        _gifts.end());
}

PropGiftManager::~PropGiftManager() {
    // Pictures still standing (the scene outlives this run's managers) no longer report here.
    for (engine::Node* view : _views)
        if (auto* tracker = view->GetComponent<PropGiftView>()) tracker->Owner = nullptr;
    Listen(false);
    if (_hooked && GameManager::HasInstance()) {
        // The callback is built again from the same object and method, which is how the one added
        // in Initialize is found.
        GameManager::Instance().OnGameStart.Remove(Callback<>(this, &PropGiftManager::OnGameStart));
        GameManager::Instance().OnGameEnd.Remove(Callback<bool>(this, &PropGiftManager::OnGameEnd));
    }
}

// Both parts run once: the records are kept when already made, and _hooked stops a second
// subscription, which would run each game start and end twice.
void PropGiftManager::Initialize() {
    if (!_classic) {
        _classic = std::make_unique<RecordInt>("PropGiftRemainCount_Classic");
        _dynamic = std::make_unique<RecordInt>("PropGiftRemainCount_Dynamic");
        _easy = std::make_unique<RecordInt>("PropGiftRemainCount_Easy");
    }
    if (_hooked) return;
    _hooked = true;
    GameManager::Instance().OnGameStart.Add(Callback<>(this, &PropGiftManager::OnGameStart));
    GameManager::Instance().OnGameEnd.Add(Callback<bool>(this, &PropGiftManager::OnGameEnd));
}

// Null means the mode has no gifts; OnGameStart then leaves the manager inactive.
RecordInt* PropGiftManager::RecordOf(EGameMode mode) const {
    switch (mode) {
        case EGameMode::Classic:
            return _classic.get();
        case EGameMode::Dynamic:
            return _dynamic.get();
        case EGameMode::Easy:
            return _easy.get();
        default:
            return nullptr;
    }
}

int PropGiftManager::RemainCount(EGameMode mode) const {
    const RecordInt* r = RecordOf(mode);
    return r ? r->Value() : 0;
}

// With the timers 60 and 180, 59 seconds gives step 0, 60 gives 1 and 180 gives 2. Past the list
// the whole play time is divided, not just the part after the last timer, so 299 is still step 2,
// 300 is step 3 and 600 is step 4. The timers must be in rising order, as the first one above the
// time wins.
int PropGiftManager::StepOf(const std::vector<PropGiftTimer>& timers, int seconds) {
    if (seconds <= 0) return -1;
    for (size_t i = 0; i < timers.size(); ++i)
        if (timers[i].Time > seconds) return static_cast<int>(i);
    return static_cast<int>(timers.size()) + seconds / STEP_SECONDS_PAST_LIST;
}

// Steps past the list, and -1, allow one gift.
int PropGiftManager::AllowanceOfStep(int step) const {
    if (step >= 0 && step < static_cast<int>(giftTimers.size()))
        return giftTimers[static_cast<size_t>(step)].MaxCount;
    return 1;
}

void PropGiftManager::Listen(bool on) {
    // Leaves early when nothing changes, so repeated calls neither add the listener twice nor
    // remove it twice.
    if (on == _listening) return;
    _listening = on;
    const Callback<int> timer(this, &PropGiftManager::OnTimer);
    if (on)
        MessageCenter::AddListener(MessageID::MAP_UPDATE_TIMER, timer);
    else
        MessageCenter::RemoveListener(MessageID::MAP_UPDATE_TIMER, timer);
}

void PropGiftManager::OnGameStart() {
    if (!_classic) Initialize();
    _mode = LevelManager::Instance().GameMode;
    _remain = RecordOf(_mode);
    _active = _remain != nullptr;
    if (!_active) return;
    // Fills _layer, which DoMerge needs to be set before it will try for a gift.
    CurrentLayer();
    MapBase* map = LevelManager::Instance().CurMap;
    const int playTime = map && map->GetMapSaver() ? map->GetMapSaver()->CurTimer.Value() : 0;
    if (playTime <= 0) {
        _curStep = 0;
        // A fresh game starts with the first step's allowance, 2 with the default timers, whatever
        // an earlier game left in the record.
        _remain->SetValue(AllowanceOfStep(0));
    } else {
        // A resumed game keeps the stored count and only works out its step. Without this the next
        // timer message would look like a new step and refill an allowance already spent.
        _curStep = StepOf(giftTimers, playTime);
    }
    Listen(true);
}

engine::Node* PropGiftManager::CurrentLayer() {
    engine::World* world = engine::World::Current();
    _layer = world ? world->Find(GIFT_LAYER) : nullptr;
    return _layer;
}

void PropGiftManager::OnGameEnd(bool) {
    _active = false;
    // Gifts already flying are in neither list below, so they finish their flight and still grant
    // their prop.
    Listen(false);
    // Gifts left on the board go back uncollected; their pictures with them.
    std::vector<engine::Node*> gone = _pool;
    for (auto& gift : _gifts)
        if (gift->View) gone.push_back(gift->View);
    // The lists are emptied before the nodes are destroyed, because a destroyed picture calls
    // ForgetView, which erases from these same lists and could upset a loop over them.
    _gifts.clear();
    _pool.clear();
    for (engine::Node* n : gone) engine::Node::Destroy(n);
}

void PropGiftManager::OnTimer(int seconds) {
    if (!_active || !_remain) return;
    const int step = StepOf(giftTimers, seconds);
    // Steps only move forward, so each one refills once, even if a timer message repeats or skips
    // seconds.
    if (step <= _curStep) return;
    // The count is replaced, not added to: two unused gifts at 59 seconds become one at 60.
    _remain->SetValue(AllowanceOfStep(step));
    _curStep = step;
}

engine::Node* PropGiftManager::SpawnView(engine::Node* layer) {
    engine::Node* view = nullptr;
    if (!_pool.empty()) {
        view = _pool.back();
        _pool.pop_back();
    } else {
        view = layer->CreateChild("PropGift");
        view->rect().SetAnchors({0, 1}, {0, 1});
        view->rect().SetPivot({0.5f, 0.5f});
        view->rect().SetSizeDelta({kGiftSize, kGiftSize});
        view->AddComponent<engine::Image>();
        view->AddComponent<PropGiftView>()->Owner = this;
        _views.push_back(view);
        auto* button = view->AddComponent<UIButton>();
        // The listener is added once, when the picture is made, and looks the gift up by picture
        // at the time of the tap. A picture whose gift has left _gifts finds no match and the tap
        // does nothing. The loop must end after Collect, since that erases from _gifts.
        button->onClick.AddListener([this, view] {
            for (auto& gift : _gifts)
                if (gift->View == view) return Collect(gift.get());
        });
    }
    view->SetActive(true);
    view->SetAsLastSibling();  // above the cells
    view->rect().SetLocalScale(1.0f);
    return view;
}

void PropGiftManager::DoMerge(BoardPoint position) {
    if (!_active || !_remain || _remain->Value() <= 0 || !_layer) return;
    // The chance is drawn only when a gift is still allowed; a draw of 0.049 drops one and 0.05
    // does not.
    if (!(Random01() < GIFT_CHANCE)) return;
    if (!CurrentLayer()) return;  // the board's scene may have been loaded again since the game began
    // Spent only after the layer is found, so a missing board costs no allowance. A gift left
    // uncollected is not paid back.
    _remain->SetValue(_remain->Value() - 1);
    auto gift = std::make_unique<PropGiftItem>();
    gift->Type = EPropType::Undo;
    gift->CanCollect = true;
    gift->At = position;
    gift->View = SpawnView(_layer);
    // On the cell's upper right corner, so its digit stays readable; Tip gifts sit a little further right.
    const float cellWidth = _layer->rect().size().x / 9.0f;
    const float dx = gift->Type == EPropType::Tip ? 4.0f : 0.0f;
    // With a layer 1080 wide a cell is 120, so the centre of an undo gift sits 100 to the right of
    // the position and 16 below it.
    gift->View->rect().SetAnchoredPosition(
        {position.x + cellWidth - kGiftSize / 2 + dx, position.y - kGiftSize / 2 + 4});
    if (auto* img = gift->View->GetComponent<engine::Image>()) img->SetSprite(GiftSprite(gift->Type));
    _gifts.push_back(std::move(gift));
}

// Lower rows have smaller y, so with a row deleted at -200 a gift at -200 or -300 goes and one at
// -100 stays. The gifts are listed first because Collect erases from _gifts, which would break the
// loop; the pointers stay good as each gift is held separately.
void PropGiftManager::GetGiftInLine(BoardPoint position) {
    std::vector<PropGiftItem*> hit;
    for (auto& gift : _gifts)
        if (gift->At.y < position.y + NEAR) hit.push_back(gift.get());
    for (PropGiftItem* gift : hit) Collect(gift);
}

void PropGiftManager::GetGiftInPosition(BoardPoint position) {
    for (auto& gift : _gifts)
        if (std::fabs(gift->At.x - position.x) < NEAR && std::fabs(gift->At.y - position.y) < NEAR) {
            Collect(gift.get());
            // Collect has just erased from _gifts, so the loop must not go on.
            return;
        }
}

void PropGiftManager::SetFlyItemPos(EPropType type, engine::Node* target) {
    // Prop types 1 to 4 map to slots 0 to 3; a value outside that range is ignored here and gives
    // no target in FlyTarget.
    const int slot = static_cast<int>(type) - 1;
    if (slot >= 0 && slot < 4) _flyTargets[static_cast<size_t>(slot)] = target;
}

engine::Node* PropGiftManager::FlyTarget(EPropType type) const {
    const int slot = static_cast<int>(type) - 1;
    if (slot < 0 || slot >= 4) return nullptr;
    if (engine::Node* set = _flyTargets[static_cast<size_t>(slot)]) return set;
    // The game screen's prop buttons, which it hands to every prop flight.
    const std::array<engine::Node*, 4>& buttons = FlyPropUI::Targets;
    return buttons[static_cast<size_t>(slot)];
}

// Clearing CanCollect makes a second call for a gift still on the board harmless. Ownership then
// moves to Fly, which deletes the gift when it returns, so the caller must not use the pointer
// afterwards.
void PropGiftManager::Collect(PropGiftItem* gift) {
    if (!gift || !gift->CanCollect) return;
    gift->CanCollect = false;
    auto it = std::find_if(_gifts.begin(), _gifts.end(), [gift](const auto& g) { return g.get() == gift; });
    if (it == _gifts.end()) return;
    std::unique_ptr<PropGiftItem> owned = std::move(*it);
    _gifts.erase(it);
    Fly(std::move(owned));
}

void PropGiftManager::Fly(std::unique_ptr<PropGiftItem> gift) {
    const EPropType type = gift->Type;
    const std::string location = StringFormatter::Format(
        AnalyticsParamsStr::PropGetLocation::Ingame, AnalyticsParamsStr::GameModeName::GetModeName(_mode));
    engine::Node* view = gift->View;
    engine::Node* target = FlyTarget(type);
    UIManager* ui = UIManager::Instance();
    engine::Node* sky = ui ? ui->GetUITree("GameUI") : nullptr;
    if (!view || !target || !sky || !target->activeInHierarchy()) {
        // Nowhere to fly: the prop is granted at once rather than lost.
        PlayerData::Instance().ChangeProp(type, 1, AnalyticsParamsStr::PropGetWay::Get, location);
        if (view) engine::Node::Destroy(view);
        return;
    }
    // Both centres are taken before the picture changes parent, while it still stands at its place
    // on the board.
    const engine::Vec2 start = BoundsCentreIn(view, sky);
    const engine::Vec2 aim = BoundsCentreIn(target, sky);
    view->SetParent(sky, false);
    view->rect().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    view->rect().SetPivot({0.5f, 0.5f});
    view->rect().SetAnchoredPosition(start);
    view->SetAsLastSibling();
    if (auto* button = view->GetComponent<UIButton>()) button->interactable = false;
    const engine::Vec2 end{aim.x - kEndLeft, aim.y + kEndUp};
    // For a start at (0, 0) and an aim at (200, -600) the end is (170, -535) and the middle point
    // (34, -375): close to the start sideways, and 160 above the end.
    const engine::Vec2 mid{end.x + (start.x - end.x) * kCurveToward, end.y + kCurveUp};
    engine::Tween::Path(view, {mid, end}, FLY_TIME).SetEase(engine::Ease::Linear);
    _flying.push_back(view);
    // Delay and shrinking add up to 1.5 seconds, the same as FLY_TIME, so the picture vanishes as
    // it lands. Change these times together, since the prop is granted when the shrinking
    // completes, not when the path does.
    engine::Tween::Scale(view, 0.0f, SHRINK_TIME)
        .SetDelay(SHRINK_DELAY)
        .SetEase(engine::Ease::Linear)
        .OnComplete([this, view, type, location] {
            // Type and location are captured by value because the gift is deleted as soon as Fly
            // returns.
            PlayerData::Instance().ChangeProp(type, 1, AnalyticsParamsStr::PropGetWay::Get, location);
            _flying.erase(std::remove(_flying.begin(), _flying.end(), view), _flying.end());
            engine::Node::Destroy(view);
        });
}
