// Statistics screen behaviour: tabs, the eight lines of the selected mode and their leader lines.
#include "meta/screen/StatisticsUI.h"

#include <cstdio>

#include "board/LevelManager.h"
#include "board/MapBase.h"
#include "board/MapSaver.h"
#include "board/Map_Classic.h"
#include "board/Map_Dynamic.h"
#include "board/Map_Easy.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "foundation/MDebug.h"
#include "foundation/ui/ScreenCalls.h"
#include "foundation/ui/UIButton.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/Main.h"
#include "meta/GameAnalyticsManager.h"

namespace {
// Fills the statistics tabs and lines from the boards' savers. SelectTab stores the index in
// _selected and calls RefreshLines, which looks up that mode's data, writes the values and then
// fits each leader between its title and value. OnShow runs the same path for the tab chosen last,
// so reopening the screen reads fresh figures, and fills the best scores on the tabs as well. The
// names below are node names under "Tabs/" and must stay in the order of TAB_MODES, because one
// index serves both.
const char* const kTabNames[StatisticsUIBase::MODE_COUNT] = {"Classic", "Dynamic", "Survival", "Easy"};

}  // namespace

void StatisticsUIBase::OnInitialize(engine::Node*) {
    Gobj_Top = Bind("Top");
    Btn_Back = Bind<UIButton>("Top/Back");
    for (int i = 0; i < MODE_COUNT; ++i) {
        const std::string tab = std::string("Tabs/") + kTabNames[i];
        _tabs[i].button = Bind<UIButton>(tab);
        _tabs[i].best = Bind<engine::Text>(tab + "/Best");
        _tabs[i].selected = Bind(tab + "/Selected");
    }
    for (int i = 0; i < LINE_COUNT; ++i) {
        const std::string line = "Lines/Line" + std::to_string(i);
        _lines[i].title = Bind<engine::Text>(line + "/Title");
        _lines[i].value = Bind<engine::Text>(line + "/Value");
        _lines[i].leader = Bind(line + "/Leader");
    }
}

void StatisticsUI::OnInitialize(engine::Node* uiRoot) {
    StatisticsUIBase::OnInitialize(uiRoot);
    // Read once, before any OnShow has moved the node, so it stays the template's own position.
    if (Gobj_Top) _topBaseY = Gobj_Top->rect().anchoredPosition().y;
    for (int i = 0; i < MODE_COUNT; ++i)
        if (_tabs[i].button) _tabs[i].button->onClick.AddListener([this, i] { SelectTab(i); });
    if (Btn_Back) Btn_Back->onClick.AddListener([] { ScreenCalls::CloseUI(NAME); });
}

void StatisticsUI::OnShow(const UIParams&) {
    // Tall phones keep the top area clear of the status bar.
    if (Gobj_Top) {
        // Stays false without a world or with a zero width; the width test also guards the
        // division.
        bool tall = false;
        if (engine::World* w = engine::World::Current())
            tall = w->screenPixelWidth() > 0 && w->screenPixelHeight() / w->screenPixelWidth() > 1;
        engine::Vec2 p = Gobj_Top->rect().anchoredPosition();
        // Counted from the stored base and not from the current position, so repeated openings do
        // not add up: with a base of -20, a tall screen gives -70 every time.
        p.y = _topBaseY - (tall ? TALL_SCREEN_OFFSET : 0.0f);
        Gobj_Top->rect().SetAnchoredPosition(p);
    }
    SelectTab(_selected);
    FillBestScores();
    GameAnalyticsManager::Instance().SendScreenEvent("statistics");
    if (Main::HasInstance()) {
        Main::Instance()->AddKeyEscapeEvt([] { ScreenCalls::CloseUI(NAME); });
        // Remembers that an action was really pushed. OnClose removes whatever is on top, so
        // without this flag it could take away another screen's action, and anything pushed above
        // this one must be gone by then.
        _backPushed = true;
    }
}

void StatisticsUI::OnClose() {
    if (_backPushed && Main::HasInstance()) Main::Instance()->RemoveTopKeyEscapeEvt();
    _backPushed = false;
}

void StatisticsUI::SelectTab(int index) {
    // An index out of range leaves the current tab as it is, which keeps _selected valid for
    // indexing TAB_MODES.
    if (index < 0 || index >= MODE_COUNT) return;
    _selected = index;
    for (int i = 0; i < MODE_COUNT; ++i)
        if (_tabs[i].selected) _tabs[i].selected->SetActive(i == index);
    // Comes after _selected is set, because the lines are read for the mode at that index.
    RefreshLines();
}

const StatisticData* StatisticsUI::ModeStatistics(EGameMode mode) {
    LevelManager& lm = LevelManager::Instance();
    MapBase* map = nullptr;
    switch (mode) {
        case EGameMode::Classic:
            map = lm.Map_NewClassic;
            break;
        case EGameMode::Dynamic:
            map = lm.Map_Dynamic;
            break;
        case EGameMode::Survival:
            map = lm.Map_Survival;
            break;
        case EGameMode::Easy:
            map = lm.Map_Easy;
            break;
        default:
            break;
    }
    MapSaver* saver = map ? map->GetMapSaver() : nullptr;
    // Points into the saver's own record, so callers here read it at once and do not keep it.
    return saver ? &saver->StatisticData : nullptr;
}

std::string StatisticsUI::FormatTime(int seconds) {
    // A negative time is shown as "00:00".
    if (seconds < 0) seconds = 0;
    char buf[32];
    // 3725 seconds give 62 and 5, so "62:05"; there is no hours part. Even the largest int needs
    // only 11 characters, well within the buffer.
    std::snprintf(buf, sizeof buf, "%02d:%02d", seconds / 60, seconds % 60);
    return buf;
}

float StatisticsUI::DrawnTextWidth(engine::Text* text) {
    if (!text || text->text().empty()) return 0;
    return text->PreferredSize(text->DrawnFontSize()).x;
}

// The values are written first because the leader widths are measured from the texts now on
// screen.
void StatisticsUI::RefreshLines() {
    // A mode whose board does not exist keeps the values shown before; the leaders still fit the texts.
    if (const StatisticData* stats = ModeStatistics(TAB_MODES[_selected])) FillValues(*stats);
    for (int i = 0; i < LINE_COUNT; ++i) {
        Line& l = _lines[i];
        if (!l.leader) continue;
        const float title = DrawnTextWidth(l.title);
        const float value = DrawnTextWidth(l.value);
        engine::Vec2 size = l.leader->rect().sizeDelta();
        // A title 150 wide and a value 60 wide leave 480 - 150 - 60 = 270 for the leader. Texts
        // that together exceed the line width give 0 instead of a negative size.
        size.x = std::max(0.0f, LINE_WIDTH - title - value);
        l.leader->rect().SetSizeDelta(size);
        // The leader starts right after the title.
        engine::Vec2 pos = l.leader->rect().anchoredPosition();
        // Takes the title's x as its left edge: a title at 10 that is 150 wide puts the leader at
        // 160. This needs the title and the leader to be anchored alike in the template.
        pos.x = (l.title ? l.title->node()->rect().anchoredPosition().x : 0) + title;
        l.leader->rect().SetAnchoredPosition(pos);
    }
}

void StatisticsUI::FillValues(const StatisticData& s) {
    const StatisticData* stats = &s;
    // The order here is the order of the nodes Line0 to Line7, whose titles come from the
    // template; moving an entry would put a value beside the wrong title.
    const std::string values[LINE_COUNT] = {
        std::to_string(stats->WinGameCount.Value()),
        std::to_string(BestScore(TAB_MODES[_selected], *stats)),
        FormatTime(stats->BestTimer.Value()),
        FormatTime(stats->TotalTimer.Value()),
        std::to_string(stats->TotalMerge.Value()),
        std::to_string(stats->TotalDelLine.Value()),
        std::to_string(stats->MaxStepWhitoutTip.Value()),
        std::to_string(stats->MaxStepWhitoutUndo.Value()),
    };
    for (int i = 0; i < LINE_COUNT; ++i)
        if (_lines[i].value) _lines[i].value->SetText(values[i]);
}

// Covers every tab, not just the selected one, and runs only from OnShow, since changing tabs does
// not alter the scores. A tab whose board does not exist keeps its earlier text.
void StatisticsUI::FillBestScores() {
    for (int i = 0; i < MODE_COUNT; ++i) {
        const StatisticData* stats = ModeStatistics(TAB_MODES[i]);
        if (stats && _tabs[i].best) _tabs[i].best->SetText(std::to_string(BestScore(TAB_MODES[i], *stats)));
    }
}

int StatisticsUI::BestScore(EGameMode mode, const StatisticData& stats) {
    // Without a game manager, Classic falls back to the board's own record like the other modes.
    if (mode == EGameMode::Classic && GameManager::HasInstance())
        return GameManager::Instance().BestScore.Value();
    return stats.BestScore.Value();
}
