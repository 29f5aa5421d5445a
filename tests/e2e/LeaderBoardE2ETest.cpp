// The leaderboard through the real headless application: opened from the menu's button, the guest placed by
// score among 49 rivals with medals for the first three, head pictures and flags arriving, the list scrolled
// by the mouse wheel on recycled rows, the tabs, the back key, and the rivals kept for the next opening.
// Opened a second after the menu, its first frame finds every picture and text made ahead. A list of a
// thousand rows scrolls through on the same few row views. Logged in through the loopback
// social service, the player's row shows their name and downloaded picture and the friend tab their friends.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/render/Picture.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "foundation/ui/ScreenCalls.h"
#include "gameplay/view/UIDynamic.h"
#include "meta/DownloadUtil.h"
#include "meta/LeaderBoardManager.h"
#include "meta/UserManager.h"
#include "meta/screen/LeaderBoardUI.h"
#include "support/AppDriver.h"
#include "support/FirebaseServer.h"
#include "support/HttpTestUtil.h"
#include "support/LocalHttpServer.h"
#include "support/OnlineApp.h"
#include "support/SocialFixture.h"

namespace {

using testsupport::AppDriver;
using testsupport::RunUntilAnswered;

LeaderBoardUI* Screen() {
    return dynamic_cast<LeaderBoardUI*>(UIManager::Instance()->GetGameUI("LeaderBoardUI"));
}

UIDynamic* Rows() {
    engine::Node* list = AppDriver::UINode("LeaderBoardUI", "Content/List");
    return list ? list->GetComponent<UIDynamic>() : nullptr;
}

// Every row view in use shows the entry it is bound to; returns the data indexes in sight.
std::vector<int> CheckBoundRows(const std::vector<RankInfo>& entries) {
    std::vector<int> shown;
    for (UIDynamicItem* view : Rows()->useList()) {
        const int i = view->DataIndex;
        EXPECT_GE(i, 0);
        if (i < 0 || i >= static_cast<int>(entries.size())) continue;
        shown.push_back(i);
        EXPECT_EQ(AppDriver::TextOf(view->node()->Find("Name")), entries[i].User.Name) << "row " << i;
        EXPECT_EQ(AppDriver::TextOf(view->node()->Find("Score")), std::to_string(entries[i].User.Score));
        const bool medal = entries[i].Rank <= 3;
        EXPECT_EQ(view->node()->Find("Badge")->activeInHierarchy(), medal) << "row " << i;
        EXPECT_EQ(view->node()->Find("Rank")->activeInHierarchy(), !medal) << "row " << i;
    }
    std::sort(shown.begin(), shown.end());
    return shown;
}

// The mouse wheel over the list, one notch a frame, until `done` or `frames` pass.
bool WheelUntil(AppDriver& app, float notches, const std::function<bool()>& done, int frames) {
    engine::Node* list = AppDriver::UINode("LeaderBoardUI", "Content/List");
    engine::Vec2 p = app.host->world().WorldToScreen(list->WorldRect().Center());
    for (int i = 0; i < frames && !done(); ++i) {
        app.host->At(app.FrameNumber() + 1,
                     [p, notches](engine::HeadlessHost& h) { h.Wheel(p.x, p.y, notches); });
        app.Frame();
    }
    app.Frames(30);
    return done();
}

TEST(LeaderBoardE2E, OpensFromTheMenuPlacesTheGuestScrollsSwitchesTabsAndGoesBack) {
    testsupport::TempDir work;
    std::vector<std::string> firstNames;
    {
        AppDriver app(work.path);
        ASSERT_TRUE(app.WaitForMenu());
        // A guest in the second tier (1000 to 5000): the menu's widget shows the lifetime score.
        UserManager::Instance().GuestScore.SetValue(2600);
        MessageCenter::SendMessage(MessageID::USER_SCORE_CHANGE);
        EXPECT_EQ(AppDriver::TextAt("MenuUI", "RankItem/Num/Text"), "2600/5000");

        ASSERT_TRUE(app.Tap("MenuUI", "Bottom/LeaderBoard"));
        ASSERT_TRUE(app.RunUntil([] { return AppDriver::Showing("LeaderBoardUI"); }, 30));
        app.Frames(5);
        LeaderBoardUI* ui = Screen();
        ASSERT_NE(ui, nullptr);
        EXPECT_EQ(ui->ShownType(), ELeaderboardType::Global);
        const std::vector<RankInfo> entries = ui->Entries();
        ASSERT_EQ(entries.size(), 50u);
        // Ordered by score, ranks 1 to 50, the guest (no id) among them where the score places it.
        int guest = -1;
        for (size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].Rank, static_cast<int>(i) + 1);
            if (i) {
                EXPECT_GE(entries[i - 1].User.Score, entries[i].User.Score);
            }
            if (entries[i].User.ID.empty()) {
                guest = static_cast<int>(i);
            } else {
                EXPECT_EQ(entries[i].User.ID.rfind("ai_", 0), 0u);
            }
            firstNames.push_back(entries[i].User.Name);
        }
        ASSERT_GE(guest, 0);
        EXPECT_EQ(entries[guest].User.Score, 2600);
        EXPECT_EQ(AppDriver::TextAt("LeaderBoardUI", "Content/Self/Name"), "Guest");
        EXPECT_EQ(AppDriver::TextAt("LeaderBoardUI", "Content/Self/Score"), "2600/5000");
        EXPECT_EQ(AppDriver::TextAt("LeaderBoardUI", "Content/Self/Rank"), "#" + std::to_string(guest + 1));
        EXPECT_EQ(AppDriver::TextAt("LeaderBoardUI", "Content/Self/Percent"),
                  "Top " + std::to_string(LeaderBoardUI::Percentile(guest + 1, 50)) + "%");
        std::vector<int> shown = CheckBoundRows(entries);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.front(), 0);
        const size_t views = Rows()->useList().size() + Rows()->unUseItem.size();
        EXPECT_LT(views, 15u);  // rows in sight and a few spares, not fifty

        // The pictures come in over the next frames: the drawn head of the first rival and its flag.
        UIDynamicItem* top = Rows()->ViewOf(0);
        ASSERT_NE(top, nullptr);
        auto* pic = top->node()->Find("Head/Pic")->GetComponent<engine::Image>();
        auto* flag = top->node()->Find("Flag")->GetComponent<engine::Image>();
        ASSERT_TRUE(
            app.RunUntil([&] { return pic->sprite() != "defaultHead" && flag->node()->activeSelf(); }, 120));
        EXPECT_EQ(pic->sprite(),
                  DownloadUtil::SpriteOfResource("Textures/headicons/" + entries[0].User.ID.substr(3)));
        std::string country = entries[0].User.Country;
        std::transform(country.begin(), country.end(), country.begin(), ::tolower);
        EXPECT_EQ(flag->sprite(), "flag_" + country);

        // Wheel down to the end: the last rows are bound on the same views, the invite button under them.
        auto atEnd = [] { return Rows()->content->rect().anchoredPosition().y >= Rows()->MaxAnchorPos - 1; };
        ASSERT_TRUE(WheelUntil(app, -1, atEnd, 120));
        shown = CheckBoundRows(entries);
        EXPECT_EQ(shown.back(), 49);
        EXPECT_EQ(Rows()->useList().size() + Rows()->unUseItem.size(), views);
        engine::Node* invite = AppDriver::UINode("LeaderBoardUI", "Content/List/Viewport/Content/Invite");
        engine::Node* last = Rows()->ViewOf(49)->node();
        EXPECT_LT(invite->WorldRect().Center().y, last->WorldRect().Center().y);
        EXPECT_TRUE(app.Touchable(invite));

        // The friend tab asks a guest to log in; the global tab brings the list back.
        ASSERT_TRUE(app.Tap("LeaderBoardUI", "Content/Tabs/Friend"));
        app.Frames(2);
        EXPECT_EQ(ui->ShownType(), ELeaderboardType::Friend);
        EXPECT_TRUE(AppDriver::UINode("LeaderBoardUI", "Content/NotLogin")->activeInHierarchy());
        EXPECT_FALSE(AppDriver::UINode("LeaderBoardUI", "Content/List")->activeInHierarchy());
        EXPECT_TRUE(AppDriver::UINode("LeaderBoardUI", "Content/NotLogin/Reward")->activeInHierarchy());
        // Without a social service set up (no online.json) the login starts nothing and the screen stays.
        ASSERT_TRUE(app.Tap("LeaderBoardUI", "Content/NotLogin/Login"));
        app.Frames(5);
        EXPECT_TRUE(AppDriver::Showing("LeaderBoardUI"));
        EXPECT_FALSE(UserManager::Instance().IsLogin);
        ASSERT_TRUE(app.Tap("LeaderBoardUI", "Content/Tabs/Global"));
        app.Frames(2);
        EXPECT_EQ(ui->ShownType(), ELeaderboardType::Global);
        EXPECT_TRUE(AppDriver::UINode("LeaderBoardUI", "Content/List")->activeInHierarchy());
        EXPECT_EQ(ui->Entries().size(), 50u);

        // The back key closes it and the menu is there again.
        app.Key(engine::Key::Escape);
        ASSERT_TRUE(app.RunUntil([] { return !AppDriver::Showing("LeaderBoardUI"); }, 30));
        EXPECT_TRUE(AppDriver::Showing("MenuUI"));
        EXPECT_FALSE(AppDriver::Showing("MessageBoxUI"));  // not the quit question
    }
    // Started again: within the same tier the same rivals come back.
    AppDriver again(work.path);
    ASSERT_TRUE(again.WaitForMenu());
    again.Frames(30);  // the menu settles before it is tapped, as a player's first tap comes
    ASSERT_TRUE(again.Tap("MenuUI", "Bottom/LeaderBoard"));
    ASSERT_TRUE(again.RunUntil([] { return AppDriver::Showing("LeaderBoardUI"); }, 30));
    std::set<std::string> before(firstNames.begin(), firstNames.end()), after;
    for (const RankInfo& r : Screen()->Entries()) after.insert(r.User.Name);
    EXPECT_EQ(before, after);
}

// What the player sees of a leaderboard row, its own row, and every part it shows.
struct ShownRow {
    std::string name, score, rank, head, flag;
    bool operator==(const ShownRow&) const = default;
};
std::ostream& operator<<(std::ostream& out, const ShownRow& r) {
    return out << r.name << " " << r.score << " " << r.rank << " " << r.head << " " << r.flag;
}
ShownRow RowShown(engine::Node* row, bool self) {
    auto sprite = [row](const char* path) {
        engine::Node* n = row->Find(path);
        return n && n->activeSelf() ? n->GetComponent<engine::Image>()->sprite() : std::string("-");
    };
    ShownRow r{AppDriver::TextOf(row->Find("Name")), AppDriver::TextOf(row->Find("Score")),
               row->Find("Rank")->activeSelf() ? AppDriver::TextOf(row->Find("Rank")) : sprite("Badge"),
               sprite("Head/Pic"), sprite("Flag")};
    if (self)
        r.rank += " " + AppDriver::TextOf(row->Find("Percent")) + " " + AppDriver::TextOf(row->Find("Tier"));
    return r;
}
// The rows in sight by data index, the player's own row last.
std::vector<ShownRow> Shown(engine::Node* tree) {
    auto* rows = tree->Find("Content/List")->GetComponent<UIDynamic>();
    std::vector<ShownRow> shown(static_cast<size_t>(rows->viewCount) + 1);
    for (UIDynamicItem* view : rows->useList())
        if (view->DataIndex >= 0 && view->DataIndex < rows->viewCount)
            shown[static_cast<size_t>(view->DataIndex)] = RowShown(view->node(), false);
    shown.back() = RowShown(tree->Find("Content/Self"), true);
    return shown;
}

// Opened a second after the menu showed, the leaderboard was built ahead with the pictures and texts its
// first frame shows: that frame makes no texture, and it shows the rows, names, scores, heads and flags
// (and the player's own row) that the rows were built with and that stay once everything has settled.
TEST(LeaderBoardE2E, OpenedASecondAfterTheMenuItsFirstFrameFindsEveryPictureAndTextMade) {
    testsupport::TempDir work;
    testsupport::AppConfig drawn;
    drawn.render = true;
    AppDriver app(work.path, drawn);
    ASSERT_TRUE(app.WaitForMenu());
    // A second on the menu, and as long as it takes after it (each frame's share of the work ahead is
    // measured in time, so a busy machine gets through less of it): the screens likely next are built and
    // their textures made, and the rivals' pictures the list asked for have come in.
    app.Frames(60);
    DownloadUtil& loads = DownloadUtil::Instance();
    ASSERT_TRUE(app.RunUntil(
        [&] {
            return loads.WaitingCount() == 0 && loads.RunningCount() == 0 &&
                   !app.host->world().HasPrepareAhead();
        },
        3000));
    auto* renderer = dynamic_cast<engine::SdlRenderer*>(app.host->renderer());
    ASSERT_NE(renderer, nullptr);
    engine::Node* tree = UIManager::Instance()->GetUITree("LeaderBoardUI");
    ASSERT_NE(tree, nullptr) << "built ahead on the menu";
    const std::vector<ShownRow> ahead = Shown(tree);
    const uint64_t made = renderer->texturesMade;
    ScreenCalls::ShowUI("LeaderBoardUI");
    app.Frame();
    ASSERT_TRUE(AppDriver::Showing("LeaderBoardUI"));
    EXPECT_EQ(renderer->texturesMade, made) << "the first frame made pictures or texts";
    const std::vector<ShownRow> first = Shown(tree);
    app.Frames(45);  // any picture still to come has come
    const std::vector<ShownRow> settled = Shown(tree);
    EXPECT_EQ(first, settled);
    EXPECT_EQ(ahead, settled);
    // A real list: rivals with their drawn heads and flags, the guest's own row placed.
    ASSERT_EQ(settled.size(), static_cast<size_t>(Rows()->viewCount) + 1);
    for (size_t i = 0; i + 1 < settled.size(); ++i) {
        EXPECT_FALSE(settled[i].name.empty()) << "row " << i;
        if (settled[i].name == "Guest") continue;
        EXPECT_EQ(settled[i].head.rfind("head_", 0), 0u) << settled[i];
        EXPECT_EQ(settled[i].flag.rfind("flag_", 0), 0u) << settled[i];
    }
    EXPECT_EQ(settled.back().name, "Guest");
}

TEST(LeaderBoardE2E, AThousandRowsScrollThroughOnTheSameRowViews) {
    testsupport::TempDir work;
    AppDriver app(work.path);
    ASSERT_TRUE(app.WaitForMenu());
    app.Frames(30);
    ASSERT_TRUE(app.Tap("MenuUI", "Bottom/LeaderBoard"));
    ASSERT_TRUE(app.RunUntil([] { return AppDriver::Showing("LeaderBoardUI"); }, 30));
    std::vector<RankInfo> many;
    for (int i = 0; i < 1000; ++i) {
        RankInfo r;
        r.User.ID = "ai_" + std::to_string(i % 230 + 1);
        r.User.Name = "Player " + std::to_string(i + 1);
        r.User.Country = "DE";
        r.User.Score = 100000 - i * 7;
        r.Rank = i + 1;
        many.push_back(r);
    }
    MessageCenter::SendMessage(MessageID::UI_LEADERBOARD_SHOW_GLOBAL, many);
    app.Frame();
    ASSERT_EQ(Screen()->Entries().size(), 1000u);
    const size_t views = Rows()->useList().size() + Rows()->unUseItem.size();
    auto* scroll = AppDriver::UINode("LeaderBoardUI", "Content/List")->GetComponent<engine::ScrollRect>();
    std::set<int> seen;
    // From the top to the bottom in steps of a little under a screen, checking every bound row on the way.
    for (float pos = 1.0f; pos >= 0.0f; pos -= 0.01f) {
        scroll->SetVerticalNormalizedPosition(pos);
        app.Frame();
        for (int i : CheckBoundRows(many)) seen.insert(i);
        ASSERT_EQ(Rows()->useList().size() + Rows()->unUseItem.size(), views);
    }
    scroll->SetVerticalNormalizedPosition(0.0f);
    app.Frame();
    for (int i : CheckBoundRows(many)) seen.insert(i);
    EXPECT_TRUE(seen.count(0));
    EXPECT_TRUE(seen.count(999));
    EXPECT_GT(seen.size(), 900u);  // no stretch of rows skipped on the way down
}

engine::Image* HeadOf(engine::Node* row) {
    engine::Node* pic = row ? row->Find("Head/Pic") : nullptr;
    return pic ? pic->GetComponent<engine::Image>() : nullptr;
}

TEST(LeaderBoardE2E, ALoggedInPlayerSeesTheirNameAndPictureAndTheirFriends) {
    if (!FirebaseServer::Installed())
        GTEST_SKIP() << "database server not installed (run tools/install-deps.sh)";
    KeepLoopbackOffProxies();
    FirebaseServer db;
    ASSERT_TRUE(db.Ready());
    // The profile pictures come from a picture server of their own: a PNG for the player, a JPEG for Ken.
    LocalHttpServer pictures;
    auto file = [](engine::PictureFormat format, uint32_t argb) {
        return engine::EncodePicture(*engine::Picture::Make(64, 64, std::vector<uint32_t>(64 * 64, argb)),
                                     format);
    };
    pictures.SetReply("/mara.png", {200, file(engine::PictureFormat::Png, 0xFFE05050)});
    pictures.SetReply("/ken.jpg", {200, file(engine::PictureFormat::Jpeg, 0xFF3050E0)});
    SocialFixture::Settings settings;
    settings.player.PicUrl = pictures.Url("/mara.png");
    settings.friends[2].PicUrl = pictures.Url("/ken.jpg");
    SocialFixture social(settings);
    testsupport::TempDir work;
    testsupport::WriteOnlineSettings(work.path, db.Url(), social.Url());

    AppDriver app(work.path);
    ASSERT_TRUE(testsupport::TapLoginOnTheFirstLoginPage(app));
    ASSERT_TRUE(RunUntilAnswered(app, [] { return UserManager::Instance().IsGetScore; }));
    // The first launch goes on into the tutorial and shows the login reward; the leaderboard is opened over
    // them here (the other tests come in by the menu's button).
    app.Frames(30);
    if (AppDriver::Showing("RewardUI")) UIManager::Instance()->CloseGameUI("RewardUI");
    ScreenCalls::ShowUI("LeaderBoardUI");
    ASSERT_TRUE(app.RunUntil([] { return AppDriver::Showing("LeaderBoardUI"); }, 30));
    EXPECT_EQ(AppDriver::TextAt("LeaderBoardUI", "Content/Self/Name"), "Mara Quell");
    ASSERT_EQ(Screen()->Entries().size(), 50u);
    engine::Image* self = HeadOf(AppDriver::UINode("LeaderBoardUI", "Content/Self"));
    ASSERT_NE(self, nullptr);
    ASSERT_TRUE(RunUntilAnswered(app, [&] { return self->picture() != nullptr; }));
    EXPECT_EQ(self->picture()->width, 64);
    EXPECT_EQ(self->picture()->argb[0], 0xFFE05050u);
    EXPECT_EQ(pictures.CountRequests("/mara.png"), 1);

    // The friend tab: the three friends and the player, with Ken's picture; Lea has none and keeps the
    // default head.
    AppDriver::UINode("LeaderBoardUI", "Content/Tabs/Friend")->GetComponent<engine::Toggle>()->SetIsOn(true);
    ASSERT_TRUE(RunUntilAnswered(app, [] { return Screen()->Entries().size() == 4; }));
    app.Frames(2);
    EXPECT_FALSE(AppDriver::UINode("LeaderBoardUI", "Content/NotLogin")->activeInHierarchy());
    auto rowOf = [](const std::string& name) -> engine::Node* {
        for (UIDynamicItem* view : Rows()->useList())
            if (AppDriver::TextOf(view->node()->Find("Name")) == name) return view->node();
        return nullptr;
    };
    ASSERT_TRUE(RunUntilAnswered(app, [&] {
        engine::Image* ken = HeadOf(rowOf("Ken"));
        return ken && ken->picture() != nullptr;
    }));
    EXPECT_EQ(HeadOf(rowOf("Lea"))->sprite(), "defaultHead");
    EXPECT_EQ(rowOf("Mara Quell")->GetComponent<engine::Image>()->sprite(), "lb_row_me");
}

}  // namespace
