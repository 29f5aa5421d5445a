// Common helpers: lists, time, paths, prop texts, long log lines and the toast and flying-prop seams.
#include "foundation/CommonFunction.h"

#include <cstdio>

#include "foundation/MDebug.h"
#include "foundation/config/ConfigManger.h"
#include "foundation/config/ConfigParse.h"

namespace {
// Plain text and list helpers, plus hint and prop calls that pass through replaceable handlers.
// The number lists share ToStringList as their splitter, and the paths and prop texts share
// ReplaceToken for filling patterns. FlyProps hands the props to the flight handler when it can
// and otherwise to GrantProps, which needs the inventory's handler to store them. Handlers are
// looked up at each call, so they may be installed late.
std::string ReplaceToken(std::string_view pattern, std::string_view token, std::string_view value) {
    std::string s(pattern);
    // The search resumes behind the inserted value, so a value that itself contains the token is
    // not expanded again and the loop ends.
    for (size_t pos = s.find(token); pos != std::string::npos; pos = s.find(token, pos + value.size()))
        s.replace(pos, token.size(), value);
    return s;
}
}  // namespace

std::string CommonFunction::ListToString(const std::vector<int>& list, char factor) {
    std::string out;
    out.reserve(list.size() * 3);
    for (int v : list) out.append(std::to_string(v)).push_back(factor);
    return out;
}

std::vector<std::string> CommonFunction::ToStringList(std::string_view str, char factor) {
    std::vector<std::string> pieces;
    if (str.empty()) return pieces;
    size_t start = 0;
    for (;;) {
        size_t pos = str.find(factor, start);
        if (pos == std::string_view::npos) {
            pieces.emplace_back(str.substr(start));
            break;
        }
        pieces.emplace_back(str.substr(start, pos - start));
        start = pos + 1;
    }
    // The loop has stored at least one piece, so back() is valid. This drops the piece behind a
    // closing separator: "1,2," gives two pieces, matching what ListToString writes, while "1,,"
    // keeps one empty piece.
    if (pieces.back().empty()) pieces.pop_back();
    return pieces;
}

// Skipped empty pieces shift later positions: "5,,7" gives {5, 7}.
std::vector<int> CommonFunction::ToIntList(std::string_view str, char factor) {
    std::vector<int> out;
    for (const std::string& p : ToStringList(str, factor))
        if (!p.empty()) out.push_back(ConfigParse::ParseInt(p));
    return out;
}

std::vector<uint32_t> CommonFunction::ToUintList(std::string_view str, char factor) {
    std::vector<uint32_t> out;
    for (const std::string& p : ToStringList(str, factor))
        if (!p.empty()) out.push_back(ConfigParse::ParseUint(p));
    return out;
}

std::string CommonFunction::RemoveCloneStr(std::string_view str) {
    size_t pos = str.rfind("(Clone)");
    return std::string(pos == std::string_view::npos ? str : str.substr(0, pos));
}

std::string CommonFunction::GetTimerString(int64_t timer) {
    char buf[48];
    // Hours are not wrapped at 24: 90000 gives "25:00:00".
    std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", static_cast<long long>(timer / 3600),
                  static_cast<long long>((timer / 60) % 60), static_cast<long long>(timer % 60));
    return buf;
}

std::string CommonFunction::GetSpritePath(std::string_view name) {
    return ReplaceToken(SpritePath.get(), "{0}", name);
}
std::string CommonFunction::GetIconTemplatePath(std::string_view name) {
    return ReplaceToken(IconTemplatePath.get(), "{0}", name);
}

std::string CommonFunction::GetIconNameByPropType(EPropType proptype) {
    switch (proptype) {
        case EPropType::Tip:
            return "Shop_hint";
        case EPropType::Boom:
            return "Shop_bomb";
        case EPropType::Undo:
            return "Shop_undo";
        case EPropType::Swap:
            return "Shop_swap";
    }
    return "";
}

std::string CommonFunction::GetPropNumDesByPropType(EPropType proptype, int num) {
    std::string_view pattern;
    int textId = 0;
    switch (proptype) {
        case EPropType::Tip:
            pattern = des_tip, textId = 1004;
            break;
        case EPropType::Boom:
            pattern = des_boom, textId = 1005;
            break;
        case EPropType::Undo:
            pattern = des_undo, textId = 1006;
            break;
        case EPropType::Swap:
            pattern = des_swap, textId = 1007;
            break;
    }
    // Zero still means that no case matched, which takes a value outside the enumeration.
    if (textId == 0) return "";
    // The amount goes in first, so a "{0}" inside the localized name stays as text.
    std::string text = ReplaceToken(pattern, "{0}", std::to_string(num));
    return ReplaceToken(text, "{1}", ConfigManger::Instance().GetTextContent(textId));
}

std::chrono::sys_time<std::chrono::milliseconds> CommonFunction::DateTimeValToDateTime(int64_t dtVal) {
    return std::chrono::sys_time<std::chrono::milliseconds>(std::chrono::milliseconds(dtVal));
}

void CommonFunction::TagLong(std::string_view message) {
    constexpr size_t kPiece = 500;
    while (!message.empty()) {
        // message[n] is the first byte of the next piece. A three-byte character starting at byte
        // 499 makes byte 500 a continuation, so n drops to 499 and the character moves on whole.
        size_t n = std::min(kPiece, message.size());
        // Step back over UTF-8 continuation bytes so a character is never cut in two.
        while (n < message.size() && n > 0 && (static_cast<unsigned char>(message[n]) & 0xC0) == 0x80) --n;
        // A run of continuation bytes can take n down to 0; cutting at the full size then keeps
        // the loop moving instead of repeating forever.
        if (n == 0) n = std::min(kPiece, message.size());
        MDebug::Log(message.substr(0, n));
        message.remove_prefix(n);
    }
}

void CommonFunction::ShowHint(const std::string& info) {
    if (ShowHintHandler)
        ShowHintHandler(info);
    else
        MDebug::Log(info);
}

void CommonFunction::FlyProps(engine::Node* from, EPropType type, int num, const std::string& way,
                              const std::string& location) {
    if (num <= 0) return;
    // The flight handler takes over the granting too, so returning here keeps the props from being
    // added twice.
    if (FlyPropsHandler && from) {
        FlyPropsHandler(from, type, num, way, location);
        return;
    }
    // Nothing to show the flight with: the props are the player's all the same.
    MDebug::Log("[FlyProps] " + std::string(ToString(type)) + " x" + std::to_string(num) +
                " granted without a flight");
    GrantProps(type, num, way, location);
}

void CommonFunction::GrantProps(EPropType type, int num, const std::string& way,
                                const std::string& location) {
    if (num <= 0) return;
    // Without an inventory handler the props are not kept anywhere; only the error line records
    // them.
    if (GrantPropsHandler)
        GrantPropsHandler(type, num, way, location);
    else
        MDebug::LogError("GrantProps: no inventory to add " + std::to_string(num) + " " +
                         std::string(ToString(type)) + " to");
}
