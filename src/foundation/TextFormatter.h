// Allocation-free text formatting: TextFormatter writes a format string with up to six int, byte, float or
// string arguments straight into a character buffer; StringFormatter wraps it with one shared buffer.
// Errors: std::invalid_argument for a malformed format, std::out_of_range (message: the index) for an
// argument index above 5. A placeholder naming an argument that was not passed writes nothing.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

// The argument types the formatter converts (double is written as float).
template <class A>
concept FormatArgument = std::is_same_v < std::decay_t<A>,
int > || std::is_same_v<std::decay_t<A>, unsigned char> || std::is_same_v<std::decay_t<A>, float> ||
    std::is_same_v<std::decay_t<A>, double> || std::is_same_v<std::decay_t<A>, const char*> ||
    std::is_same_v<std::decay_t<A>, char*> || std::is_same_v<std::decay_t<A>, std::string_view> ||
    std::is_same_v<std::decay_t<A>, std::string>;

// One placeholder's settings: "{index[,argWidth][:spec]}". integerWidth and fractWidth are the lengths of
// the spec's two runs; fractWidth is -1 when the spec has no "." part.
struct FormatSpec {
    int argWidth = 0;
    bool leadingZero = false;
    int integerWidth = 0;
    int fractWidth = -1;
};

class TextFormatter {
  public:
    static constexpr int MAX_ARGS = 6;

    // One argument, held without copying its text.
    struct Arg {
        enum class Kind { Int, Byte, Float, Text };
        Kind kind = Kind::Int;
        int i = 0;
        float f = 0;
        std::string_view s;

        Arg(int v) : kind(Kind::Int), i(v) {}
        Arg(unsigned char v) : kind(Kind::Byte), i(v) {}
        Arg(float v) : kind(Kind::Float), f(v) {}
        Arg(double v) : kind(Kind::Float), f(static_cast<float>(v)) {}
        Arg(const char* v) : kind(Kind::Text), s(v ? std::string_view(v) : std::string_view()) {}
        Arg(std::string_view v) : kind(Kind::Text), s(v) {}
        Arg(const std::string& v) : kind(Kind::Text), s(v) {}
    };

    // Writes into dst[destIdx..dstSize) and returns the position after the last character written; output
    // that does not fit is dropped, but the whole format is still checked. No terminating zero is written.
    template <class... Args>
    static std::size_t Write(char* dst, std::size_t dstSize, std::size_t destIdx, std::string_view format,
                             const Args&... args) {
        static_assert(sizeof...(Args) <= MAX_ARGS, "at most six arguments");
        static_assert((FormatArgument<Args> && ...), "arguments must be int, unsigned char, float or text");
        if constexpr (sizeof...(Args) == 0) {
            return WriteArgs(dst, dstSize, destIdx, format, nullptr, 0);
        } else {
            const std::array<Arg, sizeof...(Args)> packed{Arg(args)...};
            return WriteArgs(dst, dstSize, destIdx, format, packed.data(), static_cast<int>(packed.size()));
        }
    }

    static std::size_t WriteArgs(char* dst, std::size_t dstSize, std::size_t destIdx, std::string_view format,
                                 const Arg* args, int argCount);
};

// Formats into one shared 1024-character buffer and returns the written part as a new string. The shared
// buffer is for the main thread only; longer output is cut at 1024 characters.
class StringFormatter {
  public:
    static constexpr std::size_t BUFFER_SIZE = 1024;

    template <class... Args>
    requires(sizeof...(Args) >= 1 && sizeof...(Args) <= TextFormatter::MAX_ARGS &&
             (FormatArgument<Args> && ...)) static std::string
        Format(std::string_view format, const Args&... args) {
        char* buffer = Buffer();
        std::size_t end = TextFormatter::Write(buffer, BUFFER_SIZE, 0, format, args...);
        return std::string(buffer, end);
    }

    // Writes into the caller's buffer; returns the position after the last character written.
    template <class... Args>
    static std::size_t Format(char* dst, std::size_t dstSize, std::size_t destIdx, std::string_view format,
                              const Args&... args) {
        return TextFormatter::Write(dst, dstSize, destIdx, format, args...);
    }

    // A text without arguments: only the brace escapes apply.
    static std::string Write(std::string_view format);

  private:
    static char* Buffer();
};
