// The persisted value kinds: load rules, write-through to the current preference store, number formats and
// the fixed text form of stored dates.
#include "foundation/PrefsValue.h"

#include <charconv>
#include <cstdio>
#include <stdexcept>

#include "engine/platform/PrefsStore.h"
#include "foundation/MDebug.h"

namespace {

// Asks for the current store on each call instead of keeping a reference, so a value built earlier
// writes to whichever store is current at that moment.
engine::PrefsStore& Store() {
    return engine::PrefsStore::Current();
}

// Runs inside the base-class initialiser, so an empty key throws before the constructor body reads
// the store.
std::string RequireKey(std::string key) {
    if (key.empty()) throw std::invalid_argument("prefsKey must not be null or empty");
    return key;
}
// Building a std::string from a null pointer is undefined behaviour, so null is caught before the
// conversion.
std::string RequireKey(const char* key) {
    if (key == nullptr) throw std::invalid_argument("prefsKey must not be null or empty");
    return RequireKey(std::string(key));
}

// "1234567.5" -> "1,234,567.5": groups the integer digits of a plain decimal text.
std::string GroupThousands(const std::string& plain) {
    // Skips a leading minus so that it is not counted as a digit: "-123.5" must not become
    // "-,123.5".
    std::size_t start = plain.empty() || plain[0] != '-' ? 0 : 1;
    std::size_t end = plain.find('.');
    if (end == std::string::npos) end = plain.size();
    std::string out = plain.substr(0, start);
    for (std::size_t i = start; i < end; ++i) {
        out.push_back(plain[i]);
        // Integer digits still to come after this one. For "1234567" it is 6 after the '1' and 3
        // after the '4', which gives "1,234,567"; at 0 no comma follows the last digit.
        std::size_t left = end - i - 1;
        if (left > 0 && left % 3 == 0) out.push_back(',');
    }
    out.append(plain, end, std::string::npos);
    return out;
}

struct NumberFormat {
    char kind = 0;       // 0 plain, 'D', 'F', 'N'
    int precision = -1;  // -1: the kind's default
};

// Turns a format such as "n2" into kind 'N' and precision 2. Letter case is ignored, the key is
// used only in the error text, and "D" is accepted only when integral is true.
NumberFormat ParseFormat(std::string_view format, const std::string& key, bool integral) {
    NumberFormat f;
    if (format.empty()) return f;
    char kind = format[0];
    if (kind >= 'a' && kind <= 'z') kind = static_cast<char>(kind - 'a' + 'A');
    std::string_view digits = format.substr(1);
    int precision = -1;
    if (!digits.empty()) {
        auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), precision);
        // The whole rest of the text must be a number from 0 to 99, so "F2x" and "F-1" are
        // refused. The '?' kind matches nothing below and leads to the throw.
        if (ec != std::errc() || ptr != digits.data() + digits.size() || precision < 0 || precision > 99)
            kind = '?';
    }
    if (kind != 'F' && kind != 'N' && !(kind == 'D' && integral))
        throw std::invalid_argument("persisted value [" + key + "]: unsupported number format \"" +
                                    std::string(format) + "\"");
    f.kind = kind;
    f.precision = precision;
    return f;
}

std::string FormatFixed(double value, int precision) {
    // With the precision capped at 99, the longest float or int text is about 140 characters, well
    // within the buffer.
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.*f", precision, value);
    return buf;
}

std::string FormatNumber(double value, bool integral, const NumberFormat& f) {
    switch (f.kind) {
        case 'D': {
            // Exact for integral callers, because a double holds each 32-bit int without loss.
            long long v = static_cast<long long>(value);
            std::string digits = std::to_string(v < 0 ? -v : v);
            std::size_t width = f.precision < 0 ? 1 : static_cast<std::size_t>(f.precision);
            // The zeros go in before the sign is added, so -7 with "D3" gives "-007" and the width
            // counts digits only.
            if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
            return v < 0 ? "-" + digits : digits;
        }
        case 'F':
            return FormatFixed(value, f.precision < 0 ? 2 : f.precision);
        case 'N':
            return GroupThousands(FormatFixed(value, f.precision < 0 ? 2 : f.precision));
        default:
            break;
    }
    if (integral) return std::to_string(static_cast<long long>(value));
    char buf[64];
    // The cast back to float matters: to_chars on the double would spell out the widened value, so
    // 0.1f would print as 0.10000000149011612 instead of 0.1.
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<float>(value));
    return ec == std::errc() ? std::string(buf, ptr) : std::string("0");
}

}  // namespace

// ---- PrefsInt

PrefsInt::PrefsInt(std::string prefsKey, int defaultValue)
    : PrefsValue<int>(RequireKey(std::move(prefsKey))) {
    // A default taken here stays in memory; this constructor makes no SetInt call.
    _value = Store().GetInt(_prefsKey, defaultValue);
}
PrefsInt::PrefsInt(const char* prefsKey, int defaultValue) : PrefsInt(RequireKey(prefsKey), defaultValue) {}

std::string PrefsInt::ToString() const {
    // Goes through the virtual GetValue, not _value, because PrefsCheatInt leaves _value at 0 and
    // would otherwise print "0".
    return std::to_string(GetValue());
}

std::string PrefsInt::ToString(std::string_view format) const {
    return FormatNumber(GetValue(), true, ParseFormat(format, _prefsKey, true));
}

void PrefsInt::SetValue(const int& value) {
    _value = value;
    Store().SetInt(_prefsKey, value);
}

PrefsInt& PrefsInt::Increment(PrefsInt& input, int value) {
    // Both calls are virtual, so a PrefsCheatInt passed as PrefsInt& still updates its masked copy
    // as well as the store.
    input.SetValue(input.GetValue() + value);
    return input;
}
int PrefsInt::operator++(int) {
    int previous = GetValue();
    Increment(*this, 1);
    return previous;
}
int PrefsInt::operator--(int) {
    int previous = GetValue();
    Increment(*this, -1);
    return previous;
}

// ---- PrefsFloat

PrefsFloat::PrefsFloat(std::string prefsKey, float defaultValue)
    : PrefsValue<float>(RequireKey(std::move(prefsKey))) {
    _value = Store().GetFloat(_prefsKey, defaultValue);
}
PrefsFloat::PrefsFloat(const char* prefsKey, float defaultValue)
    : PrefsFloat(RequireKey(prefsKey), defaultValue) {}

std::string PrefsFloat::ToString() const {
    // A default NumberFormat has kind 0, which selects the shortest round-trip text.
    return FormatNumber(GetValue(), false, NumberFormat{});
}

std::string PrefsFloat::ToString(std::string_view format) const {
    return FormatNumber(GetValue(), false, ParseFormat(format, _prefsKey, false));
}

void PrefsFloat::SetValue(const float& value) {
    _value = value;
    Store().SetFloat(_prefsKey, value);
}

PrefsFloat& PrefsFloat::Increment(PrefsFloat& input, float value) {
    input.SetValue(input.GetValue() + value);
    return input;
}
float PrefsFloat::operator++(int) {
    float previous = GetValue();
    Increment(*this, 1.0f);
    return previous;
}
float PrefsFloat::operator--(int) {
    float previous = GetValue();
    Increment(*this, -1.0f);
    return previous;
}

// ---- PrefsBool, PrefsString

PrefsBool::PrefsBool(std::string prefsKey, bool defaultValue) : PrefsValue<bool>(std::move(prefsKey)) {
    // The key test keeps a missing key apart from a stored 0: missing gives defaultValue, 0 gives
    // false even when the default is true.
    _value = Store().HasKey(_prefsKey) ? Store().GetInt(_prefsKey, 0) == 1 : defaultValue;
}

void PrefsBool::SetValue(const bool& value) {
    _value = value;
    Store().SetInt(_prefsKey, value ? 1 : 0);
}

PrefsString::PrefsString(std::string prefsKey, std::string defaultValue)
    : PrefsValue<std::string>(std::move(prefsKey)) {
    _value = Store().GetString(_prefsKey, defaultValue);
}

void PrefsString::SetValue(const std::string& value) {
    _value = value;
    Store().SetString(_prefsKey, value);
}

// ---- PrefsDateTime

PrefsDateTime::PrefsDateTime(std::string prefsKey) : PrefsDateTime(std::move(prefsKey), MinValue()) {}

PrefsDateTime::PrefsDateTime(std::string prefsKey, TimePoint defaultValue)
    : PrefsValue<TimePoint>(std::move(prefsKey)) {
    LoadValue(_prefsKey, defaultValue);
}

// Floor rounds towards the past on both sides of 1970, so a default 0.4 ms before the epoch
// becomes -1 ms, not 0.
PrefsDateTime::PrefsDateTime(std::string prefsKey, std::chrono::system_clock::time_point defaultValue)
    : PrefsDateTime(std::move(prefsKey), std::chrono::floor<std::chrono::milliseconds>(defaultValue)) {}

// Reads under the key passed in and leaves _prefsKey alone, so a later SetValue still writes under
// the constructor's key. Nothing is written here: unreadable text stays in the store until the
// next SetValue.
void PrefsDateTime::LoadValue(const std::string& prefsKey, TimePoint defaultValue) {
    // Set first, so both a missing key and a failed parse end with the default.
    _value = defaultValue;
    if (!Store().HasKey(prefsKey)) return;
    TimePoint parsed;
    if (ParseTime(Store().GetString(prefsKey), parsed)) {
        _value = parsed;
    } else {
        MDebug::LogError("playerprefs value with key [" + prefsKey + "] is not match the type DateTime");
    }
}

void PrefsDateTime::SetValue(const TimePoint& value) {
    TimePoint clamped = value;
    // Year 10000 would print with five digits and fail the fixed-length check in ParseTime. Such a
    // value is stored as 9999-12-31T23:59:59.999Z instead.
    if (value < MinValue() || value > MaxValue()) {
        clamped = value < MinValue() ? MinValue() : MaxValue();
        MDebug::LogError("playerprefs value with key [" + _prefsKey +
                         "]: date outside years 1 to 9999, stored " + FormatTime(clamped));
    }
    _value = clamped;
    Store().SetString(_prefsKey, FormatTime(clamped));
}

void PrefsDateTime::SetValue(std::chrono::system_clock::time_point value) {
    SetValue(std::chrono::floor<std::chrono::milliseconds>(value));
}

std::string PrefsDateTime::FormatTime(TimePoint value) {
    using namespace std::chrono;
    // Floor, not truncation, keeps the time of day non-negative before 1970: -1 ms falls on
    // 1969-12-31 and leaves 23:59:59.999.
    sys_days day = floor<days>(value);
    year_month_day ymd{day};
    hh_mm_ss<milliseconds> tod{value - day};
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(tod.hours().count()), static_cast<int>(tod.minutes().count()),
                  static_cast<int>(tod.seconds().count()), static_cast<int>(tod.subseconds().count()));
    return buf;
}

// Leaves out untouched on failure; it is assigned only after the shape and the ranges have passed.
bool PrefsDateTime::ParseTime(std::string_view text, TimePoint& out) {
    using namespace std::chrono;
    // "YYYY-MM-DDTHH:MM:SS.mmmZ": every character position is fixed.
    static constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:dd.dddZ";
    if (text.size() != kShape.size()) return false;
    for (std::size_t i = 0; i < kShape.size(); ++i) {
        bool ok = kShape[i] == 'd' ? (text[i] >= '0' && text[i] <= '9') : text[i] == kShape[i];
        if (!ok) return false;
    }
    // Needs no checks of its own: the loop above has proved these positions are digits, and at
    // most four of them cannot overflow an int.
    auto num = [&](std::size_t pos, std::size_t len) {
        int v = 0;
        for (std::size_t i = pos; i < pos + len; ++i) v = v * 10 + (text[i] - '0');
        return v;
    };
    int y = num(0, 4), mo = num(5, 2), d = num(8, 2), h = num(11, 2), mi = num(14, 2), s = num(17, 2),
        ms = num(20, 3);
    year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // ok() refuses dates such as 2023-02-29 but accepts year 0, hence the separate year test. A
    // leap second written as :60 is refused. Milliseconds need no test, as three digits cannot
    // exceed 999.
    if (y < 1 || !ymd.ok() || h > 23 || mi > 59 || s > 59) return false;
    out =
        TimePoint{sys_days{ymd}.time_since_epoch()} + hours{h} + minutes{mi} + seconds{s} + milliseconds{ms};
    return true;
}

// ---- PrefsCheatInt

PrefsCheatInt::PrefsCheatInt(std::string prefsKey, int defaultValue)
    : PrefsInt(std::move(prefsKey), defaultValue) {
    // The base constructor has already loaded the stored or default number into _value; it moves
    // to the masked copy here, and GetValue reads only that.
    _masked.Set(_value);
    _value = 0;  // the plain copy is never kept
}
PrefsCheatInt::PrefsCheatInt(const char* prefsKey, int defaultValue) : PrefsInt(prefsKey, defaultValue) {
    _masked.Set(_value);
    _value = 0;
}

void PrefsCheatInt::SetValue(const int& value) {
    // Does not call PrefsInt::SetValue, which would put the plain number back into _value.
    _masked.Set(value);
    engine::PrefsStore::Current().SetInt(_prefsKey, value);
}

// Hides the PrefsInt version so that the operators can return the wrapper type.
PrefsCheatInt& PrefsCheatInt::Increment(PrefsCheatInt& input, int value) {
    input.SetValue(input.GetValue() + value);
    return input;
}
int PrefsCheatInt::operator++(int) {
    int previous = GetValue();
    Increment(*this, 1);
    return previous;
}
int PrefsCheatInt::operator--(int) {
    int previous = GetValue();
    Increment(*this, -1);
    return previous;
}

// These functions hold no state. A PrefsValue already built on the same key keeps its own copy and
// does not notice writes made through them.
int Prefs::GetInt(std::string_view key, int defaultValue) {
    return engine::PrefsStore::Current().GetInt(key, defaultValue);
}

void Prefs::SetInt(std::string_view key, int value) {
    engine::PrefsStore::Current().SetInt(key, value);
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    return engine::PrefsStore::Current().GetString(key, defaultValue);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    engine::PrefsStore::Current().SetString(key, value);
}

bool Prefs::HasKey(std::string_view key) {
    return engine::PrefsStore::Current().HasKey(key);
}

// A live PrefsValue with this key keeps its number in memory and creates the entry again on its
// next SetValue.
void Prefs::DeleteKey(std::string_view key) {
    engine::PrefsStore::Current().DeleteKey(key);
}
