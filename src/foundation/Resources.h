// The game's resource folder: start-up sets its root once (from --resource-dir), everything else names
// resources by their path inside it ("Config/LevelData.json"). ResourceError is the one exception a broken
// or missing resource raises; its message names the file and, where known, the record and the field.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

class ResourceError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Resources {
  public:
    static void SetRoot(std::string root);
    static const std::string& Root();
    // The file path of a resource: the root joined with the resource's relative path.
    static std::string Path(std::string_view relative);
    // The whole file as bytes; throws ResourceError "<relative>: cannot open file" when it cannot be read.
    static std::string ReadText(std::string_view relative);
    static bool Exists(std::string_view relative);

    // The folder of the generated sounds and music (start-up sets it; the build tree's by default).
    static void SetSoundRoot(std::string root);
    static const std::string& SoundRoot();
};
