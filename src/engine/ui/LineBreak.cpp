// The CJK line-breaking rules applied before text layout (see LineBreak.h).
#include "engine/ui/LineBreak.h"

#include <cstdint>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace engine {

namespace {

constexpr char32_t kWordJoiner = 0x2060;

// Empty when `s` is not UTF-8 (then the text is left as it is).
std::vector<char32_t> Decode(const std::string& s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return {};
        char32_t c = n == 1 ? b : b & (0x7F >> n);
        for (int k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(c);
        i += n;
    }
    return out;
}

void Encode(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool IsKatakana(char32_t c) {
    return (c >= 0x30A0 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF);
}
bool IsHiragana(char32_t c) {
    return c >= 0x3040 && c <= 0x309F;
}
bool IsKanji(char32_t c) {
    return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF);
}
bool IsIdeographOrKana(char32_t c) {
    return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x31F0 && c <= 0x31FF);
}
bool IsCjkPunctuation(char32_t c) {
    return (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFFEF) || c == 0x2026 || c == 0x2025 ||
           c == 0x30FB;
}
bool IsCjk(char32_t c) {
    return IsIdeographOrKana(c) || IsCjkPunctuation(c);
}

// No line may start with these: closing punctuation, small kana, the long-vowel and repeat marks.
bool NoBreakBefore(char32_t c) {
    switch (c) {
        case U'。':
        case U'、':
        case U'，':
        case U'．':
        case U'！':
        case U'？':
        case U'：':
        case U'；':
        case U'）':
        case U'」':
        case U'』':
        case U'】':
        case U'〉':
        case U'》':
        case U'〕':
        case U'］':
        case U'｝':
        case U'…':
        case U'‥':
        case U'・':
        case U'ー':
        case U'ゝ':
        case U'ゞ':
        case U'ヽ':
        case U'ヾ':
        case U'々':
        case U'％':
        case U'ぁ':
        case U'ぃ':
        case U'ぅ':
        case U'ぇ':
        case U'ぉ':
        case U'っ':
        case U'ゃ':
        case U'ゅ':
        case U'ょ':
        case U'ゎ':
        case U'ゕ':
        case U'ゖ':
        case U'ァ':
        case U'ィ':
        case U'ゥ':
        case U'ェ':
        case U'ォ':
        case U'ッ':
        case U'ャ':
        case U'ュ':
        case U'ョ':
        case U'ヮ':
        case U'ヵ':
        case U'ヶ':
            return true;
        default:
            return false;
    }
}
bool IsSentenceEnd(char32_t c) {
    return c == U'。' || c == U'！' || c == U'？';
}
bool IsClauseEnd(char32_t c) {
    return c == U'，' || c == U'、' || c == U'；' || c == U'：';
}
// No line may end with these: opening brackets.
bool NoBreakAfter(char32_t c) {
    switch (c) {
        case U'（':
        case U'「':
        case U'『':
        case U'【':
        case U'〈':
        case U'《':
        case U'〔':
        case U'［':
        case U'｛':
            return true;
        default:
            return false;
    }
}

// The word list: each word as its code points.
std::unordered_set<std::u32string>& Words() {
    static std::unordered_set<std::u32string> words;
    return words;
}

// Joins the characters of each listed word in `cps` (forward longest match over runs of ideographs).
void JoinWords(const std::vector<char32_t>& cps, std::vector<bool>& joinAfter) {
    const auto& words = Words();
    if (words.empty()) return;
    for (size_t i = 0; i < cps.size();) {
        int matched = 0;
        for (int len = kCjkMaxWordChars; len >= 2 && matched == 0; --len) {
            if (i + static_cast<size_t>(len) > cps.size()) continue;
            bool ideographs = true;
            for (int k = 0; k < len && ideographs; ++k) ideographs = IsKanji(cps[i + static_cast<size_t>(k)]);
            if (ideographs && words.count(std::u32string(cps.begin() + static_cast<std::ptrdiff_t>(i),
                                                         cps.begin() + static_cast<std::ptrdiff_t>(i) + len)))
                matched = len;
        }
        if (matched == 0) {
            ++i;
            continue;
        }
        for (int k = 0; k + 1 < matched; ++k) joinAfter[i + static_cast<size_t>(k)] = true;
        i += static_cast<size_t>(matched);
    }
}

}  // namespace

void SetCjkWords(const std::vector<std::string>& words) {
    auto& set = Words();
    set.clear();
    for (const std::string& w : words) {
        const std::vector<char32_t> cps = Decode(w);
        if (cps.size() < 2 || cps.size() > static_cast<size_t>(kCjkMaxWordChars)) continue;
        bool ideographs = true;
        for (char32_t c : cps) ideographs = ideographs && IsKanji(c);
        if (ideographs) set.emplace(cps.begin(), cps.end());
    }
}

size_t CjkWordCount() {
    return Words().size();
}

std::string KeepCjkLinesWhole(const std::string& text) {
    bool any = false;
    const std::vector<char32_t> cps = Decode(text);
    for (char32_t c : cps) any |= IsCjk(c);
    if (!any) return text;

    // Japanese (a text with kana) breaks between phrases, not inside words: after punctuation, and where kana
    // (a word's ending or a particle) is followed by the kanji or katakana that starts the next phrase.
    bool japanese = false;
    for (char32_t c : cps) japanese |= IsHiragana(c) || IsKatakana(c);
    // joinAfter[i]: no break between cps[i] and cps[i + 1].
    std::vector<bool> joinAfter(cps.size(), false);
    for (size_t i = 0; i + 1 < cps.size(); ++i) {
        const char32_t a = cps[i], b = cps[i + 1];
        // A counter stays with its number ("4回", "3个").
        if (a >= U'0' && a <= U'9' && IsIdeographOrKana(b)) joinAfter[i] = true;
        if (!IsCjk(a) || !IsCjk(b)) continue;
        if (NoBreakBefore(b) || NoBreakAfter(a) || (IsKatakana(a) && IsKatakana(b))) {
            joinAfter[i] = true;
        } else if (japanese && !IsCjkPunctuation(a) && !IsCjkPunctuation(b)) {
            const bool phraseStart = IsHiragana(a) && (IsKanji(b) || IsKatakana(b));
            joinAfter[i] = !phraseStart;
        }
    }
    if (!japanese) JoinWords(cps, joinAfter);
    // The last characters of each paragraph, sentence and clause stay on one line: counted back from its end,
    // past its punctuation, over CJK characters only.
    auto keepTail = [&](size_t end, int count) {
        size_t i = end;
        while (i > 0 && IsCjkPunctuation(cps[i - 1])) --i;
        int kept = 0;
        while (i > 0 && kept < count && IsIdeographOrKana(cps[i - 1])) {
            --i;
            ++kept;
        }
        if (kept >= 2)
            for (size_t k = i; k + 1 < end; ++k) joinAfter[k] = true;
    };
    for (size_t end = 1; end <= cps.size(); ++end) {
        const bool paragraph = end == cps.size() || cps[end] == U'\n';
        const char32_t last = cps[end - 1];
        if (paragraph || IsSentenceEnd(last))
            keepTail(end, kCjkLastLineChars);
        else if (IsClauseEnd(last))
            keepTail(end, kCjkLastLineChars - 1);
    }
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    for (size_t i = 0; i < cps.size(); ++i) {
        Encode(cps[i], out);
        if (joinAfter[i]) Encode(kWordJoiner, out);
    }
    return out;
}

}  // namespace engine
