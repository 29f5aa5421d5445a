// The test program's entry: every test runs inside a game context of its own, built before the fixture and
// destroyed after it, with an empty in-memory preference store. So no manager, hook or scene manager of one
// test is seen by the next, in any order. Tests of the suite "NoGameContext" run without one, to show what
// happens then.
#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "app/GameContext.h"
#include "engine/platform/MemoryPrefsStore.h"

namespace {

class ContextPerTest : public ::testing::EmptyTestEventListener {
  public:
    void OnTestStart(const ::testing::TestInfo& info) override {
        if (std::string_view(info.test_suite_name()) == "NoGameContext") return;
        _run = std::make_unique<GameContext>();
        _run->UsePrefs(std::make_unique<engine::MemoryPrefsStore>());
    }
    void OnTestEnd(const ::testing::TestInfo& info) override {
        if (GameContext::Current() != _run.get())
            ADD_FAILURE() << info.test_suite_name() << "." << info.name()
                          << " left a game context of its own behind";
        _run.reset();
    }

  private:
    std::unique_ptr<GameContext> _run;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ContextPerTest);
    return RUN_ALL_TESTS();
}
