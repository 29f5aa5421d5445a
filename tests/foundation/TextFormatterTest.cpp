// TextFormatter and StringFormatter: placeholders, converters, alignment, buffer limits and format errors.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "foundation/TextFormatter.h"

namespace {

// One row of the table. The call is held as a function so that formatting happens inside the test
// body, where a failure or an exception is reported under the row's name.
struct Case {
    const char* name;
    std::function<std::string()> run;
    const char* expected;
};

// GoogleTest finds this by argument-dependent look-up, so it must stay in the namespace of Case.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name << " -> \"" << c.expected << '"';
}

class FormatTable : public testing::TestWithParam<Case> {};

TEST_P(FormatTable, WritesExpectedText) {
    EXPECT_EQ(GetParam().run(), GetParam().expected);
}

// The arguments are captured by value, so a temporary such as std::string("abc") still exists when
// the row runs. Pointers and views are copied without their text, so they need something lasting,
// such as a literal.
template <class... A>
std::function<std::string()> F(const char* format, A... args) {
    return [=] { return StringFormatter::Format(format, args...); };
}

// Zeros pad after the sign and blanks before it, and the sign is not counted: -5 gives "-005" with
// 000 but "  -5" with ###. Decimals are cut, so 2.99 becomes 2.9, yet 0.7f must give 0.70 although
// its binary value lies just below 0.7. In the last row {1,4:00} first makes 03, then pads it to
// four characters. The names become test names and must be unique, with letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Placeholders, FormatTable,
    testing::Values(
        Case{"Escapes", [] { return StringFormatter::Write("{{a}} }}{{"); }, "{a} }{"},
        Case{"PlainArgsInAnyOrder", F("{2}-{0}-{1}", 1, 2, 3), "3-1-2"},
        Case{"RepeatedIndex", F("{0}{0}", 7), "77"},
        Case{"AllSixArgs", F("{5}{4}{3}{2}{1}{0}", 0, 1, 2, 3, 4, 5), "543210"},
        Case{"WidthRightAligns", F("{0,5}", 42), "   42"},
        Case{"NegativeWidthLeftAligns", F("[{0,-5}]", 42), "[42   ]"},
        Case{"WidthSmallerThanText", F("{0,2}", 12345), "12345"},
        Case{"LeadingZeros", F("{0}:{1:00}", 5, 7), "5:07"},
        Case{"LeadingZerosNegative", F("{0:000}", -5), "-005"},
        Case{"BlankPaddedIntegerWidth", F("[{0:###}]", -5), "[  -5]"},
        Case{"IntegerWidthThenWidth", F("[{0,6:000}]", 42), "[   042]"},
        Case{"IntMin", F("{0}", -2147483647 - 1), "-2147483648"}, Case{"Zero", F("{0}", 0), "0"},
        Case{"ByteIsANumber", F("{0:00}", static_cast<unsigned char>(200)), "200"},
        Case{"FloatDefaultsToTwoDecimals", F("{0}", 3.14159f), "3.14"},
        Case{"FloatSpecWithDecimals", F("{0:00.0}", 3.14f), "03.1"},
        Case{"FloatTruncatesNotRounds", F("{0:0.0}", 2.99f), "2.9"},
        Case{"FloatKeepsItsDecimalText", F("{0:0.00}", 0.7f), "0.70"},
        Case{"FloatPadsMissingDecimals", F("{0:0.0000}", 1.5f), "1.5000"},
        Case{"FloatNegative", F("{0:00.00}", -1.25f), "-01.25"},
        Case{"FloatNegativeBelowOne", F("{0}", -0.5f), "-0.50"},
        Case{"FloatNoDecimals", F("{0:0.}", 9.99f), "9"},
        Case{"FloatDecimalsOnlySpec", F("{0:.000}", 1.23456f), "1.234"},
        Case{"FloatWidth", F("[{0,7:0.0}]", 12.34f), "[   12.3]"},
        Case{"FloatLeftWidth", F("[{0,-6}]", 1.0f), "[1.00  ]"},
        Case{"FloatLarge", F("{0:0.0}", 16777216.0f), "16777216.0"},
        Case{"DoubleAsFloat", F("{0:00.0}", 3.14), "03.1"},
        Case{"TextRightAligned", F("[{0,6}]", "abc"), "[   abc]"},
        Case{"TextLeftAligned", F("[{0,-6}]", std::string("abc")), "[abc   ]"},
        Case{"TextViewAndNull", F("{0}|{1}|", std::string_view("x"), static_cast<const char*>(nullptr)),
             "x||"},
        Case{"MissingArgumentWritesNothing", F("a{3}b", 1), "ab"},
        Case{"WriteWithoutArgsSkipsPlaceholders", [] { return StringFormatter::Write("{0}x{1,4}"); }, "x"},
        Case{"Mixed",
             F("{0}: {1,4:00}/{2:0.0} {3}", std::string("Lv"), 3, 9.87f, static_cast<unsigned char>(1)),
             "Lv:   03/9.8 1"}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// An index above 5 raises out_of_range with the index as its text; a faulty brace or specifier
// raises invalid_argument. The flag says which of the two a row expects.
struct ErrorCase {
    const char* format;
    const char* message;
    bool outOfRange;
};

TEST(TextFormatter, FormatErrorsNameTheFault) {
    const ErrorCase cases[] = {
        {"{6}", "6", true},
        {"a{12}", "12", true},
        {"a } b", "You must escape curly braces", false},
        {"}", "You must escape curly braces", false},
        {"{0", "Invalid format. Missing '}'?", false},
        {"{", "Invalid format. Missing '}'?", false},
        {"{0,5", "Invalid format. Missing '}'?", false},
        {"{0:00", "Invalid format. Missing '}'?", false},
        {"{0:00x}", "Invalid format. Missing '}'?", false},
    };
    char buf[32];
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        try {
            // Only one argument is passed, but that is not what makes {6} fail: {3} with one
            // argument writes nothing, as the table above shows.
            TextFormatter::Write(buf, sizeof buf, 0, c.format, 1);
            ADD_FAILURE() << "no error raised";
        } catch (const std::out_of_range& e) {
            EXPECT_TRUE(c.outOfRange);
            EXPECT_STREQ(e.what(), c.message);
        } catch (const std::invalid_argument& e) {
            EXPECT_FALSE(c.outOfRange);
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(TextFormatter, WritesFromStartPositionAndReturnsEnd) {
    char buf[16];
    // The filler makes stray writes visible, including a terminating zero, which the writer does
    // not add.
    std::memset(buf, '#', sizeof buf);
    std::size_t end = TextFormatter::Write(buf, sizeof buf, 3, "{0}:{1:00}", 12, 5);
    // From position 3, "12" takes 3 and 4, the colon 5 and "05" 6 and 7, so the end is 8: a
    // position in the buffer, not the number of characters written.
    EXPECT_EQ(end, 8u);
    EXPECT_EQ(std::string(buf, sizeof buf), "###12:05########");
}

TEST(TextFormatter, StopsWhenBufferIsFull) {
    char buf[8];
    std::memset(buf, '#', sizeof buf);
    // The writer is told the buffer holds 6: only 4 characters fit behind the start, the last two stay.
    std::size_t end = TextFormatter::Write(buf, 6, 2, "{0,10}{1}", "ab", 123456);
    // The first placeholder wants eight blanks and then "ab". Positions 2 to 5 take four of the
    // blanks; the rest and the number are dropped without an error.
    EXPECT_EQ(end, 6u);
    EXPECT_EQ(std::string(buf, 8), "##    ##");

    // A start past the end writes nothing, but the format is still checked.
    EXPECT_EQ(TextFormatter::Write(buf, 6, 9, "abc"), 9u);
    EXPECT_THROW(TextFormatter::Write(buf, 6, 6, "ok}"), std::invalid_argument);
}

TEST(TextFormatter, HugeWidthIsCutAtBufferEnd) {
    char buf[32];
    // The width still fits a 32-bit int. The blanks alone fill the 32 characters, so the digits of
    // 1.5 are not reached.
    std::size_t end = TextFormatter::Write(buf, sizeof buf, 0, "{0,2000000000:0.00}", 1.5f);
    EXPECT_EQ(end, sizeof buf);
    EXPECT_EQ(std::string(buf, 4), "    ");
}

TEST(StringFormatter, SharedBufferCutsAt1024) {
    std::string longText(1500, 'x');
    // The text and the exclamation mark need 1501 characters; the result is cut to the size of the
    // buffer and nothing is thrown.
    std::string out = StringFormatter::Format("{0}!", longText);
    EXPECT_EQ(out.size(), StringFormatter::BUFFER_SIZE);
    // The next call starts afresh rather than appending to what the buffer held.
    EXPECT_EQ(StringFormatter::Format("{0}", 1), "1");
}

TEST(StringFormatter, CallerBufferForm) {
    char buf[16];
    std::size_t end = StringFormatter::Format(buf, sizeof buf, 0, "{0}-{1}", "a", 2);
    // Writing began at 0, so the returned end is also the length, 3 here. It has to be passed on
    // because the buffer has no terminator.
    EXPECT_EQ(std::string(buf, end), "a-2");
}

}  // namespace
