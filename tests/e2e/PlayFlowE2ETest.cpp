// Plays the real application headless through pointer and key events: toasts, pause and resume, a game
// continued after the application starts again over the same data folder, and the ends of the modes.
// Outcomes are read from the screens' nodes, the preference store and the board objects.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/CommonFunction.h"
#include "support/AppDriver.h"

namespace {

using testsupport::AppDriver;

// Every visible text of a screen's tree that is not empty.
std::vector<std::string> VisibleTexts(const std::string& screen) {
    std::vector<std::string> out;
    engine::Node* tree = UIManager::Instance()->GetUITree(screen);
    if (!tree) return out;
    std::vector<engine::Text*> texts;
    tree->GetComponentsInChildren(texts, false);
    for (engine::Text* t : texts)
        if (t->node()->activeInHierarchy() && !t->text().empty()) out.push_back(t->text());
    return out;
}

TEST(PlayFlowE2E, SecondToastReplacesTheFirstAndKeepsItsOwnTwoSeconds) {
    testsupport::TempDir work;
    AppDriver app(work.path);
    ASSERT_TRUE(app.WaitForMenu());

    CommonFunction::ShowHint("first notice");
    app.Frames(60);  // one second into the first toast
    ASSERT_TRUE(app.Showing("HintUI"));
    CommonFunction::ShowHint("second notice");
    app.Frame();
    EXPECT_EQ(VisibleTexts("HintUI"), std::vector<std::string>{"second notice"});

    // Past the first toast's two seconds the second one is still up: its own time counts.
    app.Frames(90);
    EXPECT_TRUE(app.Showing("HintUI"));
    EXPECT_EQ(VisibleTexts("HintUI"), std::vector<std::string>{"second notice"});
    // ...and it goes when its two seconds are over.
    EXPECT_TRUE(app.RunUntil([] { return !AppDriver::Showing("HintUI"); }, 60));
}

}  // namespace
