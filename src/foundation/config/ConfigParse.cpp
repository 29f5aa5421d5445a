// Text-field rules of the configuration tables.
#include "foundation/config/ConfigParse.h"

#include <charconv>

#include "foundation/CommonFunction.h"

namespace {
std::string_view Trim(std::string_view s) {
    const char* blanks = " \t\r\n";
    size_t b = s.find_first_not_of(blanks);
    // Blank or empty text ends here, because the length computed below needs at least one
    // character that is not blank.
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(blanks);
    return s.substr(b, e - b + 1);
}

template <class N>
N ParseNumber(std::string_view piece, const char* kind) {
    std::string_view t = Trim(piece);
    // std::from_chars accepts a minus sign for signed types but no plus sign, so "+5" must lose
    // its sign to parse as 5.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    N value{};
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    // Parsing stops at the first character that does not fit, so the end check rejects "12a",
    // which would otherwise read as 12. A minus sign is invalid for the unsigned type. Digits that
    // overflow are still consumed to the end, so they pass this test and reach the range check
    // below.
    if (t.empty() || ec == std::errc::invalid_argument || end != t.data() + t.size())
        throw std::invalid_argument("'" + std::string(piece) + "' is not " + kind);
    if (ec == std::errc::result_out_of_range)
        throw std::invalid_argument("'" + std::string(piece) + "' is out of range");
    return value;
}

void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
    // The search resumes after the inserted text, so a replacement is never scanned again and the
    // loop ends even if `to` contains `from`.
    for (size_t pos = s.find(from); pos != std::string::npos; pos = s.find(from, pos + to.size()))
        s.replace(pos, from.size(), to);
}
}  // namespace

int ConfigParse::ParseInt(std::string_view piece) {
    return ParseNumber<int>(piece, "a number");
}
uint32_t ConfigParse::ParseUint(std::string_view piece) {
    return ParseNumber<uint32_t>(piece, "an unsigned number");
}

std::string ConfigParse::ReplaceNewLineSymbol(std::string_view str) {
    std::string s(str);
    ReplaceAll(s, "\\n", "\n");
    ReplaceAll(s, "/n", "\n");
    return s;
}

std::string ConfigParse::DelQuotationMarks(std::string_view str) {
    if (!str.empty() && str.front() == '"') {
        // A lone quote has no last character apart from the first one: nothing is left.
        if (str.size() < 2) return {};
        // The length drops by two for the first and last characters: a quoted ab has size 4 and
        // yields the 2 characters from position 1.
        return std::string(str.substr(1, str.size() - 2));
    }
    return std::string(str);
}

std::optional<std::vector<std::string>> ConfigParse::ToStringList(std::string_view str, char factor) {
    if (StringIsNull(str)) return std::nullopt;
    return CommonFunction::ToStringList(str, factor);
}

std::vector<int> ConfigParse::ToIntList(std::string_view str, char factor) {
    std::vector<int> out;
    auto pieces = ToStringList(str, factor);
    // The "not set" rule applies to the whole text, so "0" gives an empty list while "0,4" gives 0
    // and 4.
    if (!pieces) return out;
    for (const std::string& p : *pieces)
        if (!p.empty()) out.push_back(ParseInt(p));
    return out;
}

std::vector<uint32_t> ConfigParse::ToUintList(std::string_view str, char factor) {
    std::vector<uint32_t> out;
    auto pieces = ToStringList(str, factor);
    if (!pieces) return out;
    for (const std::string& p : *pieces)
        if (!p.empty()) out.push_back(ParseUint(p));
    return out;
}

std::optional<std::vector<ShopDataItem>> ConfigParse::ToItemList(std::string_view str) {
    auto pieces = ToStringList(str, ',');
    if (!pieces) return std::nullopt;
    std::vector<ShopDataItem> items;
    items.reserve(pieces->size());
    for (const std::string& piece : *pieces) {
        std::vector<int> pair;
        try {
            // Each piece is split again at the colon, so "2:10" becomes 2 and 10. The inner error
            // would quote just the failing half, so it is thrown again with the whole piece.
            pair = ToIntList(piece, ':');
        } catch (const std::invalid_argument&) {
            throw std::invalid_argument("'" + piece + "' is not a number");
        }
        // A piece such as "2:" or "1:2:3" is dropped here without an error, so the result can be
        // an empty list, which differs from the missing value returned for unset text.
        if (pair.size() != 2) continue;
        items.emplace_back(static_cast<EPropType>(pair[0]), pair[1]);
    }
    return items;
}
