// Dialogs over the game screen on the shipped templates: the level-lose screen's record title, remaining
// digits and tap guard; the mode tip per mode; the pause dialog's pause state and confirmed restart.
#include <gtest/gtest.h>

#include "board/LevelManager.h"
#include "board/NumNode.h"
#include "engine/scene/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/Resources.h"
#include "foundation/ThemeManager.h"
#include "foundation/config/ConfigManger.h"
#include "foundation/localization/MLocalizationManager.h"
#include "foundation/ui/ScreenCalls.h"
#include "foundation/ui/UIButton.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/GuideManager.h"
#include "gameplay/screen/DynamicRefreshUI.h"
#include "gameplay/screen/ModeTipUI.h"
#include "gameplay/screen/NewClassicLoseUI.h"
#include "gameplay/screen/PauseUI.h"
#include "meta/GameBoardEvents.h"
#include "meta/NetworkCheck.h"
#include "support/ResourceTree.h"
#include "support/SceneFixture.h"
#include "support/ShippedScreens.h"

namespace {

class GameDialogsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ui = testsupport::StartShippedScreens();
        ASSERT_NE(ui, nullptr);
        GameManager::Instance().SetPlayState(true, false);
        InstallGameBoardEvents();  // the offline notice asks the network check through them
    }
    void TearDown() override { GameManager::Instance().SetPlayState(false, false); }
    engine::Node* El(const char* screen, const char* path) {
        engine::Node* tree = ui->GetUITree(screen);
        return tree ? tree->Find(path) : nullptr;
    }
    bool Active(const char* screen, const char* path) {
        engine::Node* n = El(screen, path);
        return n && n->activeInHierarchy();
    }
    void Click(const char* screen, const char* path) {
        engine::Node* n = El(screen, path);
        ASSERT_NE(n, nullptr) << path;
        n->GetComponent<UIButton>()->onClick.Invoke();
    }
    std::string TextOf(const char* screen, const char* path) {
        engine::Node* n = El(screen, path);
        return n ? n->GetComponent<engine::Text>()->text() : "<missing>";
    }

    testsupport::SceneFixture fx;
    UIManager* ui = nullptr;
};

TEST_F(GameDialogsTest, LevelLoseShowsTheRecordTitleAndTheDigitsLeftInTheirBoardColours) {
    NumNode a, b, c;
    a.Init({0, 0}, 3, true);
    a.Color = engine::Color{0.2f, 0.4f, 0.8f, 1};
    b.Init({0, 1}, 7, false);
    b.Color = engine::Color{0.9f, 0.1f, 0.1f, 1};
    c.Init({0, 2}, 9, true);
    c.Color = engine::Color{0.1f, 0.7f, 0.2f, 1};
    const std::vector<NumNode*> nodes = {&a, &b, &c};

    struct Case {
        bool newRecord;
    };
    for (Case k : {Case{true}, Case{false}}) {
        SCOPED_TRACE(k.newRecord);
        ui->ShowGameUI("NewClassicLoseUI", {120, k.newRecord, nodes});
        EXPECT_EQ(TextOf("NewClassicLoseUI", "Content/Score"), "120");
        EXPECT_EQ(Active("NewClassicLoseUI", "Content/NewRecordTitle"), k.newRecord);
        EXPECT_EQ(Active("NewClassicLoseUI", "Content/Score/NewRecordIcon"), k.newRecord);
        EXPECT_EQ(Active("NewClassicLoseUI", "Content/NormalTitle"), !k.newRecord);

        engine::Node* numbers = El("NewClassicLoseUI", "Content/Numbers");
        ASSERT_NE(numbers, nullptr);
        ASSERT_GT(numbers->ChildCount(), 3);
        const engine::Color crossed = ThemeManager::Instance().CurrentTheme().InActiveColor;
        const struct {
            const char* sprite;
            engine::Color color;
        } expect[] = {{"digit_3", a.Color}, {"digit_7", crossed}, {"digit_9", c.Color}};
        for (int i = 0; i < numbers->ChildCount(); ++i) {
            engine::Node* cell = numbers->GetChild(i);
            ASSERT_EQ(cell->activeSelf(), i < 3) << i;
            if (i >= 3) continue;
            auto* img = cell->GetComponent<engine::Image>();
            EXPECT_EQ(img->sprite(), expect[i].sprite);
            EXPECT_EQ(img->color().r, expect[i].color.r);
            EXPECT_EQ(img->color().g, expect[i].color.g);
        }
        ui->CloseGameUI("NewClassicLoseUI");
        fx.Frame();
    }
}

// The results show at once (no blank screen at the end of a run), but take no taps for a moment.
TEST_F(GameDialogsTest, LevelLoseShowsAtOnceAndTakesNoTapsForAMoment) {
    ui->ShowGameUI("NewClassicLoseUI", {10, false, std::vector<NumNode*>{}});
    engine::Node* newGame = El("NewClassicLoseUI", "Content/NewGame");
    ASSERT_NE(newGame, nullptr);
    auto* content = El("NewClassicLoseUI", "Content")->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(content, nullptr);
    fx.Seconds(0.25f);
    EXPECT_FLOAT_EQ(content->alpha(), 1.0f);
    fx.Seconds(1.4f);
    EXPECT_FALSE(engine::CanvasGroup::NodeBlocksRaycasts(newGame));
    EXPECT_FALSE(engine::CanvasGroup::NodeInteractable(newGame));
    fx.Seconds(0.1f);
    EXPECT_TRUE(engine::CanvasGroup::NodeBlocksRaycasts(newGame));
    EXPECT_TRUE(engine::CanvasGroup::NodeInteractable(newGame));

    // A second showing guards again from the start.
    ui->CloseGameUI("NewClassicLoseUI");
    fx.Frame();
    ui->ShowGameUI("NewClassicLoseUI", {10, false, std::vector<NumNode*>{}});
    fx.Frame();
    EXPECT_FALSE(engine::CanvasGroup::NodeBlocksRaycasts(newGame));
}

TEST_F(GameDialogsTest, ModeTipShowsTheTitleTextAndPicturesOfItsMode) {
    struct Case {
        EGameMode mode;
        int title, text;
        const char* role;     // shown role, or null
        const char* picture;  // shown picture, or null
    };
    const Case cases[] = {
        {EGameMode::Classic, 4201, 4204, "Panel/BG/ClassicRole", "Panel/xiaochu"},
        {EGameMode::Dynamic, 4202, 4205, "Panel/BG/DynamicRole", "Panel/New_xiaohcu"},
        {EGameMode::Survival, 4203, 4206, "Panel/BG/SurvivalRole", "Panel/SurvivalObj"},
        {EGameMode::Easy, 4210, 4211, "Panel/BG/EasyRole", "Panel/EasyObj"},
    };
    const char* all[] = {"Panel/BG/ClassicRole", "Panel/BG/DynamicRole", "Panel/BG/SurvivalRole",
                         "Panel/BG/EasyRole",    "Panel/xiaochu",        "Panel/New_xiaohcu",
                         "Panel/SurvivalObj",    "Panel/EasyObj"};
    ConfigManger& config = ConfigManger::Instance();
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.mode));
        ui->ShowGameUI("ModeTipUI", {k.mode});
        EXPECT_EQ(TextOf("ModeTipUI", "Panel/BG/Title"), config.GetTextContent(k.title));
        EXPECT_EQ(TextOf("ModeTipUI", "Panel/BG/ModeTip"), config.GetTextContent(k.text));
        for (const char* path : all) {
            const bool shown =
                (k.role && std::string(path) == k.role) || (k.picture && std::string(path) == k.picture);
            EXPECT_EQ(Active("ModeTipUI", path), shown) << path;
        }
        ui->CloseGameUI("ModeTipUI");
        fx.Seconds(0.4f);
    }
}

// The digits a tip's example crosses out are a pair the mode really takes: equal or adding up to ten, side by
// side; in Easy the crossed-out digit and its right neighbour add up to less than ten and the example's
// result is their sum.
TEST_F(GameDialogsTest, ModeTipExamplesCrossOutRealPairs) {
    ui->ShowGameUI("ModeTipUI", {EGameMode::Classic});
    auto digit = [](engine::Node* cell) {
        const std::string& sprite = cell->GetComponent<engine::Image>()->sprite();
        return sprite.back() - '0';
    };
    for (const char* example : {"Panel/xiaochu", "Panel/SurvivalObj", "Panel/EasyObj"}) {
        SCOPED_TRACE(example);
        engine::Node* row = El("ModeTipUI", example);
        ASSERT_NE(row, nullptr);
        std::vector<int> crossed, at;
        std::vector<int> digits;
        for (int i = 0; row->Find("N" + std::to_string(i)); ++i) {
            engine::Node* cell = row->Find("N" + std::to_string(i));
            digits.push_back(digit(cell));
            if (cell->Find("Cross")->activeSelf()) {
                crossed.push_back(digits.back());
                at.push_back(i);
            }
        }
        if (std::string(example) == "Panel/EasyObj") {
            ASSERT_EQ(crossed.size(), 1u);
            ASSERT_LT(at[0] + 1, static_cast<int>(digits.size()));
            const int sum = crossed[0] + digits[at[0] + 1];
            EXPECT_LT(sum, 10);
            ASSERT_NE(row->Find("Sum"), nullptr);
            EXPECT_EQ(digit(row->Find("Sum")), sum);
        } else {
            ASSERT_EQ(crossed.size(), 2u);
            EXPECT_EQ(at[1] - at[0], 1) << "side by side";
            EXPECT_TRUE(crossed[0] == crossed[1] || crossed[0] + crossed[1] == 10)
                << crossed[0] << " " << crossed[1];
        }
    }
    ui->CloseGameUI("ModeTipUI");
    fx.Seconds(0.4f);
}

TEST_F(GameDialogsTest, ModeTipCloseRunsTheCloseCallbackAfterClosing) {
    int called = 0;
    ModeTipUI::CloseCallback = [&] { ++called; };
    ui->ShowGameUI("ModeTipUI", {EGameMode::Dynamic});
    Click("ModeTipUI", "Panel/BG/Close");
    EXPECT_EQ(called, 1);
    fx.Seconds(0.4f);
    EXPECT_FALSE(ui->IsTheUIShowing("ModeTipUI"));
    ModeTipUI::CloseCallback = nullptr;
}

// The offline notice that follows a mode's first tip waits on the screen manager's close actions. Earlier
// closings (another dialog, the previous tip) must not end that wait: every first tip of a mode is followed
// by the notice once the player closes it.
TEST_F(GameDialogsTest, OfflineNoticeFollowsEveryModesFirstTipAfterEarlierClosings) {
    NetworkCheck::ForceState(ENetworkForce::Offline);
    const std::string notice = ConfigManger::Instance().GetTextContent(4225);
    // A dialog opened and closed first, as in play before the first game.
    ASSERT_TRUE(ScreenCalls::ShowUI("ChooseLvInitUI"));
    ScreenCalls::CloseUI("ChooseLvInitUI");
    fx.Seconds(0.4f);
    for (EGameMode mode : {EGameMode::Dynamic, EGameMode::Survival}) {
        SCOPED_TRACE(static_cast<int>(mode));
        LevelManager::Instance().GameMode = mode;
        GameManager::Instance().ShowEnterGamePopup();
        ASSERT_TRUE(ui->IsTheUIShowing("ModeTipUI"));
        EXPECT_FALSE(ui->IsTheUIShowing("MessageBoxUI"));
        Click("ModeTipUI", "Panel/BG/Close");
        fx.Seconds(0.4f);
        EXPECT_FALSE(ui->IsTheUIShowing("ModeTipUI"));
        ASSERT_TRUE(ui->IsTheUIShowing("MessageBoxUI"));
        EXPECT_EQ(TextOf("MessageBoxUI", "BG/Content"), notice);
        ui->CloseGameUI("MessageBoxUI");
        fx.Seconds(0.4f);
    }
    LevelManager::Instance().GameMode = EGameMode::Classic;
    LevelManager::DestroyInstance();
    GuideManager::DestroyInstance();
}

TEST_F(GameDialogsTest, PauseHoldsTheGameWhileOpenAndRestartAsksFirst) {
    GameManager& gm = GameManager::Instance();
    ui->ShowGameUI("PauseUI");
    EXPECT_TRUE(gm.IsPause());
    EXPECT_FALSE(gm.IsPlaying());

    Click("PauseUI", "BG/Restart");
    // The pause dialog is closed before the question opens, so the game is no longer paused.
    EXPECT_FALSE(gm.IsPause());
    ASSERT_TRUE(ui->IsTheUIShowing("MessageBoxUI"));
    EXPECT_EQ(TextOf("MessageBoxUI", "BG/Content"), ConfigManger::Instance().GetTextContent(1001));
    EXPECT_TRUE(Active("MessageBoxUI", "BG/No"));
    fx.Seconds(0.4f);
    EXPECT_FALSE(ui->IsTheUIShowing("PauseUI"));

    // No leaves the game running as it was.
    Click("MessageBoxUI", "BG/No");
    fx.Seconds(0.4f);
    EXPECT_FALSE(ui->IsTheUIShowing("MessageBoxUI"));
    EXPECT_TRUE(gm.IsPlaying());

    // Opening again pauses again; the close button resumes.
    ui->ShowGameUI("PauseUI");
    EXPECT_TRUE(gm.IsPause());
    Click("PauseUI", "BG/Close");
    EXPECT_TRUE(gm.IsPlaying());
}

TEST_F(GameDialogsTest, PauseTextFollowsTheMode) {
    EXPECT_EQ(PauseUI::ContentTextId(EGameMode::Classic), 2001);
    EXPECT_EQ(PauseUI::ContentTextId(EGameMode::Dynamic), 2002);
    EXPECT_EQ(PauseUI::ContentTextId(EGameMode::Survival), 2003);
    EXPECT_EQ(PauseUI::ContentTextId(EGameMode::Easy), 2004);
    EXPECT_EQ(PauseUI::ContentTextId(EGameMode::Tutorial), -1);
}

// Built ahead from the game screen, the dialog already holds the rules of the mode being played, the text
// it shows when opened, so the texture made ahead is the one its first frame draws.
TEST_F(GameDialogsTest, PauseBuiltAheadHoldsTheRulesItWillShow) {
    for (EGameMode mode : {EGameMode::Classic, EGameMode::Survival}) {
        LevelManager::Instance().GameMode = mode;
        ui->DestoryGameUI("PauseUI");
        fx.Seconds(0.4f);
        ASSERT_FALSE(ui->IsUILoad("PauseUI"));
        ui->JustLoadUIObj("PauseUI");
        const std::string ahead = TextOf("PauseUI", "BG/Content");
        EXPECT_EQ(ahead, ConfigManger::Instance().GetTextContent(PauseUI::ContentTextId(mode)));
        ui->ShowGameUI("PauseUI");
        EXPECT_EQ(TextOf("PauseUI", "BG/Content"), ahead);
        Click("PauseUI", "BG/Close");
        fx.Seconds(0.4f);
    }
}

TEST_F(GameDialogsTest, DynamicRefreshShowsTheOfferedMultiple) {
    ui->ShowGameUI("DynamicRefreshUI", {4});
    EXPECT_EQ(TextOf("DynamicRefreshUI", "BG/Multiple"), "x4");
    const std::string content = TextOf("DynamicRefreshUI", "BG/Content");
    EXPECT_NE(content.find("x4"), std::string::npos) << content;
}

}  // namespace
