// Sharing: what reaches the platform's chooser, the in-progress mark that blocks a second feedback mail, and
// the end of a share after one second and the return of the focus, with and without a chooser.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/platform/Share.h"
#include "engine/platform/Time.h"
#include "foundation/Const.h"
#include "foundation/Scheduler.h"
#include "meta/NativeShareAndroid.h"

namespace {

struct RecordingShare : engine::Share {
    std::vector<engine::ShareIntent>* sent;
    explicit RecordingShare(std::vector<engine::ShareIntent>* s) : sent(s) {}
    void Send(const engine::ShareIntent& intent) override { sent->push_back(intent); }
};

class NativeShareTest : public ::testing::Test {
  protected:
    std::vector<engine::ShareIntent> sent;
    std::unique_ptr<engine::Share> previous;

    void SetUp() override { previous = engine::Share::Install(std::make_unique<RecordingShare>(&sent)); }
    void TearDown() override {
        // The share manager holds on to the recording share: it goes first.
        NativeShareAndroid::DestroyInstance();
        engine::Share::Install(std::move(previous));
    }
    static NativeShareAndroid& Share() { return NativeShareAndroid::Instance(); }
    static void FrameAt(float t) {
        engine::Time::SetTime(t);
        Scheduler::Instance().Update();
    }
};

TEST_F(NativeShareTest, FeedbackMailOnceUntilTheShareEnds) {
    Share().OnConnect();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].mimeType, "text/plain");
    EXPECT_EQ(sent[0].to, Const::MailInfo::Receiver);
    EXPECT_EQ(sent[0].subject, std::string("Tenfold-") + TENFOLD_VERSION + "-android-feedback");
    EXPECT_EQ(sent[0].text, "");
    EXPECT_EQ(sent[0].chooserTitle, "Send your idea!");
    EXPECT_TRUE(Share().IsSharing());

    Share().OnConnect();  // still in progress: ignored
    EXPECT_EQ(sent.size(), 1u);

    FrameAt(0.5f);
    EXPECT_TRUE(Share().IsSharing());
    FrameAt(1.0f);
    EXPECT_FALSE(Share().IsSharing());

    Share().OnConnect();
    EXPECT_EQ(sent.size(), 2u);
}

TEST_F(NativeShareTest, ShareEndsOnlyWhenTheFocusIsBackAfterASecond) {
    const struct {
        const char* name;
        float lostAt, backAt;  // focus leaves for the chooser and returns
        float endsAt;          // first frame time at which the mark is clear
    } cases[] = {
        {"back before the second", 0.1f, 0.5f, 1.0f},
        {"back after the second", 0.1f, 3.0f, 3.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NativeShareAndroid::DestroyInstance();
        Scheduler::Instance().Clear();
        engine::Time::Reset();
        Share().OnConnect();
        for (int frame = 0; frame <= 40; ++frame) {
            const float t = frame / 10.0f;
            if (std::abs(t - c.lostAt) < 0.01f) Share().OnApplicationFocus(false);
            if (std::abs(t - c.backAt) < 0.01f) Share().OnApplicationFocus(true);
            FrameAt(t);
            EXPECT_EQ(Share().IsSharing(), t < c.endsAt - 0.01f) << "t=" << t;
        }
    }
}

TEST_F(NativeShareTest, TextShareSendsTheStorePageAndClearsTheMark) {
    Share().OnConnect();
    FrameAt(0.5f);
    Share().ShareText();  // restarts the wait
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].text, Const::StoreInfo::PageUrl);
    EXPECT_EQ(sent[1].to, "");
    EXPECT_EQ(sent[1].chooserTitle, "Send your idea!");
    FrameAt(1.2f);
    EXPECT_TRUE(Share().IsSharing());
    FrameAt(1.5f);
    EXPECT_FALSE(Share().IsSharing());

    Share().ShareText();  // a text share alone never takes the mark
    EXPECT_FALSE(Share().IsSharing());
}

TEST_F(NativeShareTest, WithoutAChooserOnlyTheWaitRuns) {
    engine::Share::Install(nullptr);
    Share().OnConnect();
    EXPECT_TRUE(Share().IsSharing());
    FrameAt(1.0f);
    EXPECT_FALSE(Share().IsSharing());
    EXPECT_TRUE(sent.empty());
}

}  // namespace
