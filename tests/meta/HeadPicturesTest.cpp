// The head picture download queue and the head icon requests, against a loopback server: at most three
// loads at once and one started per frame, the time-out, answers that are no picture, the cache and the
// delivery to the rows one frame after a load, and the pictures a screen built ahead gives its rows.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Http.h"
#include "engine/platform/Log.h"
#include "engine/render/Assets.h"
#include "engine/render/Picture.h"
#include "foundation/Scheduler.h"
#include "meta/DownloadUtil.h"
#include "meta/HeadIconManager.h"
#include "support/LocalHttpServer.h"

namespace {

// A small picture of one colour, as a file of the given format.
std::string PictureFile(engine::PictureFormat format, int w = 100, int h = 100, uint32_t argb = 0xFF3080C0) {
    auto p = engine::Picture::Make(w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, argb));
    return engine::EncodePicture(*p, format);
}

struct Received {
    int icons = 0, flags = 0;
    engine::TextureRef icon, flag;
};

class Row : public IHeadIconRequester {
  public:
    Received got;
    void SetIcon(const engine::TextureRef& t) override {
        ++got.icons;
        got.icon = t;
    }
    void SetFlag(const engine::TextureRef& t) override {
        ++got.flags;
        got.flag = t;
    }
};

// The game's own sprite folder, for as long as a test holds it.
struct ShippedSprites {
    ShippedSprites() {
        engine::Assets::ClearSpriteFolders();
        engine::Assets::AddSpriteFolder(std::string(TENFOLD_SOURCE_RESOURCES) + "/Image");
    }
    ~ShippedSprites() { engine::Assets::ClearSpriteFolders(); }
};

class HeadPictures : public ::testing::Test {
  protected:
    void SetUp() override {
        util().SettleDelay = [] { return 0.0f; };
        previousSink = engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::Error) errors.emplace_back(line);
        });
        server.SetReply("/a.png", {200, PictureFile(engine::PictureFormat::Png)});
        server.SetReply("/b.jpg", {200, PictureFile(engine::PictureFormat::Jpeg)});
        server.SetReply("/c.png", {200, PictureFile(engine::PictureFormat::Png, 40, 30)});
    }
    void TearDown() override {
        engine::Log::SetSink(previousSink);
        engine::Http::Shutdown();
    }
    static DownloadUtil& util() { return DownloadUtil::Instance(); }
    static HeadIconManager& heads() { return HeadIconManager::Instance(); }

    // One frame as the game runs it: answers handed out, the scheduler (deliveries), the queue.
    static void Frame() {
        engine::Http::Poll();
        Scheduler::Instance().Update();
        util().Update();
    }
    // Frames until `done`, waiting a little for the server between them; false after 30 seconds (a limit
    // for a broken run only: a loaded machine may be slow, and `done` ends the wait at once).
    static bool FramesUntil(const std::function<bool()>& done) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Frame();
        }
        return true;
    }
    int ErrorsContaining(std::string_view text) const {
        int n = 0;
        for (const std::string& e : errors) n += e.find(text) != std::string::npos;
        return n;
    }

    LocalHttpServer server;
    std::vector<std::string> errors;
    engine::Log::Sink previousSink;
};

TEST_F(HeadPictures, DecodesPngAndJpegAndRefusesAnythingElse) {
    struct Case {
        const char* name;
        std::string bytes;
        int width;  // 0: refused
    };
    const std::string png = PictureFile(engine::PictureFormat::Png, 12, 7);
    const Case cases[] = {
        {"png", png, 12},
        {"jpeg", PictureFile(engine::PictureFormat::Jpeg, 100, 100), 100},
        {"truncated png", png.substr(0, png.size() / 2), 0},
        {"html error page", "<html><body>Not found</body></html>", 0},
        {"empty", "", 0},
        {"svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"/>", 0},
    };
    for (const Case& c : cases) {
        std::string why;
        auto picture = engine::DecodePicture(c.bytes, &why);
        if (c.width == 0) {
            EXPECT_EQ(picture, nullptr) << c.name;
            EXPECT_FALSE(why.empty()) << c.name;
        } else {
            ASSERT_NE(picture, nullptr) << c.name << ": " << why;
            EXPECT_EQ(picture->width, c.width) << c.name;
            // Opaque blue-ish: the colour survives the round trip (JPEG within a few steps).
            const uint32_t p = picture->argb[picture->argb.size() / 2];
            EXPECT_EQ(p >> 24, 0xFFu) << c.name;
            EXPECT_NEAR(static_cast<int>(p & 0xFF), 0xC0, 6) << c.name;
        }
    }
}

TEST_F(HeadPictures, AtMostThreeLoadsRunAndOneStartsPerFrame) {
    // Slow answers keep the first loads running while the queue is watched.
    for (int i = 0; i < 5; ++i) server.SetReply("/slow" + std::to_string(i), {200, "x", 400});
    std::vector<std::string> finished;
    for (int i = 0; i < 5; ++i)
        util().LoadTexture(
            server.Url("/slow" + std::to_string(i)),
            [&](const std::string& url, const engine::TextureRef&) { finished.push_back(url); });
    std::vector<size_t> running;
    for (int frame = 0; frame < 4; ++frame) {
        util().Update();
        running.push_back(util().RunningCount());
    }
    EXPECT_EQ(running, (std::vector<size_t>{1, 2, 3, 3}));
    EXPECT_EQ(util().WaitingCount(), 2u);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_LE(server.Requests().size(), 3u);  // the waiting two never reached the server yet
    ASSERT_TRUE(FramesUntil([&] { return finished.size() == 5; }));
    EXPECT_EQ(server.Requests().size(), 5u);
    EXPECT_EQ(util().RunningCount(), 0u);
}

TEST_F(HeadPictures, ATimedOutOrFailedDownloadGivesNoTexture) {
    server.SetReply("/hang", {200, PictureFile(engine::PictureFormat::Png), 3000});
    server.SetReply("/missing", {404, "gone"});
    server.SetReply("/garbage", {200, "\x89PNG\r\n\x1a\nthis is not a picture"});
    std::map<std::string, engine::TextureRef> got;
    auto load = [&](const std::string& url) {
        util().LoadTexture(url, [&](const std::string& u, const engine::TextureRef& t) { got[u] = t; });
    };
    // The hanging answer would be a good picture after 3 s: an empty texture means the time-out ended it.
    util().TimeoutSeconds = 0.3f;
    load(server.Url("/hang"));
    ASSERT_TRUE(FramesUntil([&] { return got.size() == 1; }));
    EXPECT_TRUE(got[server.Url("/hang")].empty());
    // The others have the usual time-out, so only what they answer decides (and a busy machine's slow
    // answer is no time-out).
    util().TimeoutSeconds = DownloadUtil::TIME_OUT;
    const std::vector<std::string> failing = {
        server.Url("/missing"), server.Url("/garbage"),
        "http://127.0.0.1:" + std::to_string(LocalHttpServer::RefusingPort()) + "/refused.png"};
    for (const std::string& url : failing) load(url);
    load(server.Url("/a.png"));
    ASSERT_TRUE(FramesUntil([&] { return got.size() == failing.size() + 2; }));
    for (const std::string& url : failing) EXPECT_TRUE(got[url].empty()) << url;
    ASSERT_NE(got[server.Url("/a.png")].picture, nullptr);
    EXPECT_EQ(got[server.Url("/a.png")].picture->width, 100);
}

TEST_F(HeadPictures, ResourceAddressesMapToTheDrawnPictures) {
    struct Case {
        std::string path, sprite;
    };
    const Case cases[] = {
        {"Textures/headicons/1", "head_01"},
        {"Textures/headicons/24", "head_24"},
        {"Textures/headicons/25", "head_01"},
        {"Textures/headicons/230", "head_14"},
        {"Textures/flags/flag_de", "flag_de"},
        {"Textures/headicons/", ""},
        {"Textures/headicons/x1", ""},
        {"Textures/flags/flag_../../x", ""},
        {"Textures/other/1", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(DownloadUtil::SpriteOfResource(c.path), c.sprite) << c.path;
}

TEST_F(HeadPictures, RivalRowsGetTheirDrawnHeadAndFlagOneFrameAfterTheLoad) {
    ShippedSprites sprites;
    Row row;
    ::UserInfo rival;
    rival.ID = "ai_7";
    rival.Country = "JP";
    heads().LoadIcon(&row, rival);
    util().Update();              // the head's load starts and, from the resources, ends at once
    util().Update();              // it reports; the flag's load starts
    EXPECT_EQ(row.got.icons, 0);  // delivered one frame later
    ASSERT_TRUE(FramesUntil([&] { return row.got.flags == 1; }));
    EXPECT_EQ(row.got.icons, 1);
    EXPECT_EQ(row.got.icon.sprite, "head_07");
    EXPECT_EQ(row.got.flag.sprite, "flag_jp");
    EXPECT_EQ(heads().OpenRequestCount(), 0u);  // both arrived: the request is released
    // Asked again, both come from the cache without a load.
    heads().LoadIcon(&row, rival);
    EXPECT_EQ(util().WaitingCount(), 0u);
    ASSERT_TRUE(FramesUntil([&] { return row.got.flags == 2; }));
    EXPECT_EQ(row.got.icons, 2);
}

// A screen built ahead puts on its rows the pictures they will be delivered, before their loads end: a
// rival's drawn head and flag at once (the very texture the delivery brings), a web picture only once it
// is loaded, and nothing for a resource that does not exist.
TEST_F(HeadPictures, PicturesAheadAreTheOnesTheRowsAreDelivered) {
    ShippedSprites sprites;
    ::UserInfo rival;
    rival.ID = "ai_9";
    rival.Country = "BR";
    const std::string head = HeadIconManager::HeadAddress(rival), flag = HeadIconManager::FlagAddress("BR");
    const std::string web = server.Url("/a.png");
    EXPECT_EQ(heads().PictureAhead(head).sprite, "head_09");
    EXPECT_EQ(heads().PictureAhead(flag).sprite, "flag_br");
    EXPECT_TRUE(heads().PictureAhead(HeadIconManager::FlagAddress("ZZ")).empty());
    EXPECT_TRUE(heads().PictureAhead(web).empty()) << "not downloaded yet";
    EXPECT_FALSE(heads().IsCached(head)) << "the load waits in the queue as any other";
    // The loads started: the rows asking later are delivered those same pictures.
    ASSERT_TRUE(FramesUntil(
        [&] { return heads().IsCached(head) && heads().IsCached(flag) && heads().IsCached(web); }));
    Row row;
    heads().LoadIcon(&row, rival);
    ASSERT_TRUE(FramesUntil([&] { return row.got.flags == 1 && row.got.icons == 1; }));
    EXPECT_EQ(row.got.icon.sprite, heads().PictureAhead(head).sprite);
    EXPECT_EQ(row.got.flag.sprite, heads().PictureAhead(flag).sprite);
    const engine::TextureRef downloaded = heads().PictureAhead(web);
    ASSERT_NE(downloaded.picture, nullptr);
    EXPECT_EQ(downloaded.picture->width, 100);
}

TEST_F(HeadPictures, SharedAddressesLoadOnceAndEveryWaitingRowIsServed) {
    // Three heads and two flags asked for at once; a sixth request for an address already loading adds
    // nothing to the queue and is served when that load ends.
    std::vector<Row> rows(6);
    auto user = [&](const char* path, const char* country) {
        ::UserInfo u;
        u.ID = std::string("fb_") + path;
        u.PicUrl = server.Url(path);
        u.Country = country;
        return u;
    };
    heads().LoadIcon(&rows[0], user("/a.png", ""));
    heads().LoadIcon(&rows[1], user("/b.jpg", ""));
    heads().LoadIcon(&rows[2], user("/c.png", ""));
    heads().LoadIcon(&rows[3], user("/d.png", ""));
    heads().LoadIcon(&rows[4], user("/e.png", ""));
    EXPECT_EQ(util().WaitingCount(), 5u);
    heads().LoadIcon(&rows[5], user("/a.png", ""));
    EXPECT_EQ(util().WaitingCount(), 5u);
    util().Update();
    util().Update();
    util().Update();
    EXPECT_EQ(util().RunningCount(), 3u);
    server.SetReply("/d.png", {200, PictureFile(engine::PictureFormat::Png)});
    server.SetReply("/e.png", {200, "not a picture"});
    const std::string bad = "cant download head icon :" + server.Url("/e.png");
    ASSERT_TRUE(FramesUntil([&] {
        return rows[0].got.icons && rows[1].got.icons && rows[2].got.icons && rows[3].got.icons &&
               rows[5].got.icons && ErrorsContaining(bad) == 1;
    }));
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_EQ(server.CountRequests("/a.png"), 1);
    EXPECT_EQ(rows[0].got.icon.picture, rows[5].got.icon.picture);
    EXPECT_EQ(rows[2].got.icon.picture->width, 40);
    // The bad picture leaves its row on the default head, with one clear line; asked again, it loads again.
    EXPECT_EQ(rows[4].got.icons, 0);
    EXPECT_EQ(ErrorsContaining(bad), 1);
    EXPECT_FALSE(heads().IsCached(server.Url("/e.png")));
    heads().LoadIcon(&rows[4], user("/e.png", ""));
    ASSERT_TRUE(FramesUntil([&] { return server.CountRequests("/e.png") == 2; }));
}

TEST_F(HeadPictures, AForgottenRowIsNotServed) {
    Row row;
    ::UserInfo u;
    u.ID = "fb_1";
    u.PicUrl = server.Url("/a.png");
    heads().LoadIcon(&row, u);
    heads().Forget(&row);
    ASSERT_TRUE(FramesUntil([&] { return heads().IsCached(server.Url("/a.png")); }));
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_EQ(row.got.icons, 0);
    EXPECT_EQ(ErrorsContaining("RecycleRequest"), 0);
}

}  // namespace
