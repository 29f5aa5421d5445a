// Reminders on a Linux desktop: each reminder is a pair of systemd user units in the player's unit folder
// ($XDG_CONFIG_HOME/systemd/user), a timer that fires at the reminder's time and a one-shot service that
// shows it with notify-send through the freedesktop notification service, so it appears while the game is
// closed. The game writes and removes the units itself; the user's service manager is told with systemctl,
// one command after the other, never through a shell.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/platform/CommandRunner.h"
#include "engine/platform/Notifications.h"

namespace engine {

class SystemdNotifications : public Notifications {
  public:
    // unitDir: the user unit folder; iconDir: where the large pictures ("1.png" ...) lie, may be empty.
    SystemdNotifications(std::string unitDir, std::shared_ptr<CommandRunner> runner,
                         std::string iconDir = "");

    void CancelAll() override;
    void Schedule(const ScheduledNotification& n) override;

    // "tenfold-reminder-<id>", the stem of both unit files of a reminder.
    static std::string UnitStem(int id);
    // The unit texts for `n`; times are the local time of day of n.firstAt.
    static std::string TimerText(const ScheduledNotification& n);
    std::string ServiceText(const ScheduledNotification& n) const;

  private:
    struct Queue;
    void Run(std::vector<std::string> argv);

    std::string _unitDir;
    std::string _iconDir;
    std::shared_ptr<Queue> _queue;
};

// The desktop's reminder service: the systemd form when systemctl and notify-send are found and a user
// service manager answers at runtimeDir/systemd/private; otherwise one log line and null (nothing is
// scheduled). configHome is $XDG_CONFIG_HOME (or ~/.config).
std::unique_ptr<Notifications> CreateDesktopNotifications(std::shared_ptr<CommandRunner> runner,
                                                          const std::string& configHome,
                                                          const std::string& runtimeDir,
                                                          const std::string& iconDir = "");

}  // namespace engine
