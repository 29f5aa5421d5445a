// The rating prompt's play-time counter and once-a-day offer, the star dialog's two endings, the menu's
// first-opening rule, and the statistics screen's time format and leader widths.
#include <gtest/gtest.h>

#include "engine/platform/PrefsStore.h"
#include "engine/platform/Share.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "foundation/CommonFunction.h"
#include "foundation/Const.h"
#include "foundation/MessageCenter.h"
#include "foundation/Resources.h"
#include "foundation/Scheduler.h"
#include "foundation/config/ConfigManger.h"
#include "foundation/localization/MLocalizationManager.h"
#include "foundation/ui/UIButton.h"
#include "foundation/ui/UIManager.h"
#include "meta/NativeShareAndroid.h"
#include "meta/RateManager.h"
#include "meta/screen/MenuUI.h"
#include "meta/screen/RateUI.h"
#include "meta/screen/StatisticsUI.h"
#include "support/ResourceTree.h"
#include "support/SceneFixture.h"
#include "support/ShippedScreens.h"

namespace {

// Minutes are not folded into hours: 754 s is 12 * 60 + 34 and reads 12:34, while 6000 s reads
// 100:00. The -5 case pins that a negative time reads as zero, without a sign.
TEST(StatisticsFormat, TimesShowMinutesAndSecondsWithMinutesGrowingPast59) {
    const struct {
        int seconds;
        const char* text;
    } cases[] = {{0, "00:00"}, {59, "00:59"}, {754, "12:34"}, {6000, "100:00"}, {-5, "00:00"}};
    for (const auto& c : cases) EXPECT_EQ(StatisticsUI::FormatTime(c.seconds), c.text) << c.seconds;
}

TEST(StatisticsFormat, LeaderWidthsComeFromTheTextsAsDrawn) {
    testsupport::SceneFixture fx;
    engine::Node* canvas = fx.world->Find("/UIRoot/MiddleCanvas");
    // Each call adds a new child with a box 120 wide. Wrapping is off, so the box limits the text
    // only through best fit, which may lower the font size from 30 towards 12.
    auto make = [canvas](const char* s, bool fit) {
        engine::Node* n = canvas->CreateChild("T");
        n->rect().SetSizeDelta({120, 50});
        auto* t = n->AddComponent<engine::Text>();
        t->SetText(s);
        t->SetFontSize(30);
        t->SetWrap(false);
        t->SetBestFit(fit);
        t->SetMinSize(12);
        return t;
    };
    // Serves as the yardstick for the CJK title below, so the test needs no font metrics of its
    // own.
    const float latin = StatisticsUI::DrawnTextWidth(make("Best", false));
    EXPECT_GT(latin, 0);
    // Both sides measure the same marked-up string, each on its own node: without best fit, the
    // drawn width must equal the preferred width at size 30.
    EXPECT_FLOAT_EQ(StatisticsUI::DrawnTextWidth(make("<b>Best</b>", false)),
                    make("<b>Best</b>", false)->PreferredSize(30).x);
    EXPECT_GT(StatisticsUI::DrawnTextWidth(make("最高分数", false)), latin);
    EXPECT_FLOAT_EQ(StatisticsUI::DrawnTextWidth(make("", false)), 0);
    EXPECT_FLOAT_EQ(StatisticsUI::DrawnTextWidth(nullptr), 0);
    // A title shrunk to its box leaves the leader the room it does not take.
    engine::Text* shrunk = make("元に戻すなし最長連続", true);
    // PreferredSize(30) gives the width at the full font size, so a smaller result shows that the
    // reduced size was measured. The next check allows one unit over the box width of 120.
    EXPECT_LT(StatisticsUI::DrawnTextWidth(shrunk), shrunk->PreferredSize(30).x);
    EXPECT_LE(StatisticsUI::DrawnTextWidth(shrunk), 121);
}

// Runs the prompt on the shipped screens with its outside effects redirected into the fields
// below: the calendar day, hints, opened pages, mails and the menu's recheck message. The hooks
// capture this fixture, so a test reads their results straight from the fields.
class RatePromptTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ui = testsupport::StartShippedScreens();
        ASSERT_NE(ui, nullptr);
        // Reads the field at each call, so a test moves to another day by assigning today.
        RateManager::TodayDayOfMonth = [this] { return today; };
        previousShare = engine::Share::Install(std::make_unique<RecordingShare>(this));
        CommonFunction::ShowHintHandler = [this](const std::string& s) { hints.push_back(s); };
        MessageCenter::AddListener(MessageID::UI_MENU_CHECK_SHOW_RECOMMEND,
                                   Callback<>(this, "recheck", [this] { ++rechecks; }));
    }
    void TearDown() override {
        // The recording share is the test's own: the platform's comes back, and the share manager that
        // used it goes.
        engine::Share::Install(std::move(previousShare));
        NativeShareAndroid::DestroyInstance();
    }
    // Invokes the button's handler directly, with a path relative to the RateUI tree. The prompt
    // must have been opened before, because its tree is used ahead of the check. A failed ASSERT
    // leaves only this helper, not the calling test.
    void Click(const char* path) {
        engine::Node* n = ui->GetUITree("RateUI")->Find(path);
        ASSERT_NE(n, nullptr) << path;
        n->GetComponent<UIButton>()->onClick.Invoke();
    }
    // Runs the play-time counter to its end.
    void PlayThirtyMinutes(RateManager& rate) {
        // Initialize comes first because it starts the counter; time that passes before it would
        // not count.
        rate.Initialize();
        for (int m = 0; m < RateManager::SHOW_RATE_MINUTE; ++m) fx.Seconds(60.0f);
    }

    // Declared first, so it is built before the other fields and destroyed after them.
    testsupport::SceneFixture fx;
    UIManager* ui = nullptr;
    int today = 5;
    int rechecks = 0;
    std::vector<std::string> opened, hints;
    std::vector<engine::ShareIntent> sent;
    std::unique_ptr<engine::Share> previousShare;

    // The platform's hand-offs as the prompt uses them: pages opened and mails sent.
    struct RecordingShare : engine::Share {
        // Not owned: the share writes into the test's vectors, so TearDown has to replace it
        // before the fixture is gone.
        RatePromptTest* test;
        explicit RecordingShare(RatePromptTest* t) : test(t) {}
        void Send(const engine::ShareIntent& intent) override { test->sent.push_back(intent); }
        void OpenUrl(const std::string& url) override { test->opened.push_back(url); }
    };
};

TEST_F(RatePromptTest, PlayTimeCountsMinutesUntilThirtyThenThePromptIsDue) {
    RateManager& rate = RateManager::Instance();
    rate.Initialize();
    fx.Seconds(59.0f);
    EXPECT_EQ(rate.PlayTime(), 0);
    // 59 + 1.1 = 60.1 s, just past the first full minute; the extra tenth keeps rounding in the
    // summed frame times from missing it.
    fx.Seconds(1.1f);
    EXPECT_EQ(rate.PlayTime(), 1);
    EXPECT_EQ(engine::PrefsStore::Current().GetInt("RateManager_playTime"), 1);
    EXPECT_FALSE(rate.ShowRateUI());
    // Starts at 1 because one minute is already counted: 29 more make 30.
    for (int m = 1; m < RateManager::SHOW_RATE_MINUTE; ++m) fx.Seconds(60.0f);
    EXPECT_EQ(rate.PlayTime(), 30);
    EXPECT_EQ(rate.RateState(), RateManager::STATE_DUE);
    // The counter stops at 30.
    fx.Seconds(120.0f);
    EXPECT_EQ(rate.PlayTime(), 30);
}

// A prompt that cannot open (its template is missing) does not use up the day: it comes once it can.
TEST_F(RatePromptTest, ThePromptCountsAsShownTodayOnlyWhenItOpened) {
    RateManager& rate = RateManager::Instance();
    PlayThirtyMinutes(rate);
    const std::string templates = ui->UITemplatePath();
    ui->SetUITemplatePath("NoTemplatesHere/");
    EXPECT_FALSE(rate.ShowRateUI());
    // If the failed attempt had stored day 5, the second request below would be refused by the
    // once-a-day rule.
    EXPECT_NE(rate.ShowRateDay(), today);
    ui->SetUITemplatePath(templates);
    EXPECT_TRUE(rate.ShowRateUI());
    EXPECT_TRUE(ui->IsTheUIShowing("RateUI"));
    EXPECT_EQ(rate.ShowRateDay(), today);
}

TEST_F(RatePromptTest, FourStarsThankAndThePromptReturnsTheNextDay) {
    RateManager& rate = RateManager::Instance();
    PlayThirtyMinutes(rate);
    ASSERT_TRUE(rate.ShowRateUI());
    ASSERT_TRUE(ui->IsTheUIShowing("RateUI"));
    EXPECT_EQ(rate.ShowRateDay(), 5);
    // Once a day only.
    EXPECT_FALSE(rate.ShowRateUI());

    Click("BG/Stars/Star4");
    Click("BG/Continue");
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(hints[0], ConfigManger::Instance().GetTextContent(2014));
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(rechecks, 1);
    // Four stars leave the state at due, so only the stored day holds the prompt back.
    EXPECT_EQ(rate.RateState(), RateManager::STATE_DUE);
    fx.Seconds(0.4f);

    // The stored day is 5, so 6 lifts the once-a-day block while the state is still due.
    today = 6;
    EXPECT_TRUE(rate.ShowRateUI());
}

TEST_F(RatePromptTest, FiveStarsOpenTheStorePageAndEndThePromptsForGood) {
    RateManager& rate = RateManager::Instance();
    PlayThirtyMinutes(rate);
    ASSERT_TRUE(rate.ShowRateUI());
    // The prompt opens with all five stars lit.
    auto* prompt = static_cast<RateUI*>(ui->GetGameUI("RateUI"));
    EXPECT_EQ(prompt->StarCount(), 5);
    // A click sets the rating to that star's number instead of toggling one star: the count goes
    // 5, 2 and back to 5.
    Click("BG/Stars/Star2");
    EXPECT_EQ(prompt->StarCount(), 2);
    Click("BG/Stars/Star5");
    Click("BG/Continue");
    EXPECT_EQ(opened, std::vector<std::string>{Const::StoreInfo::PageUrl});
    EXPECT_TRUE(hints.empty());
    EXPECT_EQ(rate.RateState(), RateManager::STATE_RATED);
    fx.Seconds(0.4f);
    // The day has to change here; on day 5 the refusal could come from the once-a-day rule and
    // would prove nothing about the rated state.
    today = 7;
    EXPECT_FALSE(rate.ShowRateUI());
}

TEST_F(RatePromptTest, MailButtonSendsTheFeedbackMailToTheSupportAddress) {
    RateManager& rate = RateManager::Instance();
    PlayThirtyMinutes(rate);
    ASSERT_TRUE(rate.ShowRateUI());
    Click("BG/Mail");
    // The mail passes through NativeShareAndroid and ends in RecordingShare::Send, which fills
    // this list.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].to, Const::MailInfo::Receiver);
    EXPECT_EQ(sent[0].subject, std::string("Tenfold-") + TENFOLD_VERSION + "-android-feedback");
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(ui->IsTheUIShowing("RateUI")) << "the prompt stays for the stars";
}

TEST_F(RatePromptTest, TheFirstMenuOpeningEverShowsNoOffer) {
    RateManager& rate = RateManager::Instance();
    PlayThirtyMinutes(rate);
    // The prompt is already due at this point, so only the menu's own count, which this opening
    // raises to 1, can hold the offer back.
    ui->ShowGameUI("MenuUI");
    EXPECT_EQ(engine::PrefsStore::Current().GetInt(MenuUI::KEY_ENTER_MENU_COUNT), 1);
    EXPECT_FALSE(ui->IsTheUIShowing("RateUI"));
    EXPECT_FALSE(ui->IsTheUIShowing("RouletteUI"));
    // Day 0 matches no day of the month: the skipped offer has not used up today's prompt.
    EXPECT_EQ(rate.ShowRateDay(), 0);
}

}  // namespace
