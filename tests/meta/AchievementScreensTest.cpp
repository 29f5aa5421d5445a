// The achievement screens on the shipped templates: completing by play opens the reward box and the banner,
// the box grants its props only when tapped after it opened, banners follow one another, and the list shows
// progress and completion.
#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/CommonFunction.h"
#include "foundation/ui/ScreenCalls.h"
#include "foundation/ui/UIButton.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/PlayerData.h"
#include "gameplay/screen/HintUI.h"
#include "meta/AchieveManager.h"
#include "meta/screen/AchievementDesUI.h"
#include "meta/screen/AchievementRewardUI.h"
#include "meta/screen/AchievementTipUI.h"
#include "meta/screen/AchievementUI.h"
#include "support/ResourceTree.h"
#include "support/SceneFixture.h"
#include "support/ShippedScreens.h"

namespace {

class AchievementScreensTest : public ::testing::Test {
  protected:
    void SetUp() override {
        AchieveManager::DestroyInstance();
        PlayerData::DestroyInstance();
        ui = testsupport::StartShippedScreens();
        ASSERT_NE(ui, nullptr);
        PlayerData::Instance().Initialize();
        AchieveManager::Instance().Initialize();
        InstallNoticeHandlers();  // the props' flight, as start-up installs it
    }
    void TearDown() override {
        CommonFunction::FlyPropsHandler = nullptr;
        CommonFunction::ShowHintHandler = nullptr;
        AchieveManager::DestroyInstance();
        PlayerData::DestroyInstance();
    }
    template <class T>
    T* Screen(const char* name) {
        return dynamic_cast<T*>(ui->GetGameUI(name));
    }
    // The "10 pairs" achievement (1001) by ten merges.
    void MakeTenPairs() {
        for (int i = 0; i < 10; ++i)
            AchieveManager::Instance().TriggerEnter(AchievementType::TotalMerge,
                                                    {static_cast<int>(EGameMode::Easy)});
    }
    std::string TextAt(const char* screen, const char* path) {
        engine::Node* n = ui->GetUITree(screen) ? ui->GetUITree(screen)->Find(path) : nullptr;
        auto* t = n ? n->GetComponent<engine::Text>() : nullptr;
        return t ? t->text() : "<missing>";
    }
    void TapMask() {
        ui->GetUITree("AchievementRewardUI")->Find("Mask")->GetComponent<UIButton>()->onClick.Invoke();
    }

    testsupport::SceneFixture fx;
    UIManager* ui = nullptr;
};

TEST_F(AchievementScreensTest, CompletingOpensTheBoxAndTheBannerAndTheTapGrantsTheAward) {
    const int tips = PlayerData::Instance().GetPropNum(EPropType::Tip);
    MakeTenPairs();
    ASSERT_TRUE(ui->IsTheUIShowing("AchievementRewardUI"));
    ASSERT_TRUE(ui->IsTheUIShowing("AchievementTipUI"));
    auto* box = Screen<AchievementRewardUI>("AchievementRewardUI");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Totals()[0], 1);
    EXPECT_EQ(TextAt("AchievementRewardUI", "Mask/Name"), "First Steps");
    EXPECT_EQ(TextAt("AchievementTipUI", "Banner/Title"), "First Steps");

    // A tap before the box has opened does nothing.
    fx.Seconds(0.5f);
    TapMask();
    fx.Seconds(1.0f);
    EXPECT_TRUE(ui->IsTheUIShowing("AchievementRewardUI"));
    EXPECT_EQ(PlayerData::Instance().GetPropNum(EPropType::Tip), tips);
    // After 1.5 s it takes the tap, closes and the props arrive.
    fx.Seconds(0.1f);
    TapMask();
    TapMask();  // a second tap counts for nothing
    fx.Seconds(0.6f);
    EXPECT_FALSE(ui->IsTheUIShowing("AchievementRewardUI"));
    fx.Seconds(2.0f);
    EXPECT_EQ(PlayerData::Instance().GetPropNum(EPropType::Tip), tips + 1);
    EXPECT_EQ(box->Queued(), 0u);
    EXPECT_EQ(box->Totals()[0], 0);
}

TEST_F(AchievementScreensTest, TwoCompletionsAddUpInOneBoxAndTwoBannersFollowEachOther) {
    // 1001 (10 pairs) and the nested "complete an achievement" one, if the table has one at 1; otherwise two
    // completions in a row.
    MakeTenPairs();
    AchieveManager::Instance().TriggerEnter(AchievementType::TotalScore, {1000});  // 1000 points
    auto* box = Screen<AchievementRewardUI>("AchievementRewardUI");
    auto* tip = Screen<AchievementTipUI>("AchievementTipUI");
    ASSERT_NE(box, nullptr);
    ASSERT_NE(tip, nullptr);
    EXPECT_GE(box->Queued(), 2u);
    engine::Node* multiple = ui->GetUITree("AchievementRewardUI")->Find("Mask/Multiple");
    EXPECT_TRUE(multiple->activeSelf());
    ASSERT_TRUE(tip->Showing());
    const AchievementData* first = tip->ShowingRow();
    const size_t waiting = tip->Queued();
    EXPECT_GE(waiting, 1u);
    fx.Seconds(2.7f);  // slide in, stay, slide out
    EXPECT_NE(tip->ShowingRow(), first);
    EXPECT_EQ(tip->Queued(), waiting - 1);
    fx.Seconds(2.7f * static_cast<float>(waiting));
    EXPECT_FALSE(ui->IsTheUIShowing("AchievementTipUI"));
}

TEST_F(AchievementScreensTest, ClosingTheBoxWithoutATapGrantsNothingButTheAchievementStaysCompleted) {
    const int tips = PlayerData::Instance().GetPropNum(EPropType::Tip);
    MakeTenPairs();
    fx.Seconds(2.0f);
    ui->CloseGameUI("AchievementRewardUI");
    fx.Seconds(3.0f);
    EXPECT_EQ(PlayerData::Instance().GetPropNum(EPropType::Tip), tips);
    EXPECT_TRUE(AchieveManager::Instance().GetAchievementState(1001));
}

TEST_F(AchievementScreensTest, ListShowsProgressCompletionAndOpensTheDetail) {
    for (int i = 0; i < 13; ++i)
        AchieveManager::Instance().TriggerEnter(AchievementType::TotalMerge,
                                                {static_cast<int>(EGameMode::Easy)});
    ui->CloseGameUI("AchievementRewardUI");
    ui->CloseGameUI("AchievementTipUI");
    ASSERT_TRUE(ScreenCalls::ShowUI("AchievementUI"));
    auto* list = Screen<AchievementUI>("AchievementUI");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Items().size(), 34u);
    const AchievementUI::Item& tenPairs = list->Items()[0];
    const AchievementUI::Item& twoHundred = list->Items()[1];
    EXPECT_EQ(tenPairs.icon->sprite(), "ach_pairs_1");
    EXPECT_TRUE(tenPairs.done->activeSelf());
    EXPECT_FALSE(tenPairs.progress->activeSelf());
    EXPECT_EQ(twoHundred.icon->sprite(), "ach_pairs_2_2");
    EXPECT_EQ(twoHundred.progressText->text(), "13/200");
    EXPECT_FALSE(twoHundred.done->activeSelf());
    // Rows are stacked without overlap.
    EXPECT_LT(twoHundred.root->rect().anchoredPosition().y, tenPairs.root->rect().anchoredPosition().y - 100);

    twoHundred.root->GetComponent<UIButton>()->onClick.Invoke();
    ASSERT_TRUE(ui->IsTheUIShowing("AchievementDesUI"));
    EXPECT_EQ(TextAt("AchievementDesUI", "BG/Name"), "Pair Collector");
    EXPECT_EQ(TextAt("AchievementDesUI", "BG/Des"), "Make 200 pairs.");
    EXPECT_EQ(TextAt("AchievementDesUI", "BG/Awards/Tip/Num"), "+1");
    EXPECT_FALSE(ui->GetUITree("AchievementDesUI")->Find("BG/Awards/Bomb")->activeSelf());
}

// Built ahead from the menu the list's rows are made and filled; the screen opened later takes them over:
// one row per achievement, the figures as they are at the opening (not as they were ahead), and each title
// in its theme colour even for a row that was filled ahead as completed.
TEST_F(AchievementScreensTest, BuiltAheadTheListTakesOverTheRowsWithTheFiguresOfTheOpening) {
    MakeTenPairs();  // 1001 completed before the tree is built ahead
    ui->CloseGameUI("AchievementRewardUI");
    ui->CloseGameUI("AchievementTipUI");
    ui->JustLoadUIObj("AchievementUI");
    engine::Node* content = ui->GetUITree("AchievementUI")->Find("List/Viewport/Content");
    ASSERT_NE(content, nullptr);
    engine::Node* itemTemplate = content->Find("Item");
    ASSERT_NE(itemTemplate, nullptr);
    const engine::Color openColor = itemTemplate->Find("Title")->GetComponent<engine::Text>()->color();
    const engine::Color doneColor = itemTemplate->Find("Done")->GetComponent<engine::Text>()->color();
    ASSERT_NE(openColor, doneColor);
    ASSERT_NE(content->Find("Item1001"), nullptr) << "the rows are made ahead";
    for (int i = 0; i < 3; ++i)
        AchieveManager::Instance().TriggerEnter(AchievementType::TotalMerge,
                                                {static_cast<int>(EGameMode::Easy)});
    ASSERT_TRUE(ScreenCalls::ShowUI("AchievementUI"));
    auto* list = Screen<AchievementUI>("AchievementUI");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Items().size(), 34u);
    int rows = 0;
    for (const auto& child : content->children())
        rows += child->name().rfind("Item", 0) == 0 && child->name() != "Item";
    EXPECT_EQ(rows, 34) << "no row made twice";
    const AchievementUI::Item& tenPairs = list->Items()[0];
    const AchievementUI::Item& twoHundred = list->Items()[1];
    EXPECT_TRUE(tenPairs.done->activeSelf());
    EXPECT_EQ(tenPairs.title->color(), doneColor);
    EXPECT_EQ(tenPairs.openColor, openColor);
    EXPECT_EQ(twoHundred.title->color(), openColor);
    EXPECT_EQ(twoHundred.progressText->text(), "13/200");
    EXPECT_LT(twoHundred.root->rect().anchoredPosition().y, tenPairs.root->rect().anchoredPosition().y - 100);
    twoHundred.root->GetComponent<UIButton>()->onClick.Invoke();
    EXPECT_TRUE(ui->IsTheUIShowing("AchievementDesUI"));
}

TEST(AchievementFormat, ProgressFiguresStopAtTheThreshold) {
    EXPECT_EQ(AchievementUI::ProgressText(0, 10), "0/10");
    EXPECT_EQ(AchievementUI::ProgressText(7, 10), "7/10");
    EXPECT_EQ(AchievementUI::ProgressText(25, 10), "10/10");
}

}  // namespace
