// Line breaking of Chinese and Japanese texts: the text layout may break between any two ideographs, so
// before a text is laid out, word joiners (U+2060, zero width) go where a line must not break: before closing
// punctuation, small kana and the long-vowel mark, after opening brackets, inside a katakana word, and across
// the last characters of each paragraph, sentence and clause, so that no line holds the end of a sentence or
// of a short phrase alone ("ませ/ん。", "放轻/松，"). Japanese breaks only between phrases: after
// punctuation, and where kana is followed by the kanji or katakana that starts the next phrase. Chinese has
// no kana to find phrases by, so its words come from a word list (the words of the game's own texts): a
// line never splits one ("继/续", "棋/盘").
#pragma once

#include <string>
#include <vector>

namespace engine {

// The characters kept together at the end of a paragraph or sentence of Chinese or Japanese (one fewer before
// a comma); the punctuation after them comes along.
inline constexpr int kCjkLastLineChars = 4;

// `text` (UTF-8) with word joiners added; texts without CJK characters come back unchanged. Markup tags are
// left alone: joiners only go between two CJK characters.
std::string KeepCjkLinesWhole(const std::string& text);

// The longest word the list may hold, in characters.
inline constexpr int kCjkMaxWordChars = 4;

// The Chinese words a line keeps whole (UTF-8, two to kCjkMaxWordChars ideographs each; others are ignored),
// replacing any list set before. Texts with kana (Japanese) keep their phrase rule and ignore the list.
// Inside a run of ideographs the longest listed word starting at each place is taken, left to right.
void SetCjkWords(const std::vector<std::string>& words);
// The words set, for tests and the log: how many the list holds.
size_t CjkWordCount();

}  // namespace engine
