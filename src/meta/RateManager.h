// The rating prompt: counts the minutes the game has run (up to 30), then offers "RateUI" at most once a
// day until the player rates with five stars, who is sent to the store page. RateUI is the prompt itself.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/platform/Color.h"
#include "foundation/PrefsValue.h"
#include "foundation/ServiceRegistry.h"
#include "foundation/Singleton.h"
#include "foundation/ui/UIBase.h"

namespace engine {
class Image;
class Node;
}  // namespace engine
class UIButton;

class RateManager : public Singleton<RateManager> {
    friend class Singleton<RateManager>;

  public:
    static constexpr int SHOW_RATE_MINUTE = 30;
    static constexpr int STATE_NOT_DUE = 0;
    static constexpr int STATE_DUE = 1;
    static constexpr int STATE_RATED = 2;

    // Starts the play-time counter when a prompt may still come.
    void Initialize() override;
    // Opens the prompt when it is due and was not shown today; true when it opened.
    bool ShowRateUI();
    void SetRateSuccess();

    int PlayTime() const;
    int RateState() const;
    int ShowRateDay() const;

    // Today's day of the month (tests set it).
    static inline ContextSlot<std::function<int()>> TodayDayOfMonth;
    // Opens the game's page in the platform's store; without a platform opener the request is logged.
    static inline ContextSlot<std::function<void(const std::string& url)>> OpenStorePage;
    static std::string StorePageUrl();

  private:
    RateManager();
    int Today() const;
    void OnMinute();
    PrefsInt _playTime;
    PrefsInt _rateState;
    PrefsInt _showRateDay;
};

class RateUIBase : public PopAnimUIBase {
  public:
    static constexpr int STAR_COUNT = 5;
    EUICanvas GetUICanvas() override { return EUICanvas::Bottom; }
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
