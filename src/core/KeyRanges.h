// The valid range of every stored key, in one table next to the keys (PrefKeys.h).
//
// A saved game can be damaged, edited or come from the cloud; nothing read back is trusted. At
// load every stored value goes through Check(): a value outside its key's range is clamped, or
// removed so that reads yield the key's default, and the repair is written back with a warning,
// so it is reported once. The cloud record goes through the same Check() key by key.
//
// The bounds are also what keeps arithmetic on stored values from overflowing: every level and
// count stays far below the int limits once checked, and the counters that grow without end are
// raised with SaturatingAdd().
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/Prefs.h"

namespace nc {

enum class KeyKind {
    Int,    // within [min, max]
    Float,  // finite and within [min, max]
    Gold,   // decimal digits of a BigInteger: not negative, at most kGoldDigitLimit digits
    Stamp,  // a time stamp TimeManager reads back ("" counts as none)
    Text,   // any text
};

// What happens to an int or float outside its bounds: clamped to the nearer bound, or removed so
// that the key reads as its default (for ids and settings where a clamped value means nothing).
enum class OutOfRange { Clamp, UseDefault };

struct KeyRange {
    std::string_view name;  // the key, or the name of an array family
    int count;              // 0: one key; n > 0: the family name + index, 0 to n - 1
    KeyKind kind;
    int64_t min;
    int64_t max;
    OutOfRange outside;
};

namespace KeyRanges {

// Gold beyond any game a player can reach, and small enough that parsing and printing it stay
// cheap every frame (the decimal conversion is quadratic in the digits).
inline constexpr int kGoldDigitLimit = 1000;
// Levels whose ceiling lives in data (missions, maps, gem skills) never reach this.
inline constexpr int kLevelLimit = 10000;
// The gold skill has no maximum; its price grows with the fourth power of the level, so this
// level is out of reach, and gold per second at it stays small against the gold limit.
inline constexpr int kGoldSkillLevelLimit = 1000000;

// Every entry of the table.
std::span<const KeyRange> Table();
// The entry that covers `key` ("Chest_Level3" finds the "Chest_Level" family); nullptr for a key
// the table does not know.
const KeyRange* Find(std::string_view key);

// What to keep under `key` in place of `value`.
struct Verdict {
    enum class Action { Keep, Replace, Remove } action = Action::Keep;
    PrefValue value;     // for Replace
    std::string reason;  // for Replace and Remove: what was wrong, for the log
};
// Checks one value against its key's range. Keys outside the table are kept as they are.
Verdict Check(std::string_view key, const PrefValue& value);

// Checks every key of `store`, writes each repair back and logs it as a warning. Returns the
// number of keys repaired.
int CheckStore(IPrefStore& store);

}  // namespace KeyRanges

// a + b, stopping at the int limits instead of overflowing.
inline int SaturatingAdd(int a, int b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

}  // namespace nc
