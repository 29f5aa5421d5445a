// The on-screen scroll stick: switched on in the settings, shown during a game on a board taller than the
// view; pulling the knob scrolls the rows at a speed proportional to the pull. While it is on, dragging on
// the board no longer scrolls and a press selects at once.
#pragma once

#include <functional>
#include <memory>

#include "board/BoardViews.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/tween/Tween.h"
#include "foundation/ServiceRegistry.h"

class RecordInt;
class RecordBool;
class ScrollSpeedBtn;
namespace engine {
class CanvasGroup;
class Node;
class ScrollRect;
}  // namespace engine

struct BtnPos {
    engine::Vec2 AnchorPosition;
    engine::Vec2 AnchorMin{1, 0};
    engine::Vec2 AnchorMax{1, 0};
};

class ScrollSpeedControl : public engine::ComponentOf<ScrollSpeedControl>, public IScrollControl {
  public:
    static ScrollSpeedControl* Instance() { return s_instance; }
    // The switch, readable without the stick (the cells' touch areas ask it).
    static bool IsOpenScrollBtn();
    static constexpr int ROW_HEIGHT = 60;

    engine::Node* Rtran_Self = nullptr;
    ScrollSpeedBtn* ScrollSpeed = nullptr;
    engine::Node* Img_Force = nullptr;
    engine::CanvasGroup* Grp_Btn = nullptr;
    float Speed = 10.0f;
    BtnPos LeftBtnPos{{110, 300}, {0, 0}, {0, 0}};
    BtnPos RightBtnPos{{-110, 300}, {1, 0}, {1, 0}};
    // The board scroll view the stick drives; found at "/Map_Classic/Scroll View" when not set.
    engine::ScrollRect* MapScroll = nullptr;

    std::function<void()> OnOpenScrollBtnChange;

    ScrollSpeedControl();
    ScrollSpeedControl(const ScrollSpeedControl& o);
    ~ScrollSpeedControl() override;
    void RemapReferences(const engine::NodeMap& map) override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    void SetScrollBtnState(bool state);
    void SetBtnPos(float x, float y);
    void SetBtnPos();
    void OnGameStart();
    void OnGameEnd(bool obj);
    void OnMapChange(MapBase* map) override;
    void OnBtnDown();
    void OnBtnUp();
    void OnBtnDrag(engine::Vec2 posDelta);
    void ShowGroup(bool state);
    void FadeGroup(bool state);
    engine::ScrollRect* GetMapScoll();
    int LineCountInSight();
    static float Get2DQuaternion(engine::Vec2 dir);
    void SetScrollSpeed();

    engine::Vec2 AnchorPosition() const;
    engine::Vec2 BtnSpeed() const { return _btnSpeed; }
    bool IsMultiPage() const { return _isMultiPage; }
    bool IsGaming() const { return _isGaming; }
    bool IsShown() const;

  private:
    void OpenRecords();
    static inline ContextSlot<ScrollSpeedControl*> s_instance;
    engine::Vec2 _forceSize;
    float _forceRotation = 0.0f;
    engine::Vec2 _btnSpeed;
    engine::Tweener _tweener;
    std::unique_ptr<RecordInt> _btnLocateAnchorX, _btnLocateAnchorY;
    std::unique_ptr<RecordBool> _isOpenScrollBtn;
    bool _isMultiPage = false;
    bool _isGaming = false;
    bool _hooked = false;
};
