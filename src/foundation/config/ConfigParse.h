// Text-field rules of the configuration tables: null texts, quotes, line-break markers, separated number
// lists and item lists ("type:amount,type:amount"). Number pieces are parsed strictly: a piece that is not a
// number throws std::invalid_argument, which the table loader turns into a ResourceError naming the field.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Const.h"

// A derived field that could not be built from its text field; the loader adds the file and the record.
class ConfigFieldError : public std::runtime_error {
  public:
    ConfigFieldError(std::string field, const std::string& what)
        : std::runtime_error(what), _field(std::move(field)) {}
    const std::string& Field() const { return _field; }
    std::optional<uint32_t> Key() const { return _key; }
    void SetKey(uint32_t key) { _key = key; }

  private:
    std::string _field;
    std::optional<uint32_t> _key;
};

class ConfigParse {
  public:
    // Every backslash-n pair, and then every "/n", becomes a line break.
    static std::string ReplaceNewLineSymbol(std::string_view str);
    // Empty or exactly "0" counts as "not set".
    static bool StringIsNull(std::string_view str) { return str.empty() || str == "0"; }
    // Strips the first and last character when the text starts with a double quote.
    static std::string DelQuotationMarks(std::string_view str);

    // Not set (see StringIsNull) gives no list; otherwise the pieces between separators, empty ones kept,
    // except that an empty last piece is dropped.
    static std::optional<std::vector<std::string>> ToStringList(std::string_view str, char factor);
    // Never null: empty pieces are skipped, others must be decimal integers (std::invalid_argument).
    static std::vector<int> ToIntList(std::string_view str, char factor);
    static std::vector<uint32_t> ToUintList(std::string_view str, char factor);

    // An item list; no value when the text is not set. A piece that does not hold exactly two numbers is
    // skipped; a piece with a non-numeric part throws std::invalid_argument naming the piece.
    static std::optional<std::vector<ShopDataItem>> ToItemList(std::string_view str);

    // Runs fn, turning a std::invalid_argument into a ConfigFieldError for `field`.
    template <class Fn>
    static void ParseField(std::string_view field, Fn&& fn) {
        try {
            fn();
        } catch (const std::invalid_argument& e) {
            throw ConfigFieldError(std::string(field), e.what());
        }
    }

    // One decimal integer piece: surrounding blanks and a leading sign allowed (std::invalid_argument else).
    static int ParseInt(std::string_view piece);
    static uint32_t ParseUint(std::string_view piece);
};
