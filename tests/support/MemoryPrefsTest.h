// Fixture base: an empty in-memory preference store installed for the test, the previous one put back after.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/MemoryPrefsStore.h"
#include "engine/platform/PrefsStore.h"

namespace testsupport {

class MemoryPrefsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto store = std::make_unique<engine::MemoryPrefsStore>();
        _store = store.get();
        _previous = engine::PrefsStore::Install(std::move(store));
    }
    void TearDown() override { engine::PrefsStore::Install(std::move(_previous)); }

    engine::MemoryPrefsStore* _store = nullptr;
    std::unique_ptr<engine::PrefsStore> _previous;
};

}  // namespace testsupport
