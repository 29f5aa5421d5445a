// Loads one configuration table from its resource file "Config/<RecordKind>.json": reads the table's own
// members and every record, adds them in file order (first ID wins), runs the post-load step, and throws
// ResourceError naming the file, the record and the field on any bad input.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "foundation/ResourceJson.h"
#include "foundation/config/ConfigParse.h"

struct ConfigConst {
    // Resource path of a table: {0} is the record kind.
    static constexpr std::string_view ConfigPath = "Config/{0}";
    static constexpr std::string_view FileExtension = ".json";
};

class ConfigLoadTool {
  public:
    // "Config/LevelData.json" for the record kind "LevelData".
    static std::string ConfigFile(std::string_view recordKind);

    template <class T, class F>
    static std::unique_ptr<T> LoadConfig() {
        return Decode<T, F>(ResourceDocument::Load(ConfigFile(F::TypeName)));
    }

    // The same from a stream already opened; no stream gives no table.
    template <class T, class F>
    static std::unique_ptr<T> LoadConfig(std::istream* stream) {
        if (!stream) return nullptr;
        std::string file = ConfigFile(F::TypeName);
        std::string text = ReadStream(*stream, file);
        return Decode<T, F>(ResourceDocument::Parse(text, std::move(file)));
    }

  private:
    static std::string ReadStream(std::istream& stream, const std::string& file);
    [[noreturn]] static void FailField(const ResourceDocument& doc, std::optional<size_t> index,
                                       const ConfigFieldError& error);

    template <class T, class F>
    static std::unique_ptr<T> Decode(const ResourceDocument& doc) {
        auto table = std::make_unique<T>();
        ResourceObject root = doc.Root();
        table->ReadTableMembers(root);
        size_t count = root.ArraySize("records");
        std::unordered_map<uint32_t, size_t> fileIndex;  // for messages from the post-load step
        for (size_t i = 0; i < count; ++i) {
            F record;
            record.ReadFields(root.Element("records", i, "ID"));
            uint32_t key = record.Key();
            if (table->AddData(std::move(record))) fileIndex.emplace(key, i);
        }
        try {
            table->DeserializeDataMember();
        } catch (const ConfigFieldError& e) {
            std::optional<size_t> index;
            if (e.Key()) {
                auto it = fileIndex.find(*e.Key());
                if (it != fileIndex.end()) index = it->second;
            }
            FailField(doc, index, e);
        }
        return table;
    }
};
