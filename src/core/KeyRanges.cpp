/*
 * Judges stored preference values against a compile-time table of bounds. CheckStore passes each
 * entry of a store to Check, which finds the row through Find, confirms that the value has the
 * type the row's kind asks for, and then applies that kind's test. The answer travels back as a
 * Verdict: a default-constructed one means keep, while Replace and Remove build the other two.
 * Check changes nothing itself, so it can judge a value that is in no store; CheckStore does the
 * logging and writing.
 */
#include "core/KeyRanges.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/GameConstant.h"
#include "core/PrefKeys.h"
#include "platform/LocalTime.h"
#include "platform/Log.h"

namespace nc::KeyRanges {

namespace {

constexpr int64_t kIntMin = std::numeric_limits<int>::min();
constexpr int64_t kIntMax = std::numeric_limits<int>::max();
// Counters that only grow: never negative, and raised with SaturatingAdd.
constexpr int64_t kCounterMax = kIntMax;
// Copies of one artifact the largest inventory holds.
constexpr int64_t kCollectionMax =
    GameConstant::MAX_COLLECTION_ITEM_COUNT + 10 * static_cast<int64_t>(GameConstant::MAX_INVEN_LV);
// Map ids and mission types are data; room for many more than there are.
constexpr int kFamilyLimit = 100;
// Ids run from 0 to 7: Guardian_Type7 has a row, while Guardian_Type8 matches none and Check keeps
// it whatever it holds.
constexpr int kGuardians = 8;
// A guardian stands on the field, a few units from its centre.
constexpr int64_t kFieldExtent = 100;
// Seconds a guardian stays: adverts add minutes, never years.
constexpr int64_t kShowTimeMax = 100L * 24 * 3600;

// The count of 0 marks a single key, which Find compares by its whole name. Clamping is the
// default because the nearest bound still makes sense for a level or an amount.
constexpr KeyRange IntKey(std::string_view name, int64_t min, int64_t max,
                          OutOfRange outside = OutOfRange::Clamp) {
    return {name, 0, KeyKind::Int, min, max, outside};
}
// Only the lower bound can ever act here, since the upper one is the int maximum: a stored -5
// becomes 0.
constexpr KeyRange Counter(std::string_view name) {
    return IntKey(name, 0, kCounterMax);
}
// An int whose every value has a meaning ("1: on; other: off").
constexpr KeyRange AnyInt(std::string_view name) {
    // The range test cannot fail for such a row, so what remains is the type test: a float or a
    // string under the key is removed.
    return IntKey(name, kIntMin, kIntMax);
}
// `count` is one past the highest index. The bounds apply to each member separately.
constexpr KeyRange Family(std::string_view name, int count, int64_t min, int64_t max) {
    return {name, count, KeyKind::Int, min, max, OutOfRange::Clamp};
}
// For the gold, stamp and text kinds, whose tests in Check never read the bounds or `outside`; the
// zeros are only fillers.
constexpr KeyRange Of(std::string_view name, KeyKind kind) {
    return {name, 0, kind, 0, 0, OutOfRange::UseDefault};
}

namespace K = PrefKeys;
using GC = GameConstant;

// The array's length is deduced, so a new row needs no count changed. A key without a row passes
// Check untouched, so a new key is bounded only once it is listed here. Find returns the first
// match from the top.
constexpr std::array kTable{
    // Wallet and economy.
    Of(K::Coin, KeyKind::Gold),
    IntKey(K::Gem, 0, GC::MAX_LIMIT_GEM),
    IntKey(K::MagicKey, 0, GC::MAX_LIMIT_GEM),
    IntKey(K::MagicKey_LimitedSale, 0, GC::MAX_MAGIC_KEY_LIMITED_SALE),
    AnyInt(K::MagicKey_On),
    Counter(K::FeverTapCount),
    // Chests, skills, maps, missions, collection.
    Family(K::Chest_Level, GC::CHEST_COUNT, 0, GC::MAX_CHEST_LV),
    Family(K::Chest_FeverTapCount, GC::CHEST_COUNT, 0, kCounterMax),
    IntKey(K::Inven_Level, 0, GC::MAX_INVEN_LV),
    IntKey(K::Max_Inven_Level, 0, GC::MAX_INVEN_LV),
    IntKey(K::Skill_Level_01, 0, kGoldSkillLevelLimit),
    IntKey(K::Skill_Level_02, 0, kLevelLimit),
    IntKey(K::Skill_Level_03, 0, kLevelLimit),
    IntKey(K::Skill_Level_04, 0, kLevelLimit),
    IntKey(K::Skill_Level_05, 0, kLevelLimit),
    IntKey(K::Skill_Level_06, 0, kLevelLimit),
    IntKey(K::Skill_Level_07, 0, kLevelLimit),
    IntKey(K::Skill_Level_08, 0, kLevelLimit),
    Family(K::Map_Level, kFamilyLimit, 0, kLevelLimit),
    IntKey(K::Selected_MapId, 0, kFamilyLimit - 1, OutOfRange::UseDefault),
    Family(K::Mission_Level, kFamilyLimit, 0, kLevelLimit),
    Family(K::Collection_Item, 200, 0, kCollectionMax),
    // Rebirth and lifetime counters.
    IntKey(K::Rebirth_Active_Level, 0, GC::MAX_CHEST_LV),
    Counter(K::TotalRebirthCount),
    Counter(K::TotalGamePlay),
    Counter(K::TotalTapCount),
    Counter(K::Total_Chest_Open),
    Counter(K::Total_Use_Potion),
    Counter(K::Total_Npc_Kill),
    Counter(K::TotalRewardAdCount),
    Counter(K::TotalBlitzCount),
    // Settings and the first run.
    AnyInt(K::IsCoinEffect),
    AnyInt(K::IsGuardianMove),
    AnyInt(K::IsBatterySave),
    AnyInt(K::MUTE_MUSIC),
    AnyInt(K::MUTE_SOUND),
    AnyInt(K::MutePreference),
    KeyRange{K::VOLUME_MUSIC, 0, KeyKind::Float, 0, 1, OutOfRange::Clamp},
    KeyRange{K::VOLUME_SOUND, 0, KeyKind::Float, 0, 1, OutOfRange::Clamp},
    Of(K::System_Language, KeyKind::Text),
    IntKey(K::TutorialStep, 0, kLevelLimit),
    IntKey(K::Tutorial_MagicKeyGift, 0, 2),
    // Time.
    // Thirty years of play: far below where the settings window's whole seconds overflow an int.
    KeyRange{K::PlayTime, 0, KeyKind::Float, 0, 1000000000, OutOfRange::Clamp},
    Of(K::LastConnectTime, KeyKind::Stamp),
    Of(K::GameStartTime, KeyKind::Stamp),
    Of(K::Shop_MagicKey_LastUpdateTime, KeyKind::Stamp),
    Of(K::LatestTimeSeen, KeyKind::Stamp),
    // Guardians.
    Family(K::Guardian_Unlock, kGuardians, kIntMin, kIntMax),
    Family(K::Guardian_Type, kGuardians, kIntMin, kIntMax),
    KeyRange{K::Guardian_PosX, kGuardians, KeyKind::Float, -kFieldExtent, kFieldExtent,
             OutOfRange::UseDefault},
    KeyRange{K::Guardian_PosY, kGuardians, KeyKind::Float, -kFieldExtent, kFieldExtent,
             OutOfRange::UseDefault},
    Family(K::Guardian_ShowTime, kGuardians, 0, kShowTimeMax),
    // Cloud save.
    Of(K::Cloud_Save_Time, KeyKind::Text),
    Of(K::TEST_CLOUD_SAVE, KeyKind::Text),
};

// The index of `key` in `family` ("Chest_Level3" -> 3); nullopt when `key` is no member.
std::optional<int> FamilyIndex(std::string_view key, const KeyRange& family) {
    // At least one character must follow the family name: "Chest_Level" alone is not a member.
    if (key.size() <= family.name.size() || key.substr(0, family.name.size()) != family.name) return {};
    const std::string_view digits = key.substr(family.name.size());
    // Gives each index one spelling: "Chest_Level0" is a member, "Chest_Level03" is not.
    if (digits.size() > 1 && digits[0] == '0') return {};
    int index = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return {};
        index = index * 10 + (c - '0');
        // Testing after each digit also keeps a long run of digits from overflowing. With a count
        // of 200, "1999" goes 1, 19, 199 and is refused at 1999.
        if (index >= family.count) return {};
    }
    return index;
}

// Completes the "is not ..." reason in Check. Gold, stamps and text share the default because all
// three are stored as strings.
const char* KindName(KeyKind kind) {
    switch (kind) {
        case KeyKind::Int:
            return "an int";
        case KeyKind::Float:
            return "a float";
        default:
            return "text";
    }
}

// Has to pass before Check calls std::get, which throws when the variant holds another type.
bool TypeFits(KeyKind kind, const PrefValue& value) {
    switch (kind) {
        case KeyKind::Int:
            return std::holds_alternative<int>(value);
        case KeyKind::Float:
            return std::holds_alternative<float>(value);
        default:
            return std::holds_alternative<std::string>(value);
    }
}

Verdict Replace(PrefValue value, std::string reason) {
    return {Verdict::Action::Replace, std::move(value), std::move(reason)};
}
Verdict Remove(std::string reason) {
    return {Verdict::Action::Remove, {}, std::move(reason)};
}

// The order of the tests matters: the later steps count and cut characters on the understanding
// that the text is not empty and holds digits alone.
Verdict CheckGold(const std::string& text) {
    if (text.empty()) return Remove("holds no digits");
    // Comes before the digit test, which would otherwise refuse the minus sign and remove the key
    // instead of storing "0".
    if (text[0] == '-') return Replace(std::string("0"), "is negative");
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return Remove("holds something other than digits");
    // The index of the first digit to keep. For "007" it is 2, leaving "7". For "000" the search
    // finds nothing, and the minimum picks the last position, so one zero survives.
    const size_t first = std::min(text.find_first_not_of('0'), text.size() - 1);
    const size_t digits = text.size() - first;
    // Leading zeros do not count towards the limit. An amount that is too long becomes 1000 nines,
    // the largest value allowed.
    if (digits > static_cast<size_t>(kGoldDigitLimit))
        return Replace(std::string(kGoldDigitLimit, '9'), "has " + std::to_string(digits) +
                                                              " digits, more than the " +
                                                              std::to_string(kGoldDigitLimit) + " allowed");
    if (first > 0) return Replace(text.substr(first), "has leading zeros");
    return {};
}

}  // namespace

std::span<const KeyRange> Table() {
    return kTable;
}

// The pointer leads into the constant table, so it stays valid for the whole run and the caller
// must not free it.
const KeyRange* Find(std::string_view key) {
    for (const KeyRange& range : kTable) {
        if (range.count == 0 ? key == range.name : FamilyIndex(key, range).has_value()) return &range;
    }
    return nullptr;
}

Verdict Check(std::string_view key, const PrefValue& value) {
    const KeyRange* range = Find(key);
    if (!range) return {};
    // A wrong type is removed even where the row says Clamp, as there is no number of the right
    // type to clamp.
    if (!TypeFits(range->kind, value)) return Remove(std::string("is not ") + KindName(range->kind));
    switch (range->kind) {
        case KeyKind::Int: {
            const int v = std::get<int>(value);
            if (v >= range->min && v <= range->max) return {};
            const std::string reason = "= " + std::to_string(v) + " lies outside " +
                                       std::to_string(range->min) + " to " + std::to_string(range->max);
            // Selected_MapId = 150 is removed and reads as 0, whereas Map_Level3 = 20000 goes on
            // to be clamped to 10000.
            if (range->outside == OutOfRange::UseDefault) return Remove(reason);
            return Replace(static_cast<int>(std::clamp<int64_t>(v, range->min, range->max)), reason);
        }
        case KeyKind::Float: {
            const float v = std::get<float>(value);
            // Must come before the bounds: NaN fails every comparison and std::clamp would hand it
            // back unchanged. Infinities are removed here too, even on rows that clamp.
            if (!std::isfinite(v)) return Remove("is not a finite number");
            // The conversion loses nothing for the table's float rows; even 1000000000 is exact as
            // a float.
            const auto lo = static_cast<float>(range->min), hi = static_cast<float>(range->max);
            if (v >= lo && v <= hi) return {};
            const std::string reason = "= " + std::to_string(v) + " lies outside " +
                                       std::to_string(range->min) + " to " + std::to_string(range->max);
            if (range->outside == OutOfRange::UseDefault) return Remove(reason);
            return Replace(std::clamp(v, lo, hi), reason);
        }
        case KeyKind::Gold:
            return CheckGold(std::get<std::string>(value));
        case KeyKind::Stamp: {
            const std::string& text = std::get<std::string>(value);
            // An empty stamp is kept because TimeManager reads it as no stamp, just like a missing
            // key.
            if (text.empty() || LocalDateTime::ParseIso8601(text)) return {};
            return Remove("holds no time stamp");
        }
        case KeyKind::Text:
            return {};
    }
    // Every listed kind returns inside the switch, so this only gives the function a result on all
    // paths.
    return {};
}

// Keys that are kept cause neither a log line nor a write, so checking a sound store leaves it as
// it was.
int CheckStore(IPrefStore& store) {
    int repaired = 0;
    for (const auto& [key, value] : store.Entries()) {
        Verdict verdict = Check(key, value);
        if (verdict.action == Verdict::Action::Keep) continue;
        ++repaired;
        if (verdict.action == Verdict::Action::Remove) {
            Log::Warning("[KeyRanges] " + key + " " + verdict.reason + "; it reads as its default");
            store.DeleteKey(key);
            continue;
        }
        std::string shown;
        if (const int* i = std::get_if<int>(&verdict.value)) shown = std::to_string(*i);
        if (const float* f = std::get_if<float>(&verdict.value)) shown = std::to_string(*f);
        // The only string replacements come from CheckGold, hence the word "digits". The cut keeps
        // 1000 nines out of the log, which shows "1000 digits" instead.
        if (const std::string* s = std::get_if<std::string>(&verdict.value))
            shown = s->size() > 40 ? std::to_string(s->size()) + " digits" : *s;
        Log::Warning("[KeyRanges] " + key + " " + verdict.reason + "; using " + shown);
        // The replacement has the type of the old value and passes Check itself, so a second run
        // finds nothing to repair under this key.
        store.Set(key, verdict.value);
    }
    return repaired;
}

}  // namespace nc::KeyRanges
