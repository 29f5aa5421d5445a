// Records keyed "key_" + name: which kinds write when built, what an absent key reads, shared names and
// the masked cheat record.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/platform/MemoryPrefsStore.h"
#include "foundation/RecordItem.h"
#include "support/MemoryPrefsTest.h"

namespace {

class RecordItemTest : public testsupport::MemoryPrefsTest {};

TEST_F(RecordItemTest, RecordIntWritesItsDefaultOnlyWhenTheKeyIsAbsent) {
    RecordInt withDefault("X", 5);
    EXPECT_EQ(withDefault.Key(), "key_X");
    EXPECT_EQ(withDefault.Value(), 5);
    // Reading with -1 as the default proves that the 5 is really in the store and not just in the
    // record.
    EXPECT_EQ(_store->GetInt("key_X", -1), 5);

    // Without a default the record still writes, and what it writes is 0. Building a RecordInt is
    // therefore not a pure read.
    RecordInt plain("Y");
    EXPECT_EQ(plain.Value(), 0);
    EXPECT_TRUE(_store->HasKey("key_Y"));
    EXPECT_EQ(_store->GetInt("key_Y", -1), 0);

    _store->SetInt("key_Z", 9);
    // A stored value wins over the default and is not overwritten by it.
    RecordInt stored("Z", 5);
    EXPECT_EQ(stored.Value(), 9);
    EXPECT_EQ(_store->GetInt("key_Z"), 9);
}

TEST_F(RecordItemTest, RecordIntLoadOfAnAbsentKeyKeepsTheValue) {
    RecordInt r("kept");
    r.SetValue(7);
    EXPECT_EQ(_store->GetInt("key_kept"), 7);
    // Emptying the store behind the record's back sets up the case: loading must keep 7 instead of
    // falling back to 0.
    _store->DeleteAll();
    r.LoadValue();
    EXPECT_EQ(r.Value(), 7);
    _store->SetInt("key_kept", 8);
    r.LoadValue();
    EXPECT_EQ(r.Value(), 8);
}

TEST_F(RecordItemTest, RecordBoolReadsOneAsTrueAndLeavesNoKeyWhenBuilt) {
    RecordBool absent("flag");
    EXPECT_FALSE(absent.Value());
    // This differs from RecordInt, which creates its key when built.
    EXPECT_FALSE(_store->HasKey("key_flag"));

    struct Case {
        int stored;
        bool expected;
    } cases[] = {{1, true}, {0, false}, {2, false}};
    for (const Case& c : cases) {
        _store->SetInt("key_flag", c.stored);
        EXPECT_EQ(RecordBool("flag").Value(), c.expected) << c.stored;
    }
    // This record was built before the writes above, and the key now holds 2. Setting it must
    // replace that with exactly 1, the one number that reads as true.
    absent.SetValue(true);
    EXPECT_EQ(_store->GetInt("key_flag"), 1);
    absent.SetValue(false);
    EXPECT_EQ(_store->GetInt("key_flag", -1), 0);
}

TEST_F(RecordItemTest, RecordCheatIntReadsZeroWhenAbsentAndSharesItsStoredValueByName) {
    RecordCheatInt tips("PropCount_Tip");
    EXPECT_EQ(tips.Value(), 0);
    // Like the bool record and unlike the plain int one, it reads as zero without creating its
    // key.
    EXPECT_FALSE(_store->HasKey("key_PropCount_Tip"));
    tips.SetValue(3);
    EXPECT_EQ(tips.Value(), 3);
    EXPECT_EQ(_store->GetInt("key_PropCount_Tip"), 3);
    EXPECT_EQ(RecordCheatInt("PropCount_Tip").Value(), 3);

    _store->SetInt("key_PropCount_Tip", 11);
    EXPECT_EQ(tips.Value(), 3);  // a live record keeps its own copy
    // A change made directly in the store is seen after an explicit load, so code that writes
    // behind a live record has to call this.
    tips.LoadValue();
    EXPECT_EQ(tips.Value(), 11);
}

TEST_F(RecordItemTest, RecordCheatIntKeepsNoPlainCopyInMemory) {
    constexpr int kDistinct = 0x13572468;
    _store->SetInt("key_gems", kDistinct);
    RecordCheatInt loaded("gems");
    RecordCheatInt set("other");
    set.SetValue(kDistinct);
    // One record got its number by loading and the other by being set, so both paths are scanned
    // for an unmasked copy.
    for (const RecordCheatInt* r : {&loaded, &set}) {
        EXPECT_EQ(r->Value(), kDistinct);
        const auto* bytes = reinterpret_cast<const unsigned char*>(r);
        for (std::size_t i = 0; i + sizeof(int) <= sizeof(RecordCheatInt); ++i)
            EXPECT_NE(std::memcmp(bytes + i, &kDistinct, sizeof(int)), 0) << "plain copy at byte " << i;
    }
}

}  // namespace
