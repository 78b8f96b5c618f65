// Reads scene values out of a JSON data file by path ("chests.slots[2].type"), remembering the
// first problem as a message that names the file and the field. Readers return a neutral value
// after a problem, so a builder can read everything and check ok() once.
//
// The reader remembers what was read: RejectUnread() turns the first member that nothing read
// into the problem, so a misspelt key is an error instead of a value silently left at its
// default (a "_comment" member excepted). A member repeated in one object is a problem too (the parser would
// keep only one).
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Math.h"

namespace nc {

class DataReader {
public:
    // A member of this name is a note for the people who edit the file; nothing reads it.
    static constexpr std::string_view kCommentKey = "_comment";

    // Reads and parses the file under assets/; a missing or malformed file is the first problem.
    explicit DataReader(std::string_view relativePath);
    DataReader(nlohmann::json root, std::string fileName);
    DataReader(const DataReader&) = delete;
    DataReader& operator=(const DataReader&) = delete;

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
    // The member names of an object, in file order; each counts as read once its value is.
    std::vector<std::string> Keys(std::string_view path);
    // A sprite name ("ui/gem") whose picture art/<name>.png or .svg exists.
    std::string Sprite(std::string_view path, bool allowEmpty = false);
    // An array of exactly `count` sprite names (an animation's frames).
    std::vector<std::string> Sprites(std::string_view path, int count);
    // [width, height], both above 0 and at most `most`.
    Vector2 Size(std::string_view path, float most);
    // A file name that exists in the asset folder named (relative to the asset root).
    std::string File(std::string_view path, std::string_view folder);
    // A localization key; kept in textKeys() so that the check can look it up in every language.
    std::string TextKey(std::string_view path);
    // A localization key the game derives from this file's values ("MAP_NAME_03" for map 3).
    void NoteTextKey(std::string key) { _textKeys.push_back(std::move(key)); }
    const std::vector<std::string>& textKeys() const { return _textKeys; }

    // The value at path counts as read as a whole: a table handed to a component that checks it.
    void Consume(std::string_view path);
    // The first member (in file order) that nothing read becomes the problem.
    void RejectUnread();

    const nlohmann::json& root() const { return _root; }
    void Fail(std::string_view path, std::string_view what);

private:
    const nlohmann::json* Find(std::string_view path) const;
    const nlohmann::json* Need(std::string_view path, const char* kind);
    bool FindUnread(const nlohmann::json& node, const std::string& path);

    nlohmann::json _root;
    std::string _file;
    std::string _error;
    mutable std::unordered_set<const nlohmann::json*> _read;
    std::unordered_set<const nlohmann::json*> _whole;
    std::vector<std::string> _textKeys;
};

}  // namespace nc
