// The platform's local reminders: notifications scheduled under explicit ids that show up at a given time
// (and then at a fixed interval) even while the game is closed. Start-up installs the desktop's form; without
// one Current() answers null and nothing is scheduled.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/Color.h"

namespace engine {

struct ScheduledNotification {
    int id = 0;
    std::string title;
    std::string text;
    std::string bigIcon;      // name of the large picture
    Color32 accent;           // accent colour of the notification
    int64_t firstAt = 0;      // first showing, seconds since the epoch
    int64_t repeatEvery = 0;  // seconds between showings; 0 shows it once
};

class Notifications {
  public:
    virtual ~Notifications() = default;
    // Removes every reminder of the game that is still pending.
    virtual void CancelAll() = 0;
    // Schedules `n` under its id, replacing a pending one with the same id.
    virtual void Schedule(const ScheduledNotification& n) = 0;

    // The installed service, or null when the platform has none.
    static Notifications* Current();
    // Installs a service (null removes it) and returns the previous one.
    static std::unique_ptr<Notifications> Install(std::unique_ptr<Notifications> service);
};

}  // namespace engine
