// Screen manager: reuse without a second initialise, repeat opening, closing and destroying around the
// pop-up animation, the close notices, the logged failures for unknown screens and missing templates, and
// the screens' teardown at the end of a run.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/MDebug.h"
#include "foundation/ui/UIManager.h"
#include "support/SceneFixture.h"

namespace {

struct Counts {
    int init = 0, show = 0, close = 0, destroy = 0, showAnim = 0;
};

template <class Base>
class CountingUI : public Base {
  public:
    CountingUI(Counts& c, bool repeat) : _c(c), _repeat(repeat) {}
    void OnInitialize(engine::Node* root) override {
        Base::OnInitialize(root);
        this->CanOpenRepeat = _repeat;
        ++_c.init;
    }
    void OnShow(const UIParams&) override { ++_c.show; }
    void OnClose() override { ++_c.close; }
    void OnDestory() override { ++_c.destroy; }
    void DoShowAnimation() override {
        ++_c.showAnim;
        Base::DoShowAnimation();
    }

  private:
    Counts& _c;
    bool _repeat;
};

constexpr const char* kDialog =
    R"({"name":"D","children":[{"name":"Mask"},{"name":"BG","components":[{"type":"Image"}]}]})";

class UIManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fx.Write("UI/TestPopUI.json", kDialog);
        fx.Write("UI/TestPlainUI.json", kDialog);
        fx.Write("UI/TestRepeatUI.json", kDialog);
        ui = UIManager::Instance();
        ASSERT_NE(ui, nullptr);
        ui->SetScreens({
            {"TestPopUI",
             EUICanvas::Middle,
             true,
             false,
             [this] { return std::make_unique<CountingUI<PopAnimUIBase>>(pop, false); },
             "TestPopUI",
             {},
             {}},
            {"TestPlainUI",
             EUICanvas::Bottom,
             false,
             false,
             [this] { return std::make_unique<CountingUI<UIBase>>(plain, false); },
             "TestPlainUI",
             {},
             {}},
            {"TestRepeatUI",
             EUICanvas::Top,
             false,
             false,
             [this] { return std::make_unique<CountingUI<UIBase>>(repeat, true); },
             "TestRepeatUI",
             {},
             {}},
            PlainScreen("NoTemplateUI", EUICanvas::Middle, true, false),
        });
        ui->Initialize();
    }
    testsupport::SceneFixture fx;
    Counts pop, plain, repeat;
    UIManager* ui = nullptr;
};

TEST_F(UIManagerTest, ReopeningAHiddenScreenReusesItWithoutInitialising) {
    ui->ShowGameUI("TestPlainUI");
    engine::Node* tree = ui->GetUITree("TestPlainUI");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->parent(), ui->BottomCanvas());
    EXPECT_TRUE(tree->activeSelf());
    ui->CloseGameUI("TestPlainUI");
    EXPECT_FALSE(tree->activeSelf());
    EXPECT_FALSE(ui->IsTheUIShowing("TestPlainUI"));
    ui->ShowGameUI("TestPlainUI");
    EXPECT_EQ(ui->GetUITree("TestPlainUI"), tree);
    EXPECT_EQ(plain.init, 1);
    EXPECT_EQ(plain.show, 2);
    EXPECT_EQ(plain.close, 1);
}

TEST_F(UIManagerTest, OpeningAShowingScreenRunsShowAgainOnlyWhenItMayRepeat) {
    struct Case {
        const char* name;
        Counts* counts;
        int showsAfterSecondOpen;
    };
    for (Case c : {Case{"TestPlainUI", &plain, 1}, Case{"TestRepeatUI", &repeat, 2}}) {
        SCOPED_TRACE(c.name);
        ui->ShowGameUI(c.name);
        ui->ShowGameUI("TestPopUI");
        ui->ShowGameUI(c.name);
        EXPECT_EQ(c.counts->show, c.showsAfterSecondOpen);
        EXPECT_EQ(c.counts->showAnim, c.showsAfterSecondOpen);
        EXPECT_EQ(c.counts->init, 1);
        EXPECT_TRUE(ui->IsTheUICurrent(c.name));
    }
    // The second opening moved the repeatable screen last on its canvas, above anything opened there.
    engine::Node* tree = ui->GetUITree("TestRepeatUI");
    EXPECT_EQ(tree->GetSiblingIndex(), tree->parent()->ChildCount() - 1);
}

TEST_F(UIManagerTest, PopUpScalesInAndACloseDuringTheOpeningStillFinishes) {
    ui->ShowGameUI("TestPopUI");
    engine::Node* panel = ui->GetUITree("TestPopUI")->Find("BG");
    EXPECT_EQ(panel->rect().localScale().x, 0.0f);
    fx.Frame(6);  // 0.1 s into the 0.3 s opening
    EXPECT_GT(panel->rect().localScale().x, 0.0f);
    int closed = 0;
    ui->CloseGameUI("TestPopUI", [&] { ++closed; });
    EXPECT_TRUE(ui->IsTheUIShowing("TestPopUI"));  // still showing while it shrinks
    // An opening while it shrinks does not stop the close, so it is not reported as opened.
    EXPECT_FALSE(ui->ShowGameUI("TestPopUI"));
    fx.Seconds(0.2f);
    EXPECT_EQ(closed, 0);
    fx.Seconds(0.15f);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(ui->IsTheUIShowing("TestPopUI"));
    EXPECT_FALSE(ui->GetUITree("TestPopUI")->activeSelf());
    EXPECT_NEAR(panel->rect().localScale().x, 0.0f, 1e-4f);
    // Opening again scales in again from nothing, without a second initialise.
    ui->ShowGameUI("TestPopUI");
    fx.Seconds(0.35f);
    EXPECT_NEAR(panel->rect().localScale().x, 1.0f, 1e-4f);
    EXPECT_EQ(pop.init, 1);
}

TEST_F(UIManagerTest, DestroyingAShowingPopUpFreesItAfterItsClosingAnimation) {
    ui->ShowGameUI("TestPopUI");
    fx.Seconds(0.35f);
    ui->DestoryGameUI("TestPopUI");
    fx.Seconds(0.2f);
    EXPECT_TRUE(ui->IsUILoad("TestPopUI"));
    EXPECT_EQ(pop.destroy, 0);
    fx.Seconds(0.15f);
    EXPECT_FALSE(ui->IsUILoad("TestPopUI"));
    EXPECT_FALSE(ui->IsUIOpened("TestPopUI"));
    EXPECT_EQ(pop.destroy, 1);
    // The next opening starts from nothing: a fresh tree and a new initialise.
    ui->ShowGameUI("TestPopUI");
    EXPECT_EQ(pop.init, 2);
}

// Notes when the element it sits on is freed.
class FreedProbe : public engine::Component {
  public:
    explicit FreedProbe(bool& freed) : _freed(freed) {}
    ~FreedProbe() override { _freed = true; }
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<FreedProbe>(_freed); }

  private:
    bool& _freed;
};

// A screen that lets go of its element when it is destroyed (as a list's row binder is cleared).
class ElementHoldingUI : public UIBase {
  public:
    ElementHoldingUI(const bool& elementFreed, std::vector<std::string>& seen)
        : _elementFreed(elementFreed), _seen(seen) {}
    void OnInitialize(engine::Node*) override { _bg = Bind<engine::Image>("BG"); }
    void OnDestory() override {
        _seen.push_back(_elementFreed ? "freed" : _bg->node()->name());
        _bg->SetColor(_bg->color());
    }

  private:
    const bool& _elementFreed;
    std::vector<std::string>& _seen;
    engine::Image* _bg = nullptr;
};

// The screen manager lives on "/Main", the element trees under "/UIRoot", a later root that the world
// tears down first: at the end of the run every screen object still finds its elements when it goes.
TEST_F(UIManagerTest, AtTheEndOfARunScreensGoWhileTheirElementsStillExist) {
    bool freed = false;
    std::vector<std::string> seen;
    fx.Write("UI/HolderUI.json", kDialog);
    ui->AddScreen({"HolderUI",
                   EUICanvas::Middle,
                   false,
                   false,
                   [&] { return std::make_unique<ElementHoldingUI>(freed, seen); },
                   "HolderUI",
                   {},
                   {}});
    ASSERT_TRUE(ui->ShowGameUI("HolderUI"));
    ui->GetUITree("HolderUI")->Find("BG")->AddComponent<FreedProbe>(freed);
    ui->ShowGameUI("TestPlainUI");
    ui->CloseGameUI("TestPlainUI");  // loaded and hidden: it goes too
    engine::TweenManager::Instance().KillAll();
    fx.world.reset();
    EXPECT_EQ(seen, std::vector<std::string>{"BG"});
    EXPECT_TRUE(freed) << "the element went after its screen";
    EXPECT_EQ(plain.destroy, 1);
}

TEST_F(UIManagerTest, FinishedClosingsAreAnnouncedOnceNextFrameInOrder) {
    ui->ShowGameUI("TestPlainUI");
    ui->ShowGameUI("TestRepeatUI");
    std::vector<std::string> announced;
    ui->OnUIClose = [&](const std::string& n) { announced.push_back(n); };
    ui->CloseGameUI("TestRepeatUI");
    ui->CloseGameUI("TestPlainUI");
    ui->CloseGameUI("TestPlainUI");  // not showing any more: nothing
    EXPECT_TRUE(announced.empty());
    fx.Frame();
    EXPECT_EQ(announced, (std::vector<std::string>{"TestRepeatUI", "TestPlainUI"}));
    EXPECT_FALSE(ui->OnUIClose);
    ui->ShowGameUI("TestPlainUI");
    ui->CloseGameUI("TestPlainUI");
    fx.Frame();
    EXPECT_EQ(announced.size(), 2u);  // the subscription ended with the first announcement
}

TEST_F(UIManagerTest, BulkOperationsWorkOnTheirCanvasOnly) {
    ui->ShowGameUI("TestPlainUI");   // bottom
    ui->ShowGameUI("TestRepeatUI");  // top
    ui->CloseAllGameUIInCanvas(EUICanvas::Top);
    EXPECT_TRUE(ui->IsTheUIShowing("TestPlainUI"));
    EXPECT_FALSE(ui->IsTheUIShowing("TestRepeatUI"));
    ui->DestroyAllGameUI_Except("TestPlainUI");
    EXPECT_TRUE(ui->IsUILoad("TestPlainUI"));
    EXPECT_FALSE(ui->IsUILoad("TestRepeatUI"));
}

TEST_F(UIManagerTest, UnknownScreensAndMissingTemplatesAreLoggedAndReportedAsNotShown) {
    LogCapture log;
    EXPECT_FALSE(ui->ShowGameUI("NoSuchUI"));
    EXPECT_EQ(log.Count("Can't find ui type with name :NoSuchUI"), 1);
    EXPECT_EQ(log.Count("The name of the UIClass [ NoSuchUI ] is not exist"), 1);
    // A screen of the table whose template does not exist yet.
    EXPECT_FALSE(ui->ShowGameUI("NoTemplateUI"));
    EXPECT_EQ(log.Count("The Game view/ui [ NoTemplateUI ] is not exist"), 1);
    EXPECT_FALSE(ui->IsTheUIShowing("NoTemplateUI"));
    ui->DestoryGameUI("NoTemplateUI");
    EXPECT_EQ(log.Count("NoTemplateUI"), 2);  // the warning names it
    EXPECT_EQ(ui->ShowingViewCount(), 0);
    // Opening, and opening again while showing, both count as shown.
    EXPECT_TRUE(ui->ShowGameUI("TestPlainUI"));
    EXPECT_TRUE(ui->ShowGameUI("TestPlainUI"));
}

TEST_F(UIManagerTest, EachRowsCanvasAndTemplateNameComeFromTheTable) {
    fx.Write("UI/SharedLayout.json", kDialog);
    ui->AddScreen({"SecondPlainUI",
                   EUICanvas::Top,
                   false,
                   false,
                   [this] { return std::make_unique<CountingUI<UIBase>>(plain, false); },
                   "SharedLayout",
                   {},
                   {}});
    ASSERT_TRUE(ui->ShowGameUI("SecondPlainUI"));
    EXPECT_EQ(ui->GetUITree("SecondPlainUI")->parent(), ui->TopCanvas());
    EXPECT_EQ(ui->GetGameUI("SecondPlainUI")->GetUICanvas(), EUICanvas::Top);
    ASSERT_NE(ui->FindScreen("SecondPlainUI"), nullptr);
    EXPECT_EQ(ui->FindScreen("NoSuchUI"), nullptr);
}

// A screen binds its elements by path: the element, its component, or null with the screen and the path
// logged, so a template that lost an element still opens.
TEST_F(UIManagerTest, BindFindsElementsAndComponentsAndLogsWhatIsMissing) {
    ASSERT_TRUE(ui->ShowGameUI("TestPlainUI"));
    UIBase* screen = ui->GetGameUI("TestPlainUI");
    engine::Node* bg = ui->GetUITree("TestPlainUI")->Find("BG");
    ASSERT_NE(bg, nullptr);
    LogCapture log;
    EXPECT_EQ(screen->Bind("BG"), bg);
    EXPECT_EQ(screen->Bind<engine::Image>("BG"), bg->GetComponent<engine::Image>());
    EXPECT_EQ(log.CountErrors(), 0);
    EXPECT_EQ(screen->Bind("BG/Gone"), nullptr);
    EXPECT_EQ(log.Count("screen TestPlainUI: element \"BG/Gone\" missing"), 1);
    EXPECT_EQ(screen->Bind<engine::Text>("BG"), nullptr);
    EXPECT_EQ(log.Count("screen TestPlainUI: element \"BG\" lacks its component"), 1);
}

// Close actions stay registered across frames until their own screen closes, however many closings were
// announced before: each one runs once, on the frame after its screen finished closing.
TEST_F(UIManagerTest, CloseActionsRunOnceAfterTheirScreenClosesAcrossManyClosings) {
    int plainRuns = 0, repeatRuns = 0;
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        ui->ShowGameUI("TestPlainUI");
        ui->ShowGameUI("TestRepeatUI");
        ui->WhenClosed("TestPlainUI", [&] { ++plainRuns; });
        ui->WhenClosed("TestRepeatUI", [&] { ++repeatRuns; });
        ui->CloseGameUI("TestRepeatUI");
        fx.Frame();
        EXPECT_EQ(repeatRuns, round);
        EXPECT_EQ(plainRuns, round - 1);  // its screen is still open
        ui->CloseGameUI("TestPlainUI");
        EXPECT_EQ(plainRuns, round - 1);  // announced on the next frame, not during the close
        fx.Frame();
        EXPECT_EQ(plainRuns, round);
    }
    fx.Frame();
    EXPECT_EQ(plainRuns, 3);
    EXPECT_EQ(repeatRuns, 3);
}

}  // namespace

// The screens likely opened next from a showing screen are built hidden, one per frame, without their
// screen object; opening one later initialises it once on that very tree. A broken or missing template is
// left for the real opening to report.
TEST_F(UIManagerTest, ScreensLikelyNextAreBuiltHiddenAndOpenOnThatTreeInitialisedOnce) {
    fx.Write("UI/BrokenUI.json", "{ not json");
    ui->AddScreen(PlainScreen("BrokenUI", EUICanvas::Middle, false, false));
    ui->SetPrepareAhead({{"TestPlainUI", {"TestPopUI", "NoTemplateUI", "BrokenUI", "TestRepeatUI"}}});
    LogCapture log;
    ASSERT_TRUE(ui->ShowGameUI("TestPlainUI"));
    EXPECT_FALSE(ui->IsUILoad("TestPopUI"));  // nothing is built in the frame the screen opens
    // nor in the first frames it shows
    fx.Frame(UIManager::kLoadAheadSettleFrames - 1);
    EXPECT_FALSE(ui->IsUILoad("TestPopUI"));
    fx.Frame(10);
    ASSERT_TRUE(ui->IsUILoad("TestPopUI"));
    ASSERT_TRUE(ui->IsUILoad("TestRepeatUI"));
    EXPECT_FALSE(ui->IsUILoad("NoTemplateUI"));
    EXPECT_FALSE(ui->IsUILoad("BrokenUI"));
    EXPECT_EQ(log.CountErrors(), 0);
    engine::Node* built = ui->GetUITree("TestPopUI");
    EXPECT_FALSE(built->activeSelf());
    EXPECT_EQ(built->parent(), ui->MiddleCanvas());
    EXPECT_FALSE(ui->IsTheUIShowing("TestPopUI"));
    EXPECT_EQ(pop.init, 0);
    EXPECT_EQ(ui->ShowingViewCount(), 1);

    ASSERT_TRUE(ui->ShowGameUI("TestPopUI"));
    EXPECT_EQ(ui->GetUITree("TestPopUI"), built);
    EXPECT_TRUE(built->activeSelf());
    EXPECT_EQ(pop.init, 1);
    EXPECT_EQ(pop.show, 1);
    // Destroying every screen takes the hidden ones too.
    ui->DestroyAllGameUI();
    fx.Frame(30);
    EXPECT_FALSE(ui->IsUILoad("TestRepeatUI"));
    EXPECT_EQ(repeat.init, 0);
    EXPECT_EQ(repeat.destroy, 0);  // it never had a screen object
}

// A screen that comes up only now and then is built ahead only while it may come, each time the screen
// before it shows; a direct request builds it either way.
TEST_F(UIManagerTest, AnOccasionalScreenIsBuiltAheadOnlyWhileItIsWanted) {
    fx.Write("UI/OfferUI.json", kDialog);
    bool wanted = false;
    int asked = 0;
    ScreenEntry offer = PlainScreen("OfferUI", EUICanvas::Top, true, false);
    offer.wantedAhead = [&] {
        ++asked;
        return wanted;
    };
    ui->AddScreen(offer);
    ui->SetPrepareAhead({{"TestPlainUI", {"OfferUI", "TestPopUI"}}});
    ASSERT_TRUE(ui->ShowGameUI("TestPlainUI"));
    fx.Frame(UIManager::kLoadAheadSettleFrames + 10);
    EXPECT_TRUE(ui->IsUILoad("TestPopUI"));  // the others in the list are still built
    EXPECT_FALSE(ui->IsUILoad("OfferUI"));
    EXPECT_EQ(asked, 1);  // asked when its turn came, not every frame

    ui->CloseGameUI("TestPlainUI");
    fx.Frame(5);
    wanted = true;
    ASSERT_TRUE(ui->ShowGameUI("TestPlainUI"));
    fx.Frame(UIManager::kLoadAheadSettleFrames + 10);
    ASSERT_TRUE(ui->IsUILoad("OfferUI"));
    EXPECT_FALSE(ui->GetUITree("OfferUI")->activeSelf());

    ui->DestoryGameUI("OfferUI");
    fx.Frame(2);
    wanted = false;
    ui->JustLoadUIObj("OfferUI");
    EXPECT_TRUE(ui->IsUILoad("OfferUI"));
}

// A screen shown while the screens likely next from an earlier one are still being built has its own built
// first, and their textures are made before those of the trees queued earlier; the earlier ones follow.
TEST_F(UIManagerTest, TheScreensLikelyNextFromTheScreenJustShownAreBuiltAndPreparedFirst) {
    for (const char* name : {"LaterAUI", "LaterBUI", "SoonUI"}) {
        fx.Write(std::string("UI/") + name + ".json", kDialog);
        ui->AddScreen(PlainScreen(name, EUICanvas::Middle, false, false));
    }
    ui->SetPrepareAhead(
        {{"TestPlainUI", {"TestRepeatUI", "LaterAUI", "LaterBUI"}}, {"TestPopUI", {"SoonUI", "LaterBUI"}}});
    ASSERT_TRUE(ui->ShowGameUI("TestPlainUI"));
    fx.Frame(UIManager::kLoadAheadSettleFrames + 1);
    ASSERT_TRUE(ui->IsUILoad("TestRepeatUI"));
    ASSERT_FALSE(ui->IsUILoad("LaterAUI"));
    ASSERT_TRUE(ui->ShowGameUI("TestPopUI"));
    // Built one per frame once the pop-in has played.
    for (int i = 0; i < 120 && !ui->IsUILoad("SoonUI"); ++i) fx.Frame();
    ASSERT_TRUE(ui->IsUILoad("SoonUI"));
    EXPECT_FALSE(ui->IsUILoad("LaterAUI"));
    EXPECT_EQ(fx.world->PeekToPrepare(), ui->GetUITree("SoonUI"));
    fx.Frame();
    EXPECT_TRUE(ui->IsUILoad("LaterBUI")) << "next in the new screen's list";
    EXPECT_FALSE(ui->IsUILoad("LaterAUI"));
    fx.Frame();
    EXPECT_TRUE(ui->IsUILoad("LaterAUI")) << "the earlier screen's are still built";
}

// A row that says it is not wanted now (a dialog of another game mode) is not built ahead. The textures of
// the screens likely next from a screen still showing stay queued under a dialog with a list of its own;
// those of a screen left behind wait while another screen shows, and are queued again, first, when it
// shows again.
TEST_F(UIManagerTest, OnlyScreensWantedNowAreBuiltAheadAndOnlyTheShowingScreensAreMadeIntoTextures) {
    bool wanted = false;
    for (const char* name : {"ModeOnlyUI", "LaterAUI"})
        fx.Write(std::string("UI/") + name + ".json", kDialog);
    ScreenEntry modeOnly = PlainScreen("ModeOnlyUI", EUICanvas::Middle, false, false);
    modeOnly.wantedAhead = [&wanted] { return wanted; };
    ui->AddScreen(modeOnly);
    ui->AddScreen(PlainScreen("LaterAUI", EUICanvas::Middle, false, false));
    ui->SetPrepareAhead({{"TestPlainUI", {"ModeOnlyUI", "TestRepeatUI"}}, {"TestPopUI", {"LaterAUI"}}});
    engine::World& world = *fx.world;
    auto queuedOf = [&world](engine::Node* tree) {
        int n = 0;
        while (engine::Node* next = world.NextToPrepare()) n += next->IsChildOf(tree);
        return n;
    };
    ASSERT_TRUE(ui->ShowGameUI("TestPlainUI"));
    fx.Frame(20);
    EXPECT_FALSE(ui->IsUILoad("ModeOnlyUI"));
    ASSERT_TRUE(ui->IsUILoad("TestRepeatUI"));
    engine::Node* repeatTree = ui->GetUITree("TestRepeatUI");
    EXPECT_EQ(world.PeekToPrepare(), repeatTree);  // no renderer here: the queue keeps what it holds

    ASSERT_TRUE(ui->ShowGameUI("TestPopUI"));  // over the screen, which still shows
    EXPECT_GT(queuedOf(repeatTree), 0);
    ui->CloseGameUI("TestPopUI");
    fx.Seconds(1);

    ASSERT_TRUE(ui->ShowGameUI("TestPlainUI"));
    ui->CloseGameUI("TestPlainUI");
    fx.Seconds(1);
    ASSERT_TRUE(ui->ShowGameUI("TestPopUI"));  // instead of the screen
    for (int i = 0; i < 120 && !ui->IsUILoad("LaterAUI"); ++i) fx.Frame();
    ASSERT_TRUE(ui->IsUILoad("LaterAUI"));
    EXPECT_EQ(queuedOf(repeatTree), 0);

    wanted = true;
    ui->CloseGameUI("TestPopUI");
    fx.Seconds(1);
    ASSERT_TRUE(ui->ShowGameUI("TestPlainUI"));
    EXPECT_EQ(world.PeekToPrepare(), repeatTree);
    fx.Frame(20);
    EXPECT_TRUE(ui->IsUILoad("ModeOnlyUI"));
}

// What moves elsewhere (the board, effects) does not hold back the building of screens likely next; a
// screen's own pop-in does.
TEST_F(UIManagerTest, ScreensAreBuiltAheadWhileOtherThingsMoveButNotDuringAPopIn) {
    fx.Write("UI/LaterAUI.json", kDialog);
    ui->AddScreen(PlainScreen("LaterAUI", EUICanvas::Middle, false, false));
    ui->SetPrepareAhead({{"TestPlainUI", {"TestRepeatUI"}}, {"TestPopUI", {"LaterAUI"}}});
    engine::Node* mover = ui->BottomCanvas()->CreateChild("Mover");
    engine::Tween::Scale(mover, 2.0f, 10.0f);
    ASSERT_TRUE(ui->ShowGameUI("TestPlainUI"));
    // Built within half a second though the mover keeps moving (not after the second of waiting).
    for (int i = 0; i < 30 && !ui->IsUILoad("TestRepeatUI"); ++i) fx.Frame();
    EXPECT_TRUE(ui->IsUILoad("TestRepeatUI"));
    ASSERT_TRUE(ui->ShowGameUI("TestPopUI"));
    engine::Node* panel = ui->GetUITree("TestPopUI")->GetChild(1);
    bool built = false;
    for (int i = 0; i < 50 && !built; ++i) {
        const bool poppingIn = engine::Tween::IsTweening(panel);
        fx.Frame();
        built = ui->IsUILoad("LaterAUI");
        EXPECT_FALSE(built && poppingIn) << "built during the pop-in, frame " << i;
    }
    EXPECT_TRUE(built);
}
