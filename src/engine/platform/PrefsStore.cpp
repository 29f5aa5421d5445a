// The current preference store (an in-memory one until the application installs its own) and the
// in-memory store itself.
#include "engine/platform/PrefsStore.h"

#include "engine/platform/MemoryPrefsStore.h"

#include <utility>

namespace engine {
namespace {
// Current() answers with the installed store or, failing that, a shared in-memory one; both sit in
// function-local statics built on first use, so static initialisers elsewhere can already call it.
// The in-memory store keeps typed values in an ordered map: typed getters look up through Find and
// check the kind, while setters replace value and kind together.
std::unique_ptr<PrefsStore>& Installed() {
    static std::unique_ptr<PrefsStore> installed;
    return installed;
}
PrefsStore& Fallback() {
    static MemoryPrefsStore fallback;
    return fallback;
}
}  // namespace

PrefsStore& PrefsStore::Current() {
    const std::unique_ptr<PrefsStore>& installed = Installed();
    return installed ? *installed : Fallback();
}

// Ownership of the old store passes to the caller, so references obtained from Current() die with
// it. Values written to the fallback are not carried over; they reappear if null is installed.
std::unique_ptr<PrefsStore> PrefsStore::Install(std::unique_ptr<PrefsStore> store) {
    std::unique_ptr<PrefsStore> previous = std::move(Installed());
    Installed() = std::move(store);
    return previous;
}

const MemoryPrefsStore::Value* MemoryPrefsStore::Find(std::string_view key) const {
    // The map's transparent comparator lets a string_view be looked up without building a
    // std::string.
    auto it = _values.find(key);
    return it == _values.end() ? nullptr : &it->second;
}

bool MemoryPrefsStore::HasKey(std::string_view key) const {
    return _values.find(key) != _values.end();
}

int MemoryPrefsStore::GetInt(std::string_view key, int defaultValue) const {
    const Value* v = Find(key);
    // Nothing is converted between kinds: after SetFloat(key, 3.0f), GetInt(key, 7) returns 7.
    const int* i = v ? std::get_if<int>(v) : nullptr;
    return i ? *i : defaultValue;
}

float MemoryPrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    const Value* v = Find(key);
    const float* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : defaultValue;
}

std::string MemoryPrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Value* v = Find(key);
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string(defaultValue);
}

// Overwriting an existing key in place keeps the frame's writes free of map-node allocations.
template <class V>
void MemoryPrefsStore::Put(std::string_view key, V&& value) {
    auto it = _values.find(key);
    if (it != _values.end())
        it->second = std::forward<V>(value);
    else
        _values.emplace(std::string(key), std::forward<V>(value));
}

void MemoryPrefsStore::SetInt(std::string_view key, int value) {
    Put(key, value);
}
void MemoryPrefsStore::SetFloat(std::string_view key, float value) {
    Put(key, value);
}
void MemoryPrefsStore::SetString(std::string_view key, std::string_view value) {
    auto it = _values.find(key);
    if (it == _values.end()) {
        _values.emplace(std::string(key), std::string(value));
    } else if (auto* s = std::get_if<std::string>(&it->second)) {
        // Assigning into the existing string reuses its buffer when the new text fits.
        s->assign(value);
    } else {
        it->second = std::string(value);
    }
}

void MemoryPrefsStore::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    if (it != _values.end()) _values.erase(it);
}

void MemoryPrefsStore::DeleteAll() {
    _values.clear();
}

}  // namespace engine
