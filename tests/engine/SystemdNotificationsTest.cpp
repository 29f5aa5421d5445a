// The desktop reminders: the unit files written into (and removed from) a temporary config folder, the
// service manager commands in their order, texts that cannot break out of their argument, and the
// fallback where no user service manager runs. systemctl is a recording stand-in: nothing reaches the
// real user's service manager.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/backend/process/SystemdNotifications.h"
#include "engine/platform/Log.h"

namespace fs = std::filesystem;

namespace {

class RecordingRunner : public engine::CommandRunner {
  public:
    std::vector<std::string> programs{"systemctl", "notify-send"};
    std::vector<std::vector<std::string>> started;
    bool Has(const std::string& program) const override {
        return std::find(programs.begin(), programs.end(), program) != programs.end();
    }
    // The argument list is stored before onExit runs, and onExit runs before Start returns. A
    // command started from inside the callback is therefore recorded after its parent, and tests
    // can read the list without waiting.
    bool Start(const std::vector<std::string>& argv, const std::string&, OnExit onExit) override {
        started.push_back(argv);
        if (onExit) onExit(0);
        return true;
    }
};

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class SystemdNotificationsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A folder of this process's own: another test run at the same time must not share it.
        root = fs::temp_directory_path() /
               ("tenfold-reminders-" + std::to_string(::getpid()) + "-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Process ids are reused, so an aborted run may have left this folder behind. Stale unit
        // files would upset the checks that files are absent.
        fs::remove_all(root);
        fs::create_directories(root / "runtime" / "systemd");
        // An empty regular file is enough here: its presence alone decides whether Create returns
        // a backend or null.
        std::ofstream(root / "runtime" / "systemd" / "private") << "";
        runner = std::make_shared<RecordingRunner>();
    }
    void TearDown() override { fs::remove_all(root); }
    // The config folder does not exist yet at this point, so the backend has to create the unit
    // folder itself when it schedules.
    std::unique_ptr<engine::Notifications> Create() {
        return engine::CreateDesktopNotifications(runner, (root / "config").string(),
                                                  (root / "runtime").string());
    }
    fs::path Units() const { return root / "config" / "systemd" / "user"; }
    fs::path root;
    std::shared_ptr<RecordingRunner> runner;
};

// Builds a reminder at half past the given hour, local time, on 5 January 2026, so the expected
// unit texts show the same clock time in whatever time zone the test runs.
engine::ScheduledNotification Reminder(int id, int hour) {
    std::tm tm{};
    tm.tm_year = 2026 - 1900;
    tm.tm_mon = 0;
    tm.tm_mday = 5;
    tm.tm_hour = hour;
    tm.tm_min = 30;
    // A negative value lets mktime work out daylight saving; a fixed 0 or 1 could shift the hour.
    tm.tm_isdst = -1;
    engine::ScheduledNotification n;
    n.id = id;
    // Title and text together hold a quote, a percent sign, a dollar sign, a line break and a
    // backslash, which all need treatment in a unit file's command line.
    n.title = "Good \"morning\" 100% $HOME";
    n.text = "line one\nline two \\ end";
    n.accent = engine::Color32{74, 209, 238, 255};
    n.firstAt = static_cast<int64_t>(std::mktime(&tm));
    n.repeatEvery = 24 * 60 * 60;
    return n;
}

TEST_F(SystemdNotificationsTest, ScheduleWritesEnabledUnitsAndCancelRemovesThem) {
    auto service = Create();
    ASSERT_NE(service, nullptr);
    service->Schedule(Reminder(3, 6));
    service->Schedule(Reminder(5, 20));

    const fs::path timer = Units() / "tenfold-reminder-3.timer";
    const std::string timerText = ReadFile(timer);
    // A repeat of exactly one day turns the date into wildcards and keeps only the time.
    EXPECT_NE(timerText.find("OnCalendar=*-*-* 06:30:00\n"), std::string::npos) << timerText;
    EXPECT_NE(timerText.find("Unit=tenfold-reminder-3.service\n"), std::string::npos);
    EXPECT_EQ(timerText.find("OnUnitActiveSec"), std::string::npos);  // daily reminders use the calendar
    EXPECT_NE(ReadFile(Units() / "tenfold-reminder-5.timer").find("OnCalendar=*-*-* 20:30:00\n"),
              std::string::npos);
    // The link in timers.target.wants is what enables the timer, and its relative target still
    // resolves if the config folder moves.
    EXPECT_TRUE(fs::is_symlink(Units() / "timers.target.wants" / "tenfold-reminder-3.timer"));
    EXPECT_EQ(fs::read_symlink(Units() / "timers.target.wants" / "tenfold-reminder-3.timer"),
              fs::path("..") / "tenfold-reminder-3.timer");

    // The texts stay inside their quoted argument: no specifier, no variable, no second line.
    const std::string serviceText = ReadFile(Units() / "tenfold-reminder-3.service");
    // Quotes and backslashes gain a backslash, % and $ are doubled, and the line break becomes a
    // space. The accent 74, 209, 238 appears as hex 4A, D1, EE, without its alpha.
    EXPECT_NE(serviceText.find(
                  "ExecStart=notify-send --app-name=Tenfold \"--hint=string:x-tenfold-accent:#4AD1EE\" "
                  "\"Good \\\"morning\\\" 100%% $$HOME\" \"line one line two \\\\ end\"\n"),
              std::string::npos)
        << serviceText;
    EXPECT_NE(serviceText.find("Type=oneshot"), std::string::npos);

    using Argv = std::vector<std::string>;
    // Each reload comes before its restart, because the manager must read the new unit files
    // before it can start the timer.
    EXPECT_EQ(runner->started,
              (std::vector<Argv>{{"systemctl", "--user", "daemon-reload"},
                                 {"systemctl", "--user", "restart", "tenfold-reminder-3.timer"},
                                 {"systemctl", "--user", "daemon-reload"},
                                 {"systemctl", "--user", "restart", "tenfold-reminder-5.timer"}}));

    runner->started.clear();
    std::ofstream(Units() / "other.timer") << "[Timer]\n";  // not the game's: left alone
    service->CancelAll();
    EXPECT_FALSE(fs::exists(Units() / "tenfold-reminder-3.timer"));
    EXPECT_FALSE(fs::exists(Units() / "tenfold-reminder-3.service"));
    EXPECT_FALSE(fs::exists(Units() / "tenfold-reminder-5.service"));
    // is_symlink looks at the link itself; exists would follow it and also return false for a
    // dangling link left behind.
    EXPECT_FALSE(fs::is_symlink(Units() / "timers.target.wants" / "tenfold-reminder-3.timer"));
    EXPECT_TRUE(fs::exists(Units() / "other.timer"));
    // Two timers to stop plus one closing reload make three commands. Which timer stops first is
    // left open.
    ASSERT_EQ(runner->started.size(), 3u);
    EXPECT_EQ(runner->started.back(), (Argv{"systemctl", "--user", "daemon-reload"}));
    EXPECT_EQ(runner->started[0][2], "stop");

    // Nothing pending: cancelling again runs nothing.
    runner->started.clear();
    service->CancelAll();
    EXPECT_TRUE(runner->started.empty());
}

TEST_F(SystemdNotificationsTest, OneShotAndOtherIntervalsUseADateAndARepeat) {
    engine::ScheduledNotification once = Reminder(7, 9);
    once.repeatEvery = 0;
    // TimerText is static and builds the text alone, so no service, folder or runner is involved.
    const std::string onceText = engine::SystemdNotifications::TimerText(once);
    EXPECT_NE(onceText.find("OnCalendar=2026-01-05 09:30:00\n"), std::string::npos) << onceText;
    EXPECT_EQ(onceText.find("OnUnitActiveSec"), std::string::npos);
    engine::ScheduledNotification hourly = Reminder(8, 9);
    hourly.repeatEvery = 3600;
    EXPECT_NE(engine::SystemdNotifications::TimerText(hourly).find("OnUnitActiveSec=3600s\n"),
              std::string::npos);
}

TEST_F(SystemdNotificationsTest, WithoutAServiceManagerOneLineAndNothingScheduled) {
    std::vector<std::string> lines;
    // The sink captures a local vector by reference, so the previous sink must be put back before
    // the test ends. The checks in between use EXPECT, which does not return early.
    auto previous =
        engine::Log::SetSink([&](engine::LogLevel, std::string_view m) { lines.emplace_back(m); });
    const struct {
        const char* what;
        bool socket;
        std::vector<std::string> programs;
    } cases[] = {{"no manager socket", false, {"systemctl", "notify-send"}},
                 {"no systemctl", true, {"notify-send"}},
                 {"no notify-send", true, {"systemctl"}}};
    for (const auto& c : cases) {
        lines.clear();
        if (!c.socket) fs::remove(root / "runtime" / "systemd" / "private");
        runner->programs = c.programs;
        EXPECT_EQ(Create(), nullptr) << c.what;
        EXPECT_EQ(lines.size(), 1u) << c.what;
        // Puts the socket file back so the next case lacks only what it names.
        std::ofstream(root / "runtime" / "systemd" / "private") << "";
    }
    engine::Log::SetSink(previous);
    EXPECT_TRUE(runner->started.empty());
    EXPECT_FALSE(fs::exists(Units()));
}

}  // namespace
