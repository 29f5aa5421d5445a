// Non-template parts of the table loader: file names, stream reads and error messages.
#include "foundation/config/ConfigLoadTool.h"

#include <istream>
#include <sstream>

#include "foundation/Resources.h"

std::string ConfigLoadTool::ConfigFile(std::string_view recordKind) {
    std::string path(ConfigConst::ConfigPath);
    // The 3 is the length of "{0}", so "LevelData" gives "Config/LevelData" before the extension
    // is added. A path pattern without the placeholder would make replace throw std::out_of_range.
    path.replace(path.find("{0}"), 3, recordKind);
    path += ConfigConst::FileExtension;
    return path;
}

std::string ConfigLoadTool::ReadStream(std::istream& stream, const std::string& file) {
    std::ostringstream out;
    out << stream.rdbuf();
    if (stream.bad()) throw ResourceError(file + ": cannot read stream");
    return std::move(out).str();
}

void ConfigLoadTool::FailField(const ResourceDocument& doc, std::optional<size_t> index,
                               const ConfigFieldError& error) {
    std::string msg = doc.File() + ": ";
    // The index counts from zero in the file's record array. An error with a key but no known
    // index names the ID alone, and one without a key names just the file and field.
    if (index && error.Key())
        msg += "record " + std::to_string(*index) + " (ID " + std::to_string(*error.Key()) + "): ";
    else if (error.Key())
        msg += "record with ID " + std::to_string(*error.Key()) + ": ";
    msg += "field " + error.Field() + ": " + error.what();
    throw ResourceError(msg);
}
