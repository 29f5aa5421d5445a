// Typed, checked reads from a JSON resource file. Every failed read throws ResourceError naming the file, the
// record (index and id when known) and the field, e.g. "Config/LevelData.json: record 3 (ID 4): field Score:
// missing". Only the forward declarations of the JSON library appear here, to keep includers light.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

// One JSON object of a resource document (the document itself, or one record of it).
class ResourceObject {
  public:
    ResourceObject(const std::string* file, std::string location, const nlohmann::json* value)
        : _file(file), _location(std::move(location)), _value(value) {}

    bool Has(std::string_view key) const;
    int Int(std::string_view key) const;
    uint32_t Uint(std::string_view key) const;
    bool Bool(std::string_view key) const;
    std::string String(std::string_view key) const;
    std::vector<std::string> StringList(std::string_view key) const;

    // An array member whose elements are objects: its length, and element i. idKey names the element's id
    // field, shown in messages when it holds an unsigned integer.
    size_t ArraySize(std::string_view key) const;
    ResourceObject Element(std::string_view key, size_t index, std::string_view idKey) const;

    // "Config/X.json: record 3 (ID 4)" (or just the file for the document itself).
    std::string Where() const;
    [[noreturn]] void Fail(std::string_view field, std::string_view what) const;

  private:
    const nlohmann::json& Member(std::string_view key) const;

    const std::string* _file;
    std::string _location;
    const nlohmann::json* _value;
};

// A parsed JSON resource. Its objects point into it, so it must outlive them.
class ResourceDocument {
  public:
    // Reads and parses the resource at this path under the resource root; throws ResourceError.
    static ResourceDocument Load(std::string file);
    // Parses text already read; `file` names it in messages.
    static ResourceDocument Parse(std::string_view text, std::string file);

    ResourceDocument(ResourceDocument&&) noexcept;
    ResourceDocument& operator=(ResourceDocument&&) noexcept;
    ~ResourceDocument();

    // The top-level value; throws ResourceError when it is not an object.
    ResourceObject Root() const;
    const std::string& File() const;

  private:
    struct Impl;
    explicit ResourceDocument(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};
