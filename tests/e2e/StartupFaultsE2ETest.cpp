// Runs the built tenfold binary against a hostile machine: a settings file that is a folder, a screenshot
// to a full disk, and a second game started on the data folder of a running one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/ResourceTree.h"

namespace {

namespace fs = std::filesystem;

// Each test makes its own temporary work folder, puts the obstacle in place, starts the game as a
// child process through the shell and judges it by exit code, stderr text and the files left
// behind. RunTenfold keeps the game's data and config folders inside the work folder, so two runs
// with the same folder share their state. The obstacle has to be in place before RunTenfold is
// called, because that call returns after the game has exited.
struct RunResult {
    int status = -1;
    std::string err;
};

RunResult RunTenfold(const fs::path& work, const std::string& extra) {
    // Single quotes keep spaces in a path from splitting it, provided the path holds no single
    // quote itself. The extra text goes in unquoted so that it can carry an option and its value;
    // callers quote paths in it.
    auto quote = [](const std::string& s) { return "'" + s + "'"; };
    const fs::path err = work / "stderr.txt";
    const std::string cmd = quote(TENFOLD_BINARY) + " --headless --frames 2 --data-dir " +
                            quote((work / "data").string()) + " --config-dir " +
                            quote((work / "config").string()) + " " + extra + " >/dev/null 2>" +
                            quote(err.string());
    const int raw = std::system(cmd.c_str());
    RunResult r;
    // A child that a signal ended has no exit code; -1 then matches neither the 0 nor the 1 the
    // tests expect.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(err);
    std::stringstream s;
    s << in.rdbuf();
    r.err = s.str();
    return r;
}

TEST(StartupFaults, NetworkSettingsThatAreAFolderAreLoggedAndPlayGoesOn) {
    testsupport::TempDir work;
    fs::create_directories(work.path / "config" / "network.json");
    const RunResult r = RunTenfold(work.path, "");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("network.json: not a file"), std::string::npos) << r.err;
}

TEST(StartupFaults, ScreenshotThatCannotBeWrittenFailsWithAMessage) {
    testsupport::TempDir work;
    // On Linux /dev/full opens normally and fails at the write with ENOSPC, so this reaches the
    // write error and not the open error.
    const RunResult full = RunTenfold(work.path, "--screenshot /dev/full");
    EXPECT_EQ(full.status, 1);
    EXPECT_NE(full.err.find("tenfold: cannot write screenshot /dev/full"), std::string::npos) << full.err;
    EXPECT_NE(full.err.find("No space left on device"), std::string::npos) << full.err;

    const fs::path png = work.path / "frame.png";
    const RunResult ok = RunTenfold(work.path, "--screenshot '" + png.string() + "'");
    EXPECT_EQ(ok.status, 0) << ok.err;
    ASSERT_TRUE(fs::exists(png));
    EXPECT_GT(fs::file_size(png), 1000u);
}

TEST(StartupFaults, SecondGameOnOneDataFolderSaysSoAndLeavesItAlone) {
    testsupport::TempDir work;
    fs::create_directories(work.path / "data");
    // The running game's hold on its folder, taken here as that game would.
    const int fd = ::open((work.path / "data" / "tenfold.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    // The lock belongs to this open file, so the game's own open of tenfold.lock in the child
    // process conflicts with it.
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    const RunResult second = RunTenfold(work.path, "");
    EXPECT_EQ(second.status, 1);
    EXPECT_EQ(second.err, "tenfold: the game is already running with the data folder " +
                              (work.path / "data").string() + "\n");
    EXPECT_FALSE(fs::exists(work.path / "data" / "prefs.db")) << "the second game wrote nothing";
    ::close(fd);
    // Closing the descriptor dropped the lock but left tenfold.lock on disk, so a normal start
    // here shows that the lock counts, not the file.
    const RunResult alone = RunTenfold(work.path, "");
    EXPECT_EQ(alone.status, 0) << alone.err;
    EXPECT_TRUE(fs::exists(work.path / "data" / "prefs.db"));
}

}  // namespace
