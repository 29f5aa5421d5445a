// Parsing and writing of the localization tool's layout and text overrides.
#include "foundation/localization/SetterUtility.h"

#include <charconv>

namespace LocalizationTool {
namespace {
std::string_view Trim(std::string_view s) {
    // Only spaces and tabs are trimmed. Once b is found, the search from the end must succeed too,
    // so the length below cannot underflow.
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// A number that does not read as a whole reads as 0.
template <class N>
N ReadNumber(std::string_view piece) {
    std::string_view t = Trim(piece);
    // from_chars does not accept a leading plus, so one is removed: "+12" reads as 12, "++1" as 0.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    N value{};
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    // The number must fill the whole piece: "12px" gives 0, not 12. A value out of range for the
    // type also gives 0.
    if (ec != std::errc() || end != t.data() + t.size()) return N{};
    return value;
}

std::string WriteFloat(float v) {
    char buf[32];
    // to_chars ignores the locale, so a decimal comma can never clash with the comma between
    // fields.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    size_t start = 0;
    for (;;) {
        size_t pos = s.find(sep, start);
        // Empty pieces are kept: "a;;b" gives three, and an empty text gives one. The pieces are
        // views into s and are valid only as long as its characters are.
        out.push_back(s.substr(start, pos == std::string_view::npos ? std::string_view::npos : pos - start));
        if (pos == std::string_view::npos) break;
        start = pos + 1;
    }
    return out;
}

std::unique_ptr<RectV2Setter> MakeRectSetter(std::string_view name) {
    // Names are compared exactly and untrimmed. A new setter type has to be added to this chain,
    // or its entries are dropped on parsing.
    if (name == RectSetter_AnchorPos::SetterHead) return std::make_unique<RectSetter_AnchorPos>();
    if (name == RectSetter_Size::SetterHead) return std::make_unique<RectSetter_Size>();
    if (name == RectSetter_Pivot::SetterHead) return std::make_unique<RectSetter_Pivot>();
    if (name == RectSetter_AnchorMin::SetterHead) return std::make_unique<RectSetter_AnchorMin>();
    if (name == RectSetter_AnchorMax::SetterHead) return std::make_unique<RectSetter_AnchorMax>();
    return nullptr;
}
}  // namespace

void RectV2Setter::CopyValue(const SetterRect& trans) {
    // Field() yields a pointer to member that selects the vector of the rectangle, so copying and
    // pasting are written once for all kinds.
    const SetterVector2& v = trans.*Field();
    x = v.x;
    y = v.y;
}
void RectV2Setter::PasteValue(SetterRect& trans) const {
    trans.*Field() = SetterVector2{x, y};
}
std::string RectV2Setter::GetValueString() const {
    return Name + "," + WriteFloat(x) + "," + WriteFloat(y);
}

std::string TextSetter::GetValueString() const {
    // The size comes first because the text may hold commas itself; ToTextSetter splits at the
    // first one only.
    return std::to_string(fontSize) + "," + text;
}

RectSetterList SetterUtility::ToRectSetterList(std::string_view liststring) {
    RectSetterList out;
    // The ';' that ToRectSetterString puts after the last setter yields an empty final piece here;
    // it parses to null and is skipped, as are malformed or unknown entries.
    for (std::string_view piece : Split(liststring, ';'))
        if (auto setter = ToRectSetter(piece)) out.push_back(std::move(setter));
    return out;
}

std::unique_ptr<IRectSetter> SetterUtility::ToRectSetter(std::string_view txt) {
    std::vector<std::string_view> pieces = Split(txt, ',');
    // Fewer than three fields is rejected, while fields after the third are ignored.
    if (pieces.size() < 3) return nullptr;
    std::unique_ptr<RectV2Setter> setter = MakeRectSetter(pieces[0]);
    if (!setter) return nullptr;
    setter->x = ReadNumber<float>(pieces[1]);
    setter->y = ReadNumber<float>(pieces[2]);
    return setter;
}

std::optional<TextSetter> SetterUtility::ToTextSetter(std::string_view str) {
    size_t comma = str.find(',');
    if (str.empty() || comma == std::string_view::npos) return std::nullopt;
    // "24,Hello, world" gives size 24 and the text "Hello, world". An unreadable size becomes 0
    // and the text is still kept.
    return TextSetter{ReadNumber<int>(str.substr(0, comma)), std::string(str.substr(comma + 1))};
}

std::string SetterUtility::ToRectSetterString(const RectSetterList& setters) {
    std::string out;
    for (const auto& s : setters)
        if (s) out += s->GetValueString() + ";";
    return out;
}

std::unique_ptr<IRectSetter> SetterUtility::NewRectSetter(std::string_view name, const SetterRect& rect) {
    std::unique_ptr<RectV2Setter> setter = MakeRectSetter(name);
    // An unknown name leaves the pointer null, and the caller receives that null.
    if (setter) setter->CopyValue(rect);
    return setter;
}

TextSetter SetterUtility::NewTextSetter(std::string_view text, int fontSize) {
    return TextSetter{fontSize, std::string(text)};
}

}  // namespace LocalizationTool
