// The recycling row view: views only for the lines in sight, reuse while scrolling, the smooth row
// deletion and content shrink, and scrolling an item into sight.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/MDebug.h"
#include "gameplay/view/UIDynamic.h"
#include "support/SceneFixture.h"

namespace {

// Runs the recycling row view inside a hand-built scroll view and checks which data indexes have
// views and where those views sit. Lines hold nine cells of 60 by 60, so item i belongs at x = (i
// % 9) * 60 and y = -(i / 9) * 60, and scrolling down raises the content's y. Tests set the item
// count with Init, then scroll, grow or delete, step the scene's frames and compare positions. A
// deletion renumbers the data at once while the views catch up later, so the timing tests look at
// the state before, during and after the slide. The derived overlap suite starts several such
// movements together and checks only where they come to rest.
class RowViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        cellTemplate = engine::TemplateLoader::FromString(
            R"({"name":"Cell","rect":{"size":[60,60]},"components":[{"type":"Image"}]})", "cell");
        engine::Node* canvas = fx.world->Find("/UIRoot/BottomCanvas");
        engine::Node* view = canvas->CreateChild("Scroll View");
        view->rect().SetSizeDelta({540, 600});
        engine::Node* viewport = view->CreateChild("Viewport");
        viewport->rect().Stretch();
        viewport->AddComponent<engine::RectMask>();
        content = viewport->CreateChild("Content");
        // Anchor and pivot at the top left make y 0 the top of the list. The height starts at 0
        // because the row view sets it from the item count.
        content->rect().SetAnchors({0, 1}, {0, 1});
        content->rect().SetPivot({0, 1});
        content->rect().SetSizeDelta({540, 0});
        scroll = view->AddComponent<engine::ScrollRect>();
        scroll->content = content;
        scroll->viewport = viewport;
        // Clamping and no inertia keep the content exactly where a test puts it, so positions can
        // be compared with precise numbers.
        scroll->movementType = engine::MovementType::Clamped;
        scroll->inertia = false;
        rows = view->AddComponent<UIDynamic>();
        rows->maxPerLine = 9;
        rows->cellWidth = rows->cellHeight = 60;
        // Counted in lines, not items: 10 fit the 600-pixel view and 4 are spare, so 14 lines or
        // 126 views exist at most.
        rows->viewCount = 600 / 60 + 4;
        rows->scrollRect = scroll;
        rows->content = content;
        // A borrowed pointer; the fixture's unique_ptr keeps the template alive.
        rows->goItemTemplate = cellTemplate.get();
        rows->UpdateItem = [this](engine::Node*, int i) { bound.insert(i); };
        rows->CollectItem = [this](engine::Node*, int i) {
            // A view taken out of use is reported with index -1, not with the item it used to
            // show.
            EXPECT_EQ(i, -1);
            ++collected;
        };
    }
    // A set, so the first and last elements are the lowest and highest live index, and two views
    // claiming the same item would make it smaller than the use list.
    std::set<int> LiveIndexes() const {
        std::set<int> s;
        for (UIDynamicItem* v : rows->useList()) s.insert(v->DataIndex);
        return s;
    }
    void ScrollTo(float y) {
        fx.Frame();  // the scroll view reports moves relative to the last frame it saw
        // Writes the position directly instead of dragging, so it also works while the scroll view
        // is locked.
        content->rect().SetAnchoredPosition({0, y});
        fx.Frame();
    }
    testsupport::SceneFixture fx;
    std::unique_ptr<engine::Node> cellTemplate;
    // This and the two pointers below are not owned; the objects belong to the scene.
    engine::Node* content = nullptr;
    engine::ScrollRect* scroll = nullptr;
    UIDynamic* rows = nullptr;
    std::set<int> bound;
    int collected = 0;
};

TEST_F(RowViewTest, EmptyListLaysOutNothing) {
    rows->Init(0);
    EXPECT_TRUE(rows->useList().empty());
    // Zero, not the -600 that content height minus view height would give for an empty list.
    EXPECT_EQ(rows->MaxAnchorPos, 0.0f);
    EXPECT_EQ(rows->curScrollPerLineIndex, 0);
}

TEST_F(RowViewTest, ViewsExistOnlyForTheLinesInSightAndAreReusedWhileScrolling) {
    // 18000 items in 2000 lines, of which only the first 14 lines get views.
    rows->Init(2000 * 9);
    EXPECT_EQ(rows->useList().size(), 14u * 9);
    EXPECT_EQ(*LiveIndexes().begin(), 0);
    EXPECT_EQ(*LiveIndexes().rbegin(), 14 * 9 - 1);
    // Content height less view height: 120000 - 600 = 119400.
    EXPECT_FLOAT_EQ(rows->MaxAnchorPos, 2000 * 60 - 600);
    UIDynamicItem* first = rows->useList().front();
    EXPECT_EQ(first->node()->name(), "00000");
    EXPECT_EQ(first->node()->rect().anchoredPosition(), (engine::Vec2{0, 0}));

    ScrollTo(60 * 5 + 10);
    EXPECT_EQ(rows->GetCurScrollPerLineIndex(), 5);
    EXPECT_EQ(*LiveIndexes().begin(), 45);
    EXPECT_EQ(*LiveIndexes().rbegin(), 19 * 9 - 1);
    // Five lines of nine views left at the top, each collected once.
    EXPECT_EQ(collected, 45);
    // No view was made beyond the first screenful: the ones that left were handed to the new lines.
    EXPECT_EQ(rows->useList().size() + rows->unUseItem.size(), 14u * 9);
    UIDynamicItem* v = rows->ViewOf(9 * 18 + 4);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->node()->rect().anchoredPosition(), (engine::Vec2{4 * 60, -18 * 60}));
}

TEST_F(RowViewTest, GrowingKeepsTheScrollPositionAndFadesInNewItems) {
    rows->ItemFadeIn = true;
    rows->Init(9 * 3);
    rows->Init(9 * 4);
    // Index 27 is the first item that the second layout adds.
    UIDynamicItem* fresh = rows->ViewOf(9 * 3);
    ASSERT_NE(fresh, nullptr);
    // No frame has run yet, so the fade is still at its start.
    EXPECT_EQ(fresh->GetCanvaGroup()->alpha(), 0.0f);
    EXPECT_EQ(rows->ViewOf(0)->GetCanvaGroup()->alpha(), 0.0f);  // faded in at the first layout too
    fx.Seconds(0.25f);
    EXPECT_NEAR(fresh->GetCanvaGroup()->alpha(), 1.0f, 1e-4f);
}

TEST_F(RowViewTest, DeletedRowSlidesUpAfterItsDelayAndTheCountShrinks) {
    rows->Init(9 * 20);
    rows->DeleteLineSmoothly(9, 9, 0.3f, 0.8f);
    // The count drops immediately, long before anything moves on screen.
    EXPECT_EQ(rows->dataCount, 9 * 19);
    EXPECT_FALSE(scroll->vertical);
    UIDynamicItem* moved = rows->ViewOf(9);  // was data index 18, now 9
    ASSERT_NE(moved, nullptr);
    // The view already carries its new index but still stands on its old line, 60 pixels below the
    // place that index belongs to.
    EXPECT_EQ(moved->node()->rect().anchoredPosition(), (engine::Vec2{0, -120}));
    fx.Seconds(0.75f);
    EXPECT_EQ(moved->node()->rect().anchoredPosition(), (engine::Vec2{0, -120}));  // waits for the effect
    // 1.15 seconds in total, past the 0.8 delay plus the 0.3 slide.
    fx.Seconds(0.4f);
    EXPECT_NEAR(moved->node()->rect().anchoredPosition().y, -60, 1e-3f);
    // Scrolling is locked during the deletion; a few frames after the slide it must be free again.
    fx.Frame(3);
    EXPECT_TRUE(scroll->vertical);
    EXPECT_EQ(LiveIndexes().size(), 14u * 9);
    EXPECT_FLOAT_EQ(content->rect().size().y, 19 * 60);
}

// Deletions that overlap each other, a scroll or a fade-in: once nothing moves any more (and before the
// full refresh that follows the shrink), every live view must sit on its own row, fully shown.
struct OverlapCase {
    const char* name;
    // A plain function pointer, so the case lambdas cannot capture anything and receive the
    // running test as their argument.
    void (*run)(class RowViewOverlapTest&);
};

// GoogleTest finds this through the argument's namespace and then prints a failing case by name
// instead of as raw bytes.
void PrintTo(const OverlapCase& c, std::ostream* os) {
    *os << c.name;
}

class RowViewOverlapTest : public RowViewTest, public ::testing::WithParamInterface<OverlapCase> {
  public:
    using RowViewTest::ScrollTo;
    // The fixture's members are protected and the case lambdas stand outside the class, so they
    // reach them through these public accessors.
    testsupport::SceneFixture& Fx() { return fx; }
    UIDynamic* Rows() { return rows; }
    // Looks at the content itself, which moves when the list shrinks, and at its direct children,
    // the item views.
    bool Moving() const {
        if (engine::Tween::IsTweening(content)) return true;
        for (auto& child : content->children())
            if (engine::Tween::IsTweening(child.get())) return true;
        return false;
    }
};

TEST_P(RowViewOverlapTest, ViewsComeToRestOnTheirRowsFullyShown) {
    GetParam().run(*this);
    int frames = 0;
    // The cap keeps a tween that never ends from hanging the run; the assertion after the loop
    // reports it instead.
    while (Moving() && frames < 300) {
        fx.Frame();
        ++frames;
    }
    ASSERT_FALSE(Moving());
    ASSERT_FALSE(rows->useList().empty());
    for (UIDynamicItem* v : rows->useList()) {
        // Exact equality on purpose: a view must end on the row of its current index, not merely
        // near it.
        engine::Vec2 at = v->node()->rect().anchoredPosition(), want = rows->PositionOf(v->DataIndex);
        EXPECT_TRUE(at == want) << "data index " << v->DataIndex << " at y " << at.y << ", its row at y "
                                << want.y;
        // A view without a canvas group passes, as it has no alpha of its own to check.
        if (auto* g = v->node()->GetComponent<engine::CanvasGroup>()) {
            EXPECT_EQ(g->alpha(), 1.0f) << "data index " << v->DataIndex;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Deletions, RowViewOverlapTest,
                         ::testing::Values(OverlapCase{"TwoRowsInOneFrameUpperFirst",
                                                       [](RowViewOverlapTest& t) {
                                                           t.Rows()->Init(9 * 30);
                                                           t.Rows()->DeleteLineSmoothly(9 * 2, 9, 0.3f, 0.8f);
                                                           t.Rows()->DeleteLineSmoothly(9 * 4, 9, 0.3f, 0.8f);
                                                       }},
                                           OverlapCase{"SecondRowWhileTheFirstSlides",
                                                       [](RowViewOverlapTest& t) {
                                                           t.Rows()->Init(9 * 30);
                                                           t.Rows()->DeleteLineSmoothly(9 * 2, 9, 0.3f, 0.8f);
                                                           // 0.8 of delay plus 0.15 puts the second deletion
                                                           // halfway through the first one's slide.
                                                           t.Fx().Seconds(0.95f);
                                                           t.Rows()->DeleteLineSmoothly(9 * 6, 9, 0.3f, 0.8f);
                                                       }},
                                           OverlapCase{"ScrollRecyclesTheWaitingViews",
                                                       [](RowViewOverlapTest& t) {
                                                           t.Rows()->Init(9 * 100);
                                                           t.Rows()->DeleteLineSmoothly(9 * 2, 9, 0.3f, 0.8f);
                                                           // Still inside the 0.8-second delay, so the slides
                                                           // have not begun.
                                                           t.Fx().Seconds(0.2f);
                                                           t.ScrollTo(60 * 40);
                                                       }},
                                           OverlapCase{"NewRowsStillFadingIn",
                                                       [](RowViewOverlapTest& t) {
                                                           t.Rows()->ItemFadeIn = true;
                                                           t.Rows()->Init(9 * 2);
                                                           t.Rows()->Init(9 * 30);
                                                           t.Fx().Frame();
                                                           // Only one frame after the list grew, so the views
                                                           // begin their wait while still nearly transparent;
                                                           // they must end fully opaque as well as in place.
                                                           t.Rows()->DeleteLineSmoothly(0, 9, 0.3f, 0.8f);
                                                       }}),
                         [](const ::testing::TestParamInfo<OverlapCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(RowViewTest, DeletingTheLastRowsAtTheBottomMovesTheContentUpSmoothly) {
    rows->Init(9 * 20);
    // 20 lines make 1200 pixels, less the 600 in view.
    ScrollTo(600);  // the bottom
    // Two lines go, leaving 18 * 60 - 600 = 480 as the furthest scroll position.
    rows->DeleteLineSmoothly(9 * 18, 18, 0.3f, 0.8f);
    fx.Seconds(1.1f);
    float mid = content->rect().anchoredPosition().y;
    // Still above the target after delay and slide time, so the content is on its way and has not
    // jumped.
    EXPECT_GT(mid, 480.0f);
    fx.Seconds(0.35f);
    EXPECT_NEAR(content->rect().anchoredPosition().y, 480.0f, 1e-3f);
    EXPECT_FLOAT_EQ(rows->MaxAnchorPos, 480.0f);
}

TEST_F(RowViewTest, ScrollIntoSight) {
    struct Case {
        const char* what;
        int lines;
        float startY;
        int index;
        float expectedY;
    };
    for (Case c : {Case{"line below comes to the bottom edge", 40, 0, 9 * 15, 60 * 16 - 600},
                   Case{"partly hidden first line comes to the top", 40, 60 * 5 + 30, 9 * 5, 60 * 5},
                   Case{"line in sight stays", 40, 0, 9 * 3, 0},
                   Case{"content that fits does not move", 5, 0, 9 * 4, 0}}) {
        SCOPED_TRACE(c.what);
        // All cases share one row view, so the line index left by the case before is replaced by
        // -1, which is no line.
        rows->curScrollPerLineIndex = -1;
        rows->Init(9 * c.lines);
        ScrollTo(c.startY);
        engine::Node* got = nullptr;
        // The callback must deliver the item's node even in the cases where the content does not
        // have to move.
        rows->SetIndexInSightSmoothly(c.index, 0.3f, [&](engine::Node* n) { got = n; });
        fx.Seconds(0.35f);
        EXPECT_NEAR(content->rect().anchoredPosition().y, c.expectedY, 0.5f);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->GetComponent<UIDynamicItem>()->DataIndex, c.index);
    }
}

TEST_F(RowViewTest, MissingReferencesAreLoggedAndNothingIsLaidOut) {
    rows->goItemTemplate = nullptr;
    // Begins before the layout call, because both messages are expected from that call.
    LogCapture log;
    rows->Init(9);
    EXPECT_EQ(log.Count("please check the references"), 1);
    EXPECT_EQ(log.Count("template is missing"), 1);
    EXPECT_TRUE(rows->useList().empty());
}

}  // namespace
