// The in-memory preference store: a typed map from key to an int, a float or a string. It answers before a
// real store is installed, serves tests, and is the read copy the SQLite store keeps of its table.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/platform/PrefsStore.h"

namespace engine {

class MemoryPrefsStore : public PrefsStore {
  public:
    // One value of one kind per key; the index of the alternative is the kind.
    using Value = std::variant<int, float, std::string>;

    bool HasKey(std::string_view key) const override;
    // A key that holds a value of another kind reads as the default.
    int GetInt(std::string_view key, int defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    void EndFrame() override {}
    void Flush() override {}

    const Value* Find(std::string_view key) const;
    std::size_t Size() const { return _values.size(); }

  private:
    template <class V>
    void Put(std::string_view key, V&& value);

    std::map<std::string, Value, std::less<>> _values;
};

}  // namespace engine
