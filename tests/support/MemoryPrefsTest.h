// Fixture base: the test's preference store at hand, an empty in-memory one that the test's game context
// installed and removes again after every manager of the test has gone.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/GameContext.h"
#include "engine/platform/MemoryPrefsStore.h"
#include "engine/platform/PrefsStore.h"

namespace testsupport {

class MemoryPrefsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto store = std::make_unique<engine::MemoryPrefsStore>();
        _store = store.get();
        GameContext::Require("MemoryPrefsTest").UsePrefs(std::move(store));
    }

    engine::MemoryPrefsStore* _store = nullptr;
};

}  // namespace testsupport
