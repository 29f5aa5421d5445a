// Line breaking of Chinese and Japanese texts: the text layout may break between any two ideographs, so
// before a text is laid out, word joiners (U+2060, zero width) go where a line must not break: before closing
// punctuation, small kana and the long-vowel mark, after opening brackets, inside a katakana word, and across
// the last characters of each paragraph, sentence and clause, so that no line holds the end of a sentence or
// of a short phrase alone ("ませ/ん。", "放轻/松，"). Japanese breaks only between phrases: after
// punctuation, and where kana is followed by the kanji or katakana that starts the next phrase.
#pragma once

#include <string>

namespace engine {

// The characters kept together at the end of a paragraph or sentence of Chinese or Japanese (one fewer before
// a comma); the punctuation after them comes along.
inline constexpr int kCjkLastLineChars = 4;

// `text` (UTF-8) with word joiners added; texts without CJK characters come back unchanged. Markup tags are
// left alone: joiners only go between two CJK characters.
std::string KeepCjkLinesWhole(const std::string& text);

}  // namespace engine
