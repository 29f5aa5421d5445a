// Checked JSON reads for resource files, over nlohmann-json.
#include "foundation/ResourceJson.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "foundation/Resources.h"

using nlohmann::json;

namespace {
// Parses a resource once and hands out light views that check a field's type before converting it.
// Load() reads the text and passes it to Parse(); Root() wraps the top-level object, and Element()
// wraps one record of an array together with a location for messages. The views hold raw pointers
// into the heap-allocated Impl, so moving the document keeps them valid, while destroying it or
// assigning over it leaves them dangling.
std::string Describe(const json& v) {
    if (v.is_number_float()) return "a fractional number";
    if (v.is_number_integer()) return "an integer";
    if (v.is_string()) return "a string";
    if (v.is_boolean()) return "a boolean";
    if (v.is_null()) return "null";
    if (v.is_array()) return "an array";
    return "an object";
}
}  // namespace

struct ResourceDocument::Impl {
    std::string file;
    json value;
};

std::string ResourceObject::Where() const {
    return _location.empty() ? *_file : *_file + ": " + _location;
}

void ResourceObject::Fail(std::string_view field, std::string_view what) const {
    throw ResourceError(Where() + ": field " + std::string(field) + ": " + std::string(what));
}

bool ResourceObject::Has(std::string_view key) const {
    return _value->contains(std::string(key));
}

const json& ResourceObject::Member(std::string_view key) const {
    auto it = _value->find(std::string(key));
    // Fail() throws and never returns, so the end iterator is not dereferenced below.
    if (it == _value->end()) Fail(key, "missing");
    return *it;
}

int ResourceObject::Int(std::string_view key) const {
    const json& v = Member(key);
    if (!v.is_number_integer()) Fail(key, "expected an integer, got " + Describe(v));
    // The parser stores non-negative integers as unsigned and negative ones as signed, so each
    // form has its own bounds check before narrowing. 3000000000 takes this branch and is rejected
    // as above 2147483647; -5 goes on to the int64_t read.
    if (v.is_number_unsigned()) {
        auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int>::max()))
            Fail(key, std::to_string(u) + " is out of range");
        return static_cast<int>(u);
    }
    auto i = v.get<int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
        Fail(key, std::to_string(i) + " is out of range");
    return static_cast<int>(i);
}

uint32_t ResourceObject::Uint(std::string_view key) const {
    const json& v = Member(key);
    // is_number_integer() is true for signed and unsigned storage alike, so this line turns away
    // non-integers, including 4.0, which is stored as a float. The sign is tested separately on
    // the next line.
    if (!v.is_number_integer()) Fail(key, "expected an unsigned integer, got " + Describe(v));
    if (!v.is_number_unsigned()) Fail(key, std::to_string(v.get<int64_t>()) + " is negative");
    auto u = v.get<uint64_t>();
    if (u > std::numeric_limits<uint32_t>::max()) Fail(key, std::to_string(u) + " is out of range");
    return static_cast<uint32_t>(u);
}

bool ResourceObject::Bool(std::string_view key) const {
    const json& v = Member(key);
    if (!v.is_boolean()) Fail(key, "expected a boolean, got " + Describe(v));
    return v.get<bool>();
}

std::string ResourceObject::String(std::string_view key) const {
    const json& v = Member(key);
    if (!v.is_string()) Fail(key, "expected a string, got " + Describe(v));
    return v.get<std::string>();
}

std::vector<std::string> ResourceObject::StringList(std::string_view key) const {
    const json& v = Member(key);
    if (!v.is_array()) Fail(key, "expected an array, got " + Describe(v));
    std::vector<std::string> out;
    out.reserve(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        // One wrong element fails the whole list, and its zero-based index goes into the message.
        // An empty array gives an empty vector.
        if (!v[i].is_string())
            Fail(key, "element " + std::to_string(i) + ": expected a string, got " + Describe(v[i]));
        out.push_back(v[i].get<std::string>());
    }
    return out;
}

size_t ResourceObject::ArraySize(std::string_view key) const {
    const json& v = Member(key);
    if (!v.is_array()) Fail(key, "expected an array, got " + Describe(v));
    return v.size();
}

ResourceObject ResourceObject::Element(std::string_view key, size_t index, std::string_view idKey) const {
    // index must be below ArraySize(key), a call that also checks that the member is an array.
    const json& element = Member(key).at(index);
    std::string location = "record " + std::to_string(index);
    if (!element.is_object()) {
        throw ResourceError(*_file + ": " + location + ": expected an object, got " + Describe(element));
    }
    auto id = element.find(std::string(idKey));
    // The id only improves messages: when it is absent, negative or not an integer, the location
    // stays at the index alone and the record is still returned.
    if (id != element.end() && id->is_number_unsigned())
        location += " (" + std::string(idKey) + " " + std::to_string(id->get<uint64_t>()) + ")";
    return ResourceObject(_file, std::move(location), &element);
}

ResourceDocument::ResourceDocument(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
// The move members and destructor are defaulted here because Impl is complete only in this file,
// and unique_ptr needs the complete type to delete it.
ResourceDocument::ResourceDocument(ResourceDocument&&) noexcept = default;
ResourceDocument& ResourceDocument::operator=(ResourceDocument&&) noexcept = default;
ResourceDocument::~ResourceDocument() = default;

ResourceDocument ResourceDocument::Load(std::string file) {
    // The read must come first, because the next line moves file away.
    std::string text = Resources::ReadText(file);
    return Parse(text, std::move(file));
}

ResourceDocument ResourceDocument::Parse(std::string_view text, std::string file) {
    auto impl = std::make_unique<Impl>();
    // Stored before parsing, since the error messages below need the name after file has been
    // moved from.
    impl->file = std::move(file);
    try {
        impl->value = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        // Not only syntax: a number beyond any double (1e400) fails the parse as out_of_range.
        throw ResourceError(impl->file + ": bad JSON: " + e.what());
    }
    return ResourceDocument(std::move(impl));
}

ResourceObject ResourceDocument::Root() const {
    if (!_impl->value.is_object())
        throw ResourceError(_impl->file + ": expected a JSON object, got " + Describe(_impl->value));
    // The empty location makes Where() give the file name alone.
    return ResourceObject(&_impl->file, "", &_impl->value);
}

const std::string& ResourceDocument::File() const {
    return _impl->file;
}
