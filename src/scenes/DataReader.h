// Reads scene values out of a JSON data file by path ("chests.slots[2].type"), remembering the
// first problem as a message that names the file and the field. Readers return a neutral value
// after a problem, so a builder can read everything and check ok() once.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/Math.h"

namespace nc {

class DataReader {
public:
    // Reads and parses the file under assets/; a missing or malformed file is the first problem.
    explicit DataReader(std::string_view relativePath);
    DataReader(nlohmann::json root, std::string fileName);

    bool ok() const { return _error.empty(); }
    const std::string& error() const { return _error; }
    const std::string& fileName() const { return _file; }

    bool Has(std::string_view path) const;
    int Int(std::string_view path, int min = INT32_MIN, int max = INT32_MAX);
    float Float(std::string_view path, float min = -1e30f, float max = 1e30f);
    bool Bool(std::string_view path);
    std::string String(std::string_view path, bool allowEmpty = false);
    // "#RRGGBB" or "#RRGGBBAA".
    Color ColorHex(std::string_view path);
    // [x, y] or [x, y, z].
    Vector3 Vec(std::string_view path);
    // The length of an array; with exactLength >= 0 any other length is a problem.
    size_t ArraySize(std::string_view path, int exactLength = -1);
    // A string of decimal digits (a gold amount).
    std::string Digits(std::string_view path);

    const nlohmann::json& root() const { return _root; }
    void Fail(std::string_view path, std::string_view what);

private:
    const nlohmann::json* Find(std::string_view path) const;
    const nlohmann::json* Need(std::string_view path, const char* kind);

    nlohmann::json _root;
    std::string _file;
    std::string _error;
};

}  // namespace nc
