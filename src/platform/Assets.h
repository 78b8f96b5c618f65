// The game's read-only asset folder ("streaming assets"): data tables, texts, art and sound.
//
// Found, in this order: $NINECHESTS_ASSETS; the folder the build was made from; "assets" beside
// the executable or in ../share/ninechests. Reads are whole files; nothing is cached here.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nc {

class Assets {
public:
    // The asset root without a trailing separator.
    static const std::string& Root();
    // Overrides the root (tests, tools).
    static void SetRoot(std::string root);
    // Root + "/" + relative path.
    static std::string Path(std::string_view relative);
    // The whole file as bytes, or nullopt (with a log line) when it cannot be read. Paths that
    // leave the asset folder ("..", absolute) are refused.
    static std::optional<std::string> ReadText(std::string_view relative);
    // Whether the file exists (no log line); paths that leave the asset folder do not.
    static bool Exists(std::string_view relative);
    // The names of the regular files directly in that folder, sorted.
    static std::vector<std::string> ListFiles(std::string_view folder);
};

}  // namespace nc
