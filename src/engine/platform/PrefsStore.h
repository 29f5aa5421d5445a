// The key-value preference store the game persists into: ints, floats and strings by key. One store is
// current at a time (the application installs it at start-up; tests install their own).
// Writes are visible at once and durable after EndFrame() (the frame's commit) or Flush().
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class PrefsStore {
  public:
    virtual ~PrefsStore() = default;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

    // Commit what this frame wrote (called at the end of every frame; cheap when nothing changed).
    virtual void EndFrame() = 0;
    // Commit and make durable now (pause, quit).
    virtual void Flush() = 0;

    // The current store. Never null: before one is installed, an in-memory store answers.
    static PrefsStore& Current();
    // Installs a store and returns the previous one (may be null).
    static std::unique_ptr<PrefsStore> Install(std::unique_ptr<PrefsStore> store);
};

}  // namespace engine
