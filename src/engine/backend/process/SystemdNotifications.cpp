/*
 * Turns each reminder into a timer file and a service file and has systemd show it. Schedule
 * writes both texts, links the timer for later logins and queues the systemctl commands; CancelAll
 * finds the files by their name prefix, deletes them and queues the matching stops. Run puts every
 * command into a shared Queue, where the exit of one command starts the next, so neither method
 * waits for systemctl. The file changes happen at once in the caller, while the manager learns of
 * them later, in the order queued.
 */
#include "engine/backend/process/SystemdNotifications.h"

#include <cstdio>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/platform/Log.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

// CancelAll recognises its own files by this prefix alone; units written under a different prefix
// would no longer be found and removed.
constexpr const char* kStemPrefix = "tenfold-reminder-";
constexpr int64_t kOneDay = 24 * 60 * 60;

// A value inside a double-quoted ExecStart argument: quotes and backslashes escaped, "%" (unit specifiers)
// and "$" (variable expansion) doubled, line breaks turned into spaces, so a text is always one argument
// standing for itself.
std::string QuoteExecArg(const std::string& s) {
    // Example: 5% "off" for $3 becomes "5%% \"off\" for $$3", outer quotes included.
    std::string out = "\"";
    for (char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '%':
                out += "%%";
                break;
            case '$':
                out += "$$";
                break;
            // A raw line break would end the ExecStart line in the unit file. A CR LF pair becomes
            // two spaces.
            case '\n':
            case '\r':
                out += ' ';
                break;
            default:
                out += c;
        }
    }
    return out + "\"";
}

// localtime_r fills the caller's own struct, so no static buffer is shared between threads.
std::tm LocalTime(int64_t at) {
    std::time_t t = static_cast<std::time_t>(at);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

bool WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing before the check flushes the buffered text. Stream errors stick, so the one test
    // below covers a failed open, write or flush.
    out.close();
    if (!out) {
        Log::Error("reminders: cannot write " + path.string());
        return false;
    }
    return true;
}

}  // namespace

// Commands run strictly one after the other (a stop must end before the reload that forgets the unit); the
// queue outlives the service object so commands still pending when the game closes are not cut off.
struct SystemdNotifications::Queue {
    std::mutex mutex;
    std::deque<std::vector<std::string>> pending;
    // True from the moment Run claims the chain until StartNext finds the queue empty. Both
    // changes happen under the mutex, so a command added at the last moment is either seen by the
    // chain or starts a new one.
    bool running = false;
    std::shared_ptr<CommandRunner> runner;

    // Takes commands until one starts, then returns; the exit callback of that command carries on
    // from there. The lock is released before Start, because the callback takes the same mutex.
    static void StartNext(const std::shared_ptr<Queue>& q) {
        for (;;) {
            std::vector<std::string> argv;
            {
                std::lock_guard<std::mutex> lock(q->mutex);
                if (q->pending.empty()) {
                    q->running = false;
                    return;
                }
                argv = std::move(q->pending.front());
                q->pending.pop_front();
            }
            // The callback holds the queue by shared_ptr, which keeps it alive without the service
            // object. The exit status is ignored, so a failed command does not hold up the rest.
            if (q->runner->Start(argv, "", [q](int) { StartNext(q); })) return;
            // A command that cannot start will never call back, so the loop goes on to the next
            // one itself.
            Log::Error("reminders: cannot start " + argv[0]);
        }
    }
};

SystemdNotifications::SystemdNotifications(std::string unitDir, std::shared_ptr<CommandRunner> runner,
                                           std::string iconDir)
    : _unitDir(std::move(unitDir)), _iconDir(std::move(iconDir)), _queue(std::make_shared<Queue>()) {
    _queue->runner = std::move(runner);
}

std::string SystemdNotifications::UnitStem(int id) {
    return kStemPrefix + std::to_string(id);
}

std::string SystemdNotifications::TimerText(const ScheduledNotification& n) {
    const std::tm tm = LocalTime(n.firstAt);
    char when[64];
    // A daily reminder becomes a calendar rule without a date: first due at 18:30:00 local time,
    // it reads "*-*-* 18:30:00" and stays at that time of day. Any other reminder names its full
    // date, so the calendar line matches once.
    if (n.repeatEvery == kOneDay)
        std::snprintf(when, sizeof when, "*-*-* %02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
    else
        std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1,
                      tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    std::string text = "[Unit]\nDescription=Tenfold reminder " + std::to_string(n.id) +
                       "\n\n[Timer]\nOnCalendar=" + when + "\nAccuracySec=1min\n";
    // Other intervals repeat counted from the last showing.
    if (n.repeatEvery > 0 && n.repeatEvery != kOneDay)
        text += "OnUnitActiveSec=" + std::to_string(n.repeatEvery) + "s\n";
    text += "Unit=" + UnitStem(n.id) + ".service\n\n[Install]\nWantedBy=timers.target\n";
    return text;
}

std::string SystemdNotifications::ServiceText(const ScheduledNotification& n) const {
    // The text fills the buffer exactly: 25 fixed characters, 6 hex digits and the closing zero
    // make 32. A longer hint name needs a larger buffer, or snprintf cuts the colour short.
    char accent[32];
    std::snprintf(accent, sizeof accent, "string:x-tenfold-accent:#%02X%02X%02X", n.accent.r, n.accent.g,
                  n.accent.b);
    std::string exec = "ExecStart=notify-send --app-name=Tenfold";
    if (!_iconDir.empty() && !n.bigIcon.empty()) {
        const fs::path icon = fs::path(_iconDir) / (n.bigIcon + ".png");
        std::error_code ec;
        // A missing picture only drops the option; the reminder is still shown.
        if (fs::is_regular_file(icon, ec)) exec += " " + QuoteExecArg("--icon=" + icon.string());
    }
    exec += " " + QuoteExecArg(std::string("--hint=") + accent);
    exec += " " + QuoteExecArg(n.title) + " " + QuoteExecArg(n.text);
    return "[Unit]\nDescription=Tenfold reminder " + std::to_string(n.id) + "\n\n[Service]\nType=oneshot\n" +
           exec + "\n";
}

// Adds a command and starts the chain only if none is under way. StartNext is called after the
// lock is released, since it locks the same mutex, which is not recursive.
void SystemdNotifications::Run(std::vector<std::string> argv) {
    bool start = false;
    {
        std::lock_guard<std::mutex> lock(_queue->mutex);
        _queue->pending.push_back(std::move(argv));
        if (!_queue->running) start = _queue->running = true;
    }
    if (start) Queue::StartNext(_queue);
}

void SystemdNotifications::CancelAll() {
    std::error_code ec;
    const fs::path dir(_unitDir);
    if (!fs::is_directory(dir, ec)) return;
    // The names are collected first, because deleting files while iterating the folder leaves it
    // unspecified which entries are still visited.
    std::vector<std::string> stems;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        // The timer stands for the pair: "tenfold-reminder-3.timer" gives the stem
        // "tenfold-reminder-3", from which the link and service names follow. Other units in the
        // folder are left alone.
        if (name.rfind(kStemPrefix, 0) == 0 && entry.path().extension() == ".timer")
            stems.push_back(entry.path().stem().string());
    }
    if (stems.empty()) return;
    for (const std::string& stem : stems) {
        fs::remove(dir / "timers.target.wants" / (stem + ".timer"), ec);
        fs::remove(dir / (stem + ".timer"), ec);
        fs::remove(dir / (stem + ".service"), ec);
        Run({"systemctl", "--user", "stop", stem + ".timer"});
    }
    // One reload after all the stops is enough for the whole batch.
    Run({"systemctl", "--user", "daemon-reload"});
}

void SystemdNotifications::Schedule(const ScheduledNotification& n) {
    const fs::path dir(_unitDir);
    const fs::path wants = dir / "timers.target.wants";
    std::error_code ec;
    fs::create_directories(wants, ec);
    if (ec) {
        Log::Error("reminders: cannot create " + wants.string() + ": " + ec.message());
        return;
    }
    const std::string stem = UnitStem(n.id);
    // The link and the commands come only after both files are written, so a failed write is never
    // enabled or announced to the manager.
    if (!WriteFile(dir / (stem + ".service"), ServiceText(n)) ||
        !WriteFile(dir / (stem + ".timer"), TimerText(n)))
        return;
    // What "systemctl enable" would do: the timer comes back with the next login.
    const fs::path link = wants / (stem + ".timer");
    // create_symlink fails when the name exists, so a link from an earlier Schedule with the same
    // id goes first.
    fs::remove(link, ec);
    // The target is relative to the folder holding the link: "../tenfold-reminder-3.timer" leads
    // from timers.target.wants back to the unit folder.
    fs::create_symlink(fs::path("..") / (stem + ".timer"), link, ec);
    // Only a warning, as the timer can still be started below for the present session.
    if (ec) Log::Warning("reminders: cannot enable " + stem + ".timer: " + ec.message());
    // The reload must come before the restart, or the manager would act on the unit texts it read
    // earlier. Restart, unlike start, also makes an already active timer take up its new time.
    Run({"systemctl", "--user", "daemon-reload"});
    Run({"systemctl", "--user", "restart", stem + ".timer"});
}

std::unique_ptr<Notifications> CreateDesktopNotifications(std::shared_ptr<CommandRunner> runner,
                                                          const std::string& configHome,
                                                          const std::string& runtimeDir,
                                                          const std::string& iconDir) {
    std::error_code ec;
    // With an empty runtimeDir the path would become relative and be looked up in the working
    // folder, hence the test first.
    const bool managerRuns =
        !runtimeDir.empty() && fs::exists(fs::path(runtimeDir) / "systemd" / "private", ec);
    if (!runner || configHome.empty() || !managerRuns || !runner->Has("systemctl") ||
        !runner->Has("notify-send")) {
        Log::Info("reminders: no user service manager with notify-send; no reminders are scheduled");
        return nullptr;
    }
    return std::make_unique<SystemdNotifications>((fs::path(configHome) / "systemd" / "user").string(),
                                                  std::move(runner), iconDir);
}

}  // namespace engine
