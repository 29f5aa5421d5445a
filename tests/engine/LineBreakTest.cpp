// Chinese and Japanese line breaking: where word joiners go (a table, shown with "|" for each joiner), and
// that a laid-out line no longer leaves the end of a sentence alone on the last line.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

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

// The size of a text laid out in the default font at 30 pixels, wrapped at `wrap` (-1: not wrapped).
engine::TextSize measure(const std::string& markup, int wrap) {
    engine::TextRequest rq;
    rq.markup = markup;
    rq.font = engine::Assets::DefaultFont();
    rq.pixelSize = 30;
    rq.wrapWidth = wrap;
    return engine::TextMeasure::Measure(rq);
}

// The committed list of our Chinese words.
std::vector<std::string> OurWords() {
    std::ifstream in(std::string(TENFOLD_SOURCE_RESOURCES) + "/Words/zh_words.json");
    return nlohmann::json::parse(in).at("words").get<std::vector<std::string>>();
}

TEST(LineBreak, JoinersKeepPunctuationSmallKanaKatakanaWordsAndTheLastCharactersTogether) {
    engine::SetCjkWords({});  // the punctuation and phrase rules alone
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

// Lines of our Chinese texts that used to split inside a word: with the word list every listed word stays
// whole, wherever the text falls.
TEST(LineBreak, ChineseWordsOfOurTextsStayWhole) {
    engine::SetCjkWords(OurWords());
    ASSERT_GT(engine::CjkWordCount(), 100u);
    const struct {
        const char* text;
        std::vector<const char*> whole;  // each word as it must come out, "|" between its characters
    } cases[] = {
        {"这就要走了吗？确定退出游戏？", {"确|定", "退|出|游|戏"}},
        {"连续添加了两次还是没有可消的数字。继续尝试，还是换一个新棋盘？",
         {"连|续", "添|加", "两|次", "还|是", "没|有", "继|续|尝|试", "换|一|个", "棋|盘"}},
        {"经典模式：最多添加四次数字，清空棋盘就能进入下一关。",
         {"经|典", "模|式", "最|多", "清|空", "棋|盘", "进|入", "下|一|关"}},
        {"今天的视频次数已经用完了，明天再来吧！", {"今|天", "视|频", "次|数", "已|经", "用|完|了", "明|天"}},
        {"划掉的格子会被跳过，所以中间只隔着空格的数字也算相邻。",
         {"划|掉", "格|子", "跳|过", "所|以", "中|间", "空|格", "相|邻"}},
    };
    for (const auto& c : cases) {
        const std::string shown = Shown(engine::KeepCjkLinesWhole(c.text));
        for (const char* word : c.whole)
            EXPECT_NE(shown.find(word), std::string::npos) << c.text << " -> " << shown;
    }
    // Between two words a line may still break: "按钮" and "可以" are not tied to each other.
    EXPECT_NE(Shown(engine::KeepCjkLinesWhole("撤销按钮可以收回上一步。")).find("钮可"), std::string::npos);
    // Japanese keeps its phrase rule: a kanji word shared with Chinese does not change where it breaks.
    EXPECT_EQ(Shown(engine::KeepCjkLinesWhole("数字は一番下へ落ちて積もる")),
              "数|字|は一|番|下|へ落|ち|て|積|も|る");
    // Words outside two to four ideographs are not taken.
    engine::SetCjkWords({"棋", "ab", "一二三四五"});
    EXPECT_EQ(engine::CjkWordCount(), 0u);
}

// A line as the player sees it: at a width where the plain text breaks between 棋 and 盘, the joined text
// moves the whole word to the next line.
TEST(LineBreak, AWordIsNeverSplitAcrossLaidOutLines) {
    engine::SetCjkWords(OurWords());
    engine::Assets::SetDefaultFont("DejaVu Sans, Droid Sans Fallback");
    const std::string head = "我们新的";
    const std::string text = head + "棋盘正在等你";
    const int wrap = measure(head + "棋", -1).width + 2;
    const engine::TextSize plain = measure(text, wrap);
    const engine::TextSize joined = measure(engine::KeepCjkLinesWhole(text), wrap);
    ASSERT_GT(plain.height, measure(text, -1).height) << "the plain text wraps at this width";
    // The plain first line holds "我们新的棋"; the joined one stops before the word.
    EXPECT_GE(plain.width, measure(head + "棋", -1).width - 1);
    EXPECT_LT(joined.width, measure(head + "棋", -1).width - 1);
}

// At a width where the plain text breaks just before "ん。", the joined text moves the last characters down
// together: the same two lines, but the first one ends earlier, so the widest line is narrower.
TEST(LineBreak, TheLastLineOfASentenceIsNeverAnOrphan) {
    engine::Assets::SetDefaultFont("DejaVu Sans, Droid Sans Fallback");
    const std::string text = "まだ元に戻せる手がありません。";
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
