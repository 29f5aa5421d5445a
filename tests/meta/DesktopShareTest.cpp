// The desktop's hand-offs through a folder of stub programs standing in for xdg-open, xdg-email and the
// clipboard tools: each stub records the exact argument list it was started with (NUL-separated) and its
// input, so a subject with spaces, quotes, "$(...)" and non-ASCII text must arrive untouched, which it only
// does when no shell is in between. Missing or failing helpers end in a toast saying what to do instead.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

#include "engine/platform/CommandRunner.h"
#include "foundation/CommonFunction.h"
#include "foundation/Const.h"
#include "foundation/Scheduler.h"
#include "foundation/config/ConfigManger.h"
#include "foundation/localization/MLocalizationManager.h"
#include "meta/DesktopShare.h"
#include "support/ResourceTree.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the NUL separators and all other bytes as written. A missing file reads as an
// empty string, the same as a stub started without arguments, so a test waits for the stub before
// it trusts the result.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// NUL ends an argument rather than standing between two, so "a\0b\0" gives {"a", "b"}, an empty
// argument is kept as "", and bytes after the last NUL are dropped.
std::vector<std::string> SplitNul(const std::string& s) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\0') continue;
        parts.push_back(s.substr(start, i - start));
        start = i + 1;
    }
    return parts;
}

// A shell would expand, split or unquote parts of this. The touch command would also leave a file
// named pwned in the current folder, which the mail test looks for.
const std::string kTrickySubject = "Tenfold 0.1 – fête \"ok\" 'q' $(touch pwned) `id` ; & | > 数字 ペア";

// Each test puts stubs in bin, builds a DesktopShare that looks for its helpers there, calls it,
// and runs the scheduler until the stub's record and the expected toasts are there. The records
// land in out.
class DesktopShareTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Resources::SetRoot(TENFOLD_SOURCE_RESOURCES);
        MLocalizationManager::Instance().ForceDeviceLanguage("en");
        ConfigManger::Instance().Initialize();
        // The handler keeps a pointer to this fixture, so every SetUp has to install its own.
        CommonFunction::ShowHintHandler = [this](const std::string& s) { toasts.push_back(s); };
        fs::create_directories(bin);
        fs::create_directories(out);
    }
    // Members are destroyed in reverse order, which would end toasts before share. Resetting share
    // here makes sure it goes while the toast list and the folders still exist.
    void TearDown() override { share.reset(); }

    // A stub program: records its arguments and input under out/NAME.args and out/NAME.in, marks the
    // record complete with out/NAME.done, then exits.
    void Stub(const std::string& name, int exitStatus = 0) {
        const fs::path file = bin / name;
        // The temporary stream closes at the end of this statement, so the script is complete and
        // no longer open for writing when it is started. In the script, the loop creates the .args
        // file even without arguments, and cat reads until its input is closed, so .done does not
        // appear while the caller keeps that input open.
        std::ofstream(file) << "#!/bin/sh\n"
                            << "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > '" << (out / name).string()
                            << ".args'\n"
                            << "cat > '" << (out / name).string() << ".in'\n"
                            << ": > '" << (out / name).string() << ".done'\n"
                            << "exit " << exitStatus << "\n";
        ::chmod(file.c_str(), 0755);
    }
    // The runner gets the stub folder as its place to look, so programs installed on the machine
    // play no part. A stub may also be added after this call, as the test for failing helpers
    // does.
    void Make(bool wayland = false) {
        share = std::make_unique<DesktopShare>(engine::CreateProcessRunner(bin.string()), wayland);
    }
    // Runs frames until the stub has written its whole record and `toastCount` toasts were shown; false
    // after 30 s (a limit for a broken run only: a loaded machine may start programs slowly).
    bool WaitFor(const std::string& name, size_t toastCount) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < end) {
            // Results of a helper come back through the scheduler, so sleeping alone would not
            // bring a toast.
            Scheduler::Instance().Update();
            // With an empty name the toasts alone decide. Otherwise both conditions must hold,
            // since the stub writes .done before it exits and a failure can be reported only after
            // the exit.
            if ((name.empty() || fs::exists(out / (name + ".done"))) && toasts.size() >= toastCount) {
                // One more frame runs work queued by the last one, so a surplus toast has a chance
                // to show up before the test compares the list.
                Scheduler::Instance().Update();
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    std::vector<std::string> Args(const std::string& name) { return SplitNul(Slurp(out / (name + ".args"))); }
    // Builds the expected toast from the loaded text table. The text must contain {0}: without it
    // find returns npos and replace throws, which fails the test.
    static std::string Text(int id, const std::string& value) {
        std::string t = ConfigManger::Instance().GetTextContent(id);
        return t.replace(t.find("{0}"), 3, value);
    }

    testsupport::TempDir tmp;
    // Both paths are built from tmp, so tmp has to stay declared above them.
    fs::path bin = tmp.path / "bin", out = tmp.path / "out";
    std::unique_ptr<DesktopShare> share;
    std::vector<std::string> toasts;
};

TEST_F(DesktopShareTest, StorePageOpensWithXdgOpen) {
    Stub("xdg-open");
    Make();
    share->OpenUrl("https://tenfold.example.org/game?from=rate&x=1");
    // Success shows no toast, so the wait asks for none and the empty list is checked afterwards.
    ASSERT_TRUE(WaitFor("xdg-open", 0));
    EXPECT_EQ(Args("xdg-open"), std::vector<std::string>{"https://tenfold.example.org/game?from=rate&x=1"});
    EXPECT_TRUE(toasts.empty());
}

// Both programs are present here, so this also fixes the preference: xdg-email takes the mail and
// xdg-open must not be started as well.
TEST_F(DesktopShareTest, MailGoesToXdgEmailWithTheSubjectAsOneArgument) {
    Stub("xdg-email");
    Stub("xdg-open");
    Make();
    share->Send(
        {"text/plain", "help@tenfold.example.org", kTrickySubject, "Zeile 1\nligne 2 é", "Send your idea!"});
    ASSERT_TRUE(WaitFor("xdg-email", 0));
    EXPECT_EQ(Args("xdg-email"),
              (std::vector<std::string>{"--utf8", "--subject", kTrickySubject, "--body", "Zeile 1\nligne 2 é",
                                        "help@tenfold.example.org"}));
    EXPECT_FALSE(fs::exists(out / "xdg-open.args"));
    EXPECT_FALSE(fs::exists(fs::current_path() / "pwned")) << "nothing in the subject was run";
    EXPECT_TRUE(toasts.empty());
}

// An empty body must drop the --body option altogether; passing it with an empty value would give
// two more arguments than expected here.
TEST_F(DesktopShareTest, FeedbackMailWithoutABodyHasNoBodyArgument) {
    Stub("xdg-email");
    Make();
    share->Send(
        {"text/plain", Const::MailInfo::Receiver, "Tenfold-1-android-feedback", "", "Send your idea!"});
    ASSERT_TRUE(WaitFor("xdg-email", 0));
    EXPECT_EQ(Args("xdg-email"),
              (std::vector<std::string>{"--utf8", "--subject", "Tenfold-1-android-feedback",
                                        Const::MailInfo::Receiver}));
}

// The fallback packs everything into one address, so the values must be percent-encoded as UTF-8:
// é becomes %C3%A9, a space %20 and not +, and the subject's own & and ? become %26 and %3F. The
// bare ? and & that remain separate the fields.
TEST_F(DesktopShareTest, WithoutXdgEmailTheMailtoAddressGoesToXdgOpen) {
    Stub("xdg-open");
    Make();
    share->Send({"text/plain", "help@tenfold.example.org", "Hé llo & bye?", "a=b", "Send your idea!"});
    ASSERT_TRUE(WaitFor("xdg-open", 0));
    EXPECT_EQ(Args("xdg-open"),
              std::vector<std::string>{
                  "mailto:help@tenfold.example.org?subject=H%C3%A9%20llo%20%26%20bye%3F&body=a%3Db"});
}

// An empty receiver is what sends the text to the clipboard instead of to a mail program.
TEST_F(DesktopShareTest, SharedTextGoesToTheClipboardWithAToast) {
    struct Case {
        std::vector<const char*> tools;
        bool wayland;
        const char* used;
        std::vector<std::string> args;
    };
    // The session type decides before the list of tools does: with all three installed, Wayland
    // takes wl-copy and X11 takes xclip although wl-copy is there. The last case shows that
    // Wayland falls back to xsel when nothing else exists.
    const Case cases[] = {
        {{"wl-copy", "xclip", "xsel"}, true, "wl-copy", {}},
        {{"wl-copy", "xclip", "xsel"}, false, "xclip", {"-selection", "clipboard"}},
        {{"xsel"}, true, "xsel", {"--clipboard", "--input"}},
    };
    for (const Case& c : cases) {
        // Both folders are emptied for each case. A .done file left from an earlier case would end
        // the wait at once, and a leftover stub would count as an installed tool.
        fs::remove_all(bin);
        fs::remove_all(out);
        fs::create_directories(bin);
        fs::create_directories(out);
        toasts.clear();
        for (const char* t : c.tools) Stub(t);
        Make(c.wayland);
        share->Send({"text/plain", "", "", "https://tenfold.example.org/ 数字", "Send your idea!"});
        ASSERT_TRUE(WaitFor(c.used, 1)) << c.used;
        EXPECT_EQ(Args(c.used), c.args) << c.used;
        // The text travels through the tool's input and not its arguments, and must arrive without
        // an added line break.
        EXPECT_EQ(Slurp(out / (std::string(c.used) + ".in")), "https://tenfold.example.org/ 数字") << c.used;
        EXPECT_EQ(toasts, std::vector<std::string>{
                              Text(DesktopShare::TEXT_COPIED, "https://tenfold.example.org/ 数字")});
        for (const char* t : c.tools) {
            if (std::string(t) != c.used) {
                EXPECT_FALSE(fs::exists(out / (std::string(t) + ".args"))) << t;
            }
        }
    }
}

// What the player is told when a helper is missing or fails.
TEST_F(DesktopShareTest, MissingOrFailingHelpersToastWhatToDoInstead) {
    Make();  // an empty folder: no helper at all
    share->OpenUrl("https://tenfold.example.org/");
    share->Send({"text/plain", "help@tenfold.example.org", "s", "", "t"});
    share->Send({"text/plain", "", "", "https://tenfold.example.org/", "t"});
    // There is no wait before this check: a helper that cannot be found has to be reported within
    // the call itself, so the toasts stand in the order of the three calls.
    EXPECT_EQ(toasts, (std::vector<std::string>{
                          Text(DesktopShare::TEXT_NO_BROWSER, "https://tenfold.example.org/"),
                          Text(DesktopShare::TEXT_NO_MAIL, "help@tenfold.example.org"),
                          Text(DesktopShare::TEXT_NO_CLIPBOARD, "https://tenfold.example.org/")}));

    toasts.clear();
    Stub("xdg-open", 3);  // xdg-open's "no tool to open this"
    share->OpenUrl("https://tenfold.example.org/");
    // Unlike a missing program, a failing one is known only after it has ended, so the wait also
    // asks for the toast.
    ASSERT_TRUE(WaitFor("xdg-open", 1));
    EXPECT_EQ(toasts,
              std::vector<std::string>{Text(DesktopShare::TEXT_NO_BROWSER, "https://tenfold.example.org/")});
}

// Four ways to mean more than a page or a mailbox: a local file, text that a program would take
// for an option, a comma that adds a second receiver, and a ? that adds a cc field.
TEST_F(DesktopShareTest, AddressesThatAreNotWebPagesOrOneMailboxAreRefused) {
    Stub("xdg-open");
    Stub("xdg-email");
    Make();
    share->OpenUrl("file:///etc/passwd");
    share->OpenUrl("--help");
    share->Send({"text/plain", "a@b.example,evil@c.example", "s", "", "t"});
    share->Send({"text/plain", "a@b.example?cc=evil@c.example", "s", "", "t"});
    // The frames and the pause give a stub that was started after all the time to show itself. The
    // check looks for .args because the script creates that file first.
    for (int i = 0; i < 5; ++i) Scheduler::Instance().Update();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(fs::exists(out / "xdg-open.args"));
    EXPECT_FALSE(fs::exists(out / "xdg-email.args"));
}

// Each setting is judged alone: a usable value replaces its built-in default, and a refused or
// absent one leaves that default in place.
TEST(DesktopLinks, BuiltInDefaultsAndTheSettingsFile) {
    struct Case {
        const char* file;  // nullptr: no file
        const char* store;
        const char* mail;
        const char* terms;
        const char* privacy;
    };
    // The second case shows that plain http is accepted beside https. The third has one bad value
    // per field: a script scheme, a mailbox with a query, a file address and an address with a
    // space. Its raw string needs the j delimiter because alert(1) followed by a quote would end a
    // plain one. In the fourth only the privacy address changes.
    const Case cases[] = {
        {nullptr, TENFOLD_STORE_URL, TENFOLD_SUPPORT_MAIL, TENFOLD_TERMS_URL, TENFOLD_PRIVACY_URL},
        {R"({"store_url": "https://games.example.net/tenfold", "support_mail": "hi@games.example.net",
             "terms_url": "https://games.example.net/terms", "privacy_url": "http://games.example.net/privacy"})",
         "https://games.example.net/tenfold", "hi@games.example.net", "https://games.example.net/terms",
         "http://games.example.net/privacy"},
        {R"j({"store_url": "javascript:alert(1)", "support_mail": "a@b.example?cc=x@y.example",
              "terms_url": "file:///etc/passwd", "privacy_url": "https://a.example/x y"})j",
         TENFOLD_STORE_URL, TENFOLD_SUPPORT_MAIL, TENFOLD_TERMS_URL, TENFOLD_PRIVACY_URL},
        {R"({"privacy_url": "https://p.example/"})", TENFOLD_STORE_URL, TENFOLD_SUPPORT_MAIL,
         TENFOLD_TERMS_URL, "https://p.example/"},
        {"not json", TENFOLD_STORE_URL, TENFOLD_SUPPORT_MAIL, TENFOLD_TERMS_URL, TENFOLD_PRIVACY_URL},
    };
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        // Without a file the folder stays empty, so Load must cope with a missing settings file.
        if (c.file) std::ofstream(dir.path / DesktopLinks::FILE_NAME) << c.file;
        DesktopLinks links = DesktopLinks::Load(dir.path.string());
        const char* what = c.file ? c.file : "no file";
        EXPECT_EQ(links.StoreUrl, c.store) << what;
        EXPECT_EQ(links.SupportMail, c.mail) << what;
        EXPECT_EQ(links.TermsUrl, c.terms) << what;
        EXPECT_EQ(links.PrivacyUrl, c.privacy) << what;
    }
}

}  // namespace
