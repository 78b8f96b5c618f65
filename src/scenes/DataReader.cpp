/*
 * Parses a JSON file and hands out typed values by path, while tracking which nodes of the tree
 * have been looked at. The typed readers go through Need to Find, which records each node it
 * passes in _read; _whole holds nodes whose contents need no separate reading. Both sets hold
 * addresses inside _root, so the tree must stay unchanged once reading starts. RejectUnread
 * compares the tree with both sets and belongs after the last read, or it would report members
 * still to be read.
 */
#include "scenes/DataReader.h"

#include <cmath>
#include <cstdlib>
#include <set>

#include "platform/Assets.h"

namespace nc {

// A failed load still leaves a tree that Find can walk: null after an unreadable file, an empty
// object after a byte order mark or a syntax error. Later complaints are dropped because _error is
// already set.
DataReader::DataReader(std::string_view relativePath) : _file(relativePath) {
    auto text = Assets::ReadText(relativePath);
    if (!text) {
        _error = _file + ": cannot be read";
        return;
    }
    if (text->rfind("\xEF\xBB\xBF", 0) == 0) {
        _root = nlohmann::json::object();
        _error = _file + ": starts with a byte order mark";
        return;
    }
    // The parser keeps only one of two members of the same name; a repeat is reported instead.
    std::vector<std::set<std::string>> open;
    std::string repeated;
    // Keeps one set of names for each object still open, innermost last, so equal names in
    // different objects do not clash: {"a":{"x":1},"x":2} passes, while {"x":1,"x":2} sets
    // repeated to x.
    auto onEvent = [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using E = nlohmann::json::parse_event_t;
        if (event == E::object_start) open.emplace_back();
        if (event == E::object_end && !open.empty()) open.pop_back();
        if (event == E::key && !open.empty() && !open.back().insert(parsed.get<std::string>()).second &&
            repeated.empty())
            repeated = parsed.get<std::string>();
        return true;
    };
    // The false turns exceptions off, so a syntax error comes back as a discarded value.
    _root = nlohmann::json::parse(*text, onEvent, false);
    if (_root.is_discarded()) {
        _root = nlohmann::json::object();
        _error = _file + ": not valid JSON";
    } else if (!repeated.empty()) {
        _error = _file + ": the member \"" + repeated + "\" is repeated in one object";
    }
}

DataReader::DataReader(nlohmann::json root, std::string fileName)
    : _root(std::move(root)), _file(std::move(fileName)) {}

void DataReader::Fail(std::string_view path, std::string_view what) {
    if (!_error.empty()) return;
    _error = _file + ": " + std::string(path) + (path.empty() ? "" : " ") + std::string(what);
}

// Walks the path step by step: "chests.slots[2].type" passes chests, slots, element 2 and type,
// marking each as read. Marking a container does not mark its other children, so FindUnread can
// still report them. Returns null when a step does not fit the node's kind, a name is absent or an
// index is past the end; nodes already passed stay marked. An empty path gives the root.
const nlohmann::json* DataReader::Find(std::string_view path) const {
    const nlohmann::json* node = &_root;
    _read.insert(node);
    size_t i = 0;
    while (i < path.size()) {
        if (path[i] == '.') {
            ++i;
            continue;
        }
        if (path[i] == '[') {
            size_t close = path.find(']', i);
            if (close == std::string_view::npos || !node->is_array()) return nullptr;
            size_t index = static_cast<size_t>(
                std::strtoul(std::string(path.substr(i + 1, close - i - 1)).c_str(), nullptr, 10));
            if (index >= node->size()) return nullptr;
            node = &(*node)[index];
            _read.insert(node);
            i = close + 1;
            continue;
        }
        // A name ends at the next dot or bracket, so a member whose own name contains a dot or an
        // opening bracket cannot be reached.
        size_t end = path.find_first_of(".[", i);
        std::string key(path.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i));
        if (!node->is_object()) return nullptr;
        auto it = node->find(key);
        if (it == node->end()) return nullptr;
        node = &*it;
        _read.insert(node);
        i = end == std::string_view::npos ? path.size() : end;
    }
    return node;
}

// A missing member is no problem here, but one that exists counts as read from now on, even if its
// value is never fetched.
bool DataReader::Has(std::string_view path) const {
    return Find(path) != nullptr;
}

const nlohmann::json* DataReader::Need(std::string_view path, const char* kind) {
    const nlohmann::json* n = Find(path);
    if (!n) Fail(path, std::string("is missing (expected ") + kind + ")");
    return n;
}

// After a problem the result is min if that is above 0, else 0: the range 1 to 10 gives 1, the
// range -1 to 5 gives 0. A number written as 2.0 is refused, because the parser stores it as
// floating point.
int DataReader::Int(std::string_view path, int min, int max) {
    const nlohmann::json* n = Need(path, "an integer");
    if (!n) return min > 0 ? min : 0;
    if (!n->is_number_integer()) {
        Fail(path, "is not an integer");
        return min > 0 ? min : 0;
    }
    // Fetched wider than int so that 3000000000 is reported as out of range instead of being cut
    // down to another value.
    long long v = n->get<long long>();
    if (v < min || v > max) {
        Fail(path,
             "is " + std::to_string(v) + ", outside " + std::to_string(min) + " to " + std::to_string(max));
        return min > 0 ? min : 0;
    }
    return static_cast<int>(v);
}

// Whole numbers are accepted too. The fallback is 0 even when min is above 0, so check ok() before
// dividing by the result.
float DataReader::Float(std::string_view path, float min, float max) {
    const nlohmann::json* n = Need(path, "a number");
    if (!n) return 0;
    if (!n->is_number()) {
        Fail(path, "is not a number");
        return 0;
    }
    float v = n->get<float>();
    if (!std::isfinite(v) || v < min || v > max) {
        Fail(path, "is out of range");
        return 0;
    }
    return v;
}

bool DataReader::Bool(std::string_view path) {
    const nlohmann::json* n = Need(path, "true or false");
    if (!n) return false;
    if (!n->is_boolean()) {
        Fail(path, "is not true or false");
        return false;
    }
    return n->get<bool>();
}

std::string DataReader::String(std::string_view path, bool allowEmpty) {
    const nlohmann::json* n = Need(path, "a string");
    if (!n) return {};
    if (!n->is_string()) {
        Fail(path, "is not a string");
        return {};
    }
    std::string s = n->get<std::string>();
    if (s.empty() && !allowEmpty) Fail(path, "is empty");
    return s;
}

Color DataReader::ColorHex(std::string_view path) {
    std::string s = String(path);
    if (!ok()) return Color::White();
    bool good = s.size() == 7 || s.size() == 9;
    good = good && s[0] == '#';
    for (size_t i = 1; good && i < s.size(); ++i) good = std::isxdigit(static_cast<unsigned char>(s[i])) != 0;
    if (!good) {
        Fail(path, "is not a colour like #RRGGBB or #RRGGBBAA");
        return Color::White();
    }
    uint32_t v = static_cast<uint32_t>(std::strtoul(s.c_str() + 1, nullptr, 16));
    // Six digits get full alpha: "#FF8000" parses to 0xFF8000 and becomes 0xFF8000FF. Eight digits
    // already carry their alpha.
    return Color::FromRGBA(s.size() == 7 ? (v << 8) | 0xff : v);
}

std::vector<std::string> DataReader::Sprites(std::string_view path, int count) {
    std::vector<std::string> frames;
    const size_t n = ArraySize(path, count);
    for (size_t i = 0; i < n; ++i)
        frames.push_back(Sprite(std::string(path) + "[" + std::to_string(i) + "]"));
    return frames;
}

Vector2 DataReader::Size(std::string_view path, float most) {
    const Vector3 v = Vec(path);
    if (ok() && (!(v.x > 0 && v.x <= most) || !(v.y > 0 && v.y <= most)))
        Fail(path, "needs both sides above 0 and at most " + std::to_string(most));
    return {v.x, v.y};
}

Vector3 DataReader::Vec(std::string_view path) {
    const nlohmann::json* n = Need(path, "[x, y] or [x, y, z]");
    if (!n) return {};
    if (!n->is_array() || n->size() < 2 || n->size() > 3) {
        Fail(path, "is not [x, y] or [x, y, z]");
        return {};
    }
    // The elements are fetched directly, not through Find, so without this RejectUnread would
    // report the first of them.
    _whole.insert(n);
    for (auto& e : *n)
        if (!e.is_number()) {
            Fail(path, "holds something that is not a number");
            return {};
        }
    return {(*n)[0].get<float>(), (*n)[1].get<float>(), n->size() == 3 ? (*n)[2].get<float>() : 0.0f};
}

// Returns 0 after a problem, so a caller's loop over the entries does not run. The elements
// themselves are not marked as read.
size_t DataReader::ArraySize(std::string_view path, int exactLength) {
    const nlohmann::json* n = Need(path, "an array");
    if (!n) return 0;
    if (!n->is_array()) {
        Fail(path, "is not an array");
        return 0;
    }
    if (exactLength >= 0 && n->size() != static_cast<size_t>(exactLength)) {
        Fail(path, "has " + std::to_string(n->size()) + " entries, expected " + std::to_string(exactLength));
        return 0;
    }
    return n->size();
}

std::string DataReader::Digits(std::string_view path) {
    std::string s = String(path);
    if (!ok()) return "0";
    for (char c : s)
        if (c < '0' || c > '9') {
            Fail(path, "is not a string of decimal digits");
            return "0";
        }
    return s;
}

std::vector<std::string> DataReader::Keys(std::string_view path) {
    std::vector<std::string> keys;
    const nlohmann::json* n = Need(path, "an object");
    if (!n) return keys;
    if (!n->is_object()) {
        Fail(path, "is not an object");
        return keys;
    }
    for (auto it = n->begin(); it != n->end(); ++it) keys.push_back(it.key());
    return keys;
}

std::string DataReader::Sprite(std::string_view path, bool allowEmpty) {
    std::string name = String(path, allowEmpty);
    if (!ok() || name.empty()) return name;
    if (!Assets::Exists("art/" + name + ".png") && !Assets::Exists("art/" + name + ".svg"))
        Fail(path, "names the sprite \"" + name + "\", but there is no art/" + name + ".png or .svg");
    return name;
}

std::string DataReader::File(std::string_view path, std::string_view folder) {
    std::string name = String(path);
    if (!ok()) return name;
    const std::string relative = std::string(folder) + "/" + name;
    if (!Assets::Exists(relative)) Fail(path, "names " + relative + ", which does not exist");
    return name;
}

std::string DataReader::TextKey(std::string_view path) {
    std::string key = String(path);
    if (ok()) _textKeys.push_back(key);
    return key;
}

// Keeps FindUnread from descending into this value. A missing path is no problem.
void DataReader::Consume(std::string_view path) {
    if (const nlohmann::json* n = Find(path)) _whole.insert(n);
}

// Searches depth first and returns true once a problem has been reported, which ends the whole
// search. If bar.size was read but its sibling colour was not, the message names "bar.colour".
bool DataReader::FindUnread(const nlohmann::json& node, const std::string& path) {
    if (_whole.count(&node)) return false;
    auto unread = [&](const nlohmann::json& child, const std::string& at) {
        if (!_read.count(&child)) {
            Fail(at, "is not read by the game (a misspelt or left-over key?)");
            return true;
        }
        return FindUnread(child, at);
    };
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it)
            if (it.key() != kCommentKey && unread(*it, path.empty() ? it.key() : path + "." + it.key()))
                return true;
    } else if (node.is_array()) {
        for (size_t i = 0; i < node.size(); ++i)
            if (unread(node[i], path + "[" + std::to_string(i) + "]")) return true;
    }
    return false;
}

void DataReader::RejectUnread() {
    // After an earlier problem callers may have stopped reading, so unread members would prove
    // nothing.
    if (ok()) FindUnread(_root, "");
}

}  // namespace nc
