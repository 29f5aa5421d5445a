// Runs the built tenfold binary over resource trees: a broken table file ends start-up with status 2 and
// one message line naming file, record and field; the shipped resources load cleanly.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/ResourceTree.h"

namespace {

// Each test has the shell start the binary for one headless frame, then compares the exit status
// and both captured streams held in RunResult. RunTenfold redirects the streams into two files in
// the work directory and reads them back through Slurp, so that directory must exist before the
// call. Two tests start from a generated ResourceTree, the last from the folder compiled in as
// TENFOLD_SOURCE_RESOURCES.
struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

RunResult RunTenfold(const std::string& resourceDir, const std::filesystem::path& work,
                     const std::string& extraArgs = "") {
    // Single quotes keep spaces and shell characters in a path literal, so a path must not hold a
    // single quote itself. extraArgs is added unquoted and can carry several options.
    auto quote = [](const std::string& s) { return "'" + s + "'"; };
    std::filesystem::path out = work / "stdout.txt", err = work / "stderr.txt";
    std::string cmd = quote(TENFOLD_BINARY) + " --headless --frames 1 --resource-dir " + quote(resourceDir) +
                      " --data-dir " + quote((work / "data").string()) + " --config-dir " +
                      quote((work / "config").string()) + " " + extraArgs + " >" + quote(out.string()) +
                      " 2>" + quote(err.string());
    int raw = std::system(cmd.c_str());
    RunResult r;
    // std::system returns a wait status, not the exit code, so exit code 2 has to be unpacked
    // before it can be compared. An end by a signal leaves -1, which no test expects.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = Slurp(out);
    r.err = Slurp(err);
    return r;
}

TEST(ResourceStartup, BrokenTableExitsWithStatus2AndOneLine) {
    testsupport::ResourceTree tree;
    // The broken record has index 1 and ID 2, so the expected message shows that records are
    // counted from zero.
    tree.Write("Config/LevelData.json", R"({"MaxID":0,"records":[
      {"ID":1,"Score":0,"Number":"2","Reward":"0","MergeCount1":0,"MergeCount2":0},
      {"ID":2,"Score":0,"Number":"2","Reward":"x:1","MergeCount1":0,"MergeCount2":0}]})");
    testsupport::TempDir work;
    RunResult r = RunTenfold(tree.Root(), work.path);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err,
              "tenfold: Config/LevelData.json: record 1 (ID 2): field Reward: 'x:1' is not a number\n");
}

// A normal start is silent on stdout; --verbose reports what was loaded in the log.
TEST(ResourceStartup, FixtureTreeLoadsQuietlyAndReportsWhenVerbose) {
    testsupport::ResourceTree tree;
    testsupport::TempDir work;
    RunResult quiet = RunTenfold(tree.Root(), work.path);
    EXPECT_EQ(quiet.status, 0) << quiet.err;
    EXPECT_EQ(quiet.out, "");
    EXPECT_EQ(quiet.err.find("loaded Config/"), std::string::npos) << quiet.err;

    RunResult r = RunTenfold(tree.Root(), work.path, "--verbose");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("loaded Config/LevelData.json: 3 records\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("loaded Config/ShopData.json: 9 records\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("loaded Localization/text_config.json: 6 texts in 3 languages (current: "),
              std::string::npos)
        << r.err;
}

TEST(ResourceStartup, ShippedResourcesLoad) {
    std::filesystem::path shipped = TENFOLD_SOURCE_RESOURCES;
    testsupport::TempDir work;
    RunResult r = RunTenfold(shipped.string(), work.path, "--verbose");
    EXPECT_EQ(r.status, 0) << r.err;
    // Only the text before the count is matched, so adding shipped records does not break the
    // test.
    EXPECT_NE(r.err.find("loaded Config/AchievementData.json: "), std::string::npos) << r.err;
}

}  // namespace
