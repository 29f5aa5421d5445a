// The three daily reminders: morning (6:30), afternoon (14:00) and evening (20:00), each with one of two
// texts picked at random and the accent colour of the current theme. Start-up and every pause cancel what
// is pending and schedule them again, so they always count from the last time the game was used.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/platform/Color.h"
#include "foundation/Singleton.h"

enum class NotificationType {
    None = 0,
    Sign = 1,
    BackHour = 2,
    BackDay6 = 3,
    BackDay14 = 4,
    BackDay20 = 5,
    Count = 6
};

class NotificationManager : public Singleton<NotificationManager> {
    friend class Singleton<NotificationManager>;

  public:
    struct NotificationData {
        std::string title;
        std::string content;
        std::string icon;  // the large picture
    };

    static constexpr engine::Color color_pink{1.0f, 0.545098f, 0.866667f, 1.0f};
    static constexpr engine::Color color_blue{0.290196f, 0.819608f, 0.933333f, 1.0f};
    static constexpr int64_t kOneDay = 24 * 60 * 60;
    // The player's reminders switch (settings screen); on by default.
    static constexpr const char* KEY_REMINDERS_ON = "_remindersOn";

    // Builds the texts; the first call also schedules the reminders.
    void Initialize() override;
    // Cancels everything pending, then, while reminders are on, schedules the three reminders from the
    // current local time.
    void SetGameNotification();
    bool RemindersOn() const;
    // Stored at once; off cancels what is pending, on schedules the reminders again.
    void SetRemindersOn(bool on);
    void ClearNotifications();
    void SendRepeatingNotification(int id, int64_t delay, int64_t timeout, const std::string& title,
                                   const std::string& message, engine::Color32 bgColor,
                                   const std::string& bigIcon);

    // Seconds from `nowOfDay` until `targetOfDay` (both seconds since local midnight); a target already
    // passed is taken tomorrow, an equal one gives 0.
    static int64_t DelayUntil(int64_t nowOfDay, int64_t targetOfDay);
    // Each channel clamped to 0..1, times 255, rounded to the nearest (halves to even).
    static engine::Color32 ToColor32(const engine::Color& c);

    // The clock, seconds since the epoch; tests set a fixed one.
    static inline int64_t (*Now)() = nullptr;

    const std::array<NotificationData, 2>& Morning() const { return notification_6; }
    const std::array<NotificationData, 2>& Afternoon() const { return notification_14; }
    const std::array<NotificationData, 2>& Evening() const { return notification_20; }

  private:
    NotificationManager() = default;
    void BuildTexts();
    void ScheduleOne(NotificationType id, int64_t targetOfDay, const std::array<NotificationData, 2>& set);

    std::array<NotificationData, 2> notification_6;
    std::array<NotificationData, 2> notification_14;
    std::array<NotificationData, 2> notification_20;
    bool isInitialize = false;
};
