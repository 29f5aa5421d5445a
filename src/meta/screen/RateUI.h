// The rating prompt's dialog: five stars (all lit at first); five stars send the player to the store
// page, fewer thank them; either way the menu's offer check runs again.
#pragma once

#include <array>

#include "engine/platform/Color.h"
#include "foundation/ui/UIBase.h"

namespace engine {
class Image;
}
class UIButton;

class RateUIBase : public PopAnimUIBase {
  public:
    static constexpr int STAR_COUNT = 5;
    void OnInitialize(engine::Node* uiRoot) override;

  protected:
    std::array<UIButton*, STAR_COUNT> Btn_Stars{};
    std::array<engine::Image*, STAR_COUNT> Img_Stars{};
    UIButton* Btn_Continue = nullptr;
    UIButton* Btn_Close = nullptr;
    UIButton* Btn_Mail = nullptr;
};

class RateUI : public RateUIBase {
  public:
    static constexpr const char* NAME = "RateUI";
    // Built ahead only while the prompt is due and not yet shown today.
    static bool WantedAhead();
    static constexpr int THANKS_TEXT_ID = 2014;
    engine::Color emptyColor{1, 1, 1, 0.28f};
    engine::Color litColor{1, 1, 1, 1};

    void OnInitialize(engine::Node* uiRoot) override;
    void OnShow(const UIParams& paras) override;
    void SetStarCount(int count);
    int StarCount() const { return _starCount; }

  private:
    void OnContinue();
    void OnCloseBtn();
    int _starCount = STAR_COUNT;
};
