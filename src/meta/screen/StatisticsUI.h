// The statistics screen: a tab per mode with its best score, and eight lines of the selected mode's
// lifetime statistics read from the record keeper of the board that plays that mode.
#pragma once

#include <array>
#include <string>

#include "foundation/GameTypes.h"
#include "foundation/ui/UIBase.h"

namespace engine {
class Node;
class Text;
}  // namespace engine
class UIButton;
class StatisticData;

class StatisticsUIBase : public UIBase {
  public:
    static constexpr int MODE_COUNT = 4;
    static constexpr int LINE_COUNT = 8;
    void OnInitialize(engine::Node* uiRoot) override;

  protected:
    struct Tab {
        UIButton* button = nullptr;
        engine::Text* best = nullptr;
        engine::Node* selected = nullptr;
    };
    struct Line {
        engine::Text* title = nullptr;
        engine::Text* value = nullptr;
        engine::Node* leader = nullptr;
    };
    engine::Node* Gobj_Top = nullptr;
    UIButton* Btn_Back = nullptr;
    std::array<Tab, MODE_COUNT> _tabs{};
    std::array<Line, LINE_COUNT> _lines{};
};

class StatisticsUI : public StatisticsUIBase {
  public:
    static constexpr const char* NAME = "StatisticsUI";
    // Title, value and leader line together span this width.
    static constexpr float LINE_WIDTH = 480.0f;
    // How far the top area moves down on tall screens.
    static constexpr float TALL_SCREEN_OFFSET = 50.0f;
    // Tab order on screen.
    static constexpr std::array<EGameMode, MODE_COUNT> TAB_MODES = {EGameMode::Classic, EGameMode::Dynamic,
                                                                    EGameMode::Survival, EGameMode::Easy};

    void OnInitialize(engine::Node* uiRoot) override;
    void OnShow(const UIParams& paras) override;
    void OnClose() override;

    void SelectTab(int index);
    int SelectedTab() const { return _selected; }

    // Seconds as minutes and seconds, "12:34"; minutes grow past 59 ("100:00").
    static std::string FormatTime(int seconds);
    // The statistics of the board that plays a mode, none when that board does not exist.
    static const StatisticData* ModeStatistics(EGameMode mode);
    // The measured width of a one-line text at the size it is drawn at (0 for none): the leader line runs
    // between a title and its value.
    static float DrawnTextWidth(engine::Text* text);

  private:
    void RefreshLines();
    // The best score a mode's tab and line show: the board's own record, except for Classic, whose best is
    // the best run of levels (the one the menu and the results show), not the best single board of it.
    static int BestScore(EGameMode mode, const StatisticData& stats);
    void FillValues(const StatisticData& stats);
    void FillBestScores();
    int _selected = 0;
    float _topBaseY = 0;
    bool _backPushed = false;
};
