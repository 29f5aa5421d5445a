// Checks that the committed resources are exactly what the resource generators write: tools/gen-resources.py
// runs into a scratch folder and every file that differs, is missing or is left over is named.
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

// Runs the generator script as a child process into a temporary folder, then compares that tree
// with the committed one by relative path and by bytes. CompareTrees does the judging and returns
// plain text lines, which lets the second test check it on two small hand-made trees without
// running the generator. The environment declared here is handed on to the child by RunTool.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// Folders and files under resources/ that are kept by hand; everything else is generated.
bool IsHandKept(const fs::path& rel) {
    // Only the first path component decides for folders, so "Config/Level.json" is exempt at any
    // depth. README.md is compared as the whole path: one inside a subfolder is not exempt.
    const std::string top = rel.begin()->string();
    return top == "Config" || top == "Localization" || rel == "README.md";
}

// Binary mode keeps line endings as they are, so a difference in them alone counts. A file that
// cannot be opened reads as empty.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// 1-based number of the first line where a and b differ.
int FirstDifferentLine(const std::string& a, const std::string& b) {
    // Counts the newlines in the common start of both texts. If one text is the start of the
    // other, the result is the line where the shorter one ends: "x\n" against "x\ny" gives 2.
    int line = 1;
    for (size_t i = 0; i < a.size() && i < b.size() && a[i] == b[i]; ++i)
        if (a[i] == '\n') ++line;
    return line;
}

// Paths are relative to root so that two trees can be matched against each other, and the set
// keeps them sorted, which makes the order of the report stable. Folders are not listed, so an
// empty one goes unnoticed. A root that does not exist makes the iterator throw.
std::set<fs::path> FilesUnder(const fs::path& root) {
    std::set<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) files.insert(fs::relative(e.path(), root));
    return files;
}

// One line per file that keeps the committed tree from matching the generated one.
std::vector<std::string> CompareTrees(const fs::path& generated, const fs::path& committed) {
    std::vector<std::string> problems;
    const std::set<fs::path> made = FilesUnder(generated);
    for (const fs::path& rel : made) {
        if (!fs::exists(committed / rel)) {
            problems.push_back(rel.string() + ": generated, but not committed");
            continue;
        }
        const std::string want = ReadAll(generated / rel), have = ReadAll(committed / rel);
        if (want != have)
            problems.push_back(rel.string() + ": differs from the generated file from line " +
                               std::to_string(FirstDifferentLine(want, have)));
    }
    // Only this pass asks IsHandKept. A file that the generator does write into a hand-kept folder
    // is still compared above.
    for (const fs::path& rel : FilesUnder(committed))
        if (!made.count(rel) && !IsHandKept(rel))
            problems.push_back(rel.string() + ": committed, but no generator writes it");
    return problems;
}

// Owns a fresh folder for one scope, so it is removed even when an ASSERT leaves the test early.
// mkdtemp writes the unique name over the X's, hence the modifiable string. The removal takes an
// error code because an exception leaving a destructor would end the program.
struct TempDir {
    fs::path path;
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "tenfold-resources-XXXXXX").string();
        path = mkdtemp(tmpl.data());
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// The first argument must be a path to the program, as posix_spawn does not search PATH. Returns
// the exit code, or -1 if the child could not be started or was ended by a signal, so 0 means it
// ran and succeeded.
int RunTool(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) all += "  " + l + "\n";
    return all;
}

}  // namespace

TEST(GeneratedResources, CommittedFilesAreWhatTheGeneratorsWrite) {
    TempDir out;
    // -B stops Python from leaving compiled bytecode folders beside the tool's modules.
    ASSERT_EQ(RunTool({TENFOLD_PYTHON, "-B", std::string(TENFOLD_TOOLS_DIR) + "/gen-resources.py",
                       out.path.string()}),
              0);
    ASSERT_FALSE(FilesUnder(out.path).empty()) << "the generators wrote nothing";
    const std::vector<std::string> problems = CompareTrees(out.path, TENFOLD_SOURCE_RESOURCES);
    EXPECT_TRUE(problems.empty()) << "resources/ does not match its generators (edit the generator and run "
                                     "tools/gen-resources.py):\n"
                                  << Joined(problems);
}

TEST(GeneratedResources, ComparisonNamesEveryFileThatDoesNotMatch) {
    TempDir generated, committed;
    Write(generated.path / "UI/Same.json", "{}\n");
    Write(committed.path / "UI/Same.json", "{}\n");
    Write(generated.path / "Image/changed.svg", "<svg>\n<rect/>\n</svg>\n");
    Write(committed.path / "Image/changed.svg", "<svg>\n<circle/>\n</svg>\n");
    Write(generated.path / "Scenes/New.json", "{}\n");
    Write(committed.path / "UI/Stale.json", "{}\n");
    Write(committed.path / "Config/Level.json", "[]\n");
    Write(committed.path / "Localization/en.json", "{}\n");
    Write(committed.path / "README.md", "hand-written\n");

    const std::vector<std::string> problems = CompareTrees(generated.path, committed.path);
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "Image/changed.svg: differs from the generated file from line 2",
                            "Scenes/New.json: generated, but not committed",
                            "UI/Stale.json: committed, but no generator writes it",
                        }));
}
