// Command-line parsing: accepted forms, usage errors and the XDG folder defaults.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "app/AppOptions.h"

namespace {

struct EnvGuard {
    std::string name;
    std::optional<std::string> old;
    EnvGuard(const char* n, const char* value) : name(n) {
        if (const char* v = std::getenv(n)) old = v;
        if (value)
            setenv(n, value, 1);
        else
            unsetenv(n);
    }
    ~EnvGuard() {
        if (old)
            setenv(name.c_str(), old->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};

TEST(AppOptions, AcceptsBothValueForms) {
    auto r = ParseCommandLine({"--data-dir", "/tmp/a", "--config-dir=/tmp/b", "--lang=ja", "--theme", "2",
                               "--headless", "--frames=30", "--screenshot", "out.png", "--verbose"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->dataDir, "/tmp/a");
    EXPECT_EQ(r.options->configDir, "/tmp/b");
    EXPECT_EQ(r.options->lang, "ja");
    EXPECT_EQ(r.options->theme, 2);
    EXPECT_TRUE(r.options->headless);
    EXPECT_EQ(r.options->frames, 30);
    EXPECT_EQ(r.options->screenshot, "out.png");
    EXPECT_TRUE(r.options->verbose);
}

TEST(AppOptions, UsageErrors) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--data-dir"}, "option '--data-dir' needs a value"},
        {{"--theme", "3"}, "--theme must be 1 or 2"},
        {{"--lang", "fr"}, "--lang must be en, zh or ja"},
        {{"--headless", "--frames", "0"}, "--frames needs a whole number of at least 1"},
        {{"--frames", "10"}, "--frames and --screenshot need --headless"},
        {{"--help=yes"}, "option '--help' takes no value"},
    };
    for (const auto& c : cases) {
        auto r = ParseCommandLine(c.args);
        EXPECT_FALSE(r.options) << c.args[0];
        EXPECT_EQ(r.error, c.error);
    }
}

TEST(AppOptions, FoldersFollowXdg) {
    {
        EnvGuard d("XDG_DATA_HOME", "/x/data");
        EnvGuard c("XDG_CONFIG_HOME", "/x/config");
        auto r = ParseCommandLine({});
        ASSERT_TRUE(r.options);
        EXPECT_EQ(r.options->dataDir, "/x/data/tenfold");
        EXPECT_EQ(r.options->configDir, "/x/config/tenfold");
    }
    {
        EnvGuard d("XDG_DATA_HOME", nullptr);
        EnvGuard c("XDG_CONFIG_HOME", "");
        EnvGuard h("HOME", "/home/p");
        auto r = ParseCommandLine({});
        ASSERT_TRUE(r.options);
        EXPECT_EQ(r.options->dataDir, "/home/p/.local/share/tenfold");
        EXPECT_EQ(r.options->configDir, "/home/p/.config/tenfold");
    }
    // No HOME (a service, a stripped environment): the account's home, never the current folder.
    const passwd* pw = getpwuid(getuid());
    ASSERT_NE(pw, nullptr);
    const std::string home = pw->pw_dir;
    for (const char* unset : {static_cast<const char*>(nullptr), ""}) {
        EnvGuard d("XDG_DATA_HOME", nullptr);
        EnvGuard c("XDG_CONFIG_HOME", nullptr);
        EnvGuard h("HOME", unset);
        auto r = ParseCommandLine({});
        ASSERT_TRUE(r.options);
        EXPECT_EQ(r.options->dataDir, home + "/.local/share/tenfold");
        EXPECT_EQ(r.options->configDir, home + "/.config/tenfold");
    }
}

}  // namespace
