// Chinese and Japanese line breaking: where word joiners go (a table, shown with "|" for each joiner), and
// that a laid-out line no longer leaves the end of a sentence alone on the last line.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Assets.h"
#include "engine/render/TextMeasure.h"
#include "engine/ui/LineBreak.h"

namespace {

std::string Shown(const std::string& s) {
    std::string out;
    const std::string joiner = "\u2060";
    for (size_t i = 0; i < s.size();) {
        if (s.compare(i, joiner.size(), joiner) == 0) {
            out += '|';
            i += joiner.size();
        } else {
            out += s[i++];
        }
    }
    return out;
}

TEST(LineBreak, JoinersKeepPunctuationSmallKanaKatakanaWordsAndTheLastCharactersTogether) {
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"Tap two numbers", "Tap two numbers"},
        {"数字会落到最底部并逐渐堆积。", "数字会落到最底部并逐|渐|堆|积|。"},
        {"第二个变成它们的和。放轻松，慢慢玩！", "第二个变成它|们|的|和|。放|轻|松|，慢|慢|玩|！"},
        {"ゲームオーバーです！", "ゲ|ー|ム|オ|ー|バ|ー|で|す|！"},
        {"「はい」を押す", "「|は|い|」を|押|す"},
        {"ちょっと待って", "ち|ょ|っ|と|待|っ|て"},
        // Japanese breaks between phrases: here only before 一 and before 落.
        {"数字は一番下へ落ちて積もる", "数|字|は一|番|下|へ落|ち|て|積|も|る"},
        {"追加4回以内でクリア", "追|加4|回|以|内|で|ク|リ|ア"},
        {"<b>ゲーム</b>", "<b>ゲ|ー|ム</b>"},
        {"消えます。\n次へ進もう！", "消|え|ま|す|。\n次|へ|進|も|う|！"},
        {"Level 3 关卡", "Level 3 关|卡"},
        {"\xff\xfe broken", "\xff\xfe broken"},
    };
    for (const auto& c : cases) EXPECT_EQ(Shown(engine::KeepCjkLinesWhole(c.text)), c.shown) << c.text;
}

// At a width where the plain text breaks just before "ん。", the joined text moves the last characters down
// together: the same two lines, but the first one ends earlier, so the widest line is narrower.
TEST(LineBreak, TheLastLineOfASentenceIsNeverAnOrphan) {
    engine::Assets::SetDefaultFont("DejaVu Sans, Droid Sans Fallback");
    const std::string text = "まだ元に戻せる手がありません。";
    auto measure = [](const std::string& markup, int wrap) {
        engine::TextRequest rq;
        rq.markup = markup;
        rq.font = engine::Assets::DefaultFont();
        rq.pixelSize = 30;
        rq.wrapWidth = wrap;
        return engine::TextMeasure::Measure(rq);
    };
    const engine::TextSize whole = measure(text, -1);
    const engine::TextSize tail = measure("ん。", -1);
    const int wrap = whole.width - tail.width + 2;
    const engine::TextSize plain = measure(text, wrap);
    const engine::TextSize joined = measure(engine::KeepCjkLinesWhole(text), wrap);
    ASSERT_GT(plain.height, whole.height) << "the plain text wraps at this width";
    EXPECT_EQ(joined.height, plain.height);
    EXPECT_LT(joined.width, plain.width - tail.width);
}

}  // namespace
