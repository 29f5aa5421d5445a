// The placeholder parser and the int, float and text converters of TextFormatter; everything is written
// through a bounded writer straight into the caller's buffer.
#include "foundation/TextFormatter.h"

#include <charconv>
#include <climits>
#include <stdexcept>
#include <string>

namespace {

// Bounded output: characters past the end of the buffer are dropped.
struct Out {
    char* dst;
    std::size_t size;
    std::size_t pos;

    bool Full() const { return pos >= size; }
    void Put(char c) {
        if (pos < size) dst[pos++] = c;
    }
    void Repeat(char c, long n) {
        for (; n > 0 && !Full(); --n) dst[pos++] = c;
    }
    void Text(std::string_view s) {
        for (char c : s) {
            if (Full()) return;
            dst[pos++] = c;
        }
    }
};

[[noreturn]] void MissingBrace() {
    throw std::invalid_argument("Invalid format. Missing '}'?");
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads a decimal number at format[i]; saturates instead of overflowing. False when no digit is there.
bool ReadNumber(std::string_view format, std::size_t& i, int& value) {
    if (i >= format.size() || !IsDigit(format[i])) return false;
    value = 0;
    while (i < format.size() && IsDigit(format[i])) {
        if (value < INT_MAX / 10)
            value = value * 10 + (format[i] - '0');
        else
            value = INT_MAX;
        ++i;
    }
    return true;
}

// Width padding around a body of known length: blanks before it for a positive width, after for a negative.
struct Align {
    long left = 0;
    long right = 0;
    Align(int argWidth, long bodyLength) {
        long pad = static_cast<long>(argWidth < 0 ? -static_cast<long>(argWidth) : argWidth) - bodyLength;
        if (pad <= 0) return;
        if (argWidth < 0)
            right = pad;
        else
            left = pad;
    }
};

// Sign and integer digits padded to the integer width: zeros after the sign, or blanks before it.
void WriteNumber(Out& out, const FormatSpec& spec, bool negative, std::string_view intDigits,
                 std::string_view fractDigits, bool withPoint) {
    long digits = static_cast<long>(intDigits.size());
    long intPad = spec.integerWidth > digits ? spec.integerWidth - digits : 0;
    long body =
        (negative ? 1 : 0) + intPad + digits + (withPoint ? 1 + static_cast<long>(fractDigits.size()) : 0);
    Align align(spec.argWidth, body);
    out.Repeat(' ', align.left);
    if (!spec.leadingZero) out.Repeat(' ', intPad);
    if (negative) out.Put('-');
    if (spec.leadingZero) out.Repeat('0', intPad);
    out.Text(intDigits);
    if (withPoint) {
        out.Put('.');
        out.Text(fractDigits);
    }
    out.Repeat(' ', align.right);
}

void WriteInt(Out& out, const FormatSpec& spec, int value) {
    char digits[12];
    // Magnitude in unsigned arithmetic so INT_MIN has one.
    unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    auto res = std::to_chars(digits, digits + sizeof digits, magnitude);
    WriteNumber(out, spec, value < 0, std::string_view(digits, res.ptr - digits), {}, false);
}

// The float's shortest round-trip decimal text, cut (not rounded) to the wanted decimals, so 0.7f keeps
// its "0.70" rather than showing the binary value's 0.6999...
void WriteFloat(Out& out, const FormatSpec& spec, float value) {
    char text[128];
    auto res = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    std::string_view all(text, res.ec == std::errc() ? res.ptr - text : 0);
    bool negative = !all.empty() && all.front() == '-';
    if (negative) all.remove_prefix(1);
    if (all.empty() || !IsDigit(all.front())) {  // nan, inf
        Align align(spec.argWidth, static_cast<long>(all.size()) + (negative ? 1 : 0));
        out.Repeat(' ', align.left);
        if (negative) out.Put('-');
        out.Text(all);
        out.Repeat(' ', align.right);
        return;
    }
    std::size_t point = all.find('.');
    std::string_view intDigits = all.substr(0, point);
    std::string_view fract = point == std::string_view::npos ? std::string_view() : all.substr(point + 1);

    int decimals = spec.fractWidth < 0 ? 2 : spec.fractWidth;
    char fractDigits[64];
    std::size_t n = 0;
    for (; n < static_cast<std::size_t>(decimals) && n < sizeof fractDigits; ++n)
        fractDigits[n] = n < fract.size() ? fract[n] : '0';
    // Past the local buffer the remaining decimals can only be zeros; pad them through the width instead.
    FormatSpec s = spec;
    long extraZeros = static_cast<long>(decimals) - static_cast<long>(n);
    if (extraZeros > 0) {
        Align align(spec.argWidth,
                    (negative ? 1 : 0) + std::max<long>(spec.integerWidth, intDigits.size()) + 1 + decimals);
        s.argWidth = 0;
        out.Repeat(' ', align.left);
        WriteNumber(out, s, negative, intDigits, std::string_view(fractDigits, n), true);
        out.Repeat('0', extraZeros);
        out.Repeat(' ', align.right);
        return;
    }
    WriteNumber(out, s, negative, intDigits, std::string_view(fractDigits, n), decimals > 0);
}

void WriteText(Out& out, const FormatSpec& spec, std::string_view s) {
    Align align(spec.argWidth, static_cast<long>(s.size()));
    out.Repeat(' ', align.left);
    out.Text(s);
    out.Repeat(' ', align.right);
}

// Parses the placeholder that starts after "{" at format[i]; leaves i after its "}".
void ParsePlaceholder(std::string_view format, std::size_t& i, int& index, FormatSpec& spec) {
    if (!ReadNumber(format, i, index)) {
        if (i >= format.size()) MissingBrace();
        throw std::invalid_argument("Invalid format. Placeholder index is not a number");
    }
    if (index >= TextFormatter::MAX_ARGS) throw std::out_of_range(std::to_string(index));

    if (i < format.size() && format[i] == ',') {
        ++i;
        bool negative = i < format.size() && format[i] == '-';
        if (negative) ++i;
        int width = 0;
        if (!ReadNumber(format, i, width)) {
            if (i >= format.size()) MissingBrace();
            throw std::invalid_argument("Invalid format. Width is not a number");
        }
        spec.argWidth = negative ? -width : width;
    }

    if (i < format.size() && format[i] == ':') {
        ++i;
        if (i >= format.size()) MissingBrace();
        char run = format[i];
        if (run != '.' && run != '}') {
            while (i < format.size() && format[i] == run) {
                ++spec.integerWidth;
                ++i;
            }
        }
        if (i < format.size() && format[i] == '.') {
            ++i;
            if (run == '.' && i < format.size()) run = format[i];  // ":.00" has no integer run
            spec.fractWidth = 0;
            while (i < format.size() && format[i] == run && run != '}') {
                ++spec.fractWidth;
                ++i;
            }
        }
        spec.leadingZero = run == '0';
    }

    if (i >= format.size() || format[i] != '}') MissingBrace();
    ++i;
}

}  // namespace

std::size_t TextFormatter::WriteArgs(char* dst, std::size_t dstSize, std::size_t destIdx,
                                     std::string_view format, const Arg* args, int argCount) {
    Out out{dst, dst ? dstSize : 0, destIdx};
    std::size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out.Put('}');
                i += 2;
                continue;
            }
            throw std::invalid_argument("You must escape curly braces");
        }
        if (c != '{') {
            out.Put(c);
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out.Put('{');
            i += 2;
            continue;
        }
        ++i;
        int index = 0;
        FormatSpec spec;
        ParsePlaceholder(format, i, index, spec);
        if (index >= argCount) continue;
        const Arg& arg = args[index];
        switch (arg.kind) {
            case Arg::Kind::Int:
            case Arg::Kind::Byte:
                WriteInt(out, spec, arg.i);
                break;
            case Arg::Kind::Float:
                WriteFloat(out, spec, arg.f);
                break;
            case Arg::Kind::Text:
                WriteText(out, spec, arg.s);
                break;
        }
    }
    return out.pos;
}

char* StringFormatter::Buffer() {
    static char buffer[BUFFER_SIZE];
    return buffer;
}

std::string StringFormatter::Write(std::string_view format) {
    char* buffer = Buffer();
    std::size_t end = TextFormatter::Write(buffer, BUFFER_SIZE, 0, format);
    return std::string(buffer, end);
}
