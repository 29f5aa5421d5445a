// Typed persisted values keyed by their full store key: each loads once when built, keeps its own copy and
// writes the current preference store (engine::PrefsStore::Current()) on every change.
// PrefsInt/PrefsFloat/PrefsCheatInt refuse an empty key; the other kinds take any key.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "foundation/MaskedInt.h"

// Plain reads and writes of the current store, for records that keep their own copy (the board's records).
namespace Prefs {
int GetInt(std::string_view key, int defaultValue);
void SetInt(std::string_view key, int value);
std::string GetString(std::string_view key, std::string_view defaultValue);
void SetString(std::string_view key, std::string_view value);
bool HasKey(std::string_view key);
void DeleteKey(std::string_view key);
}  // namespace Prefs

template <typename T>
class PrefsValue {
  public:
    explicit PrefsValue(std::string prefsKey) : _prefsKey(std::move(prefsKey)) {}
    virtual ~PrefsValue() = default;

    virtual std::string ToString() const = 0;
    virtual T GetValue() const { return _value; }
    // The base only keeps the copy; every concrete kind also writes the store.
    virtual void SetValue(const T& value) { _value = value; }

    operator T() const { return GetValue(); }
    const std::string& GetPrefsKey() const { return _prefsKey; }

  protected:
    std::string _prefsKey;
    T _value{};
};

class PrefsInt : public PrefsValue<int> {
  public:
    // Throws std::invalid_argument "prefsKey must not be null or empty".
    PrefsInt(std::string prefsKey, int defaultValue);
    PrefsInt(const char* prefsKey, int defaultValue);

    std::string ToString() const override;
    // Number formats: "" (plain), "D"/"Dn" (at least n digits), "F"/"Fn" (n decimals, default 2),
    // "N"/"Nn" (thousands separated, n decimals, default 2). Any other format throws std::invalid_argument.
    std::string ToString(std::string_view format) const;
    void SetValue(const int& value) override;

    void ChangeValue(int delta) { SetValue(GetValue() + delta); }
    static PrefsInt& Increment(PrefsInt& input, int value);
    PrefsInt& operator++() { return Increment(*this, 1); }
    PrefsInt& operator--() { return Increment(*this, -1); }
    int operator++(int);  // writes the store, returns the previous value
    int operator--(int);
    // Plain arithmetic: the sum or difference as a number; nothing is written.
    int operator+(int value) const { return GetValue() + value; }
    int operator-(int value) const { return GetValue() - value; }
};

class PrefsFloat : public PrefsValue<float> {
  public:
    PrefsFloat(std::string prefsKey, float defaultValue);
    PrefsFloat(const char* prefsKey, float defaultValue);

    std::string ToString() const override;                // shortest text that reads back the same float
    std::string ToString(std::string_view format) const;  // "F"/"Fn", "N"/"Nn" as PrefsInt; "" plain
    void SetValue(const float& value) override;

    void ChangeValue(float delta) { SetValue(GetValue() + delta); }
    static PrefsFloat& Increment(PrefsFloat& input, float value);
    PrefsFloat& operator++() { return Increment(*this, 1.0f); }
    PrefsFloat& operator--() { return Increment(*this, -1.0f); }
    float operator++(int);
    float operator--(int);
    float operator+(int value) const { return GetValue() + static_cast<float>(value); }
    float operator-(int value) const { return GetValue() - static_cast<float>(value); }
    float operator+(float value) const { return GetValue() + value; }
    float operator-(float value) const { return GetValue() - value; }
};

// Stored as the int 1 or 0; a stored int other than 1 reads false.
class PrefsBool : public PrefsValue<bool> {
  public:
    PrefsBool(std::string prefsKey, bool defaultValue);

    std::string ToString() const override { return _value ? "true" : "false"; }
    void SetValue(const bool& value) override;
};

class PrefsString : public PrefsValue<std::string> {
  public:
    PrefsString(std::string prefsKey, std::string defaultValue);

    std::string ToString() const override { return _value; }
    void SetValue(const std::string& value) override;
};

// A date and time to the millisecond, years 1 to 9999, stored as text in one fixed form:
// "2026-12-22T21:49:30.123Z" (UTC). Anything else in the store reads as the default and logs an error.
class PrefsDateTime : public PrefsValue<std::chrono::sys_time<std::chrono::milliseconds>> {
  public:
    using TimePoint = std::chrono::sys_time<std::chrono::milliseconds>;

    static constexpr TimePoint MinValue() {
        return TimePoint{std::chrono::sys_days{std::chrono::year{1} / 1 / 1}.time_since_epoch()};
    }
    static constexpr TimePoint MaxValue() {
        return TimePoint{std::chrono::sys_days{std::chrono::year{10000} / 1 / 1}.time_since_epoch()} -
               std::chrono::milliseconds{1};
    }

    explicit PrefsDateTime(std::string prefsKey);  // default: MinValue()
    PrefsDateTime(std::string prefsKey, TimePoint defaultValue);
    PrefsDateTime(std::string prefsKey, std::chrono::system_clock::time_point defaultValue);

    void LoadValue(const std::string& prefsKey, TimePoint defaultValue);
    // Values outside years 1..9999 are clamped (with an error line) so what is written always reads back.
    void SetValue(const TimePoint& value) override;
    void SetValue(std::chrono::system_clock::time_point value);  // truncated to the millisecond
    std::string ToString() const override { return FormatTime(_value); }

    static std::string FormatTime(TimePoint value);
    // True and sets out when text is exactly in the stored form and names a real date and time.
    static bool ParseTime(std::string_view text, TimePoint& out);
};

// A PrefsInt whose in-memory copy is masked; it reads and writes the store exactly as PrefsInt does.
// Addition and subtraction change the stored value and return the wrapper.
class PrefsCheatInt : public PrefsInt {
  public:
    PrefsCheatInt(std::string prefsKey, int defaultValue);
    PrefsCheatInt(const char* prefsKey, int defaultValue);

    int GetValue() const override { return _masked.Get(); }
    void SetValue(const int& value) override;

    static PrefsCheatInt& Increment(PrefsCheatInt& input, int value);
    PrefsCheatInt& operator++() { return Increment(*this, 1); }
    PrefsCheatInt& operator--() { return Increment(*this, -1); }
    int operator++(int);
    int operator--(int);
    PrefsCheatInt& operator+(int value) { return Increment(*this, value); }
    PrefsCheatInt& operator-(int value) { return Increment(*this, -value); }

  private:
    MaskedInt _masked;
};
