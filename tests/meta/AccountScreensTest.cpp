// The account screens on the shipped templates: the deletion's 15-second countdown and what confirming
// erases, the first-login page's ways out (a login, or the binding prompt's later), and the login code
// screen through a refused login at the loopback service.
#include <gtest/gtest.h>

#include "engine/platform/PrefsStore.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "foundation/CommonFunction.h"
#include "foundation/MessageCenter.h"
#include "foundation/ui/ScreenCalls.h"
#include "foundation/ui/UIButton.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/GuideManager.h"
#include "gameplay/PlayerData.h"
#include "meta/UserManager.h"
#include "meta/UserSDK.h"
#include "meta/screen/DelAccountUI.h"
#include "support/HttpTestUtil.h"
#include "support/SceneFixture.h"
#include "support/ShippedScreens.h"
#include "support/SocialFixture.h"

namespace {

class AccountScreensTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ui = testsupport::StartShippedScreens();
        ASSERT_NE(ui, nullptr);
        PlayerData::Instance().Initialize();
        UserManager::Instance().Initialize();
        CommonFunction::ShowHintHandler = [this](const std::string& text) { hints.push_back(text); };
    }
    void TearDown() override {
        CommonFunction::ShowHintHandler = nullptr;
        engine::Http::Shutdown();
    }
    std::string TextAt(const char* screen, const char* path) {
        engine::Node* n = ui->GetUITree(screen) ? ui->GetUITree(screen)->Find(path) : nullptr;
        auto* t = n ? n->GetComponent<engine::Text>() : nullptr;
        return t ? t->text() : "<missing>";
    }
    UIButton* Button(const char* screen, const char* path) {
        engine::Node* n = ui->GetUITree(screen) ? ui->GetUITree(screen)->Find(path) : nullptr;
        return n ? n->GetComponent<UIButton>() : nullptr;
    }
    void Press(const char* screen, const char* path) {
        UIButton* b = Button(screen, path);
        ASSERT_NE(b, nullptr) << screen << ": " << path;
        b->onClick.Invoke();
    }

    testsupport::SceneFixture fx;
    UIManager* ui = nullptr;
    std::vector<std::string> hints;
};

TEST_F(AccountScreensTest, DeletionWaitsFifteenSecondsThenErasesTheStore) {
    auto& prefs = engine::PrefsStore::Current();
    UserManager::Instance().AddScore(1200);
    PlayerData::Instance().ChangeProp(EPropType::Boom, 3);
    prefs.SetInt("GuideManager", 1);
    ASSERT_TRUE(ui->ShowGameUI(DelAccountUI::NAME));
    UIButton* confirm = Button(DelAccountUI::NAME, "BG/Confirm");
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(TextAt(DelAccountUI::NAME, "BG/Confirm/Text"), "Wait 15 s");
    EXPECT_FALSE(confirm->interactable);

    // A second of frames and one more: the clock sums sixtieths, which may fall a hair short of a second.
    for (int left = 14; left >= 1; --left) {
        fx.Frame(61);
        ASSERT_EQ(TextAt(DelAccountUI::NAME, "BG/Confirm/Text"), "Wait " + std::to_string(left) + " s");
        ASSERT_FALSE(confirm->interactable);
    }
    confirm->onClick.Invoke();  // still waiting: nothing happens
    EXPECT_TRUE(prefs.HasKey("UserManagerGuestScore"));

    fx.Frame(61);
    EXPECT_EQ(TextAt(DelAccountUI::NAME, "BG/Confirm/Text"), "Yes");
    EXPECT_TRUE(confirm->interactable);
    fx.Seconds(3.0f);
    EXPECT_EQ(TextAt(DelAccountUI::NAME, "BG/Confirm/Text"), "Yes") << "the count stops at 0";

    confirm->onClick.Invoke();
    fx.Seconds(0.5f);
    EXPECT_FALSE(ui->IsTheUIShowing(DelAccountUI::NAME));
    // Only defaults are left (the game records write their first level back as they are read again).
    EXPECT_FALSE(prefs.HasKey("UserManagerGuestScore"));
    EXPECT_FALSE(prefs.HasKey("GuideManager"));
    EXPECT_EQ(UserManager::Instance().GuestScore.GetValue(), 0);
    EXPECT_EQ(PlayerData::Instance().GetPropNum(EPropType::Boom), 0);
    EXPECT_EQ(hints, std::vector<std::string>{"Your account has been deleted."});
    // Play goes on from nothing; the deleted score and props are not written back.
    UserManager::Instance().AddScore(5);
    EXPECT_EQ(prefs.GetInt("UserManagerGuestScore", -1), 5);
    PlayerData::Instance().ChangeProp(EPropType::Boom, 1);
    EXPECT_EQ(PlayerData::Instance().GetPropNum(EPropType::Boom), 1);

    // Opened again, the wait starts over.
    ASSERT_TRUE(ui->ShowGameUI(DelAccountUI::NAME));
    EXPECT_EQ(TextAt(DelAccountUI::NAME, "BG/Confirm/Text"), "Wait 15 s");
}

TEST_F(AccountScreensTest, FirstLoginPageGoesOnAfterTheBindingPromptOrALogin) {
    for (bool viaLogin : {false, true}) {
        SCOPED_TRACE(viaLogin ? "login" : "later");
        engine::PrefsStore::Current().DeleteKey("GuideManager");
        GuideManager::DestroyInstance();
        GuideManager::ShowFirstLogin = [] { return ScreenCalls::ShowUI("FirstLoginUI"); };
        // The page's ways out are under test; after it the first launch goes to the menu without the
        // tutorial.
        GuideManager::PlayFirstLaunchTutorial = false;
        GuideManager::Instance().Initialize();
        ASSERT_TRUE(ui->IsTheUIShowing("FirstLoginUI"));
        ASSERT_TRUE(GuideManager::Instance().IsWaitingForFirstLogin());
        // The desktop's native login is made: its button stays hidden.
        EXPECT_FALSE(ui->GetUITree("FirstLoginUI")->Find("BG/NativeLogin")->activeSelf());

        if (viaLogin) {
            MessageCenter::SendMessage(MessageID::LOGIN_STATE_CHANGE, true);
        } else {
            Press("FirstLoginUI", "BG/Close");
            fx.Seconds(0.5f);
            ASSERT_TRUE(ui->IsTheUIShowing("FBBindingUI"));
            EXPECT_TRUE(ui->IsTheUIShowing("FirstLoginUI")) << "the page stays until the prompt is answered";
            Press("FBBindingUI", "BG/Later");
            fx.Seconds(0.5f);
            EXPECT_FALSE(ui->IsTheUIShowing("FBBindingUI"));
        }
        fx.Seconds(0.5f);
        EXPECT_FALSE(ui->IsTheUIShowing("FirstLoginUI"));
        EXPECT_FALSE(ui->IsUILoad("FirstLoginUI")) << "the page is freed: it never comes back";
        EXPECT_FALSE(GuideManager::Instance().IsWaitingForFirstLogin());
    }
}

TEST_F(AccountScreensTest, LoginCodeScreenShowsTheCodeThenTheRefusal) {
    KeepLoopbackOffProxies();
    SocialFixture::Settings settings;
    settings.answer = SocialFixture::Answer::Refuse;
    settings.expiresIn = 125;
    SocialFixture social(settings);
    UserSDK& sdk = UserSDK::Instance();
    sdk.Configure(social.Online(), "");
    double clock = 50;
    sdk.Now = [&] { return clock; };
    UserManager::Instance().Initialize();

    UserManager::Instance().Login("leader_board");
    ASSERT_TRUE(PumpUntil([&] { return ui->IsTheUIShowing("DeviceLoginUI"); }, 10.0, [&] { fx.Frame(); }));
    EXPECT_EQ(TextAt("DeviceLoginUI", "BG/CodeBox/Code"), SocialFixture::USER_CODE);
    EXPECT_EQ(TextAt("DeviceLoginUI", "BG/Url"), social.Url() + "/device");
    EXPECT_EQ(TextAt("DeviceLoginUI", "BG/Countdown"), "The code expires in 2:05");
    EXPECT_EQ(TextAt("DeviceLoginUI", "BG/Cancel/Text"), "Cancel");
    EXPECT_TRUE(ui->GetUITree("DeviceLoginUI")->Find("BG/Open")->activeSelf());
    clock += 66;
    fx.Frame();
    EXPECT_EQ(TextAt("DeviceLoginUI", "BG/Countdown"), "The code expires in 0:59");

    // Pending once, then refused: the screen says so and offers to close.
    ASSERT_TRUE(PumpUntil([&] { return !sdk.CurrentDeviceLogin().Running(); }, 10.0,
                          [&] {
                              clock += 0.5;
                              fx.Frame();
                          }));
    EXPECT_EQ(TextAt("DeviceLoginUI", "BG/Status"), "The login was refused.");
    EXPECT_EQ(TextAt("DeviceLoginUI", "BG/CodeBox/Code"), "");
    EXPECT_EQ(TextAt("DeviceLoginUI", "BG/Cancel/Text"), "Close");
    EXPECT_FALSE(ui->GetUITree("DeviceLoginUI")->Find("BG/Open")->activeSelf());
    Press("DeviceLoginUI", "BG/Cancel");
    fx.Seconds(0.5f);
    EXPECT_FALSE(ui->IsTheUIShowing("DeviceLoginUI"));
    EXPECT_FALSE(UserManager::Instance().IsLogin);
}

}  // namespace
