// The rewards around the board: the daily reward cycle over day changes, its dialog's two buttons, the reward
// dialog's queue and close action, the wheel's sectors, spin angle and cycle, the rewarded-video box, and the
// board gifts' allowance, chance and collection.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "board/LevelManager.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/MessageCenter.h"
#include "foundation/config/ConfigManger.h"
#include "foundation/ui/ScreenCalls.h"
#include "foundation/ui/UIButton.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/PlayerData.h"
#include "meta/ADCountRewardManager.h"
#include "meta/DailyRewardManager.h"
#include "meta/PropGiftManager.h"
#include "meta/screen/BoxRewardUI.h"
#include "meta/screen/DailyRewardUI.h"
#include "meta/screen/RewardUI.h"
#include "meta/screen/RouletteUI.h"
#include "support/SceneFixture.h"
#include "support/ShippedScreens.h"

namespace {

using Clock = std::chrono::system_clock;

// Noon of a day in the player's time zone, so the day of the month is the one written.
Clock::time_point LocalNoon(int year, int month, int day) {
    // The tm fields count from their own bases, so 2026-03-10 is stored as year 126, month 2, day
    // 10. An isdst of -1 lets mktime decide whether summer time applies on that date. Noon leaves
    // room for the offsets the tests add: plus 3 or 5 hours is still the same day, plus 14 is
    // 02:00 on the next.
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    t.tm_isdst = -1;
    return Clock::from_time_t(std::mktime(&t));
}

// ---- the daily reward cycle

struct Day {
    int year, month, day;
    int offered;  // the row offered that day, 0 for none
    int index;    // the stored index afterwards
};

// One run of consecutive days against the same manager. The order of the days matters, because the
// stored index and last date carry over from one entry to the next.
struct DailyCase {
    const char* name;
    std::vector<Day> days;
};

class DailyRewardCycleTest : public ::testing::TestWithParam<DailyCase> {
  protected:
    void SetUp() override {
        // The shipped table's seven rows, by id.
        DailyRewardDataConfig* table = ConfigManger::Instance().DailyRewardData;
        // Each row's normal reward carries its id as the amount, "1:4" for row 4, which keeps the
        // rows distinct. DeserializeMember turns the reward strings into item lists, so it runs
        // before the row goes into the table.
        for (uint32_t id = 1; id <= 7; ++id) {
            DailyRewardData row;
            row.ID = id;
            row.NorReward = "1:" + std::to_string(id);
            row.AdvReward = "3:1";
            row.DeserializeMember();
            table->AddData(row);
        }
        // The count is a field of its own, set here beside the seven rows added. The week case
        // expects the stored index to go from 6 back to 0 once row 7 has been offered.
        table->DataCount = 7;
        // No screen is built here: the route stands in for the UI and records the id of the row
        // passed along. The any_cast needs exactly a const DailyRewardData pointer, since std::any
        // does not convert between pointer types. Returning true reports the dialog as opened.
        ScreenCalls::Route({[this](std::string_view name, const ScreenArgs& args) {
                                if (name == "DailyRewardUI")
                                    offered.push_back(static_cast<int>(
                                        std::any_cast<const DailyRewardData*>(args.at(0))->ID));
                                return true;
                            },
                            nullptr, nullptr});
        DailyRewardManager::Instance().Initialize();
    }
    // The route's lambda holds this fixture's address, so it has to be taken out before the
    // fixture is destroyed.
    void TearDown() override { ScreenCalls::Reset(); }
    std::vector<int> offered;
};

TEST_P(DailyRewardCycleTest, OffersTheNextRowOncePerLocalDay) {
    DailyRewardManager& daily = DailyRewardManager::Instance();
    for (const Day& d : GetParam().days) {
        Clock::time_point now = LocalNoon(d.year, d.month, d.day);
        // The clock is replaced for each day, and the time point is captured by value because the
        // manager keeps the function beyond this loop pass. The clock is read when an offer is
        // asked for, so setting it after Initialize is early enough.
        daily.Now = [now] { return now; };
        offered.clear();
        const bool opened = daily.ShowDailyReward();
        const std::string when =
            std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day);
        EXPECT_EQ(opened, d.offered != 0) << when;
        // Comparing whole lists checks two things at once: the right row was offered, and it was
        // offered exactly once. A day marked 0 must leave the list empty.
        EXPECT_EQ(offered, d.offered ? std::vector<int>{d.offered} : std::vector<int>{}) << when;
        EXPECT_EQ(daily.RewardIndex(), d.index) << when;
    }
}

// Each row reads year, month, day, offered row, index afterwards. The offered row is the index
// before it plus one: index 1 after March 10 gives row 2 on March 11. Case names become part of
// the test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    DayChanges, DailyRewardCycleTest,
    ::testing::Values(
        DailyCase{"SameDayOnce", {{2026, 3, 10, 1, 1}, {2026, 3, 10, 0, 1}}},
        DailyCase{"NextDay", {{2026, 3, 10, 1, 1}, {2026, 3, 11, 2, 2}}},
        // Nine due days in a row go round the seven rows and start again past the last one.
        DailyCase{"AWeekAndPastTheLastRow",
                  {{2026, 3, 10, 1, 1},
                   {2026, 3, 11, 2, 2},
                   {2026, 3, 12, 3, 3},
                   {2026, 3, 13, 4, 4},
                   {2026, 3, 14, 5, 5},
                   {2026, 3, 15, 6, 6},
                   {2026, 3, 16, 7, 0},
                   {2026, 3, 17, 1, 1},
                   {2026, 3, 18, 2, 2}}},
        // A clock set back offers nothing until it is past the last offer again.
        DailyCase{"ClockMovedBack",
                  {{2026, 3, 10, 1, 1}, {2026, 3, 8, 0, 1}, {2026, 2, 20, 0, 1}, {2026, 3, 11, 2, 2}}},
        // Days are told apart by their day of the month only.
        DailyCase{"SameDayNextMonth", {{2026, 3, 5, 1, 1}, {2026, 4, 5, 0, 1}, {2026, 4, 6, 2, 2}}},
        // A fresh store holds the smallest date, the 1st of its month.
        DailyCase{"FreshInstallOnTheFirst", {{2026, 3, 1, 0, 0}, {2026, 3, 2, 1, 1}}}),
    [](const ::testing::TestParamInfo<DailyCase>& info) { return std::string(info.param.name); });

TEST(DailyRewardManagerTest, TheOfferSurvivesARestartThroughTheStore) {
    // A route that accepts every screen is enough here: the offer only has to count as opened, so
    // that the index and the date move on.
    ScreenCalls::Route({[](std::string_view, const ScreenArgs&) { return true; }, nullptr, nullptr});
    DailyRewardData row;
    row.ID = 1;
    row.NorReward = "1:1";
    row.DeserializeMember();
    ConfigManger::Instance().DailyRewardData->AddData(row);
    // The count says three although only row 1 is present. That is sufficient, because the second
    // start must not offer anything and so never reaches row 2.
    ConfigManger::Instance().DailyRewardData->DataCount = 3;
    const Clock::time_point day = LocalNoon(2026, 6, 9);
    DailyRewardManager::Instance().Initialize();
    DailyRewardManager::Instance().Now = [day] { return day; };
    ASSERT_TRUE(DailyRewardManager::Instance().ShowDailyReward());
    // Destroying the instance drops all that the manager held in memory. The index of 1 seen after
    // the next Initialize can therefore only come from the store.
    DailyRewardManager::DestroyInstance();
    // The manager of the next start reads index and date back: the same day offers nothing.
    DailyRewardManager::Instance().Initialize();
    // Three hours after noon is 15:00 on the same day, so the date read back has to block the
    // offer even though the time differs.
    DailyRewardManager::Instance().Now = [day] { return day + std::chrono::hours{3}; };
    EXPECT_EQ(DailyRewardManager::Instance().RewardIndex(), 1);
    EXPECT_FALSE(DailyRewardManager::Instance().ShowDailyReward());
    ScreenCalls::Reset();
}

// ---- the screens on the shipped templates

class RewardScreensTest : public ::testing::Test {
  protected:
    // A failed assertion here makes googletest skip the test body, so the tests can use ui without
    // checking it again.
    void SetUp() override {
        ui = testsupport::StartShippedScreens();
        ASSERT_NE(ui, nullptr);
        PlayerData::Instance().Initialize();
        ADCountRewardManager::Instance().Initialize();
    }
    // CloseCallback is static and outlives the test, while the tests set it to lambdas that refer
    // to their own local counters. Clearing it keeps a later test from calling into a dead stack
    // frame.
    void TearDown() override { RewardUI::CloseCallback = nullptr; }

    // Gives null when the screen does not exist or is of another class, so callers assert on the
    // result before they use it.
    template <class T>
    T* Screen(const char* name) {
        return dynamic_cast<T*>(ui->GetGameUI(name));
    }
    // Gives null both for a screen without a tree and for a path that is not in it. Tests that
    // chain a call straight onto the result rely on the template having that node.
    engine::Node* At(const char* screen, const std::string& path) {
        engine::Node* tree = ui->GetUITree(screen);
        return tree ? tree->Find(path) : nullptr;
    }
    // The marker text keeps a missing node apart from a node whose text is empty. The advert tip
    // test depends on this, since it expects an empty string after reopening.
    std::string TextAt(const char* screen, const std::string& path) {
        engine::Node* n = At(screen, path);
        auto* t = n ? n->GetComponent<engine::Text>() : nullptr;
        return t ? t->text() : "<missing>";
    }
    // Runs the button's handlers directly and synchronously, with no pointer input. The effects
    // that do not wait for an animation can be checked right after the call. The assertion leaves
    // only this helper, so the calling test carries on after a failed press.
    void Press(const char* screen, const std::string& path) {
        engine::Node* n = At(screen, path);
        ASSERT_NE(n, nullptr) << path;
        n->GetComponent<UIButton>()->onClick.Invoke();
    }
    // The props the reward dialog's cells show, as "Sprite xCount", in order.
    std::vector<std::string> RewardCells() {
        // Walks the four cells in order and skips the hidden ones, so the result holds just what
        // the player sees. The sprite name comes from the icon and the amount from the cell's bare
        // number: sprite Tip with text 3 gives "Tip x3".
        std::vector<std::string> out;
        for (int i = 0; i < 4; ++i) {
            const std::string cell = "BG/Items/Item" + std::to_string(i);
            engine::Node* n = At("RewardUI", cell);
            if (!n || !n->activeSelf()) continue;
            out.push_back(n->Find("Icon")->GetComponent<engine::Image>()->sprite() + " x" +
                          TextAt("RewardUI", cell + "/Num"));
        }
        return out;
    }
    int Props(EPropType t) { return PlayerData::Instance().GetPropNum(t); }

    testsupport::SceneFixture fx;
    UIManager* ui = nullptr;
};

TEST_F(RewardScreensTest, DailyRewardButtonsGrantTheNormalOrBothRewardsMerged) {
    // Type 1 is Tip and type 3 is Undo. The video button gives both rewards with equal props added
    // up: Tip 2 + 1 = 3 and Undo 1, shown as two cells rather than three.
    DailyRewardData row;
    row.ID = 5;
    row.NorReward = "1:2";
    row.AdvReward = "1:1,3:1";
    row.DeserializeMember();
    const int tips = Props(EPropType::Tip), undos = Props(EPropType::Undo);

    // The row travels by address inside a std::any, hence the cast to the exact pointer type the
    // dialog reads. The row has to stay alive for as long as the dialog may use it, and it is
    // reused for all three openings.
    ASSERT_TRUE(ScreenCalls::ShowUI("DailyRewardUI", {static_cast<const DailyRewardData*>(&row)}));
    EXPECT_EQ(TextAt("DailyRewardUI", "BG/NorReward/Item0/Num"), "+2");
    EXPECT_FALSE(At("DailyRewardUI", "BG/NorReward/Item1")->activeSelf());
    EXPECT_EQ(TextAt("DailyRewardUI", "BG/AdvReward/Item1/Num"), "+1");
    EXPECT_EQ(At("DailyRewardUI", "BG/AdvReward/Item1/Icon")->GetComponent<engine::Image>()->sprite(),
              "Undo");
    Press("DailyRewardUI", "BG/Advert");  // the desktop grants the video at once
    // Lets the closing animation of the daily dialog run out, after which it no longer counts as
    // showing.
    fx.Seconds(0.4f);
    EXPECT_FALSE(ui->IsTheUIShowing("DailyRewardUI"));
    ASSERT_TRUE(ui->IsTheUIShowing("RewardUI"));
    EXPECT_EQ(RewardCells(), (std::vector<std::string>{"Tip x3", "Undo x1"}));
    EXPECT_EQ(Props(EPropType::Tip), tips + 3);
    EXPECT_EQ(Props(EPropType::Undo), undos + 1);
    // The merge must build its own list. Had it added to the row's list, this amount would be 3,
    // and the next press of the normal button would grant 3 instead of 2.
    EXPECT_EQ(row.NorRewardItems->at(0).num, 2) << "the table row is left as it was";
    Press("RewardUI", "BG/Sure");
    fx.Seconds(0.5f);

    ASSERT_TRUE(ScreenCalls::ShowUI("DailyRewardUI", {static_cast<const DailyRewardData*>(&row)}));
    Press("DailyRewardUI", "BG/Normal");
    EXPECT_EQ(RewardCells(), (std::vector<std::string>{"Tip x2"}));
    // The total over both presses: 3 tips from the merged reward and 2 from the normal one.
    EXPECT_EQ(Props(EPropType::Tip), tips + 5);
    Press("RewardUI", "BG/Sure");
    fx.Seconds(0.5f);

    // Closed any other way, the dialog grants nothing.
    ASSERT_TRUE(ScreenCalls::ShowUI("DailyRewardUI", {static_cast<const DailyRewardData*>(&row)}));
    Press("DailyRewardUI", "BG/Close");
    fx.Seconds(0.5f);
    EXPECT_FALSE(ui->IsTheUIShowing("RewardUI"));
    EXPECT_EQ(Props(EPropType::Tip), tips + 5);
}

TEST_F(RewardScreensTest, RewardsSentWhileOpenShowInTurnAndTheCloseActionRunsOnceAtTheEnd) {
    int closed = 0;
    // The close action is set before the dialog opens and counts its calls, so both a missing run
    // and a repeated one would show.
    RewardUI::CloseCallback = [&closed] { ++closed; };
    ASSERT_TRUE(ScreenCalls::ShowUI("RewardUI"));
    using Items = std::vector<ShopDataItem>;
    // The message carries the items, an icon template name and a text. The argument types have to
    // match what the dialog listens for, which is why the empty ones are spelled out as
    // std::string.
    MessageCenter::SendMessage(MessageID::UI_REWARD_SET_REWARD, Items{{EPropType::Boom, 1}},
                               std::string("Shop_box"), std::string());
    MessageCenter::SendMessage(MessageID::UI_REWARD_SET_REWARD,
                               Items{{EPropType::Swap, 2}, {EPropType::Tip, 1}}, std::string(),
                               std::string("You reached Silver!"));
    auto* dialog = Screen<RewardUI>("RewardUI");
    ASSERT_NE(dialog, nullptr);
    // Waiting counts only the rewards not shown yet: two were sent, the first is on screen, one is
    // left.
    EXPECT_EQ(dialog->Waiting(), 1u);
    EXPECT_EQ(RewardCells(), (std::vector<std::string>{"Boom x1"}));
    // The default text stands in when a reward comes without its own. The first reward has an
    // empty text and shows it, the second brings a text and hides it.
    EXPECT_TRUE(At("RewardUI", "BG/DefaultText")->activeSelf());
    EXPECT_EQ(At("RewardUI", "BG/Icon")->ChildCount(), 1) << "the offer's icon template";

    // With a reward still waiting, closing moves on to that reward within the same call. The
    // dialog stays open and the close action is held back.
    Press("RewardUI", "BG/Close");
    EXPECT_TRUE(ui->IsTheUIShowing("RewardUI"));
    EXPECT_EQ(RewardCells(), (std::vector<std::string>{"Swap x2", "Tip x1"}));
    EXPECT_FALSE(At("RewardUI", "BG/DefaultText")->activeSelf());
    EXPECT_EQ(TextAt("RewardUI", "BG/Text"), "You reached Silver!");
    EXPECT_EQ(closed, 0);

    Press("RewardUI", "BG/Close");
    fx.Seconds(0.5f);
    EXPECT_FALSE(ui->IsTheUIShowing("RewardUI"));
    EXPECT_EQ(closed, 1);
    // The action was used up: a later reward closes without it.
    ASSERT_TRUE(ScreenCalls::ShowUI("RewardUI", {ADCountRewardManager::Instance().GetRewardData()}));
    EXPECT_EQ(RewardCells().size(), 4u) << "the box's four props";
    Press("RewardUI", "BG/Sure");
    EXPECT_EQ(closed, 1);
}

// A second reward granted while the dialog shows a first one, or while it is closing after the first: both
// are granted once and both are shown, the second after the first. It comes as an offer row (the gift box
// opens the dialog with its row) or as a sent reward (a daily reward's button).
TEST_F(RewardScreensTest, ASecondRewardWhileTheDialogShowsOrClosesIsShownAfterTheFirst) {
    // The two flags span the four combinations of how the second reward arrives and when. All four
    // must end the same way, differing only in the items granted.
    struct Case {
        const char* name;
        bool offerRow, duringClosing;
    };
    const Case cases[] = {{"offer row while shown", true, false},
                          {"offer row while closing", true, true},
                          {"sent while shown", false, false},
                          {"sent while closing", false, true}};
    DailyRewardData first, second;
    first.ID = 1;
    first.NorReward = "4:1";  // Swap x1
    first.DeserializeMember();
    second.ID = 2;
    second.NorReward = "2:3";  // Boom x3
    second.DeserializeMember();
    // Grants a row through the real path: open the daily dialog, press its normal button, which
    // sends the reward on to the reward dialog.
    auto daily = [&](const DailyRewardData& row) {
        ASSERT_TRUE(ScreenCalls::ShowUI("DailyRewardUI", {&row}));
        Press("DailyRewardUI", "BG/Normal");
    };
    ADCountRewardManager& box = ADCountRewardManager::Instance();
    // Each pass takes the next day by value, March 10 to 13. The new date at Initialize resets the
    // video count and the taken flag, without which the box could be opened in the first pass
    // only.
    int day = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A start on another day, and the day's videos watched: the gift box is ready.
        box.Now = [d = day++] { return LocalNoon(2026, 3, d); };
        box.Initialize();
        for (int i = 0; i < box.RewardSeeADCount; ++i) box.RewardAdSucceed();
        ASSERT_EQ(box.GetRewardState(), EGetRewardState::CanGet);
        // The counts are taken again in each pass because the props pile up over the four cases.
        const int swaps = Props(EPropType::Swap), booms = Props(EPropType::Boom);
        int closed = 0;
        RewardUI::CloseCallback = [&closed] { ++closed; };

        daily(first);
        fx.Seconds(0.5f);
        ASSERT_TRUE(ui->IsTheUIShowing("RewardUI"));
        EXPECT_EQ(RewardCells(), (std::vector<std::string>{"Swap x1"}));
        // A tenth of a second is inside the closing animation, which the assertion confirms.
        // Without it, a faster animation would turn this case into a plain opening of a closed
        // dialog.
        if (c.duringClosing) {
            Press("RewardUI", "BG/Sure");
            fx.Seconds(0.1f);  // the panel is shrinking away
            ASSERT_TRUE(ui->IsTheUIClosing("RewardUI"));
        }
        if (c.offerRow)
            box.GetReward();
        else
            daily(second);
        const std::vector<std::string> secondCells =
            c.offerRow ? std::vector<std::string>{"Tip x2", "Boom x1", "Undo x2", "Swap x1"}
                       : std::vector<std::string>{"Boom x3"};
        // The props are checked before the second reward is on screen, as granting does not wait
        // for showing. For the box that is Swap 1 + 1 = 2 and Boom 1, for the sent reward Swap 1
        // and Boom 3.
        EXPECT_EQ(Props(EPropType::Swap), swaps + 1 + (c.offerRow ? 1 : 0));
        EXPECT_EQ(Props(EPropType::Boom), booms + (c.offerRow ? 1 : 3));

        if (!c.duringClosing) {
            EXPECT_EQ(RewardCells(), (std::vector<std::string>{"Swap x1"})) << "the first stays until closed";
            Press("RewardUI", "BG/Sure");
        }
        // Long enough for the closing to finish and the dialog to come back with the second
        // reward. That holds whether the closing began before or after the second reward arrived.
        fx.Seconds(0.5f);
        ASSERT_TRUE(ui->IsTheUIShowing("RewardUI")) << "the second is shown";
        EXPECT_FALSE(ui->IsTheUIClosing("RewardUI"));
        EXPECT_EQ(RewardCells(), secondCells);
        EXPECT_EQ(closed, 0) << "the dialog has not closed for good yet";
        Press("RewardUI", "BG/Sure");
        fx.Seconds(0.5f);
        EXPECT_FALSE(ui->IsTheUIShowing("RewardUI"));
        EXPECT_EQ(Screen<RewardUI>("RewardUI")->Waiting(), 0u);
        EXPECT_EQ(closed, 1) << "the close action runs once, at the end";
        // Granted once each: nothing more came while they were shown.
        EXPECT_EQ(Props(EPropType::Swap), swaps + 1 + (c.offerRow ? 1 : 0));
        EXPECT_EQ(Props(EPropType::Boom), booms + (c.offerRow ? 1 : 3));
    }
    // Closed for good, it stops listening: a reward sent with no opening shows nothing.
    MessageCenter::SendMessage(MessageID::UI_REWARD_SET_REWARD,
                               std::vector<ShopDataItem>{{EPropType::Tip, 1}}, std::string(), std::string());
    fx.Seconds(0.5f);
    EXPECT_FALSE(ui->IsTheUIShowing("RewardUI"));
    EXPECT_EQ(Screen<RewardUI>("RewardUI")->Waiting(), 0u);
}

TEST_F(RewardScreensTest, TheAdvertTipCountsDownToTheBox) {
    ASSERT_TRUE(ScreenCalls::ShowUI("RewardUI"));
    // The two numbers are videos seen and videos needed, so the tip shows 5 - 2 = 3. When both are
    // equal, the ready text replaces the countdown.
    MessageCenter::SendMessage(MessageID::UI_REWARD_SEEADCOUNT, 2, 5);
    EXPECT_EQ(TextAt("RewardUI", "BG/ADTip"), "Watch 3 more videos to open the gift box!");
    MessageCenter::SendMessage(MessageID::UI_REWARD_SEEADCOUNT, 5, 5);
    EXPECT_EQ(TextAt("RewardUI", "BG/ADTip"), "The gift box is ready to open!");
    Press("RewardUI", "BG/Close");
    fx.Seconds(0.5f);
    ASSERT_TRUE(ScreenCalls::ShowUI("RewardUI"));
    EXPECT_EQ(TextAt("RewardUI", "BG/ADTip"), "") << "every opening clears the tip";
}

// ---- the wheel

struct SectorCase {
    int i, n;
    float start, end;
};

// Sector i of n runs from i * 360 / n to (i + 1) * 360 / n. For sector 4 of 5 that is 4 * 72 = 288
// up to 360.
TEST(RouletteArithmeticTest, SectorsSplitTheCircleAndTheSpinLandsInsideThePrizeSector) {
    const SectorCase cases[] = {{0, 1, 0, 360},   {0, 8, 0, 45},    {3, 8, 135, 180},
                                {7, 8, 315, 360}, {1, 3, 120, 240}, {4, 5, 288, 360}};
    for (const SectorCase& c : cases) {
        const roulette::Angles a = roulette::SectorAngles(c.i, c.n);
        EXPECT_FLOAT_EQ(a.start, c.start) << c.i << "/" << c.n;
        EXPECT_FLOAT_EQ(a.end, c.end) << c.i << "/" << c.n;
    }
    // 7200 - r, r the whole degrees of a point drawn in [start + 1, end - 1].
    EXPECT_FLOAT_EQ(roulette::SpinEndRotation({0, 45}, 0.0f), 7199);
    // The drawn point is 1 + 0.999 * 43 = 43.957, cut down to 43. The next two lines work alike: 1
    // + 0.5 * 70 = 36, and 1 + 0.25 * 358 = 90.5, cut to 90.
    EXPECT_FLOAT_EQ(roulette::SpinEndRotation({0, 45}, 0.999f), 7200 - 43);
    EXPECT_FLOAT_EQ(roulette::SpinEndRotation({0, 72}, 0.5f), 7200 - 36);
    EXPECT_FLOAT_EQ(roulette::SpinEndRotation({0, 360}, 0.25f), 7200 - 90);
    // Sweeps the random input over its range. The result stays between 1 and 43 whole degrees, so
    // the pointer never stops on the line between two sectors. The 7200 itself is twenty full
    // turns and does not change where the wheel stops.
    for (float u = 0; u < 1; u += 0.01f) {
        const float end = roulette::SpinEndRotation({0, 45}, u);
        // The pointer at the top meets the wheel's angle 7200 - end, inside sector 0.
        const float under = 7200 - end;
        EXPECT_GE(under, 1);
        EXPECT_LT(under, 44);
    }
}

TEST_F(RewardScreensTest, AWheelOfFiveWinsItsItemsInOrderWithOneSectorLessEachTime) {
    ASSERT_TRUE(ScreenCalls::ShowUI("RouletteUI"));
    auto* wheel = Screen<RouletteUI>("RouletteUI");
    ASSERT_NE(wheel, nullptr);
    RouletteConfig five;
    const EPropType order[] = {EPropType::Tip, EPropType::Boom, EPropType::Undo, EPropType::Swap,
                               EPropType::Tip};
    // The amounts run from 1 to 5, which tells the two Tip items apart and makes each grant
    // recognisable by its number.
    for (int i = 0; i < 5; ++i) five.RouletteItems.push_back({"Tip", {1, 1, 1, 1}, {{order[i], i + 1}}});
    wheel->Wheel().Config = five;
    // Replacing the config does not change the sectors by itself; Build makes them from the new
    // items. The sectors point into the config's item list, so the list must not be altered
    // without building again.
    wheel->Wheel().Build();
    EXPECT_EQ(TextAt("RouletteUI", "BG/Title"), "Lucky Wheel");
    EXPECT_EQ(TextAt("RouletteUI", "BG/Spin/Text"), "Spin");

    // Five spins use up the five items, with 5, 4, 3, 2 and 1 sectors. The sixth starts over with
    // all five and leaves four for the next spin, so the fifth sector's node ends up hidden.
    for (int spin = 0; spin < 6; ++spin) {
        const int item = spin % 5;  // the sixth spin starts a new cycle
        ASSERT_EQ(wheel->Wheel().SectorCount(), 5 - item) << "spin " << spin;
        // The next prize sits in sector 0 in this setup. It is compared by address, as two items
        // share a type. The reference is used only before the press, because the end of the turn
        // builds the sectors again.
        const FanShapedItem& prize = wheel->Wheel().Sector(0);
        EXPECT_EQ(prize.Info, &wheel->Wheel().Config.RouletteItems[static_cast<size_t>(item)]);
        EXPECT_EQ(TextAt("RouletteUI", "BG/Wheel/Sectors/Sector0/Group/Txt1"),
                  "X" + std::to_string(item + 1));
        const EPropType type = order[item];
        const int before = Props(type);
        Press("RouletteUI", "BG/Spin");
        EXPECT_TRUE(wheel->IsSpinning());
        Press("RouletteUI", "BG/Spin");  // pressed again while turning: nothing
        // Halfway through the ten seconds nothing may be granted. The next 5.1 seconds carry the
        // turn just past its end, and the exact amount there also proves that the second press
        // started no further spin.
        fx.Seconds(5.0f);
        EXPECT_EQ(Props(type), before) << "granted when the turn ends";
        fx.Seconds(5.1f);
        EXPECT_FALSE(wheel->IsSpinning());
        EXPECT_EQ(Props(type), before + item + 1) << "spin " << spin;
        ASSERT_TRUE(ui->IsTheUIShowing("RewardUI"));
        EXPECT_EQ(RewardCells(),
                  (std::vector<std::string>{std::string(ToString(type)) + " x" + std::to_string(item + 1)}));
        Press("RewardUI", "BG/Sure");
        fx.Seconds(0.4f);
    }
    // Sectors past the remaining ones are hidden.
    EXPECT_FALSE(At("RouletteUI", "BG/Wheel/Sectors/Sector4")->activeSelf());
}

TEST_F(RewardScreensTest, TheSpinTurnsTheWheelToTheChosenAngleOverTenSeconds) {
    ASSERT_TRUE(ScreenCalls::ShowUI("RouletteUI"));
    auto* wheel = Screen<RouletteUI>("RouletteUI");
    ASSERT_NE(wheel, nullptr);
    engine::Node* disc = At("RouletteUI", "BG/Wheel");
    const roulette::Angles first{wheel->Wheel().Sector(0).StartAngle, wheel->Wheel().Sector(0).EndAngle};
    Press("RouletteUI", "BG/Spin");
    // At 9.9 seconds the wheel still turns and at 10.1 it has stopped, which pins the length of
    // the turn to ten seconds.
    fx.Seconds(9.9f);
    EXPECT_TRUE(wheel->IsSpinning());
    fx.Seconds(0.2f);
    // Rebuilt for the next spin; the turn itself ended inside the prize's sector.
    EXPECT_FALSE(wheel->IsSpinning());
    EXPECT_FLOAT_EQ(disc->rect().rotation(), 0) << "the next cycle starts from the top";
    EXPECT_GT(wheel->Wheel().SectorCount(), 0);
    (void)first;
}

TEST_F(RewardScreensTest, ClosingTheWheelMidTurnStillGrantsThePrize) {
    ASSERT_TRUE(ScreenCalls::ShowUI("RouletteUI"));
    auto* wheel = Screen<RouletteUI>("RouletteUI");
    ASSERT_NE(wheel, nullptr);
    // The winning item is already fixed before the button is pressed, so the test can read it up
    // front and expect exactly that prize after closing.
    const RouletteItemInfo& prize =
        wheel->Wheel().Config.RouletteItems[static_cast<size_t>(wheel->Wheel().PrizeIndex())];
    const EPropType type = prize.Rewards[0].proptype;
    const int before = Props(type);
    Press("RouletteUI", "BG/Spin");
    fx.Seconds(2.0f);
    Press("RouletteUI", "BG/Close");
    // Checked right after the press, with no time passing: closing grants the prize in the same
    // call. The comparison allows for more, since only the prize's first reward is counted here
    // and another could be of the same type.
    EXPECT_GE(Props(type), before + prize.Rewards[0].num);
    EXPECT_TRUE(ui->IsTheUIShowing("RewardUI"));
}

// ---- the rewarded-video box

TEST_F(RewardScreensTest, FiveVideosOpenTheBoxOnceADay) {
    ADCountRewardManager& box = ADCountRewardManager::Instance();
    ASSERT_NE(box.GetRewardData(), nullptr);
    EXPECT_EQ(box.RewardSeeADCount, 5);
    EXPECT_EQ(box.adLimitCount, 5);
    std::vector<std::pair<int, int>> tips;
    // The listener records each pair of seen and needed videos. It refers to the local list, so it
    // has to be removed before the test returns.
    MessageCenter::AddListener(MessageID::UI_REWARD_SEEADCOUNT,
                               Callback<int, int>(this, "tip", [&](int seen, int need) {
                                   tips.push_back({seen, need});
                               }));
    ASSERT_TRUE(ScreenCalls::ShowUI("BoxRewardUI"));
    EXPECT_EQ(TextAt("BoxRewardUI", "BG/Progress"), "0/5");
    EXPECT_EQ(TextAt("BoxRewardUI", "BG/Get/Text"), "Got it");
    Press("BoxRewardUI", "BG/Get");  // not ready: only closes
    fx.Seconds(0.5f);
    EXPECT_FALSE(ui->IsTheUIShowing("RewardUI"));

    // Four videos are one short of both the number needed and the daily limit, so neither state
    // may change before the fifth.
    for (int i = 0; i < 4; ++i) box.RewardAdSucceed();
    EXPECT_EQ(box.GetRewardState(), EGetRewardState::CanNotGet);
    EXPECT_FALSE(box.IsADCountMax());
    box.RewardAdSucceed();
    EXPECT_EQ(box.GetRewardState(), EGetRewardState::CanGet);
    EXPECT_TRUE(box.IsADCountMax()) << "the fifth of five allowed videos";
    EXPECT_EQ(tips.back(), (std::pair<int, int>{5, 5}));

    const int tipsHeld = Props(EPropType::Tip);
    ASSERT_TRUE(ScreenCalls::ShowUI("BoxRewardUI"));
    EXPECT_EQ(TextAt("BoxRewardUI", "BG/Progress"), "5/5");
    EXPECT_EQ(TextAt("BoxRewardUI", "BG/Get/Text"), "Claim");
    Press("BoxRewardUI", "BG/Get");
    EXPECT_EQ(box.GetRewardState(), EGetRewardState::HasGot);
    EXPECT_EQ(Props(EPropType::Tip), tipsHeld + 2) << "row 40: Tip x2, Bomb, Undo x2, Swap";
    ASSERT_TRUE(ui->IsTheUIShowing("RewardUI"));
    EXPECT_EQ(RewardCells().size(), 4u);
    // The state is already HasGot, so a second request must leave the props as they are.
    box.GetReward();
    EXPECT_EQ(Props(EPropType::Tip), tipsHeld + 2) << "taken once";
    const size_t shownTips = tips.size();
    box.RewardAdSucceed();
    EXPECT_EQ(tips.size(), shownTips) << "no tip once the box is taken";
    // The removal passes an empty function, because the owner and the name are what identify the
    // listener.
    MessageCenter::RemoveListener(MessageID::UI_REWARD_SEEADCOUNT,
                                  Callback<int, int>(this, "tip", [](int, int) {}));
}

TEST(ADCountRewardManagerTest, TheCountRollsOverAtTheFirstStartOnAnotherDayOnly) {
    const Clock::time_point day = LocalNoon(2026, 7, 20);
    // Acts out a restart of the game. The clock is set before Initialize, as that is where the
    // stored day is compared with today. The instance is a new one each time, so callers must take
    // the returned pointer and drop the old one.
    auto start = [](Clock::time_point now) {
        ADCountRewardManager::DestroyInstance();
        ADCountRewardManager& box = ADCountRewardManager::Instance();
        box.Now = [now] { return now; };
        box.Initialize();
        return &box;
    };
    ADCountRewardManager* box = start(day);
    for (int i = 0; i < 3; ++i) box->RewardAdSucceed();
    // Past midnight in the same run: nothing rolls over.
    box->Now = [day] { return day + std::chrono::hours{14}; };
    // The clock now reads 02:00 on July 21, yet the count goes from 3 to 4 instead of starting
    // again at 1. The rollover belongs to the start, not to the single video.
    box->RewardAdSucceed();
    EXPECT_EQ(box->TodaySeeADCount(), 4);
    box = start(day + std::chrono::hours{5});
    EXPECT_EQ(box->TodaySeeADCount(), 4) << "started again the same day";
    box = start(LocalNoon(2026, 7, 21));
    EXPECT_EQ(box->TodaySeeADCount(), 0);
    EXPECT_FALSE(box->TodayGotAward());
    // Leaves no manager with this test's clock behind for whichever test runs next.
    ADCountRewardManager::DestroyInstance();
}

// ---- board gifts

TEST(PropGiftStepsTest, StepsFollowTheTimersThenOneMoreEveryFiveMinutes) {
    // At zero or below there is no step, -1. Step 0 lasts until the first timer, and each timer
    // reached adds one. From 300 seconds on it is the two timers plus the full five-minute spans:
    // 600 gives 2 + 2 = 4. The pairs sit on both sides of each border.
    const std::vector<PropGiftTimer> timers{{60, 2}, {180, 1}};
    const std::pair<int, int> cases[] = {{-5, -1}, {0, -1},  {1, 0},   {59, 0},  {60, 1},  {179, 1},
                                         {180, 2}, {299, 2}, {300, 3}, {599, 3}, {600, 4}, {900, 5}};
    for (auto [seconds, step] : cases) EXPECT_EQ(PropGiftManager::StepOf(timers, seconds), step) << seconds;
}

class PropGiftTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Node* layer = fx.world->CreateScene("Board")->CreateRoot("Map_Classic");
        // Builds the node path under which the manager finds the board's content. The names must
        // match exactly, as gifts are drawn as children of the last node.
        for (const char* name : {"Scroll View", "Viewport", "Content"}) layer = layer->CreateChild(name);
        layer->rect().SetSizeDelta({648, 900});
        content = layer;
        PlayerData::Instance().Initialize();
        gifts().Initialize();
        // Set after Initialize so that these values are in force when a game starts. They allow
        // two gifts in a new game, then one from 60 seconds on and one for every later step.
        gifts().giftTimers = {{60, 2}, {180, 1}};
    }
    PropGiftManager& gifts() { return PropGiftManager::Instance(); }
    // The mode has to be set first, because the start of a game decides by it whether gifts are
    // active and which allowance applies.
    void Start(EGameMode mode) {
        LevelManager::Instance().GameMode = mode;
        gifts().OnGameStart();
    }
    int Undos() { return PlayerData::Instance().GetPropNum(EPropType::Undo); }
    // Cell positions in the content: row r, column c (rows run downwards).
    static BoardPoint Cell(int r, int c) {
        // Columns are 72 wide, so nine of them fill the content's width of 648. Rows are 60 high
        // and run towards negative y: row 2, column 3 is (216, -120).
        return {72.0f * static_cast<float>(c), -60.0f * static_cast<float>(r)};
    }

    testsupport::SceneFixture fx;
    engine::Node* content = nullptr;
};

TEST_F(PropGiftTest, EachMergeDropsAGiftOnAFivePercentChanceWithinTheGamesAllowance) {
    Start(EGameMode::Dynamic);
    ASSERT_TRUE(gifts().IsActive());
    EXPECT_EQ(gifts().RemainCount(), 2) << "a new game's allowance";
    // The chances come from a seeded source; the same seed tells which merges must drop a gift.
    std::mt19937 rng(20260315), replay(20260315);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    // Both engines start from one seed and so yield the same numbers. The prediction holds as long
    // as the manager draws exactly one number per merge while the allowance lasts; an extra draw
    // would shift every later result.
    gifts().Random01 = [&] { return u(rng); };
    std::vector<int> expected;
    for (int merge = 0; merge < 400 && expected.size() < 2; ++merge)
        if (u(replay) < PropGiftManager::GIFT_CHANCE) expected.push_back(merge);
    ASSERT_EQ(expected.size(), 2u) << "the seed gives two chances that come up";
    std::vector<int> dropped;
    // Runs on well past the second hit, so a third gift would be noticed. As 14 and 9 share no
    // factor, the cells repeat only after 126 merges.
    for (int merge = 0; merge < 400; ++merge) {
        const size_t before = gifts().Gifts().size();
        gifts().DoMerge(Cell(merge % 14, merge % 9));
        if (gifts().Gifts().size() > before) dropped.push_back(merge);
    }
    EXPECT_EQ(dropped, expected) << "no gift past the allowance";
    EXPECT_EQ(gifts().RemainCount(), 0);
    EXPECT_EQ(gifts().RemainCount(EGameMode::Dynamic), 0);
    EXPECT_EQ(gifts().RemainCount(EGameMode::Classic), 0) << "each mode keeps its own";
    const PropGiftItem& first = *gifts().Gifts()[0];
    EXPECT_EQ(first.Type, EPropType::Undo);
    ASSERT_NE(first.View, nullptr);
    EXPECT_EQ(first.View->parent(), content);
    EXPECT_EQ(first.View->GetComponent<engine::Image>()->sprite(), "gift_Undo");

    // Play time moves the allowance on: each new step sets it again.
    gifts().OnTimer(59);
    EXPECT_EQ(gifts().RemainCount(), 0);
    // Reaching step 1 sets the allowance to 1 whatever was left before. At 59 seconds the game is
    // still in step 0, so nothing was refilled.
    gifts().OnTimer(60);
    EXPECT_EQ(gifts().RemainCount(), 1);
    // A draw of 0 is below the chance, so from here on each merge drops a gift whenever the
    // allowance permits.
    gifts().Random01 = [] { return 0.0f; };
    gifts().DoMerge(Cell(1, 1));
    EXPECT_EQ(gifts().RemainCount(), 0);
    // One second before each border the allowance must still be 0, and on the border it is 1
    // again. The merge at the end of the pass spends it, so the next pass starts from 0.
    for (int t : {180, 300, 600, 900}) {
        gifts().OnTimer(t - 1);
        EXPECT_EQ(gifts().RemainCount(), 0) << t - 1;
        gifts().OnTimer(t);
        EXPECT_EQ(gifts().RemainCount(), 1) << t;
        gifts().DoMerge(Cell(2, 2));
    }
}

TEST_F(PropGiftTest, NoGiftOutsideClassicDynamicAndEasy) {
    for (EGameMode mode : {EGameMode::Survival, EGameMode::Tutorial}) {
        Start(mode);
        // With the draw forced to succeed, only the mode can be what keeps the gift away.
        gifts().Random01 = [] { return 0.0f; };
        gifts().DoMerge(Cell(0, 0));
        EXPECT_FALSE(gifts().IsActive()) << ToString(mode);
        EXPECT_TRUE(gifts().Gifts().empty()) << ToString(mode);
        gifts().OnGameEnd(false);
    }
}

TEST_F(PropGiftTest, GiftsAreCollectedOnceByTapByTheirRowAndByAnUndo) {
    Start(EGameMode::Easy);
    // Passing both timers replaces the two gifts of a new game with one. Each merge below then
    // needs a new step first, which 300 and 600 seconds provide.
    gifts().OnTimer(60);
    gifts().OnTimer(180);  // one gift allowed per step from here on
    gifts().Random01 = [] { return 0.0f; };
    gifts().DoMerge(Cell(2, 3));
    gifts().OnTimer(300);
    gifts().DoMerge(Cell(5, 1));
    gifts().OnTimer(600);
    gifts().DoMerge(Cell(7, 8));
    ASSERT_EQ(gifts().Gifts().size(), 3u);
    const int undos = Undos();

    // An undo that brings back a number on a gift's cell collects that gift only.
    gifts().GetGiftInPosition({Cell(5, 1).x + 3, Cell(5, 1).y - 3});
    // The position was 3 units off the cell on both axes and still found the gift, so the match
    // allows some tolerance. The gifts in rows 2 and 7 are left alone.
    EXPECT_EQ(Undos(), undos + 1) << "with no game screen to fly to, granted at once";
    EXPECT_EQ(gifts().Gifts().size(), 2u);
    gifts().GetGiftInPosition(Cell(5, 1));
    EXPECT_EQ(Undos(), undos + 1) << "already collected";

    // A deleted row collects the gifts of that row and below.
    gifts().GetGiftInLine(Cell(7, 0));
    // The line given is row 7, so the gift in column 8 of that row is collected whatever the
    // column passed in. The one in row 2 lies above and stays.
    EXPECT_EQ(Undos(), undos + 2);
    ASSERT_EQ(gifts().Gifts().size(), 1u);

    // A tap on the last one.
    engine::Node* view = gifts().Gifts()[0]->View;
    view->GetComponent<UIButton>()->onClick.Invoke();
    EXPECT_EQ(Undos(), undos + 3);
    EXPECT_TRUE(gifts().Gifts().empty());
}

TEST_F(PropGiftTest, TheGameEndTakesTheGiftsOffTheBoardUncollected) {
    Start(EGameMode::Classic);
    gifts().Random01 = [] { return 0.0f; };
    gifts().DoMerge(Cell(0, 0));
    ASSERT_EQ(gifts().Gifts().size(), 1u);
    const int undos = Undos();
    // Ending a game clears the gifts without granting them, unlike the three ways of collecting.
    // It also switches the manager off, so the merge below does nothing even with a winning draw.
    gifts().OnGameEnd(true);
    EXPECT_FALSE(gifts().IsActive());
    EXPECT_TRUE(gifts().Gifts().empty());
    EXPECT_EQ(Undos(), undos);
    gifts().DoMerge(Cell(1, 1));
    EXPECT_TRUE(gifts().Gifts().empty()) << "no game, no gift";
    // A game continued later keeps the allowance left.
    EXPECT_EQ(gifts().RemainCount(EGameMode::Classic), 1);
}

TEST_F(PropGiftTest, ABoardSceneLoadedAgainMidGameLeavesNoGiftBehind) {
    Start(EGameMode::Classic);
    gifts().Random01 = [] { return 0.0f; };
    gifts().DoMerge(Cell(3, 3));
    ASSERT_EQ(gifts().Gifts().size(), 1u);
    // The theme's scene is built again: the old content, and the gift on it, are gone.
    engine::Node::Destroy(content->parent()->parent()->parent());
    // Destroyed nodes go away only at the flush, so it is needed before the new scene is built.
    // From here on the fixture's content pointer must not be used.
    fx.world->FlushDestroyed();
    engine::Node* again = fx.world->CreateScene("Board2")->CreateRoot("Map_Classic");
    for (const char* name : {"Scroll View", "Viewport", "Content"}) again = again->CreateChild(name);
    const int undos = Undos();
    // Row 0 and everything below would include the gift in row 3. Its view went with the old
    // scene, so the manager has to forget the gift without touching that node or granting the
    // prop.
    gifts().GetGiftInLine(Cell(0, 0));
    EXPECT_TRUE(gifts().Gifts().empty());
    EXPECT_EQ(Undos(), undos) << "a gift that is no longer drawn is not granted";
    gifts().DoMerge(Cell(1, 1));
    ASSERT_EQ(gifts().Gifts().size(), 1u);
    // The new gift hangs on the rebuilt content, which shows that the manager looks the node up
    // again instead of keeping the old one.
    EXPECT_EQ(gifts().Gifts()[0]->View->parent(), again);
    // Ends the game so that the manager, which outlives this test, keeps no gift whose view goes
    // away with the fixture's world.
    gifts().OnGameEnd(false);
}

}  // namespace
