// Templates: nodes, rects and components from JSON, text ids, node links, prefab references, scene loading,
// and error messages that name the file, the node path and the field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "EngineFixture.h"
#include "engine/template/TemplateLoader.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// Checks how TemplateLoader turns JSON, given as a string or as files in a temporary folder, into
// node trees that are then instantiated into a scene. Counter counts Awake calls in a static,
// which lets a test tell loading a template from instantiating it. The loader's cache and text
// resolver are shared between tests, so the fixture clears them around each one. Valid templates
// are checked through the nodes and components they produce, and broken ones through the text of
// the TemplateError they throw.
struct Counter : ComponentOf<Counter> {
    static inline int awakes = 0;
    void Awake() override { ++awakes; }
};
}  // namespace

// The folder is named after the process, not the test, so tests in one process reuse the same
// paths one after another. Clearing the cache keeps a file written by one test from being answered
// with a tree loaded by an earlier one.
class TemplateTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir = fs::temp_directory_path() / ("tenfold_tpl_" + std::to_string(::getpid()));
        // An output stream does not create missing folders, so Common must exist before Write is
        // given a path inside it.
        fs::create_directories(dir / "Common");
        TemplateLoader::ClearCache();
    }
    void TearDown() override {
        TemplateLoader::SetTextResolver(nullptr);
        TemplateLoader::ClearCache();
        fs::remove_all(dir);
        EngineTest::TearDown();
    }
    // The unnamed stream is destroyed at the end of its statement, which flushes and closes the
    // file before the path is returned to a caller that loads it.
    std::string Write(const std::string& rel, const std::string& text) {
        std::ofstream(dir / rel) << text;
        return (dir / rel).string();
    }
    fs::path dir;
};

TEST_F(TemplateTest, BuildsNodesRectsAndComponents) {
    // The resolver puts the id into its result, so the later check for "text#42" proves that both
    // the lookup and the number came through.
    TemplateLoader::SetTextResolver([](int id) { return "text#" + std::to_string(id); });
    auto tree = TemplateLoader::FromString(R"({
      "name": "PauseUI", "rect": {"stretch": true},
      "components": [{"type": "CanvasGroup", "alpha": 0.5, "blocksRaycasts": false}],
      "children": [
        {"name": "BG", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 120],
                                "pos": [0, -10], "scale": 2, "rotation": 5},
         "components": [{"type": "Image", "color": "#FF000080", "sprite": "panel", "raycastTarget": false}],
         "children": [
           {"name": "Title", "components": [{"type": "Text", "textId": 42, "fontSize": 40,
                                              "alignment": "MiddleCenter", "color": "#102030", "wrap": false}]},
           {"name": "Close", "active": false, "components": [{"type": "Image"},
                                              {"type": "Button", "sound": "btn_close", "target": "."}]}]},
        {"name": "Scroll", "components": [{"type": "ScrollRect", "content": "Viewport/Content",
                                           "viewport": "Viewport", "movementType": "Clamped"}],
         "children": [{"name": "Viewport", "components": [{"type": "RectMask"}],
                       "children": [{"name": "Content"}]}]}
      ]})",
                                           "PauseUI.json");
    // Instantiate makes a copy under UIRoot; the checks below look at that copy, not at the loaded
    // tree.
    Node* ui = Node::Instantiate(*tree, scene->CreateRoot("UIRoot"));
    // The template gives no anchors for this node: "stretch": true alone sets the upper anchor to
    // (1, 1).
    EXPECT_EQ(ui->rect().anchorMax(), (Vec2{1, 1}));
    EXPECT_EQ(ui->GetComponent<CanvasGroup>()->alpha(), 0.5f);
    EXPECT_FALSE(ui->GetComponent<CanvasGroup>()->blocksRaycasts);
    Node* bg = ui->Find("BG");
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->rect().sizeDelta(), (Vec2{0, 120}));
    EXPECT_EQ(bg->rect().anchoredPosition(), (Vec2{0, -10}));
    // A single number for scale applies to both axes, so 2 becomes (2, 2).
    EXPECT_EQ(bg->rect().localScale(), (Vec2{2, 2}));
    EXPECT_EQ(bg->rect().rotation(), 5);
    auto* img = bg->GetComponent<Image>();
    EXPECT_EQ(img->sprite(), "panel");
    EXPECT_FALSE(img->raycastTarget());
    // The last two hex digits of #FF000080 are the alpha: 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(img->color().a, 128 / 255.0f, 1e-6);
    auto* title = ui->Find("BG/Title")->GetComponent<Text>();
    EXPECT_EQ(title->text(), "text#42");
    EXPECT_EQ(title->textId, 42);
    EXPECT_EQ(title->fontSize(), 40);
    EXPECT_EQ(title->alignment(), TextAnchor::MiddleCenter);
    EXPECT_FALSE(title->wrap());
    Node* close = ui->Find("BG/Close");
    // Find also returns inactive nodes, otherwise this line would have no node to look at.
    EXPECT_FALSE(close->activeSelf());
    EXPECT_EQ(close->GetComponent<Button>()->sound, "btn_close");
    // The target "." means the node that carries the Button itself.
    EXPECT_EQ(close->GetComponent<Button>()->targetGraphic, close);
    auto* sr = ui->Find("Scroll")->GetComponent<ScrollRect>();
    // Link paths in the JSON start at the node holding the component, so "Viewport/Content" there
    // is "Scroll/Viewport/Content" when searched from the root of the copy.
    EXPECT_EQ(sr->content, ui->Find("Scroll/Viewport/Content"));  // links point into the copy
    EXPECT_EQ(sr->viewport, ui->Find("Scroll/Viewport"));
    EXPECT_EQ(sr->movementType, MovementType::Clamped);
}

TEST_F(TemplateTest, LoadedTemplateIsInertUntilInstantiated) {
    // Registration has to come before Load, since a component type the loader does not know is an
    // error.
    TemplateLoader::RegisterComponent("Counter",
                                      [](TemplateContext&) { return std::make_unique<Counter>(); });
    std::string path = Write("Item.json", R"({"name": "Item", "components": [{"type": "Counter"}]})");
    // The count is static and survives from one run of the test to the next when tests are
    // repeated in one process.
    Counter::awakes = 0;
    auto tpl = TemplateLoader::Load(path);
    // Loading has already built the component, yet Awake must not run before an instance exists.
    EXPECT_EQ(Counter::awakes, 0);
    EXPECT_EQ(TemplateLoader::Load(path), tpl);  // cached
    Node* parent = scene->CreateRoot("P");
    tpl->Instantiate(parent);
    tpl->Instantiate(parent);
    // One Awake for each of the two instances, and still none for the template they were copied
    // from.
    EXPECT_EQ(Counter::awakes, 2);
    EXPECT_EQ(parent->ChildCount(), 2);
}

TEST_F(TemplateTest, PrefabReferencesAndScenes) {
    Write("Common/Row.json", R"({"name": "Row", "rect": {"size": [700, 60]},
                                "children": [{"name": "Cell", "components": [{"type": "Image"}]}]})");
    // The prefab is named without the temporary folder, so the loader has to find it starting from
    // the location of the scene file. The first reference replaces the name and position, the
    // second takes the prefab as it stands.
    std::string scenePath = Write("Map.json", R"({"roots": [
        {"name": "Map_Classic", "children": [
            {"template": "Common/Row.json", "name": "Row0", "rect": {"pos": [0, -60]}},
            {"template": "Common/Row.json"}]},
        {"name": "UIRoot", "components": [{"type": "Canvas", "sortOrder": 1}]}]})");
    Scene* s = host->world().LoadScene(scenePath);
    ASSERT_NE(s, nullptr);
    // The JSON holds no scene name; it comes from the file name without its extension.
    EXPECT_EQ(s->name(), "Map");
    Node* row0 = host->world().Find("/Map_Classic/Row0");
    ASSERT_NE(row0, nullptr);
    EXPECT_EQ(row0->rect().sizeDelta(), (Vec2{700, 60}));        // from the referenced file
    EXPECT_EQ(row0->rect().anchoredPosition(), (Vec2{0, -60}));  // overridden here
    // The reference without a name keeps the prefab's own, "Row", and the prefab's children come
    // along with it.
    EXPECT_NE(host->world().Find("/Map_Classic/Row/Cell"), nullptr);
    EXPECT_NE(host->world().Find("/UIRoot")->GetComponent<Canvas>(), nullptr);
    host->world().UnloadScene("Map");
    // The lookup waits for a frame, so the test does not demand that the nodes vanish inside
    // UnloadScene itself.
    Frames(1);
    EXPECT_EQ(host->world().Find("/Map_Classic"), nullptr);
}

// Broken templates: the message names the file, the node path and the field.
struct BrokenCase {
    const char* what;
    const char* json;
    // Pieces that must all occur in the message, in whatever order. The file name is not listed
    // because the test checks it for every case.
    std::vector<std::string> mentions;
};

// Each case runs as a test of its own with the full fixture, so it starts with an empty cache and
// cannot be affected by the case before it.
class BrokenTemplateTest : public TemplateTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenTemplateTest, ThrowsWithLocation) {
    const BrokenCase& c = GetParam();
    try {
        // No file of this name is written: the second argument tells the loader what to call the
        // source in its messages.
        TemplateLoader::FromString(c.json, "Broken.json");
        // Reached only when nothing was thrown. An exception of another type passes the handler
        // below and also fails the test.
        FAIL() << c.what << ": no error";
    } catch (const TemplateError& e) {
        std::string msg = e.what();
        EXPECT_NE(msg.find("Broken.json"), std::string::npos) << msg;
        for (auto& m : c.mentions) EXPECT_NE(msg.find(m), std::string::npos) << c.what << ": " << msg;
    }
}

// The number cases each cross a different limit. 1e400 is above the largest double, about 1.8e308,
// so the JSON parser refuses it. 1e39 is a valid double but above the largest float, about 3.4e38,
// and 9000000000 is above the largest 32-bit int, 2147483647. That last value fits an int, but as
// a font size it breaks the limit of 1000. Misspelt keys such as "sise" and "chidren" are
// deliberate: unknown fields must be reported, not ignored. A child without a usable name appears
// in the path as "?".
INSTANTIATE_TEST_SUITE_P(
    Errors, BrokenTemplateTest,
    ::testing::Values(
        BrokenCase{"not json", "{\"name\": ", {"not valid JSON"}},
        BrokenCase{"no name", R"({"children": []})", {"'name'"}},
        BrokenCase{"unknown component",
                   R"({"name": "A", "children": [{"name": "B", "components": [{"type": "Sprocket"}]}]})",
                   {"/A/B", "Sprocket"}},
        BrokenCase{"bad colour",
                   R"({"name": "A", "components": [{"type": "Image", "color": "red"}]})",
                   {"/A", "'color'"}},
        BrokenCase{"wrong type",
                   R"({"name": "A", "components": [{"type": "Text", "fontSize": "big"}]})",
                   {"'fontSize'", "number"}},
        BrokenCase{"best fit below nothing",
                   R"({"name": "A", "components": [{"type": "Text", "bestFit": true, "minSize": 0}]})",
                   {"/A", "'minSize'", "positive"}},
        BrokenCase{"best fit above the font size",
                   R"({"name": "A", "components": [{"type": "Text", "fontSize": 20, "bestFit": true,
                       "minSize": 24}]})",
                   {"/A", "'minSize'", "fontSize"}},
        BrokenCase{"bad rect", R"({"name": "A", "rect": {"size": [1]}})", {"'size'"}},
        BrokenCase{"unknown rect field", R"({"name": "A", "rect": {"sise": [1, 2]}})", {"rect.sise"}},
        BrokenCase{"typo in node field", R"({"name": "A", "chidren": []})", {"'chidren'"}},
        BrokenCase{"dangling link",
                   R"({"name": "A", "components": [{"type": "ScrollRect", "content": "Nope"}]})",
                   {"/A", "'content'", "Nope"}},
        BrokenCase{
            "bad animation",
            R"({"name": "A", "components": [{"type": "Animator", "defaultState": "Open", "states": {}}]})",
            {"'defaultState'", "Open"}},
        BrokenCase{"name of the wrong type", R"({"name": 7})", {"'name'", "expected a string"}},
        BrokenCase{"child name of the wrong type",
                   R"({"name": "A", "children": [{"name": 7}]})",
                   {"/A/?", "'name'", "expected a string"}},
        BrokenCase{"animation field of the wrong type",
                   R"({"name": "A", "components": [{"type": "Animator", "states": {"Open": {"next": 3}}}]})",
                   {"/A", "components[0]", "type must be string"}},
        BrokenCase{"font size beyond any text",
                   R"({"name": "A", "components": [{"type": "Text", "fontSize": 2147483647}]})",
                   {"/A", "'fontSize'", "1000"}},
        BrokenCase{
            "number beyond a double", R"({"name": "A", "rect": {"pos": [1e400, 0]}})", {"not valid JSON"}},
        BrokenCase{"number beyond a float",
                   R"({"name": "A", "rect": {"pos": [1e39, 0]}})",
                   {"/A", "'pos'", "out of range"}},
        BrokenCase{"integer beyond an int",
                   R"({"name": "A", "components": [{"type": "Canvas", "sortOrder": 9000000000}]})",
                   {"/A", "'sortOrder'", "out of range"}},
        BrokenCase{"missing prefab",
                   R"({"name": "A", "children": [{"template": "Nowhere.json"}]})",
                   {"Nowhere.json", "cannot open"}}));

// The prefab names its own file, so following the reference would never end. The loader must
// notice that the file is still being loaded and throw; without that check the test would recurse
// until the stack ran out.
TEST_F(TemplateTest, SelfIncludingPrefabIsAnError) {
    std::string path = Write("Loop.json", R"({"name": "Loop", "children": [{"template": "Loop.json"}]})");
    try {
        TemplateLoader::Load(path);
        FAIL() << "no error";
    } catch (const TemplateError& e) {
        EXPECT_NE(std::string(e.what()).find("includes itself"), std::string::npos) << e.what();
    }
}
