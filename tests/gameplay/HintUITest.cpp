// The toast screen on the shipped templates of both themes: a new toast replaces the showing one (which
// fades out upwards and is reused later), the two-second lifetime on the headless clock after which the
// screen closes, and long texts wrapping inside a toast that grows to hold them.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/CommonFunction.h"
#include "foundation/Resources.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/screen/HintUI.h"
#include "meta/screen/ScreenTable.h"
#include "support/ResourceTree.h"
#include "support/SceneFixture.h"

namespace {

class HintUITest : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        Resources::SetRoot(TENFOLD_SOURCE_RESOURCES);
        ui = UIManager::Instance();
        ASSERT_NE(ui, nullptr);
        ui->SetScreens(GameScreenTable());
        ui->Initialize();
        ui->SetUITemplatePath(GetParam());
        InstallNoticeHandlers();
    }
    void TearDown() override { CommonFunction::ShowHintHandler = nullptr; }
    HintUI* Screen() { return dynamic_cast<HintUI*>(ui->GetGameUI(HintUI::NAME)); }
    engine::Node* Content() { return ui->GetUITree(HintUI::NAME)->Find("Content"); }
    static float BgAlpha(const HintItem* item) { return item->Img_BG->color().a; }
    static float TextAlpha(const HintItem* item) { return item->Txt_info->color().a; }

    testsupport::SceneFixture fx;
    UIManager* ui = nullptr;
};

TEST_P(HintUITest, ASecondToastReplacesTheFirstWhichFadesOutUpwardsAndIsReused) {
    CommonFunction::ShowHint("first");
    fx.Frame(10);
    HintUI* hint = Screen();
    ASSERT_NE(hint, nullptr);
    ASSERT_EQ(hint->HintItems().size(), 1u);
    HintItem* first = hint->HintItems()[0];
    EXPECT_EQ(first->node()->rect().anchoredPosition().y, -70.0f);

    CommonFunction::ShowHint("second");
    ASSERT_EQ(hint->HintItems().size(), 1u);
    HintItem* second = hint->HintItems()[0];
    ASSERT_NE(second, first);
    EXPECT_EQ(second->Txt_info->text(), "second");
    EXPECT_TRUE(second->isUsed);
    EXPECT_EQ(second->node()->rect().anchoredPosition().y, -70.0f);
    EXPECT_TRUE(first->isEnd);
    EXPECT_FALSE(first->isUsed);

    // Half-way out the first toast has risen and faded; the second has faded in.
    fx.Frame(9);
    EXPECT_GT(first->node()->rect().anchoredPosition().y, -70.0f + 50.0f);
    EXPECT_LT(TextAlpha(first), 0.8f);
    EXPECT_FLOAT_EQ(TextAlpha(second), 1.0f);
    EXPECT_FLOAT_EQ(BgAlpha(second), second->BGAlpha);

    fx.Seconds(0.25f);
    EXPECT_FALSE(first->node()->activeSelf());
    EXPECT_NEAR(first->node()->rect().anchoredPosition().y, -70.0f + 200.0f, 0.01f);
    EXPECT_EQ(hint->RecoveryCount(), 1u);
    EXPECT_TRUE(second->node()->activeSelf());
    EXPECT_TRUE(ui->IsTheUIShowing(HintUI::NAME));

    // The finished toast is taken again instead of a new copy: the template and two toasts, no more.
    const int children = Content()->ChildCount();
    CommonFunction::ShowHint("third");
    ASSERT_EQ(hint->HintItems().size(), 1u);
    EXPECT_EQ(hint->HintItems()[0], first);
    EXPECT_EQ(first->Txt_info->text(), "third");
    EXPECT_TRUE(first->node()->activeSelf());
    EXPECT_EQ(first->node()->rect().anchoredPosition().y, -70.0f);
    EXPECT_EQ(Content()->ChildCount(), children);
    EXPECT_EQ(hint->RecoveryCount(), 0u);
    EXPECT_TRUE(second->isEnd);
}

TEST_P(HintUITest, AToastLivesTwoSecondsThenFadesAwayAndOpeningWithoutTextShowsNone) {
    CommonFunction::ShowHint("No pair left");
    HintUI* hint = Screen();
    ASSERT_NE(hint, nullptr);
    HintItem* item = hint->HintItems().at(0);
    EXPECT_EQ(TextAlpha(item), 0.0f);  // it fades in

    fx.Seconds(1.9f);
    EXPECT_TRUE(item->isUsed);
    EXPECT_FALSE(item->isEnd);
    EXPECT_FLOAT_EQ(TextAlpha(item), 1.0f);

    fx.Seconds(0.15f);
    EXPECT_TRUE(item->isEnd);
    EXPECT_TRUE(item->node()->activeSelf());  // still fading out

    fx.Seconds(0.35f);
    EXPECT_FALSE(item->node()->activeSelf());
    EXPECT_TRUE(hint->HintItems().empty());
    EXPECT_EQ(hint->RecoveryCount(), 1u);
    EXPECT_FALSE(ui->IsTheUIShowing(HintUI::NAME));  // closed with its last toast

    // The screen opened again with no pending text leaves the finished toast alone.
    ui->ShowGameUI(HintUI::NAME);
    EXPECT_TRUE(hint->HintItems().empty());
    EXPECT_EQ(hint->RecoveryCount(), 1u);
}

TEST_P(HintUITest, LongTextsWrapInsideAToastThatGrowsToHoldThem) {
    struct Case {
        const char* text;
        bool wraps;
    };
    const Case cases[] = {
        {"Saved", false},
        {"No more pairs here", false},
        {"No pair is left on the board: add numbers to copy the digits still standing to the end, or use a "
         "hint",
         true},
        {"盘面上已经没有可以消除的数字了，请添加数字或者使用提示道具继续游戏吧", true},
        {"もう消せる数字がありません。数字を追加するかヒントを使ってください。", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        CommonFunction::ShowHint(k.text);
        HintItem* item = Screen()->HintItems().at(0);
        const engine::Vec2 bg = item->RTrans_BG->rect().sizeDelta();
        const engine::Vec2 text = item->Txt_info->node()->rect().sizeDelta();
        EXPECT_TRUE(item->Txt_info->wrap());
        EXPECT_LE(text.x, bg.x - HintItem::TEXT_PADDING + 0.01f);
        EXPECT_LE(text.y, bg.y);
        EXPECT_LE(bg.x, HintItem::MAX_WIDTH);
        EXPECT_GE(bg.x, item->MinSize.x);
        if (k.wraps) {
            EXPECT_FLOAT_EQ(bg.x, HintItem::MAX_WIDTH);
            // Room for at least two lines of the font.
            EXPECT_GE(bg.y, 2 * item->Txt_info->fontSize());
        } else {
            EXPECT_FLOAT_EQ(bg.y, item->MinSize.y);
        }
        fx.Seconds(2.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Themes, HintUITest, ::testing::Values("UI/", "UI_pink/"), [](const auto& info) {
    return std::string(info.param[2] == '/' ? "Green" : "Pink");
});

}  // namespace
