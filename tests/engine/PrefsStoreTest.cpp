// The preference store contract, run against the in-memory store and the SQLite store alike: kinds,
// one value of one kind per key, deletion; and the current-store switch.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string>

#include "engine/platform/MemoryPrefsStore.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/SqlitePrefsStore.h"

namespace fs = std::filesystem;

namespace {

// One store implementation to run the contract against; make builds a new store and may keep its
// files in dir, which the in-memory kind ignores.
struct StoreKind {
    const char* name;
    std::function<std::unique_ptr<engine::PrefsStore>(const fs::path& dir)> make;
    // GoogleTest finds this by argument-dependent lookup and prints the store's name as the
    // parameter instead of its raw bytes.
    friend void PrintTo(const StoreKind& c, std::ostream* os) { *os << c.name; }
};

// Gives each test its own empty directory and new store, so no keys carry over from one test to
// the next.
class PrefsStoreContract : public ::testing::TestWithParam<StoreKind> {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "tenfold-prefs-XXXXXX").string();
        // mkdtemp overwrites the six X's in place, so it needs the string's own writable buffer;
        // afterwards tmpl holds the real path.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        _dir = tmpl;
        _store = GetParam().make(_dir);
        ASSERT_NE(_store, nullptr);
    }
    void TearDown() override {
        // The store goes first, so that it no longer uses its files when the directory is deleted.
        _store.reset();
        fs::remove_all(_dir);
    }
    fs::path _dir;
    std::unique_ptr<engine::PrefsStore> _store;
};

TEST_P(PrefsStoreContract, EachKindReadsBackWhatWasWritten) {
    engine::PrefsStore& s = *_store;
    s.SetInt("i.min", std::numeric_limits<int>::min());
    s.SetInt("i.max", std::numeric_limits<int>::max());
    // The smallest subnormal float: a store that rounds or flushes tiny values to zero fails the
    // exact comparison below.
    s.SetFloat("f.tiny", FLT_TRUE_MIN);
    s.SetFloat("f.big", -FLT_MAX);
    s.SetFloat("f.inf", std::numeric_limits<float>::infinity());
    s.SetString("s.empty", "");
    // The length is explicit because the text holds a zero byte: 5 bytes for "café", 1 space, 3
    // for the ideograph, 1 zero and 4 for "tail" make 14. Without it the string would end after 9.
    s.SetString("s.text", std::string("caf\xC3\xA9 \xE6\x95\xB0\0tail", 14));
    EXPECT_EQ(s.GetInt("i.min"), std::numeric_limits<int>::min());
    EXPECT_EQ(s.GetInt("i.max"), std::numeric_limits<int>::max());
    EXPECT_EQ(s.GetFloat("f.tiny"), FLT_TRUE_MIN);
    EXPECT_EQ(s.GetFloat("f.big"), -FLT_MAX);
    EXPECT_EQ(s.GetFloat("f.inf"), std::numeric_limits<float>::infinity());
    EXPECT_TRUE(s.HasKey("s.empty"));
    // The default differs from the stored value, so an empty string mistaken for an absent key
    // would show up as "dflt".
    EXPECT_EQ(s.GetString("s.empty", "dflt"), "");
    EXPECT_EQ(s.GetString("s.text"), std::string("caf\xC3\xA9 \xE6\x95\xB0\0tail", 14));
}

TEST_P(PrefsStoreContract, AbsentKeysAndOtherKindsReadAsTheDefault) {
    engine::PrefsStore& s = *_store;
    EXPECT_FALSE(s.HasKey("none"));
    EXPECT_EQ(s.GetInt("none", 7), 7);
    EXPECT_EQ(s.GetFloat("none", 1.5f), 1.5f);
    EXPECT_EQ(s.GetString("none", "d"), "d");

    s.SetInt("k", 3);
    s.SetString("k", "now text");  // a key holds one value of one kind: the last write wins
    // The old 3 must be gone, and the text is not converted: both numeric reads fall back to -1.
    EXPECT_EQ(s.GetInt("k", -1), -1);
    EXPECT_EQ(s.GetFloat("k", -1.0f), -1.0f);
    EXPECT_EQ(s.GetString("k"), "now text");
    s.SetFloat("k", 2.5f);
    EXPECT_EQ(s.GetString("k", "d"), "d");
    EXPECT_EQ(s.GetFloat("k"), 2.5f);
}

TEST_P(PrefsStoreContract, DeleteKeyAndDeleteAll) {
    engine::PrefsStore& s = *_store;
    s.SetInt("a", 1);
    s.SetString("b", "x");
    s.DeleteKey("a");
    // Deleting an absent key does nothing, and "b" below survives both deletions.
    s.DeleteKey("never there");
    EXPECT_FALSE(s.HasKey("a"));
    EXPECT_TRUE(s.HasKey("b"));
    s.DeleteAll();
    EXPECT_FALSE(s.HasKey("b"));
    s.SetInt("a", 2);  // the store is usable after wiping it
    EXPECT_EQ(s.GetInt("a"), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Stores, PrefsStoreContract,
    ::testing::Values(StoreKind{"Memory",
                                [](const fs::path&) { return std::make_unique<engine::MemoryPrefsStore>(); }},
                      StoreKind{"Sqlite",
                                [](const fs::path& dir) -> std::unique_ptr<engine::PrefsStore> {
                                    return engine::SqlitePrefsStore::Open((dir / "prefs.db").string());
                                }}),
    [](const ::testing::TestParamInfo<StoreKind>& info) { return std::string(info.param.name); });

TEST(PrefsStoreCurrent, FallbackAnswersUntilAStoreIsInstalledAndAfterItIsRemoved) {
    // Takes out whatever store is installed, so that the fallback answers; the last line puts it
    // back for later tests.
    std::unique_ptr<engine::PrefsStore> saved = engine::PrefsStore::Install(nullptr);
    engine::PrefsStore& fallback = engine::PrefsStore::Current();
    fallback.SetInt("fallback.key", 1);

    auto mine = std::make_unique<engine::MemoryPrefsStore>();
    // Ownership moves into Install, so the address is kept for the comparisons.
    engine::PrefsStore* minePtr = mine.get();
    // Null comes back because nothing was installed: the fallback is never handed over to the
    // caller.
    EXPECT_EQ(engine::PrefsStore::Install(std::move(mine)), nullptr);
    EXPECT_EQ(&engine::PrefsStore::Current(), minePtr);
    EXPECT_FALSE(engine::PrefsStore::Current().HasKey("fallback.key"));

    // Holding the removed store in back keeps it alive while its address is compared.
    std::unique_ptr<engine::PrefsStore> back = engine::PrefsStore::Install(nullptr);
    EXPECT_EQ(back.get(), minePtr);
    EXPECT_EQ(&engine::PrefsStore::Current(), &fallback);
    // The fallback is the same object as before and outlives this test, so its key is removed by
    // hand.
    fallback.DeleteKey("fallback.key");
    engine::PrefsStore::Install(std::move(saved));
}

}  // namespace
