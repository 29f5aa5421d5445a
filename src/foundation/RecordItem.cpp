// The record kinds and their construction rules over the current preference store.
#include "foundation/RecordItem.h"

#include "engine/platform/PrefsStore.h"

namespace {
// Each SetValue() updates the copy in memory and writes the store in the same call, while reads
// use only the copy in memory. A record therefore sees a write made through another record of the
// same name only after its own LoadValue() runs again.
engine::PrefsStore& Store() {
    return engine::PrefsStore::Current();
}
}  // namespace

RecordInt::RecordInt(std::string_view name, int defaultValue) : RecordItem<int>(name) {
    LoadValue();
    if (!Store().HasKey(_key)) {
        Store().SetInt(_key, defaultValue);
        LoadValue();
    }
}

void RecordInt::LoadValue() {
    if (Store().HasKey(_key)) _value = Store().GetInt(_key, _value);
}

void RecordInt::SetValue(const int& value) {
    _value = value;
    Store().SetInt(_key, value);
}

RecordBool::RecordBool(std::string_view name) : RecordItem<bool>(name) {
    LoadValue();
}

void RecordBool::LoadValue() {
    _value = Store().GetInt(_key, 0) == 1;
}

void RecordBool::SetValue(const bool& value) {
    _value = value;
    Store().SetInt(_key, value ? 1 : 0);
}

RecordCheatInt::RecordCheatInt(std::string_view name) : RecordItem<int>(name) {
    LoadValue();
}

void RecordCheatInt::LoadValue() {
    // The value lives in _masked, which Value() reads; the inherited _value stays 0 for this kind.
    _masked.Set(Store().GetInt(_key, 0));
}

void RecordCheatInt::SetValue(const int& value) {
    _masked.Set(value);
    Store().SetInt(_key, value);
}
