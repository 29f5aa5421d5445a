// Desktop keys and focus loss, board effects and their pools, the scroll stick and the idle signal.
#include "InputFixture.h"
#include "engine/ui/Selectable.h"
#include "foundation/ui/ScreenCalls.h"
#include "gameplay/input/DesktopInput.h"
#include "gameplay/input/MapEffectManager.h"
#include "gameplay/input/NoTouchHandler.h"
#include "gameplay/input/ScrollSpeedBtn.h"
#include "gameplay/input/ScrollSpeedControl.h"

namespace {
// A stand-in game screen: the buttons the keys press, each counting its clicks.
struct FakeGameUI {
    // Keyed by the button's path under the root. Reading a path that was never clicked yields 0,
    // so a test can compare counts before the first press.
    std::map<std::string, int> clicks;
    engine::Node* root = nullptr;
    // Root has to be set before the first Add, which compares each parent with it to form the
    // path. The listeners keep a pointer to this object, so it must stay alive for as long as its
    // buttons can be clicked.
    void Build(engine::Scene* scene) {
        root = scene->CreateRoot("GameUI");
        engine::Node* normal = root->CreateChild("NormalBtn");
        for (const char* name : {"Tip", "Undo", "Add", "Refresh"}) Add(normal, name);
        Add(root, "Pause");
    }
    void Add(engine::Node* parent, const std::string& name) {
        auto* b = parent->CreateChild(name)->AddComponent<engine::Button>();
        // Add(normal, "Tip") counts under "NormalBtn/Tip", while Add(root, "Pause") counts under
        // plain "Pause".
        std::string path = (parent == root ? "" : "NormalBtn/") + name;
        b->onClick.AddListener([this, path] { ++clicks[path]; });
    }
};
}  // namespace

class CompanionTest : public SelectInputTest {};

TEST_F(CompanionTest, KeysPressTheGameScreenButtonsOnlyDuringPlay) {
    FakeGameUI ui;
    ui.Build(scene);
    scene->FindRoot("Input")->AddComponent<DesktopInput>();
    Board({1, 9, 2, 8});
    struct Case {
        engine::Key key;
        bool ctrl;
        const char* button;
    };
    // H presses Tip once, U and Ctrl+Z share Undo, A and Space share Add, so the loop ends at Tip
    // 1, Undo 2, Add 2.
    const Case cases[] = {{engine::Key::H, false, "NormalBtn/Tip"},
                          {engine::Key::U, false, "NormalBtn/Undo"},
                          {engine::Key::Z, true, "NormalBtn/Undo"},
                          {engine::Key::A, false, "NormalBtn/Add"},
                          {engine::Key::Space, false, "NormalBtn/Add"}};
    // Running totals, not per-case counts. All three are compared after every press, so a key that
    // also clicks a neighbouring button fails too.
    int expectedUndo = 0, expectedAdd = 0, expectedTip = 0;
    for (const Case& c : cases) {
        host->Key(c.key, c.ctrl);
        std::string b = c.button;
        (b == "NormalBtn/Undo" ? expectedUndo : b == "NormalBtn/Add" ? expectedAdd : expectedTip)++;
        EXPECT_EQ(ui.clicks["NormalBtn/Undo"], expectedUndo) << b;
        EXPECT_EQ(ui.clicks["NormalBtn/Add"], expectedAdd) << b;
        EXPECT_EQ(ui.clicks["NormalBtn/Tip"], expectedTip) << b;
    }
    host->Key(engine::Key::Z);  // Z without Ctrl does nothing
    EXPECT_EQ(ui.clicks["NormalBtn/Undo"], expectedUndo);
    // In Dynamic the add button is hidden and the refresh button takes the key.
    ui.root->Find("NormalBtn/Add")->SetActive(false);
    host->Key(engine::Key::Space);
    EXPECT_EQ(ui.clicks["NormalBtn/Refresh"], 1);
    // Paused (a dialog is open): keys do nothing.
    GameManager::Instance().SetPlayState(true, true);
    // H clicked Tip in the loop above, so an unchanged count here comes from the pause and not
    // from an unbound key.
    host->Key(engine::Key::H);
    EXPECT_EQ(ui.clicks["NormalBtn/Tip"], expectedTip);
}

TEST_F(CompanionTest, LosingFocusDuringAGamePausesOnce) {
    FakeGameUI ui;
    ui.Build(scene);
    auto* keys = scene->FindRoot("Input")->AddComponent<DesktopInput>();
    // Connects the component to the host's event, so that the Invoke calls below reach it.
    host->onLifecycle.AddListener([keys](engine::LifecycleEvent e) { keys->OnLifecycle(e); });
    Board({1, 9});
    host->onLifecycle.Invoke(engine::LifecycleEvent::FocusGained);
    EXPECT_EQ(ui.clicks["Pause"], 0);
    host->onLifecycle.Invoke(engine::LifecycleEvent::FocusLost);
    EXPECT_EQ(ui.clicks["Pause"], 1);
    GameManager::Instance().SetPlayState(false, false);  // no game: no pause
    host->onLifecycle.Invoke(engine::LifecycleEvent::FocusLost);
    EXPECT_EQ(ui.clicks["Pause"], 1);
}

TEST_F(CompanionTest, FocusLossWithoutAGameScreenCancelsAimingAndOpensThePauseDialog) {
    std::vector<std::string> opened;
    // Only openings are recorded; closings still go to the screen manager.
    ScreenCalls::Route({[&](std::string_view name, const ScreenArgs&) {
                            opened.emplace_back(name);
                            return true;
                        },
                        nullptr, nullptr});
    auto* keys = scene->FindRoot("Input")->AddComponent<DesktopInput>();
    Board({1, 9});
    // Puts the board into bomb aiming, so that the focus loss has something to cancel: afterwards
    // the handler is off and the selection type is back to Merge.
    boom->EnableHandler();
    keys->OnLifecycle(engine::LifecycleEvent::FocusLost);
    // The route holds a reference to the local list of names, so it must be gone before this test
    // returns.
    ScreenCalls::Reset();
    EXPECT_FALSE(boom->IsEnable());
    EXPECT_EQ(SelectHandler::SelectType, ESelectType::Merge);
    EXPECT_EQ(opened, std::vector<std::string>{"PauseUI"});
}

TEST_F(CompanionTest, EffectsPlayAtTheCellAndReturnToTheirPools) {
    engine::Node* effRoot = scene->CreateRoot("Effects");
    effRoot->SetFillsScreen(true);
    auto* effects = effRoot->AddComponent<MapEffectManager>();
    for (auto* slot :
         {&effects->eff_baoZha, &effects->eff_hengPai, &effects->eff_xiaoChu, &effects->eff_flyNumber}) {
        *slot = effRoot->CreateChild("Template");
        (*slot)->AddComponent<engine::Image>();
    }
    effects->_effParent = effRoot;
    effects->Awake();  // pools are made when the templates are set
    Board({1, 9, 2, 8});
    ASSERT_EQ(BoardCompanionsOf().Effects, effects);
    // Awake leaves two idle copies in the pool. The two removals below use up exactly those, which
    // is why countAll is still 2 at the end.
    EXPECT_EQ(effects->XiaochuPool().countInactive(), 2);

    // Removal without delay starts at once, over the cell.
    effects->ShowXiaoChu(cells[2]->GetComponent<FakeCell>(), 0.0f);
    EXPECT_EQ(effects->XiaochuPool().countActive(), 1);
    // With a delay of 0.1 s it starts 0.1 s later.
    effects->ShowXiaoChu(cells[3]->GetComponent<FakeCell>(), 0.1f);
    EXPECT_EQ(effects->XiaochuPool().countActive(), 1);
    // Frames are a sixtieth of a second: 7 of them make about 0.117 s, just past the 0.1 s delay.
    Run(7);
    EXPECT_EQ(effects->XiaochuPool().countActive(), 2);
    // By now the first effect has run 67 frames and the delayed one about 61, so both are past
    // their second.
    Run(60);
    EXPECT_EQ(effects->XiaochuPool().countActive(), 0) << "each removal effect returns after a second";
    EXPECT_EQ(effects->XiaochuPool().countAll, 2) << "reused, not created again";

    // A crossed-out pair plays its removal effects through the board, and they go back.
    Tap(0);
    Tap(1);
    EXPECT_TRUE(Crossed(0) && Crossed(1));
    EXPECT_EQ(effects->XiaochuPool().countActive(), 1);
    // 70 frames are about 1.17 s, which leaves room for an effect that starts a little after the
    // tap.
    Run(70);
    EXPECT_EQ(effects->XiaochuPool().countActive(), 0);

    // The flying digit lands after half a second, returns to its pool and then runs the completion.
    bool landed = false;
    IFlyTween* fly = effects->FlyNumber(2, engine::Color{1, 0, 0, 1}, cells[2]->GetComponent<FakeCell>(),
                                        cells[3]->GetComponent<FakeCell>(), [&] { landed = true; });
    ASSERT_NE(fly, nullptr);
    EXPECT_TRUE(fly->IsPlaying());
    EXPECT_EQ(effects->FlyNumberPool().countActive(), 1);
    // 29 frames are 0.483 s, just short of the landing; the next two bring it to 0.517 s, just
    // past it.
    Run(29);
    EXPECT_FALSE(landed);
    Run(2);
    EXPECT_TRUE(landed);
    EXPECT_FALSE(fly->IsPlaying());
    EXPECT_EQ(effects->FlyNumberPool().countActive(), 0);

    // The explosion is centred over its cell.
    effects->ShowBaoZha(cells[3]->GetComponent<FakeCell>());
    // The search goes by name, so the explosion's own template is ruled out by pointer. A later
    // match replaces an earlier one, which leaves the last active child.
    engine::Node* shown = nullptr;
    for (auto& c : effRoot->children())
        if (c->activeSelf() && c.get() != effects->eff_baoZha && c->name() == "Template") shown = c.get();
    ASSERT_NE(shown, nullptr);
    EXPECT_NEAR(shown->WorldRect().Center().x, cells[3]->WorldRect().Center().x, 0.01f);
    EXPECT_NEAR(shown->WorldRect().Center().y, cells[3]->WorldRect().Center().y, 0.01f);
}

class StickTest : public SelectInputTest {
  public:
    // Both pointers belong to the scene. They dangle once the stick's node is destroyed, until
    // MakeStick sets them again.
    ScrollSpeedControl* stick = nullptr;
    ScrollSpeedBtn* knob = nullptr;
    // The Btn and Force children are in place before the control is added to their parent, and one
    // frame runs before a test uses it.
    void MakeStick() {
        engine::Node* root = scene->CreateRoot("Stick");
        root->SetFillsScreen(true);
        engine::Node* self = root->CreateChild("ScrollSpeedControl");
        self->rect().SetSizeDelta({160, 160});
        knob = self->CreateChild("Btn")->AddComponent<ScrollSpeedBtn>();
        knob->node()->AddComponent<engine::Image>();
        self->CreateChild("Force");
        stick = self->AddComponent<ScrollSpeedControl>();
        stick->Speed = 10.0f;
        Run(1);
    }
};

TEST_F(StickTest, ShownOnlyWhenSwitchedOnDuringAGameOnABoardTallerThanTheView) {
    MakeStick();
    // The view is 600 units: 10 rows, so the stick shows once the last row is at least 7.
    std::vector<int> fiveRows(45, 1);
    // 45 digits at nine to a row fill rows 0 to 4, below the limit of 7.
    Board(fiveRows);
    GameManager::Instance().RaiseGameStart();
    EXPECT_EQ(stick->LineCountInSight(), 7);
    EXPECT_FALSE(stick->IsShown()) << "switched off";
    stick->SetScrollBtnState(true);
    EXPECT_FALSE(stick->IsShown()) << "5 rows fit in the view";
    std::vector<int> eightRows(72, 1);
    // 72 digits fill rows 0 to 7, so the last row sits exactly on the limit.
    map->Init(eightRows, true);
    stick->OnMapChange(map.get());
    EXPECT_TRUE(stick->IsShown());
    LevelManager::Instance().GameMode = EGameMode::Survival;
    stick->OnMapChange(map.get());
    EXPECT_FALSE(stick->IsShown()) << "never in Survival";
    // Back to Classic, so that Survival can't be the reason the stick is hidden after the game
    // ends.
    LevelManager::Instance().GameMode = EGameMode::Classic;
    stick->OnMapChange(map.get());
    GameManager::Instance().OnGameEnd.Invoke(true);
    EXPECT_FALSE(stick->IsShown()) << "hidden outside games";
    // The switch is stored beyond the life of the stick, so it's turned off again to keep later
    // tests from starting with it on.
    stick->SetScrollBtnState(false);
}

TEST_F(StickTest, PullingTheKnobScrollsAtTheSpeedAndReleaseStops) {
    MakeStick();
    std::vector<int> rows(180, 1);
    // The fixture turns inertia off. With it on, the check after the release also shows that no
    // leftover motion carries the rows on.
    scroll->inertia = true;  // the board's view as the scene sets it
    Board(rows);
    GameManager::Instance().RaiseGameStart();
    stick->SetScrollBtnState(true);
    ASSERT_TRUE(stick->IsShown());
    const engine::Vec2 k = host->world().WorldToScreen(knob->node()->WorldRect().Center());
    host->PointerDown(k.x, k.y);
    host->PointerMove(k.x, k.y + 20);
    host->PointerMove(k.x, k.y + 50);  // 50 pixels down = 50 units at this size
    // The pull is measured from the press point, so it's 50 units and not 20 + 50; times the Speed
    // of 10 that gives 500 units a second.
    EXPECT_NEAR(stick->BtnSpeed().y, 500.0f, 0.5f);
    const float y0 = content->rect().anchoredPosition().y;
    // Six frames are 0.1 s, about 50 units at this speed; the check asks for more than 40 to leave
    // some slack.
    Run(6);
    EXPECT_GT(content->rect().anchoredPosition().y, y0 + 40.0f) << "rows move up";
    host->PointerUp(k.x, k.y + 50);
    EXPECT_EQ(stick->BtnSpeed().y, 0.0f);
    const float y1 = content->rect().anchoredPosition().y;
    // Had the speed lingered, three frames would move the rows by about 25 units.
    Run(3);
    EXPECT_NEAR(content->rect().anchoredPosition().y, y1, 0.01f) << "stops at once";
    stick->SetScrollBtnState(false);
}

TEST_F(StickTest, SwitchAndPlaceSurviveARestart) {
    MakeStick();
    stick->SetScrollBtnState(true);
    stick->SetBtnPos(-150.7f, 420.2f);
    // Destroying the control and building a new one stands in for the restart: the new one can
    // know the switch and the place only from what was stored.
    engine::Node::Destroy(stick->node());
    Run(1);
    MakeStick();
    EXPECT_TRUE(ScrollSpeedControl::IsOpenScrollBtn());
    // Fractions are cut towards zero: -150.7 becomes -150, where rounding would give -151.
    EXPECT_EQ(stick->AnchorPosition(), (engine::Vec2{-150, 420}));
    stick->SetScrollBtnState(false);
}

TEST_F(CompanionTest, IdleActionRepeatsEachPeriodAndABoardChangeRestartsTheCount) {
    auto* idle = scene->FindRoot("Input")->AddComponent<NoTouchHandler>();
    Board({1, 9, 2, 8, 3, 7});
    int fired = 0;
    idle->StartTimer(1.0f, map.get(), [&] { ++fired; });
    // One frame more than the period of one second.
    Run(61);
    EXPECT_EQ(fired, 1);
    Run(30);
    Tap(2);
    Tap(3);  // a merge changes the board
    // About 47 frames after the merge. Without the restart some 80 would have passed since the
    // first firing, and the action would have run again.
    Run(45);
    EXPECT_EQ(fired, 1);
    // Now about 67 frames after the merge, so the restarted period is over.
    Run(20);
    EXPECT_EQ(fired, 2);
    idle->StopTimer();
    // Two full periods, in which a timer still running would have fired.
    Run(120);
    EXPECT_EQ(fired, 2);
}
