// The back key on the end-of-game dialogs of the real application: it leaves the way the dialog's own back
// or home button does (to the main menu, with the record that button leaves), never into the pause dialog of
// the game screen below.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "board/MapBase.h"
#include "board/NumNode.h"
#include "gameplay/view/NumItem.h"
#include "support/AppDriver.h"

namespace {

using testsupport::AppDriver;

MapBase* CurMap() {
    return LevelManager::Instance().CurMap;
}

void TapNode(AppDriver& app, NumNode* node) {
    ASSERT_NE(node, nullptr);
    ASSERT_NE(node->Item, nullptr) << "the cell is on screen";
    app.Tap(NumItemNode(node->Item));
    app.Frames(3);
}

struct EndCase {
    const char* name;
    const char* modeButton;
    const char* recordKey;
    const char* dialog;
    std::function<void()> plant;          // the saved game, written before the first frame
    std::function<void(AppDriver&)> end;  // plays to the dialog
    int framesUntilButtonsAnswer;
};

TEST(EndDialogsE2E, BackKeyOnTheWinAndLoseDialogsDoesWhatTheirHomeButtonDoes) {
    const EndCase cases[] = {
        {"win", "Modes/Dynamic", "Dynamic_key_CurNodeList", "GameWinUI",
         [] { engine::PrefsStore::Current().SetString("Dynamic_key_CurNodeList", "5,5"); },
         [](AppDriver& app) {
             TapNode(app, CurMap()->NodeList[0]);
             TapNode(app, CurMap()->NodeList[1]);
         },
         30},
        {"lose", "Modes/Survival", "Survival_key_CurNodeList", "GameLoseUI", [] {},
         [](AppDriver& app) {
             for (int adds = 0; adds < 5 && !AppDriver::Showing("GameLoseUI"); ++adds) {
                 app.Tap("GameUI", "NormalBtn/Add");
                 app.Frames(40);
             }
         },
         30},
        {"level lose", "Modes/Classic", "Classic_key_CurNodeList", "NewClassicLoseUI",
         [] {
             auto& store = engine::PrefsStore::Current();
             store.SetString("Classic_key_CurNodeList", "1,9,2,3");
             store.SetInt("key_GameManager_AddCount", 0);
         },
         [](AppDriver& app) {
             TapNode(app, CurMap()->NodeList[0]);
             TapNode(app, CurMap()->NodeList[1]);
         },
         110},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir work;
        AppDriver app(work.path);
        c.plant();
        ASSERT_TRUE(app.WaitForMenu());
        ASSERT_TRUE(app.EnterMode(c.modeButton));
        c.end(app);
        ASSERT_TRUE(app.RunUntil([&] { return AppDriver::Showing(c.dialog); }, 60));
        app.Frame();  // the end-of-frame commit
        const std::string ended = engine::PrefsStore::Current().GetString(c.recordKey);

        if (c.framesUntilButtonsAnswer > 30) {
            app.Frames(10);
            app.Key(engine::Key::Escape);  // the buttons do not answer yet, nor does the back key
            app.Frames(10);
            EXPECT_TRUE(AppDriver::Showing(c.dialog));
            EXPECT_FALSE(AppDriver::Showing("PauseUI"));
        }
        app.Frames(c.framesUntilButtonsAnswer);
        app.Key(engine::Key::Escape);
        app.Frames(30);
        EXPECT_FALSE(AppDriver::Showing(c.dialog));
        EXPECT_FALSE(AppDriver::Showing("PauseUI"));
        EXPECT_FALSE(AppDriver::Showing("GameUI"));
        EXPECT_TRUE(AppDriver::Showing("MenuUI"));
        // The lose dialogs' home buttons deal a fresh board at once; a won board leaves none.
        const std::string record = engine::PrefsStore::Current().GetString(c.recordKey);
        if (std::string(c.name) == "win")
            EXPECT_EQ(record, "");
        else
            EXPECT_NE(record, ended);
    }
}

}  // namespace
