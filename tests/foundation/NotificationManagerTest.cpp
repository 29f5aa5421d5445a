// The daily reminders: when each is first due, their ids, texts and accent colour, and that rescheduling
// replaces what is pending instead of adding to it.
#include <gtest/gtest.h>

#include <ctime>
#include <map>
#include <memory>

#include "engine/platform/Notifications.h"
#include "foundation/NotificationManager.h"
#include "foundation/ThemeManager.h"
#include "support/MemoryPrefsTest.h"

namespace {

// Keeps what would be pending on a device: a schedule replaces the same id, cancel-all empties it.
class RecordingNotifications : public engine::Notifications {
  public:
    // Only a reference is kept, so the map has to outlive this object. The test can read the
    // results from its own map after handing the object over to Install.
    explicit RecordingNotifications(std::map<int, engine::ScheduledNotification>& pending)
        : _pending(pending) {}
    void CancelAll() override { _pending.clear(); }
    void Schedule(const engine::ScheduledNotification& n) override { _pending[n.id] = n; }

  private:
    std::map<int, engine::ScheduledNotification>& _pending;
};

// Gives the time stamp of a local clock time on one fixed day. Going through local time keeps the
// expected values right in whatever time zone the tests run.
int64_t LocalTimeToday(int hour, int minute) {
    std::tm tm{};
    tm.tm_year = 2026 - 1900;
    // Months count from 0 in this structure, so 5 is June.
    tm.tm_mon = 5;
    tm.tm_mday = 10;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    // A negative value lets mktime find out whether daylight saving time applies on that day.
    tm.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&tm));
}

// The clock that the manager sees. It is a global because the lambda put into Now captures
// nothing; a test sets it before anything is scheduled.
int64_t s_now = 0;

class NotificationManagerTest : public testsupport::MemoryPrefsTest {
  protected:
    void SetUp() override {
        MemoryPrefsTest::SetUp();
        // Both managers are dropped so that each test builds new ones on the empty preferences
        // prepared by the base class, not on state from an earlier test.
        NotificationManager::DestroyInstance();
        ThemeManager::DestroyInstance();
        // Install returns the implementation that was active before, which is kept here so that
        // TearDown can put it back.
        _previous = engine::Notifications::Install(std::make_unique<RecordingNotifications>(pending));
        NotificationManager::Now = [] { return s_now; };
    }
    // The clock and the notification service are put back before the base class ends, and the
    // managers are destroyed so that none carries over to the next test.
    void TearDown() override {
        NotificationManager::Now = nullptr;
        engine::Notifications::Install(std::move(_previous));
        NotificationManager::DestroyInstance();
        ThemeManager::DestroyInstance();
        MemoryPrefsTest::TearDown();
    }
    std::map<int, engine::ScheduledNotification> pending;
    std::unique_ptr<engine::Notifications> _previous;
};

// The delay is the target minus now, with a day added when that is negative; an equal time gives
// 0, not a full day. At 21:00 the 6:30 target gives 23400 - 75600 = -52200, and with 86400 added
// 34200 seconds, which is nine and a half hours.
TEST(NotificationDelayTest, TargetBeforeEqualAndAfterNow) {
    const int64_t m = 6 * 3600 + 30 * 60, a = 14 * 3600, e = 20 * 3600, day = NotificationManager::kOneDay;
    struct Case {
        int64_t now, target, delay;
    } cases[] = {
        {m - 60, m, 60},
        {m, m, 0},
        {m + 60, m, day - 60},
        {a - 3600, a, 3600},
        {a, a, 0},
        {a + 1, a, day - 1},
        {e - 1, e, 1},
        {e, e, 0},
        {21 * 3600, e, 23 * 3600},
        {21 * 3600, m, 9 * 3600 + 30 * 60},  // at 21:00 the morning one is tomorrow at 6:30
        {0, m, m},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NotificationManager::DelayUntil(c.now, c.target), c.delay)
            << "now " << c.now << " target " << c.target;
}

TEST(NotificationColorTest, AccentChannelsRoundToEightBits) {
    EXPECT_EQ(NotificationManager::ToColor32(NotificationManager::color_pink),
              (engine::Color32{255, 139, 221, 255}));
    EXPECT_EQ(NotificationManager::ToColor32(NotificationManager::color_blue),
              (engine::Color32{74, 209, 238, 255}));
    // Channels outside 0 to 1 are limited to that range, so -0.5 becomes 0 and 2.0 becomes 255
    // instead of wrapping round.
    EXPECT_EQ(NotificationManager::ToColor32(engine::Color{-0.5f, 2.0f, 0.5f, 1.0f}),
              (engine::Color32{0, 255, 128, 255}));  // 127.5 goes to the even 128
}

TEST_F(NotificationManagerTest, StartUpSchedulesTheThreeDailyRemindersAtTheirTimes) {
    // At 21:00 all three times of the day have passed, so each reminder is first due on the next
    // day.
    s_now = LocalTimeToday(21, 0);
    NotificationManager::Instance().Initialize();
    ASSERT_EQ(pending.size(), 3u);
    const struct {
        int id;
        int64_t at;
    } expected[] = {{3, LocalTimeToday(6, 30) + NotificationManager::kOneDay},
                    {4, LocalTimeToday(14, 0) + NotificationManager::kOneDay},
                    {5, LocalTimeToday(20, 0) + NotificationManager::kOneDay}};
    for (const auto& e : expected) {
        // The id is checked first because indexing the map with a missing id would silently insert
        // an empty entry.
        ASSERT_EQ(pending.count(e.id), 1u) << e.id;
        const engine::ScheduledNotification& n = pending[e.id];
        EXPECT_EQ(n.firstAt, e.at) << e.id;
        EXPECT_EQ(n.repeatEvery, NotificationManager::kOneDay);
        EXPECT_EQ(n.accent, (engine::Color32{74, 209, 238, 255}));  // the first theme is blue
    }
    // Each reminder carries one of its set's two texts, with the matching picture.
    const NotificationManager& nm = NotificationManager::Instance();
    const std::pair<int, const std::array<NotificationManager::NotificationData, 2>*> sets[] = {
        {3, &nm.Morning()}, {4, &nm.Afternoon()}, {5, &nm.Evening()}};
    for (const auto& [id, set] : sets) {
        const engine::ScheduledNotification& n = pending[id];
        // Either of the two texts may be picked, so both are accepted, but title, text and picture
        // must come from the same entry; a mixture matches neither.
        const bool first =
            n.title == (*set)[0].title && n.text == (*set)[0].content && n.bigIcon == (*set)[0].icon;
        const bool second =
            n.title == (*set)[1].title && n.text == (*set)[1].content && n.bigIcon == (*set)[1].icon;
        EXPECT_TRUE(first || second) << id;
    }
    EXPECT_TRUE(nm.Morning()[0].title.ends_with("❗ 💡"));
    EXPECT_TRUE(nm.Evening()[1].title.ends_with("\xE2\x99\x80\xEF\xB8\x8F!"));
}

TEST_F(NotificationManagerTest, PausingTwiceKeepsThreePendingInThePinkTheme) {
    s_now = LocalTimeToday(10, 0);
    // The theme is set before anything is scheduled, because the accent colour goes into the
    // notification when it is created.
    ThemeManager::Instance().SetThemeIndex(1);
    NotificationManager::Instance().Initialize();
    // Together with Initialize this makes three rounds of scheduling. The ids stay the same, so
    // three reminders remain and not nine.
    NotificationManager::Instance().SetGameNotification();
    NotificationManager::Instance().SetGameNotification();
    ASSERT_EQ(pending.size(), 3u);
    // At 10:00 the morning time has passed and moves to tomorrow, while the one at 14:00 is still
    // ahead and stays today.
    EXPECT_EQ(pending[3].firstAt, LocalTimeToday(6, 30) + NotificationManager::kOneDay);
    EXPECT_EQ(pending[4].firstAt, LocalTimeToday(14, 0));
    EXPECT_EQ(pending[4].accent, (engine::Color32{255, 139, 221, 255}));
    NotificationManager::Instance().ClearNotifications();
    EXPECT_TRUE(pending.empty());
}

// The player's switch: off cancels what is pending and keeps later pauses from scheduling; the choice is
// stored, so a new start with the switch off schedules nothing either.
TEST_F(NotificationManagerTest, RemindersSwitchedOffScheduleNothingUntilSwitchedOnAgain) {
    s_now = LocalTimeToday(10, 0);
    NotificationManager::Instance().Initialize();
    ASSERT_EQ(pending.size(), 3u);
    // Switching off has to cancel by itself; no pause or restart comes between this call and the
    // check.
    NotificationManager::Instance().SetRemindersOn(false);
    EXPECT_TRUE(pending.empty());
    EXPECT_FALSE(NotificationManager::Instance().RemindersOn());
    NotificationManager::Instance().SetGameNotification();  // the window left: a pause
    EXPECT_TRUE(pending.empty());

    // Destroying the manager discards the switch held in memory, so the new one can learn that
    // reminders are off only from the stored preference.
    NotificationManager::DestroyInstance();
    NotificationManager::Instance().Initialize();  // the next start
    EXPECT_TRUE(pending.empty());
    // Switching on schedules at once, without waiting for the next pause. At 10:00 the evening
    // reminder is still due today.
    NotificationManager::Instance().SetRemindersOn(true);
    EXPECT_EQ(pending.size(), 3u);
    EXPECT_EQ(pending[5].firstAt, LocalTimeToday(20, 0));
}

}  // namespace
