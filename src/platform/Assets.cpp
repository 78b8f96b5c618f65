/*
 * Resolves names relative to one asset folder and reads or lists what is there straight from the
 * disk. The root is searched for on first use and kept in a function-local static, which SetRoot
 * replaces. ReadText, Exists and ListFiles pass the name through IsSafeRelative before Path joins
 * it to the root; Path itself checks nothing.
 */
#include "platform/Assets.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Log.h"

namespace nc {

namespace {

std::string& RootStorage() {
    static std::string root;
    return root;
}

std::string FindRoot() {
    namespace fs = std::filesystem;
    // An empty variable counts as unset; a set one is taken without checking that the folder
    // exists.
    if (const char* env = std::getenv("NINECHESTS_ASSETS"); env && *env) return env;
#ifdef NC_ASSET_DIR
    if (fs::is_directory(NC_ASSET_DIR)) return NC_ASSET_DIR;
#endif
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (fs::path candidate :
             {exe.parent_path() / "assets", exe.parent_path() / "../share/ninechests/assets"})
            if (fs::is_directory(candidate)) return candidate.lexically_normal().string();
    }
    return "assets";
}

bool IsSafeRelative(std::string_view rel) {
    std::filesystem::path p{std::string(rel)};
    if (rel.empty() || p.is_absolute()) return false;
    // Whole components are compared, so "a/../b" is refused although it stays inside, while "a..b"
    // passes.
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

}  // namespace

const std::string& Assets::Root() {
    std::string& r = RootStorage();
    // An empty root means not searched yet, so SetRoot("") makes the next call search again.
    if (r.empty()) r = FindRoot();
    return r;
}

void Assets::SetRoot(std::string root) {
    RootStorage() = std::move(root);
}

std::string Assets::Path(std::string_view relative) {
    return Root() + "/" + std::string(relative);
}

std::optional<std::string> Assets::ReadText(std::string_view relative) {
    if (!IsSafeRelative(relative)) {
        Log::Error("[Assets] refused a path outside the asset folder: " + std::string(relative));
        return std::nullopt;
    }
    std::ifstream in(Path(relative), std::ios::binary);
    if (!in) {
        Log::Error("[Assets] cannot read " + Path(relative));
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool Assets::Exists(std::string_view relative) {
    std::error_code ec;
    return IsSafeRelative(relative) && std::filesystem::is_regular_file(Path(relative), ec);
}

std::vector<std::string> Assets::ListFiles(std::string_view folder) {
    std::vector<std::string> names;
    if (!IsSafeRelative(folder)) return names;
    std::error_code ec;
    // With ec, a folder that cannot be opened gives an empty list instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(Path(folder), ec))
        if (entry.is_regular_file(ec)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace nc
