// The reward box of completed achievements. Every opening adds the row's awards to the box's totals; the
// first opens the box, later ones while it is open only show the "several at once" hint. After the box has
// opened, one tap on the veil closes it and flies the totals into the inventory (the props arrive when
// their flights end); closing empties the box.
#pragma once

#include <array>
#include <vector>

#include "engine/tween/Tween.h"
#include "foundation/ui/UIBase.h"

namespace engine {
class Text;
}  // namespace engine
struct AchievementData;
class UIButton;

class AchievementRewardUIBase : public UIBase {
  public:
    void OnInitialize(engine::Node* uiRoot) override;

  protected:
    UIButton* Btn_Mask = nullptr;
    engine::Node* Trans_Box = nullptr;
    engine::Node* Trans_Lid = nullptr;
    engine::Text* Txt_Name = nullptr;
    engine::Node* Gobj_Multiple = nullptr;
    engine::Node* Gobj_TapHint = nullptr;
};

class AchievementRewardUI : public AchievementRewardUIBase {
  public:
    static constexpr const char* NAME = "AchievementRewardUI";
    static constexpr float TAP_DELAY = 1.5f;   // the box takes taps this long after it starts opening
    static constexpr float CLOSE_TIME = 0.5f;  // the closing box, then the props fly

    AchievementRewardUI() { CanOpenRepeat = true; }
    // A box built ahead names the achievement most likely completed next.
    static void FillAhead(engine::Node* tree);
    void OnInitialize(engine::Node* uiRoot) override;
    // Argument 0: the completed achievement's row (const AchievementData*).
    void OnShow(const UIParams& paras) override;
    void OnClose() override;

    // The running totals, Tip, Boom, Undo, Swap.
    const std::array<int, 4>& Totals() const { return _totals; }
    size_t Queued() const { return _queue.size(); }
    bool AcceptsTap() const { return _acceptTap; }
    // The tap on the veil (once per box).
    void OnTap();

  private:
    void PlayOpen();
    void PlayClose();
    void FlyAndClose();
    std::array<int, 4> _totals{};
    std::vector<const AchievementData*> _queue;
    bool _acceptTap = false;
    bool _tapped = false;
    engine::Tweener _tapTimer;
    engine::Tweener _closeTimer;
};
