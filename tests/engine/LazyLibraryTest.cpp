// Libraries opened on first use: the first soname that opens is used, and a missing library or function
// is an error that names it rather than a crash.
#include "engine/backend/lazy/LazyLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace engine {
namespace {

struct LazyCase {
    const char* name;
    std::vector<std::string> sonames;
    const char* symbol;
    bool opens;
    bool resolves;
    const char* errorNames;  // a part of error() after the lookup, or null when there is none
};

class LazyLibraryTest : public ::testing::TestWithParam<LazyCase> {};

TEST_P(LazyLibraryTest, OpensTheFirstNameThatLoadsAndReportsWhatIsMissing) {
    const LazyCase& c = GetParam();
    LazyLibrary lib(c.sonames);
    EXPECT_EQ(lib.Open(), c.opens);
    EXPECT_EQ(lib.Open(), c.opens) << "a second open answers the same";
    double (*fn)(double) = nullptr;
    EXPECT_EQ(lib.Resolve(c.symbol, fn), c.resolves);
    if (c.resolves) {
        ASSERT_NE(fn, nullptr);
        EXPECT_DOUBLE_EQ(fn(0.0), std::cos(0.0));
    } else {
        EXPECT_EQ(fn, nullptr);
    }
    if (c.errorNames)
        EXPECT_NE(lib.error().find(c.errorNames), std::string::npos) << lib.error();
    else
        EXPECT_EQ(lib.error(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LazyLibraryTest,
    ::testing::Values(
        LazyCase{"Present", {"libm.so.6"}, "cos", true, true, nullptr},
        LazyCase{
            "FallsBackToTheSecondName", {"libtenfold-absent.so.9", "libm.so.6"}, "cos", true, true, nullptr},
        LazyCase{"NoneOpens",
                 {"libtenfold-absent.so.9", "libtenfold-gone.so.1"},
                 "cos",
                 false,
                 false,
                 "libtenfold-gone.so.1"},
        LazyCase{"MissingFunction",
                 {"libm.so.6"},
                 "tenfold_no_such_function",
                 true,
                 false,
                 "tenfold_no_such_function"}),
    [](const ::testing::TestParamInfo<LazyCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
