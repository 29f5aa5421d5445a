/*
 * Turns a fixed set of local times of day into repeating notifications handed to the platform
 * service. Scheduling starts by cancelling what is pending, then stops if there is no service or
 * the stored switch is off. For each time it picks a text pair, works out the delay from the local
 * clock and takes the accent from the theme. The texts must be built before anything is scheduled,
 * which Initialize sees to.
 */
#include "foundation/NotificationManager.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "engine/platform/Log.h"
#include "engine/platform/Notifications.h"
#include "engine/platform/PrefsStore.h"
#include "foundation/Random.h"
#include "foundation/ThemeManager.h"
#include "foundation/config/ConfigManger.h"

namespace {

int64_t SystemNow() {
    return static_cast<int64_t>(std::time(nullptr));
}

std::string notificationWord(int id, const std::string& emo) {
    return ConfigManger::Instance().GetTextContent(id) + emo;
}

// A woman running: U+1F3C3 U+200D U+2640 U+FE0F.
const std::string kRunner = "\xF0\x9F\x8F\x83\xE2\x80\x8D\xE2\x99\x80\xEF\xB8\x8F";

}  // namespace

void NotificationManager::BuildTexts() {
    notification_6 = {
        NotificationData{notificationWord(4212, "❗ 💡"), notificationWord(4213, " 🍳"), "1"},
        NotificationData{notificationWord(4214, " Time❗ 💡"), notificationWord(4215, " 😁"), "5"}};
    notification_14 = {NotificationData{notificationWord(4216, "❓"), notificationWord(4217, "🔥"), "4"},
                       NotificationData{notificationWord(4218, "❗"), notificationWord(4219, " 🔥"), "3"}};
    notification_20 = {
        NotificationData{notificationWord(4220, kRunner), notificationWord(4221, "🙉"), "2"},
        NotificationData{notificationWord(4222, kRunner + "!"), notificationWord(4223, "🤩"), "6"}};
}

void NotificationManager::Initialize() {
    // Texts are rebuilt on later calls too, but reminders already pending keep their old wording
    // until the next SetGameNotification.
    BuildTexts();
    if (isInitialize) return;
    isInitialize = true;
    SetGameNotification();
}

void NotificationManager::ClearNotifications() {
    if (engine::Notifications* service = engine::Notifications::Current()) service->CancelAll();
}

bool NotificationManager::RemindersOn() const {
    return engine::PrefsStore::Current().GetInt(KEY_REMINDERS_ON, 1) != 0;
}

void NotificationManager::SetRemindersOn(bool on) {
    // The switch is stored first because SetGameNotification reads it back through RemindersOn.
    engine::PrefsStore::Current().SetInt(KEY_REMINDERS_ON, on ? 1 : 0);
    SetGameNotification();
}

void NotificationManager::SetGameNotification() {
    // Cancelling comes before the checks, so a call with reminders off still removes the pending
    // ones.
    ClearNotifications();
    if (!engine::Notifications::Current() || !RemindersOn()) return;
    // Targets are seconds since local midnight: 6 * 3600 + 30 * 60 = 23400 is 6:30.
    ScheduleOne(NotificationType::BackDay6, 6 * 3600 + 30 * 60, notification_6);
    ScheduleOne(NotificationType::BackDay14, 14 * 3600, notification_14);
    ScheduleOne(NotificationType::BackDay20, 20 * 3600, notification_20);
}

int64_t NotificationManager::DelayUntil(int64_t nowOfDay, int64_t targetOfDay) {
    int64_t delay = targetOfDay - nowOfDay;
    // At 15:00 (54000) a 14:00 target (50400) gives -3600, and adding 86400 makes 82800, which is
    // 23 hours.
    if (delay < 0) delay += kOneDay;
    return delay;
}

engine::Color32 NotificationManager::ToColor32(const engine::Color& c) {
    auto channel = [](float v) {
        // Clamping comes first because converting an out-of-range double to uint8_t is undefined.
        // A channel of 0.545098 gives about 138.99999, which rounds to 139 where a plain cast
        // would give 138.
        const double x = std::clamp(static_cast<double>(v), 0.0, 1.0) * 255.0;
        return static_cast<uint8_t>(std::nearbyint(x));  // the default rounding mode: halves to even
    };
    return engine::Color32{channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

void NotificationManager::ScheduleOne(NotificationType id, int64_t targetOfDay,
                                      const std::array<NotificationData, 2>& set) {
    const int64_t now = Now ? Now() : SystemNow();
    std::time_t t = static_cast<std::time_t>(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    const int64_t nowOfDay = tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec;
    // The pick is made once per scheduling, so the daily repeats show the same text until the
    // reminders are scheduled again.
    const NotificationData& data = set[static_cast<size_t>(Random::Range(0, 2))];
    // Theme index 0 gets blue; any other index gets pink.
    const bool pink = ThemeManager::Instance().ThemeIndex() != 0;
    SendRepeatingNotification(static_cast<int>(id), DelayUntil(nowOfDay, targetOfDay), kOneDay, data.title,
                              data.content, ToColor32(pink ? color_pink : color_blue), data.icon);
}

void NotificationManager::SendRepeatingNotification(int id, int64_t delay, int64_t timeout,
                                                    const std::string& title, const std::string& message,
                                                    engine::Color32 bgColor, const std::string& bigIcon) {
    engine::Notifications* service = engine::Notifications::Current();
    if (!service) return;
    engine::ScheduledNotification n;
    n.id = id;
    n.title = title;
    n.text = message;
    n.bigIcon = bigIcon;
    n.accent = bgColor;
    // The service takes an absolute first time in epoch seconds, so the relative delay is added to
    // the same clock, real or replaced, that ScheduleOne uses.
    n.firstAt = (Now ? Now() : SystemNow()) + delay;
    // Here timeout is the gap between repeats in seconds, one day for the reminders, not an
    // expiry.
    n.repeatEvery = timeout;
    service->Schedule(n);
}
