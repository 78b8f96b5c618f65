// A copy of the shipped asset folder for tests that break or change one file.
#pragma once

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Assets.h"

namespace nc::test {

// A copy of the shipped asset folder, the asset root for as long as it lives.
class AssetCopy {
public:
    AssetCopy() : _shipped(Assets::Root()) {
        _root = std::filesystem::temp_directory_path() / ("nc-data-check-" + std::to_string(::getpid()));
        std::filesystem::remove_all(_root);
        std::filesystem::copy(_shipped, _root, std::filesystem::copy_options::recursive);
        Assets::SetRoot(_root.string());
    }
    ~AssetCopy() {
        Assets::SetRoot(_shipped);
        std::filesystem::remove_all(_root);
    }
    AssetCopy(const AssetCopy&) = delete;
    AssetCopy& operator=(const AssetCopy&) = delete;

    std::filesystem::path Path(const std::string& relative) const { return _root / relative; }
    std::string Text(const std::string& relative) const {
        std::ifstream in(Path(relative), std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    void Write(const std::string& relative, const std::string& text) const {
        std::ofstream(Path(relative), std::ios::binary | std::ios::trunc) << text;
    }
    void EditJson(const std::string& relative, const std::function<void(nlohmann::json&)>& edit) const {
        nlohmann::json j = nlohmann::json::parse(Text(relative));
        edit(j);
        Write(relative, j.dump(2));
    }

private:
    std::string _shipped;
    std::filesystem::path _root;
};

}  // namespace nc::test
