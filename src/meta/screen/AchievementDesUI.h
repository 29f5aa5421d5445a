// The detail dialog of one achievement: its medal at its own size, its name, the description of what to do
// (or of what was done, once completed) and its four awards, Tip, Bomb, Undo, Swap; an award of 0 is hidden,
// a completed achievement marks each shown award as received.
#pragma once

#include <array>

#include "foundation/ui/UIBase.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
struct AchievementData;
class UIButton;

class AchievementDesUIBase : public PopAnimUIBase {
  public:
    void OnInitialize(engine::Node* uiRoot) override;

  protected:
    struct Award {
        engine::Node* cell = nullptr;
        engine::Text* num = nullptr;
        engine::Node* got = nullptr;
    };
    engine::Image* Img_Icon = nullptr;
    engine::Text* Txt_Name = nullptr;
    engine::Text* Txt_Des = nullptr;
    UIButton* Btn_Close = nullptr;
    std::array<Award, 4> _awards{};  // Tip, Bomb, Undo, Swap
};

class AchievementDesUI : public AchievementDesUIBase {
  public:
    static constexpr const char* NAME = "AchievementDesUI";
    void OnInitialize(engine::Node* uiRoot) override;
    // Argument 0: the achievement's row (const AchievementData*).
    void OnShow(const UIParams& paras) override;
    void OnClose() override;

  private:
    bool _backPushed = false;
};
