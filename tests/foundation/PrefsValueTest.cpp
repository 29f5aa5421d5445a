// Persisted values over an in-memory store: key rules, load rules, write-through in the stored form,
// arithmetic that writes or does not, number formats, the stored date form and the masked cheat int.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/platform/MemoryPrefsStore.h"
#include "foundation/MDebug.h"
#include "foundation/PrefsValue.h"
#include "support/MemoryPrefsTest.h"

using namespace std::chrono;

namespace {

// _store, inherited from the base, is the store the wrappers read and write, so tests can prepare
// a value before building one and look at the raw stored form afterwards.
class PrefsValueTest : public testsupport::MemoryPrefsTest {};

// True when the object's bytes hold the plain int anywhere (a memory scanner would find it).
template <class T>
bool BytesContain(const T& object, int value) {
    // Reading an object through unsigned char pointers is allowed for any type, and memcmp copes
    // with offsets where an int would be misaligned.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&object);
    // The bound is written as a sum because sizeof is unsigned: subtracting from the size of an
    // object smaller than an int would wrap to a huge number.
    for (std::size_t i = 0; i + sizeof value <= sizeof object; ++i)
        if (std::memcmp(bytes + i, &value, sizeof value) == 0) return true;
    return false;
}

TEST_F(PrefsValueTest, NumberKindsRefuseANullOrEmptyKeyOthersTakeAnyKey) {
    const char* nullKey = nullptr;
    // Takes the construction as a callable so it runs inside the try block. Another exception type
    // is not caught here and fails the test by escaping.
    auto expectRefused = [](auto make) {
        try {
            make();
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "prefsKey must not be null or empty");
        }
    };
    expectRefused([&] { PrefsInt v(nullKey, 1); });
    expectRefused([] { PrefsInt v("", 1); });
    expectRefused([] { PrefsInt v(std::string(), 1); });
    expectRefused([&] { PrefsFloat v(nullKey, 1.0f); });
    expectRefused([] { PrefsFloat v("", 1.0f); });
    expectRefused([&] { PrefsCheatInt v(nullKey, 1); });
    expectRefused([] { PrefsCheatInt v("", 1); });

    // These three kinds accept an empty key and fall back to their defaults, in contrast to the
    // numeric kinds above.
    PrefsBool b("", true);
    PrefsString s("", "x");
    PrefsDateTime d("");
    EXPECT_TRUE(b.GetValue());
    EXPECT_EQ(s.GetValue(), "x");
}

TEST_F(PrefsValueTest, EachKindLoadsTheStoredValueOrItsDefaultAndWritesNothingWhenBuilt) {
    {
        PrefsInt i("i", 5);
        PrefsFloat f("f", 2.5f);
        PrefsBool b("b", true);
        PrefsString s("s", "dflt");
        PrefsCheatInt c("c", 9);
        PrefsDateTime d("d");
        EXPECT_EQ(i.GetValue(), 5);
        EXPECT_EQ(f.GetValue(), 2.5f);
        EXPECT_TRUE(b.GetValue());
        EXPECT_EQ(s.GetValue(), "dflt");
        EXPECT_EQ(c.GetValue(), 9);
        EXPECT_EQ(d.GetValue(), PrefsDateTime::MinValue());
        // Six wrappers were built and read, yet the store stays empty: a default lives in the
        // wrapper until something sets it.
        EXPECT_EQ(_store->Size(), 0u);
    }
    // Each stored value differs from the default given below, so a wrapper that ignored the store
    // would be noticed. The stored empty string counts as a value and must win over "dflt".
    _store->SetInt("i", -3);
    _store->SetFloat("f", 0.25f);
    _store->SetInt("b", 0);
    _store->SetString("s", "");
    _store->SetInt("c", 77);
    _store->SetString("d", "2026-12-22T21:49:30.123Z");
    PrefsInt i("i", 5);
    PrefsFloat f("f", 2.5f);
    PrefsBool b("b", true);
    PrefsString s("s", "dflt");
    PrefsCheatInt c("c", 9);
    PrefsDateTime d("d");
    int asInt = i;  // the implicit conversion reads the value
    std::string asString = s;
    EXPECT_EQ(asInt, -3);
    EXPECT_EQ(static_cast<float>(f), 0.25f);
    EXPECT_FALSE(b);
    EXPECT_EQ(asString, "");
    EXPECT_EQ(static_cast<int>(c), 77);
    EXPECT_EQ(d.GetValue(), sys_days{2026y / 12 / 22} + 21h + 49min + 30s + 123ms);
}

TEST_F(PrefsValueTest, BoolIsTrueExactlyWhenTheStoredIntIsOne) {
    struct Case {
        int stored;
        bool expected;
    } cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
    for (const Case& c : cases) {
        _store->SetInt("flag", c.stored);
        // The default is the opposite of the expected result, so falling back to it cannot pass.
        // For a stored 2 the default is true and the wrapper must still say false.
        EXPECT_EQ(PrefsBool("flag", !c.expected).GetValue(), c.expected) << c.stored;
    }
}

TEST_F(PrefsValueTest, SetValueWritesTheStoreAtOnceInTheStoredForm) {
    PrefsInt i("i", 0);
    PrefsFloat f("f", 0.0f);
    PrefsBool b("b", false);
    PrefsString s("s", "");
    PrefsDateTime d("d");
    i.SetValue(12);
    f.SetValue(-1.75f);
    b.SetValue(true);
    s.SetValue("hello");
    d.SetValue(PrefsDateTime::TimePoint{sys_days{2001y / 2 / 3}} + 4h + 5min + 6s + 7ms);
    EXPECT_EQ(_store->GetInt("i"), 12);
    EXPECT_EQ(_store->GetFloat("f"), -1.75f);
    // The -1 passed as default tells a missing key from a written one, which matters most for the
    // false case, stored as 0.
    EXPECT_EQ(_store->GetInt("b", -1), 1);
    EXPECT_EQ(_store->GetString("s"), "hello");
    EXPECT_EQ(_store->GetString("d"), "2001-02-03T04:05:06.007Z");
    b.SetValue(false);
    EXPECT_EQ(_store->GetInt("b", -1), 0);
}

TEST_F(PrefsValueTest, WrappersOnOneKeyKeepTheirOwnCopiesAndSurviveDeleteAll) {
    PrefsInt first("shared", 1);
    PrefsInt second("shared", 2);
    first.SetValue(10);
    // The key was still absent when second was built, so it took its own default of 2. It does not
    // follow later writes, while a wrapper built now loads 10.
    EXPECT_EQ(second.GetValue(), 2);
    EXPECT_EQ(PrefsInt("shared", 0).GetValue(), 10);

    _store->DeleteAll();
    EXPECT_EQ(first.GetValue(), 10);
    // The change starts from the copy in memory, not from the emptied store: 10 + 1 is written as
    // 11. Starting from the store would have lost the 10.
    first.ChangeValue(1);
    EXPECT_EQ(_store->GetInt("shared"), 11);
}

TEST_F(PrefsValueTest, PlainArithmeticReturnsANumberWhileStepsWrite) {
    PrefsInt i("i", 4);
    int sum = i + 3;
    int diff = i - 5;
    EXPECT_EQ(sum, 7);
    EXPECT_EQ(diff, -1);
    // Adding to or subtracting from the wrapper gave plain numbers, so nothing has been written
    // yet.
    EXPECT_FALSE(_store->HasKey("i"));

    // The prefix form returns the wrapper itself, the postfix form the number from before the
    // step. From 4 the value goes to 5, then i++ yields 5 and leaves 6, i-- yields 6 and leaves 5,
    // and --i ends at 4.
    EXPECT_EQ(&++i, &i);
    EXPECT_EQ(_store->GetInt("i"), 5);
    EXPECT_EQ(i++, 5);
    EXPECT_EQ(i--, 6);
    --i;
    EXPECT_EQ(_store->GetInt("i"), 4);
    EXPECT_EQ(&PrefsInt::Increment(i, 10), &i);
    // Increment took 4 to 14 and this takes it to -6, so a negative change may carry the value
    // below zero.
    i.ChangeValue(-20);
    EXPECT_EQ(i.GetValue(), -6);
    EXPECT_EQ(_store->GetInt("i"), -6);

    // The fractions used here are exact in binary, so plain equality is enough: 1.5 + 1 + 0.25 is
    // exactly 2.75.
    PrefsFloat f("f", 1.5f);
    EXPECT_EQ(f + 2, 3.5f);
    EXPECT_EQ(f - 0.5f, 1.0f);
    EXPECT_FALSE(_store->HasKey("f"));
    ++f;
    f.ChangeValue(0.25f);
    EXPECT_EQ(_store->GetFloat("f"), 2.75f);
    EXPECT_EQ(f--, 2.75f);
    EXPECT_EQ(_store->GetFloat("f"), 1.75f);
}

TEST_F(PrefsValueTest, CheatIntArithmeticChangesTheStoreAndReturnsTheWrapper) {
    PrefsCheatInt c("coins", 100);
    // Unlike PrefsInt, + and - on this kind change the value, write it and return the same
    // wrapper. Swapping one type for the other would silently change what such an expression does.
    PrefsCheatInt& same = c + 25;
    EXPECT_EQ(&same, &c);
    EXPECT_EQ(c.GetValue(), 125);
    EXPECT_EQ(_store->GetInt("coins"), 125);
    // The result is dropped on purpose. The operator itself does the work: 125 - 30 leaves 95 in
    // the store.
    c - 30;
    EXPECT_EQ(_store->GetInt("coins"), 95);
    // The postfix step returns the old number, 95, and leaves 96. The next two steps cancel out,
    // and adding 4 gives 100.
    EXPECT_EQ(c++, 95);
    ++c;
    --c;
    c.ChangeValue(4);
    EXPECT_EQ(static_cast<int>(c), 100);
    EXPECT_EQ(_store->GetInt("coins"), 100);
    EXPECT_EQ(PrefsCheatInt("coins", 0).GetValue(), 100);
}

TEST_F(PrefsValueTest, CheatIntKeepsNoPlainCopyInMemory) {
    // Four different bytes make it unlikely that the pattern turns up in the object by accident,
    // as a small number full of zero bytes easily could.
    constexpr int kDistinct = 0x5EED1234;
    PrefsCheatInt loaded("loaded", kDistinct);
    EXPECT_EQ(loaded.GetValue(), kDistinct);
    EXPECT_FALSE(BytesContain(loaded, kDistinct));
    // The first wrapper took its number while being built, this one takes it through SetValue.
    // Both ways in have to mask it.
    PrefsCheatInt set("set", 0);
    set.SetValue(kDistinct);
    EXPECT_EQ(set.GetValue(), kDistinct);
    EXPECT_FALSE(BytesContain(set, kDistinct));
    // The plain int wrapper does hold it, which shows the scan would find an unmasked copy.
    EXPECT_TRUE(BytesContain(PrefsInt("plain", kDistinct), kDistinct));
}

TEST_F(PrefsValueTest, NumberFormats) {
    // D pads with zeros to the given digit count, leaving the sign out, so -7 with d3 gives -007.
    // N groups thousands and shows two decimals unless told otherwise, F fixes the decimals
    // without grouping, and lower case works too.
    struct IntCase {
        int value;
        const char* format;
        const char* expected;
    } intCases[] = {
        {1234, "", "1234"}, {42, "D6", "000042"},         {-7, "d3", "-007"},
        {123, "D", "123"},  {1234567, "N0", "1,234,567"}, {-1234, "N", "-1,234.00"},
        {5, "F2", "5.00"},  {999, "N0", "999"},           {-100000, "N0", "-100,000"},
    };
    for (const IntCase& c : intCases) {
        _store->SetInt("n", c.value);
        EXPECT_EQ(PrefsInt("n", 0).ToString(c.format), c.expected) << c.value << " " << c.format;
    }
    // An empty format gives the short form that names the float, so 0.1f prints as 0.1 and not
    // with the extra digits it has once widened to double, and 3.0f prints without a decimal
    // point.
    struct FloatCase {
        float value;
        const char* format;
        const char* expected;
    } floatCases[] = {
        {0.1f, "", "0.1"},   {1.5f, "F3", "1.500"}, {12345.5f, "N1", "12,345.5"},
        {-2.0f, "F0", "-2"}, {3.0f, "", "3"},
    };
    for (const FloatCase& c : floatCases) {
        _store->SetFloat("n", c.value);
        EXPECT_EQ(PrefsFloat("n", 0).ToString(c.format), c.expected) << c.value << " " << c.format;
    }
    EXPECT_EQ(PrefsInt("n2", 8).ToString(), "8");
    EXPECT_EQ(PrefsFloat("n3", 0.1f).ToString(), "0.1");

    // Both wrappers exist just to be formatted. The bad formats are an unknown letter, a precision
    // that is too large, one that is not a number, a negative one and a digit pattern.
    PrefsInt i("n", 1);
    PrefsFloat f("n", 1.0f);
    for (const char* bad : {"X", "D100", "Fx", "F-1", "0.00"})
        EXPECT_THROW(i.ToString(bad), std::invalid_argument) << bad;
    // D is for whole numbers, so the float kind refuses a format that the int kind accepts.
    EXPECT_THROW(f.ToString("D2"), std::invalid_argument);
}

TEST_F(PrefsValueTest, DateTimeTextFormReadsBackEveryValueItWrites) {
    using TP = PrefsDateTime::TimePoint;
    // The set covers both limits, the epoch, a leap day and times before 1970. The last
    // millisecond case is -86,399,999 ms from the epoch: rounding down to days gives -1, the right
    // date, while rounding toward zero would give 1970-01-01.
    const TP cases[] = {
        PrefsDateTime::MinValue(),
        PrefsDateTime::MaxValue(),
        TP{},
        TP{sys_days{2024y / 2 / 29}} + 23h + 59min + 59s + 999ms,
        TP{sys_days{1969y / 12 / 31}} + 1ms,
        TP{sys_days{1600y / 3 / 1}},
    };
    for (const TP& t : cases) {
        PrefsDateTime writer("when");
        writer.SetValue(t);
        // A new wrapper is built so that the value has to come back through the stored text and
        // not from the writer's own copy.
        EXPECT_EQ(PrefsDateTime("when").GetValue(), t) << _store->GetString("when");
    }
    EXPECT_EQ(PrefsDateTime::FormatTime(PrefsDateTime::MinValue()), "0001-01-01T00:00:00.000Z");
    EXPECT_EQ(PrefsDateTime::FormatTime(PrefsDateTime::MaxValue()), "9999-12-31T23:59:59.999Z");

    // The clock's own time is kept to the millisecond.
    system_clock::time_point now = system_clock::now();
    PrefsDateTime("now").SetValue(now);
    // system_clock may tick finer than a millisecond, so the expected value is floored as well.
    // The same holds for a default that was never stored, checked on the next line.
    EXPECT_EQ(PrefsDateTime("now").GetValue(), floor<milliseconds>(now));
    EXPECT_EQ(PrefsDateTime("absent", now).GetValue(), floor<milliseconds>(now));
}

TEST_F(PrefsValueTest, DateTimeOutsideItsYearsIsClampedSoItStillReadsBack) {
    LogCapture log;
    PrefsDateTime d("far");
    // 400 days past the upper limit falls in the year 10001, which does not fit the four-digit
    // year of the text form.
    d.SetValue(PrefsDateTime::MaxValue() + hours{24 * 400});
    EXPECT_EQ(d.GetValue(), PrefsDateTime::MaxValue());
    // The wrapper's own copy and the stored text must both hold the clamped value, otherwise the
    // date would change on the next load.
    EXPECT_EQ(PrefsDateTime("far").GetValue(), PrefsDateTime::MaxValue());
    d.SetValue(PrefsDateTime::MinValue() - 1ms);
    EXPECT_EQ(PrefsDateTime("far").GetValue(), PrefsDateTime::MinValue());
    EXPECT_EQ(log.CountErrors(), 2);
}

TEST_F(PrefsValueTest, AnUnreadableStoredDateGivesTheDefaultAndOneErrorLine) {
    const PrefsDateTime::TimePoint fallback{sys_days{2020y / 1 / 1}};
    // Each entry departs from the written form in one way or another: impossible dates and times,
    // a space in place of the T, missing milliseconds or Z, a trailing space, or a different
    // layout altogether.
    const char* unreadable[] = {
        "",
        "yesterday",
        "2026-02-30T00:00:00.000Z",  // no such day
        "2026-12-22T24:00:00.000Z",
        "2026-12-22T21:60:00.000Z",
        "0000-01-01T00:00:00.000Z",  // before year 1
        "2026-12-22 21:49:30.123Z",
        "2026-12-22T21:49:30Z",
        "2026-12-22T21:49:30.123",
        "2026-12-22T21:49:30.123Z ",
        "12/22/2026 9:49:30 PM",
    };
    for (const char* text : unreadable) {
        _store->SetString("date", text);
        // A fresh capture for each text keeps the counts apart, so a text that logs twice cannot
        // hide one that logs nothing.
        LogCapture log;
        EXPECT_EQ(PrefsDateTime("date", fallback).GetValue(), fallback) << text;
        EXPECT_EQ(log.CountErrors(), 1) << text;
        EXPECT_EQ(log.Count("playerprefs value with key [date] is not match the type DateTime"), 1) << text;
        EXPECT_EQ(_store->GetString("date"), text);  // left in place until the next SetValue
    }
    _store->SetInt("date", 5);  // a value of another kind is unreadable too
    LogCapture log;
    EXPECT_EQ(PrefsDateTime("date").GetValue(), PrefsDateTime::MinValue());
    EXPECT_EQ(log.CountErrors(), 1);

    LogCapture quiet;
    // An absent key is a normal first run and not bad data, so the default is used without an
    // error line.
    EXPECT_EQ(PrefsDateTime("missing", fallback).GetValue(), fallback);
    EXPECT_EQ(quiet.CountErrors(), 0);
}

}  // namespace
