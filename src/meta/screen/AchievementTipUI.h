// The sliding banner of completed achievements: each opening plays the achievement sound and queues the
// row; one banner at a time slides down from above the top edge, stays two seconds and slides back, then
// the next queued row follows; with the queue empty the screen closes.
#pragma once

#include <deque>

#include "engine/tween/Tween.h"
#include "foundation/ui/UIBase.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
struct AchievementData;

class AchievementTipUIBase : public UIBase {
  public:
    void OnInitialize(engine::Node* uiRoot) override;

  protected:
    engine::Node* Trans_Banner = nullptr;
    engine::Image* Img_Icon = nullptr;
    engine::Text* Txt_Title = nullptr;
    engine::Text* Txt_Text = nullptr;
};

class AchievementTipUI : public AchievementTipUIBase {
  public:
    static constexpr const char* NAME = "AchievementTipUI";
    static constexpr float HIDDEN_Y = 200.0f;  // above the top edge
    static constexpr float SHOWN_Y = -40.0f;
    static constexpr float SLIDE_TIME = 0.3f;
    static constexpr float STAY_TIME = 2.0f;

    AchievementTipUI() { CanOpenRepeat = true; }
    // A banner built ahead shows the achievement most likely completed next.
    static void FillAhead(engine::Node* tree);
    void OnInitialize(engine::Node* uiRoot) override;
    // Argument 0: the completed achievement's row (const AchievementData*).
    void OnShow(const UIParams& paras) override;
    void OnClose() override;

    bool Showing() const { return _showing != nullptr; }
    const AchievementData* ShowingRow() const { return _showing; }
    size_t Queued() const { return _queue.size(); }

  private:
    void ShowNext();
    std::deque<const AchievementData*> _queue;
    const AchievementData* _showing = nullptr;
    engine::Tweener _slide;
};
