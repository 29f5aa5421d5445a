// Node tree, paths, activation and lifecycle order, deferred destruction, copies and layout math.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "EngineFixture.h"
#include "engine/scene/Node.h"

using namespace engine;

namespace {
// Records every lifecycle call as "<tag>:<hook>".
struct Recorder : ComponentOf<Recorder> {
    // Borrowed from the test and may be null, in which case hooks record nothing. Instantiated
    // copies write to the same log under the same tag.
    std::vector<std::string>* log = nullptr;
    std::string tag;
    // Stands for any node pointer a component may hold, so that copying can be checked for
    // re-pointing it.
    Node* ref = nullptr;
    void Put(const char* hook) {
        if (log) log->push_back(tag + ":" + hook);
    }
    void Awake() override { Put("Awake"); }
    void Start() override { Put("Start"); }
    void Update() override { Put("Update"); }
    void LateUpdate() override { Put("LateUpdate"); }
    void OnEnable() override { Put("OnEnable"); }
    void OnDisable() override { Put("OnDisable"); }
    void OnDestroy() override { Put("OnDestroy"); }
    // Called while a tree is copied. The map leads from original nodes to their copies, and a ref
    // to a node outside the copied tree stays as it was.
    void RemapReferences(const NodeMap& map) override { Remap(ref, map); }
};

// Fills in log and tag before handing the component over, because AddComponent runs Awake and
// OnEnable at once on an active node and those calls would otherwise go unrecorded. The node takes
// ownership; the returned pointer is only borrowed and dies with the component.
Recorder* Attach(Node* n, std::vector<std::string>& log, const std::string& tag) {
    auto r = std::make_unique<Recorder>();
    r->log = &log;
    r->tag = tag;
    return static_cast<Recorder*>(n->AddComponent(std::move(r)));
}
}  // namespace

class SceneTest : public EngineTest {
  protected:
    // A member, so it outlives the host: components still write to it while the world is torn down.
    std::vector<std::string> log;
};

TEST_F(SceneTest, FindsByAbsoluteAndRelativePaths) {
    Node* ui = scene->CreateRoot("UIRoot");
    Node* top = ui->CreateChild("TopCanvas");
    Node* close = top->CreateChild("BG")->CreateChild("Close");
    Scene* extra = host->world().CreateScene("Extra");
    Node* map = extra->CreateRoot("Map_Classic");
    Node* view = map->CreateChild("Scroll View");

    // World lookups start at the root nodes of every loaded scene, with or without the leading
    // slash, while Node::Find starts at the node itself. A path that fails at any step gives null.
    EXPECT_EQ(host->world().Find("/UIRoot/TopCanvas"), top);
    EXPECT_EQ(host->world().Find("UIRoot/TopCanvas/BG/Close"), close);
    EXPECT_EQ(host->world().Find("/Map_Classic/Scroll View"), view);
    EXPECT_EQ(top->Find("BG/Close"), close);
    // The first step up reaches BG, the second TopCanvas.
    EXPECT_EQ(close->Find("../.."), top);
    EXPECT_EQ(top->Find(""), top);
    EXPECT_EQ(host->world().Find("/UIRoot/Missing"), nullptr);
    EXPECT_EQ(top->Find("BG/Close/Deeper"), nullptr);
    EXPECT_EQ(close->GetPath(), "/UIRoot/TopCanvas/BG/Close");
}

TEST_F(SceneTest, SiblingOrderAndReparenting) {
    Node* root = scene->CreateRoot("R");
    Node* a = root->CreateChild("A");
    Node* b = root->CreateChild("B");
    Node* c = root->CreateChild("C");
    // Turns A, B, C into B, C, A; the others close up and keep their order.
    a->SetAsLastSibling();
    EXPECT_EQ(root->GetChild(0), b);
    EXPECT_EQ(root->GetChild(2), a);
    c->SetParent(b);
    EXPECT_EQ(root->ChildCount(), 2);
    EXPECT_EQ(c->parent(), b);
    // C is already below B, so this would make a cycle. The throw must leave the tree usable,
    // since B is moved again right after.
    EXPECT_THROW(b->SetParent(c), std::logic_error);
    b->SetParent(nullptr);  // becomes a root of its scene
    EXPECT_EQ(scene->FindRoot("B"), b);
}

TEST_F(SceneTest, LifecycleRunsInOrder) {
    Node* n = scene->CreateRoot("N");
    Attach(n, log, "a");
    EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
    log.clear();
    // Start waits for the first frame after attaching and runs once, so the second frame has only
    // Update and LateUpdate.
    Frames(2);
    EXPECT_EQ(log,
              (std::vector<std::string>{"a:Start", "a:Update", "a:LateUpdate", "a:Update", "a:LateUpdate"}));
    log.clear();
    // Switching off calls OnDisable immediately, and the frame that follows adds nothing to the
    // log. Switching on again calls OnEnable but not a second Start.
    n->SetActive(false);
    Frames(1);
    n->SetActive(true);
    // The queued node still gets this frame's Update and LateUpdate before its OnDisable and
    // OnDestroy.
    Node::Destroy(n);
    EXPECT_EQ(host->world().Find("/N"), n);  // destruction waits for the end of the frame
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:OnDisable", "a:OnEnable", "a:Update", "a:LateUpdate",
                                             "a:OnDisable", "a:OnDestroy"}));
    EXPECT_EQ(host->world().Find("/N"), nullptr);
}

TEST_F(SceneTest, ActivationFollowsTheHierarchy) {
    Node* parent = scene->CreateRoot("P");
    Node* child = parent->CreateChild("C");
    child->SetActive(false);
    Attach(child, log, "c");
    parent->SetActive(false);
    // Sets only the child's own flag. OnEnable needs that flag and those of all its ancestors, so
    // it comes when the parent is switched on below.
    child->SetActive(true);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(log, (std::vector<std::string>{"c:Awake"}));  // never enabled while a parent is off
    parent->SetActive(true);
    EXPECT_TRUE(child->activeInHierarchy());
    EXPECT_EQ(log.back(), "c:OnEnable");
    Recorder* r = child->GetComponent<Recorder>();
    // Disabling the component alone fires OnDisable even though its node stays active.
    r->SetEnabled(false);
    EXPECT_EQ(log.back(), "c:OnDisable");
    log.clear();
    Frames(1);
    EXPECT_TRUE(log.empty());  // a disabled component gets no Start or Update
}

TEST_F(SceneTest, InstantiateCopiesTreeAndRepointsReferences) {
    Node* src = scene->CreateRoot("Prefab");
    src->rect().SetSizeDelta({40, 50});
    Node* inner = src->CreateChild("Inner");
    Node* outside = scene->CreateRoot("Outside");
    Recorder* r1 = Attach(src, log, "src");
    r1->ref = inner;
    Recorder* r2 = Attach(inner, log, "inner");
    r2->ref = outside;
    // Drops the originals' Awake and OnEnable, so whatever the log holds later comes from the
    // copies.
    log.clear();

    Node* parent = scene->CreateRoot("Parent");
    Node* copy = Node::Instantiate(*src, parent);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), parent);
    EXPECT_EQ(copy->rect().sizeDelta(), (Vec2{40, 50}));
    Node* copyInner = copy->Find("Inner");
    ASSERT_NE(copyInner, nullptr);
    EXPECT_NE(copyInner, inner);
    EXPECT_EQ(copy->GetComponent<Recorder>()->ref, copyInner);     // inside the copy: re-pointed
    EXPECT_EQ(copyInner->GetComponent<Recorder>()->ref, outside);  // outside: kept
    // The whole copy exists before any Awake runs.
    EXPECT_EQ(log, (std::vector<std::string>{"src:Awake", "src:OnEnable", "inner:Awake", "inner:OnEnable"}));
}

TEST_F(SceneTest, DestroyedComponentAndNodeQueues) {
    Node* n = scene->CreateRoot("N");
    Node* child = n->CreateChild("Child");
    Recorder* r = Attach(n, log, "n");
    Attach(child, log, "child");
    // Removal of a single component is queued like that of a node, so GetComponent still finds it
    // until the frame ends.
    Node::Destroy(r);
    EXPECT_EQ(n->GetComponent<Recorder>(), r);
    Frames(1);
    EXPECT_EQ(n->GetComponent<Recorder>(), nullptr);
    Node::Destroy(n);
    Node::Destroy(child);  // already going with its parent: no double teardown
    Frames(1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "child:OnDestroy"), 1);
    EXPECT_EQ(scene->roots().size(), 0u);
}

TEST_F(SceneTest, UnloadingASceneDestroysItsRoots) {
    Scene* extra = host->world().CreateScene("Extra");
    Attach(extra->CreateRoot("X"), log, "x");
    // The result tells whether a scene of that name was found. The frame run afterwards completes
    // the teardown, so the scene and its root are checked only then.
    EXPECT_TRUE(host->world().UnloadScene("Extra"));
    EXPECT_FALSE(host->world().UnloadScene("Nope"));
    Frames(1);
    EXPECT_EQ(host->world().GetScene("Extra"), nullptr);
    EXPECT_EQ(log.back(), "x:OnDestroy");
}

// Layout: a 720 x 1280 screen, a parent of 400 x 300 centred; the child's world rect for a table of settings.
struct LayoutCase {
    const char* what;
    // Anchors are fractions of the parent's rect, the pivot a fraction of the child's own. Size is
    // added to the span between the anchors, so it is the full size only where they coincide, and
    // may be negative to inset a stretched child.
    Vec2 anchorMin, anchorMax, pivot, pos, size;
    Rect expected;  // world rect
};

// Takes the parameter through WithParamInterface because EngineTest already brings in
// testing::Test; TestWithParam would add a second copy of that base.
class LayoutTest : public EngineTest, public ::testing::WithParamInterface<LayoutCase> {};

// The rect follows in two steps. Its size is the anchor span times the parent's size plus the size
// delta; its pivot sits at the matching point between the anchors, moved by the position. For
// "top-left pivot" the anchor is (160, 790), the pivot lands on (170, 770), and a height of 60
// below it gives y = 710.
TEST_P(LayoutTest, ChildRectInParent) {
    const LayoutCase& c = GetParam();
    Node* root = scene->CreateRoot("Root");
    root->rect().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    root->rect().SetSizeDelta({400, 300});  // world rect 160..560 x 490..790
    Node* n = root->CreateChild("N");
    n->rect().SetAnchors(c.anchorMin, c.anchorMax);
    n->rect().SetPivot(c.pivot);
    n->rect().SetAnchoredPosition(c.pos);
    n->rect().SetSizeDelta(c.size);
    Rect r = n->WorldRect();
    EXPECT_NEAR(r.x, c.expected.x, 1e-3) << c.what;
    EXPECT_NEAR(r.y, c.expected.y, 1e-3) << c.what;
    EXPECT_NEAR(r.w, c.expected.w, 1e-3) << c.what;
    EXPECT_NEAR(r.h, c.expected.h, 1e-3) << c.what;
}

// In "stretch inset 20" the width is 400 - 40 = 360 about the centre 360, so x = 180: a delta of
// -40 takes 20 from each side. In "moved pivot" the parent's centre (360, 640) plus (30, 40) is
// directly the lower-left corner.
INSTANTIATE_TEST_SUITE_P(
    Anchors, LayoutTest,
    ::testing::Values(
        LayoutCase{
            "centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {310, 615, 100, 50}},
        LayoutCase{"stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {160, 490, 400, 300}},
        LayoutCase{
            "stretch inset 20", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {180, 510, 360, 260}},
        LayoutCase{"top-left pivot", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {100, 60}, {170, 710, 100, 60}},
        LayoutCase{"bottom-right", {1, 0}, {1, 0}, {1, 0}, {0, 0}, {50, 50}, {510, 490, 50, 50}},
        LayoutCase{"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}, {160, 710, 400, 80}},
        LayoutCase{
            "moved pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {30, 40}, {10, 10}, {390, 680, 10, 10}}));

TEST_F(SceneTest, ScaleRotationAndCachedLayoutFollowChanges) {
    Node* root = scene->CreateRoot("Root");
    root->rect().SetAnchors({0, 0}, {0, 0});
    root->rect().SetAnchoredPosition({100, 100});
    Node* child = root->CreateChild("C");
    child->rect().SetSizeDelta({20, 10});
    EXPECT_EQ(child->WorldPosition(), (Vec2{100, 100}));
    // The child's layout has already been read once, so a parent change must invalidate what was
    // cached below it. The child's 20 x 10 becomes 40 x 20 with its own size delta untouched.
    root->rect().SetLocalScale(2.0f);
    Rect r = child->WorldRect();
    EXPECT_NEAR(r.w, 40, 1e-3);
    EXPECT_NEAR(r.h, 20, 1e-3);
    root->rect().SetRotation(90);
    r = child->WorldRect();  // rotated a quarter turn: width and height swap
    EXPECT_NEAR(r.w, 20, 1e-3);
    EXPECT_NEAR(r.h, 40, 1e-3);
    // The setter has to undo the parent's doubling and quarter turn to find a local position,
    // hence the tolerance when it is read back.
    child->SetWorldPosition({300, 300});
    EXPECT_NEAR(child->WorldPosition().x, 300, 1e-3);
    EXPECT_NEAR(child->WorldPosition().y, 300, 1e-3);
}

TEST_F(SceneTest, CanvasCoversTheScreenAndScalesByWidth) {
    Node* canvas = MakeCanvas("UIRoot");
    canvas->rect().SetSizeDelta({10, 10});  // ignored for a root canvas
    // The height does not affect the scale here: 360 / 720 = 0.5, and 800 / 0.5 gives 1600 units
    // of layout height.
    host->world().SetScreenSize(360, 800);  // half the reference width: scale 0.5
    Rect r = canvas->WorldRect();
    EXPECT_FLOAT_EQ(host->world().scale(), 0.5f);
    EXPECT_FLOAT_EQ(r.w, 720);
    EXPECT_FLOAT_EQ(r.h, 1600);
    // World y grows upwards and screen y downwards, so the layout's top-right corner maps to
    // screen row 0.
    EXPECT_EQ(host->world().WorldToScreen({720, 1600}), (Vec2{360, 0}));
}

// However the worlds end, the current one is always a world still alive: never one that has ended. Two
// hosts torn down in the order they were made used to leave the current world pointing at a freed one.
TEST(WorldCurrent, IsAWorldStillAliveWhateverOrderTheyEndIn) {
    // Creating worlds below replaces the process-wide current one, so it is remembered and put
    // back for later tests.
    World* before = World::Current();
    // Each entry lists creation indices in the order the worlds are destroyed, covering the
    // newest, oldest and middle one ending first.
    const std::vector<std::vector<int>> endings = {{0, 1, 2}, {2, 1, 0}, {1, 0, 2}, {0, 2, 1}, {1, 2, 0}};
    for (const std::vector<int>& order : endings) {
        std::vector<std::unique_ptr<World>> worlds;
        // Fresh sets for each order, since a later world may be allocated at an address an earlier
        // one had. Pointers in ended are compared, never dereferenced.
        std::set<World*> alive, ended;
        for (int i = 0; i < 3; ++i) {
            worlds.push_back(std::make_unique<World>());
            alive.insert(worlds.back().get());
        }
        EXPECT_EQ(World::Current(), worlds.back().get()) << "a new world is current";
        for (int i : order) {
            // Taken before the reset, which leaves the unique_ptr null.
            World* ending = worlds[static_cast<size_t>(i)].get();
            worlds[static_cast<size_t>(i)].reset();
            alive.erase(ending);
            ended.insert(ending);
            // While some of the three remain, the current world must be one of them. After the
            // last has gone, it need only differ from the ended ones, which allows null or a world
            // from before the test.
            if (!alive.empty())
                EXPECT_EQ(alive.count(World::Current()), 1u)
                    << "world " << i << " of order " << order[0] << order[1] << order[2];
            else
                EXPECT_EQ(ended.count(World::Current()), 0u) << "order " << order[0] << order[1] << order[2];
        }
    }
    if (before) before->MakeCurrent();
}
