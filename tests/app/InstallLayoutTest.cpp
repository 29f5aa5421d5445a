// The installed tree: `cmake --install` of this build into a temporary prefix lays out the binary, the
// resources with the generated sounds, the menu entry, the icon theme and the AppStream file, and the
// installed binary starts from there on its own (no --resource-dir), quietly.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/ResourceTree.h"

namespace fs = std::filesystem;

namespace {

std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

int RunShell(const std::string& cmd) {
    const int raw = std::system(cmd.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

std::string Slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class InstalledTree : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        tmp = new testsupport::TempDir();
        prefix = tmp->path / "prefix";
        installStatus =
            RunShell(Quote(TENFOLD_CMAKE) + " --install " + Quote(TENFOLD_BUILD_DIR) + " --prefix " +
                     Quote(prefix.string()) + " >" + Quote((tmp->path / "install.log").string()) + " 2>&1");
    }
    static void TearDownTestSuite() {
        delete tmp;
        tmp = nullptr;
    }
    void SetUp() override { ASSERT_EQ(installStatus, 0) << Slurp(tmp->path / "install.log"); }

    static inline testsupport::TempDir* tmp = nullptr;
    static inline fs::path prefix;
    static inline int installStatus = -1;
};

TEST_F(InstalledTree, HoldsEveryPieceOfADesktopProgram) {
    const std::string id = TENFOLD_APP_ID;
    const char* sizes[] = {"16x16", "24x24", "32x32", "48x48", "64x64", "128x128", "256x256", "512x512"};
    std::vector<fs::path> want = {
        "bin/tenfold",
        "share/tenfold/Localization/text_config.json",
        "share/tenfold/Config/LevelData.json",
        "share/tenfold/Scenes/Main.json",
        "share/tenfold/UI/MenuUI.json",
        "share/tenfold/UI_pink/MenuUI.json",
        "share/tenfold/Sound/btn.wav",
        "share/tenfold/Sound/bgm_cello.wav",
        "share/applications/" + id + ".desktop",
        "share/metainfo/" + id + ".metainfo.xml",
        "share/icons/hicolor/scalable/apps/" + id + ".svg",
    };
    for (const char* size : sizes)
        want.push_back(fs::path("share/icons/hicolor") / size / "apps" / (id + ".png"));
    for (const fs::path& rel : want) EXPECT_TRUE(fs::is_regular_file(prefix / rel)) << rel;
    EXPECT_FALSE(fs::exists(prefix / "share/tenfold/README.md")) << "notes for developers stay out";

    const std::string desktop = Slurp(prefix / "share/applications" / (id + ".desktop"));
    EXPECT_NE(desktop.find("\nExec=tenfold\n"), std::string::npos) << desktop;
    EXPECT_NE(desktop.find("\nIcon=" + id + "\n"), std::string::npos) << desktop;
    const std::string meta = Slurp(prefix / "share/metainfo" / (id + ".metainfo.xml"));
    EXPECT_NE(meta.find("<launchable type=\"desktop-id\">" + id + ".desktop</launchable>"),
              std::string::npos);
    EXPECT_NE(meta.find("<release version=\"" TENFOLD_VERSION "\""), std::string::npos);
}

TEST_F(InstalledTree, InstalledBinaryFindsItsResourcesAndStartsQuietly) {
    const fs::path shot = tmp->path / "frame.png", out = tmp->path / "out.txt", err = tmp->path / "err.txt";
    // Started from an unrelated folder, so nothing is found relative to the working directory.
    const std::string cmd =
        "cd " + Quote(tmp->path.string()) + " && " + Quote((prefix / "bin/tenfold").string()) +
        " --headless --frames 30 --screenshot " + Quote(shot.string()) + " --data-dir " +
        Quote((tmp->path / "data").string()) + " --config-dir " + Quote((tmp->path / "config").string()) +
        " >" + Quote(out.string()) + " 2>" + Quote(err.string());
    EXPECT_EQ(RunShell(cmd), 0) << Slurp(err);
    EXPECT_EQ(Slurp(out), "");
    EXPECT_GT(fs::file_size(shot), 1000u);
}

}  // namespace
