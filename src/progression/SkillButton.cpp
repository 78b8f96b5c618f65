/*
 * Runs one skill entry: its level, price, effect text and purchases, all selected by _skillID.
 * OnEnable loads the level, draws the entry and starts a repeating refresh. A purchase charges the
 * price, raises the level, works out the next price, plays an effect and saves; it does not
 * redraw, so the new level appears at the next refresh. Skill 0 is bought with gold through
 * OnClick_Upgrade, and the gem skills go through UpgradeWithGems. Prices and descriptions are
 * computed from the level, so the level is the only thing saved.
 */
#include "progression/SkillButton.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/CurrencyConverter.h"
#include "core/GameRecord.h"
#include "core/PrefKeys.h"
#include "economy/Click.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/UIRect.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "progression/UpgradeEffect.h"
#include "services/LocalizationManager.h"
#include "services/LocalizedLookup.h"

namespace nc {

namespace {

// OnEnable starts the repeat and OnDisable cancels it under this same name.
constexpr const char* kRefreshName = "Update_UI";

bool ValidId(int skillID) {
    return skillID >= 0 && skillID < SkillButton::kSkillCount;
}

// The gold skill's factor f(L) from level 30 on.
int64_t GoldFactor(int level) {
    // The factor is in tenths, as GoldPrice divides by 10 after multiplying. Level 30 gives 11, or
    // 1.1 times; level 29 would give 10, so leaving it out below 30 makes no jump.
    const int64_t l = level;
    // The ranges must be tested in ascending order. Not all of them join evenly: level 99 gives
    // 210 and level 100 gives 240, a rise of 30 where the new range climbs by 20 a level.
    if (level <= 79) return l - 19;
    if (level <= 89) return 5 * (l - 79) + 60;
    if (level <= 99) return 10 * (l - 89) + 110;
    if (level <= 119) return 20 * (l - 99) + 220;
    if (level <= 139) return 40 * (l - 119) + 840;
    if (level <= 159) return 80 * (l - 139) + 1680;
    if (level <= 179) return 160 * (l - 159) + 3360;
    if (level <= 189) return 320 * (l - 179) + 6720;
    return 1000 * (l - 189) + 9920;
}

bool IsLongTextLanguage() {
    const std::string language = Prefs::GetString(PrefKeys::System_Language);
    return language == "Russian" || language == "Vietnamese";
}

std::string Join(const std::string& a, const std::string& b) {
    return a + b;
}

}  // namespace

// --- the rules -------------------------------------------------------------------------------

std::string SkillButton::LevelKey(int skillID) {
    // The key counts from 1 while ids count from 0: id 0 is "Skill_Level_01" and id 7 is
    // "Skill_Level_08". Saved levels are found by this text, so changing it would lose them.
    return "Skill_Level_0" + std::to_string(skillID + 1);
}

// The base price works out to 50 l^4 - 50 l^3 + 200 l^2 - 100 l + 200: 300 at level 1 and 1200 at
// level 2, before the final Make_SimpleDigit. Both inner divisions are exact, as their products
// are multiples of 500. BigInteger keeps the fourth power from overflowing at high levels.
BigInteger SkillButton::GoldPrice(int level) {
    const BigInteger l(static_cast<int64_t>(level));
    BigInteger p =
        (l * l * l * l * 5 * 100) / 10 - (l * l * l * 5 * 100) / 10 + l * l * 2 * 100 - l * 100 + 200;
    if (level >= 30) p = p * BigInteger(GoldFactor(level)) / 10;
    return CurrencyConverter::Make_SimpleDigit(p, 2);
}

// The price curves upward to level 16 and then rises by a fixed step. Level 1 costs 40 and level
// 16 costs 280; level 17 costs 300 with a step of 20, or 310 with 30. The sum is 64-bit and
// clamped, so an extreme level cannot wrap around.
int SkillButton::GemPrice(int level, int step) {
    const int64_t r = std::min(level, 16);
    const int64_t price = r * r - r + 40 + (static_cast<int64_t>(level) - r) * step;
    return static_cast<int>(std::clamp<int64_t>(price, INT32_MIN, INT32_MAX));
}

// Computes 0.32 * l * (l + 1), drops the fraction, then multiplies by 10 and adds 80. Because the
// fraction goes first, prices move in tens: level 1 gives 0.64 and costs 80, level 5 gives 9.6 and
// costs 170.
int SkillButton::NpcTimePrice(int level) {
    // Each product and the sum are kept in single precision, as the price table always was;
    // the volatile keeps the compiler from fusing them into one exact step.
    const float l = static_cast<float>(level);
    volatile float b = l * 0.32f;
    volatile float bl = b * l;
    const float t = b + bl;
    return static_cast<int>(t) * 10 + 80;
}

// The result is in gold for skill 0 and in gems for the others. An unknown id costs 0, so
// IsActiveButton and UpgradeWithGems turn such ids away before using a price.
BigInteger SkillButton::CostOf(int skillID, int level) {
    switch (skillID) {
        case 0:
            return GoldPrice(level);
        case 1:
        case 2:
        case 4:
        case 5:
            return GemPrice(level, 20);
        case 3:
        case 7:
            return GemPrice(level, 30);
        case 6:
            return NpcTimePrice(level);
        default:
            return 0;
    }
}

std::string SkillButton::RealText(float value) {
    char buffer[64];
    // Plain decimals (never an exponent), with as few places as read back the same value.
    for (int places = 0; places <= 9; ++places) {
        // For 5.5 the first try does not read back as 5.5, so one place is used; 45 matches at
        // once with none. If no try matches, the text with nine places stands. The buffer holds
        // even the largest float with nine places.
        std::snprintf(buffer, sizeof buffer, "%.*f", places, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value) break;
    }
    return buffer;
}

// Builds the effect now and after the next level, or the present effect alone at the maximum.
// maxForm reports which form was chosen, so that Update_UI can pick the font and size to match.
std::string SkillButton::Description(int skillID, int level, int maxLevel, const std::string& unit,
                                     const std::string& maxText, bool& maxForm) {
    const int l = level;
    // A maxLevel of -1 means there is no maximum. The gold skill never takes the maximum form.
    maxForm = skillID != 0 && maxLevel != -1 && l >= maxLevel;
    const std::string maxPart = ", <color=blue>" + maxText + "</color>";
    auto change = [&](const std::string& from, const std::string& to) {
        return Join(from, unit) + " → " + Join(to, unit);
    };
    const float fl = static_cast<float>(l);
    switch (skillID) {
        case 0:
            // The difference is always l + 1: from level 4 it is 15 - 10 = 5.
            return "+" + (GetGPS(l + 1) - GetGPS(l)).ToString() + " /" + unit;
        case 1: {
            // Level 1 is the base, hence the level less one: it shows 5.5 now and 6 next.
            const std::string now = RealText(5.5f + (fl - 1) / 2);
            if (maxForm) return "+" + now + unit + maxPart;
            return change(now, RealText(5.5f + fl / 2));
        }
        case 2: {
            const std::string now = std::to_string(5 * l + 20);
            if (maxForm) return "+" + now + unit + maxPart;
            return change(now, std::to_string(5 * l + 25));
        }
        case 3:
        case 7:
            if (maxForm) return "-" + std::to_string(l - 1) + "% , <color=blue>" + maxText + "</color>";
            // Level 1 gives 0% now and -1% next; level 5 gives -4% and -5%.
            return std::to_string(1 - l) + "% → " + std::to_string(-l) + "%";
        case 4:
        case 5: {
            const std::string now = std::to_string(2 * l + 8);
            if (maxForm) return "+" + now + unit + maxPart;
            return change(now, std::to_string(2 * l + 10));
        }
        case 6: {
            // This value falls as the level rises: level 1 shows 45 and then 44.5.
            const std::string now = RealText(45 - (fl - 1) / 2);
            if (maxForm) return now + unit + maxPart;
            return change(now, RealText(45 - fl / 2));
        }
        default:
            // The test above can set this for an unknown id with a maximum; an empty text is not a
            // maximum text.
            maxForm = false;
            return std::string();
    }
}

// --- data ------------------------------------------------------------------------------------

void SkillButton::LoadData() {
    if (!ValidId(_skillID)) {
        Log::Error("[SkillButton] LoadData() skill id " + std::to_string(_skillID) +
                   " is not 0 to 7; level 0");
        _level = 0;
        return;
    }
    const std::string key = LevelKey(_skillID);
    // The gem skills start at level 1; the gold skill starts locked.
    if (_skillID > 0 && !Prefs::HasKey(key)) Prefs::SetInt(key, 1);
    _level = Prefs::GetInt(key, 0);
    // A damaged record: a gem skill below its first level would be sold for the wrong
    // currency, and a negative gold skill is no level at all.
    const int lowest = _skillID > 0 ? 1 : 0;
    if (_level < lowest) {
        Log::Warning("[SkillButton] LoadData() " + key + " holds " + std::to_string(_level) + "; read as " +
                     std::to_string(lowest));
        // Only the level in memory is corrected; the stored one stays as it is until SaveData next
        // runs.
        _level = lowest;
    }
}

void SkillButton::SaveData() {
    if (!ValidId(_skillID)) {
        Log::Error("[SkillButton] SaveData() skill id " + std::to_string(_skillID) +
                   " is not 0 to 7; not saved");
        return;
    }
    Prefs::SetInt(LevelKey(_skillID), _level);
}

BigInteger SkillButton::GetGPS() const {
    // The other skills answer 0, so a sum over several entries counts the gold skill alone.
    if (_skillID != 0) return BigInteger(0);
    return GetGPS(_level);
}

BigInteger SkillButton::GetGPS(int lv) {
    const BigInteger level(static_cast<int64_t>(lv));
    // The sum 1 + 2 + ... + lv, so level 4 gives 10. One of two neighbouring numbers is even, so
    // the halving is exact.
    return level * (level + 1) / 2;
}

BigInteger SkillButton::GetNextGPS() const {
    return GetGPS(_level + 1) - GetGPS(_level);
}

// Keeps the last price and recomputes it only when the skill or level differs, since the repeating
// refresh asks for it again and again. The reference points at the member, so a later recompute
// changes what it shows.
const BigInteger& SkillButton::KeptCost() const {
    if (_skillID != _keptCostSkill || _level != _keptCostLevel) {
        _keptCost = CostOf(_skillID, _level);
        _keptCostSkill = _skillID;
        _keptCostLevel = _level;
    }
    return _keptCost;
}

BigInteger SkillButton::GetCost() const {
    return KeptCost();
}

// More than a query: past the unlock stage it also brings _cost up to date.
bool SkillButton::IsActiveButton() {
    if (!_click || !ValidId(_skillID)) return false;
    // The gold skill, and skill 6 while at level 0, are weighed against gold; everything else is
    // weighed against gems. At level 0 the price is _unlockCost, not the level formula.
    if (_skillID == 0 || (_skillID == 6 && _level == 0)) {
        if (_level == 0) return _click->_bigInt_Gold >= BigInteger(_unlockCost);
        if (_cost != KeptCost()) _cost = KeptCost();  // an equal _cost keeps its text
        return _click->_bigInt_Gold >= _cost && !AtMaximum();
    }
    if (_cost != KeptCost()) _cost = KeptCost();
    return BigInteger(_click->_gem) >= _cost && !AtMaximum();
}

// --- buying ----------------------------------------------------------------------------------

void SkillButton::OnClick_Upgrade() {
    if (!_click) return;
    // The first purchase is the unlock: it takes _unlockCost, goes straight to level 1 and plays
    // the special effect.
    if (_level == 0) {
        const BigInteger price(_unlockCost);
        if (_click->_bigInt_Gold < price) return;
        _click->UseGold(price);
        _level = 1;
        _cost = GetCost();
        UpgradeEffect_Special();
        SaveData();
        GameRecord::Instance().SaveNow();
        return;
    }
    // Worked out afresh so that the price tested and charged belongs to the present level. It is
    // set again after the level rises, to hold the next price.
    _cost = GetCost();
    if (AtMaximum() || _click->_bigInt_Gold < _cost) return;
    _click->UseGold(_cost);
    ++_level;
    _cost = GetCost();
    UpgradeEffect_Normal();
    SaveData();
    GameRecord::Instance().SaveNow();
}

void SkillButton::UpgradeWithGems() {
    if (!_click || _skillID <= 0 || !ValidId(_skillID)) return;
    _cost = GetCost();
    if (AtMaximum() || BigInteger(_click->_gem) < _cost) return;
    // Gem prices are small whole numbers; one that no purse can hold is never paid.
    const std::string digits = _cost.ToString();
    // Nine digits always fit an int, while std::stoi throws on a number too large for one. A price
    // clamped to INT32_MAX has ten digits and stops here.
    if (digits.size() > 9) return;
    // The level rises only after UseGem accepts, so a refused payment changes nothing.
    if (!_click->UseGem(std::stoi(digits))) return;
    ++_level;
    _cost = GetCost();
    UpgradeEffect_Normal();
    SaveData();
    GameRecord::Instance().SaveNow();
}

// This and the handlers below share one path; what is bought depends on the entry's _skillID, not
// on which handler is called.
void SkillButton::OnClick_Upgrade_TapPotion() {
    UpgradeWithGems();
}
void SkillButton::OnClick_Upgrade_AutoPotion() {
    UpgradeWithGems();
}
void SkillButton::OnClick_Upgrade_ChestGage() {
    UpgradeWithGems();
}
void SkillButton::OnClick_Upgrade_NpcTime() {
    UpgradeWithGems();
}
void SkillButton::OnClick_Upgrade_Blitz() {
    UpgradeWithGems();
}

void SkillButton::OnClick_Upgrade_BlitzTap() {
    UpgradeWithGems();
    // Comes after the purchase so that a new level has already been saved, and runs even when the
    // purchase was refused.
    if (_click) _click->Set_BlitzButton(GameRecord::Instance().Skill_Level_08());
}

// The bursts show at the skill's icon.
Vector3 SkillButton::EffectPoint() const {
    return _image_Icon ? _image_Icon->transform().position() : transform().position();
}

void SkillButton::UpgradeEffect_Special() {
    PlayUpgradeEffect(EffectPoint(), true, effectLayer);
}

void SkillButton::UpgradeEffect_Normal() {
    PlayUpgradeEffect(EffectPoint(), false, effectLayer);
}

// --- the entry -------------------------------------------------------------------------------

void SkillButton::Update_UI() {
    if (_text_itemLv) {
        _text_itemLv->text = "Lv. " + std::to_string(_level);
        SetFont(_text_itemLv, &LocalizationManager::GetFont);
    }
    if (_text_itemDesc) {
        bool maxForm = false;
        _text_itemDesc->text = Description(_skillID, _level, _maxLevel, Localized("UNIT_SEC"),
                                           Localized("SKILL_MAX_LEVEL"), maxForm);
        SetFont(_text_itemDesc,
                maxForm ? &LocalizationManager::GetFont_Dynamic : &LocalizationManager::GetFont);
        // The size is always derived from the one kept in Awake. Scaling the label's current size
        // would compound with each refresh.
        if (_descLineHeight > 0)
            _text_itemDesc->fontSize = maxForm ? _descLineHeight * bestFitScale : _descLineHeight;
    }
    if (_level == 0) {
        if (_text_itemPrice)
            _text_itemPrice->text =
                CurrencyConverter::Instance().GetCurrencyString(std::to_string(_unlockCost));
        if (_text_Button) _text_Button->text = Localized("UPGRADE_UNLOCK");
    } else {
        _cost = GetCost();
        if (_text_itemPrice) {
            // Gold prices can grow very long and go through the currency formatter; gem prices are
            // shown as plain digits with their unit.
            if (_skillID == 0)
                _text_itemPrice->text =
                    CurrencyConverter::Instance().GetCurrencyString_UI_B(_cost.ToString());
            else
                _text_itemPrice->text = _cost.ToString() + Localized("UNIT_GEM");
        }
        if (_text_Button) _text_Button->text = Localized("UPGRADE_LEVEL_UP");
        if (_skillID == 0 && _imageLock) _imageLock->SetActive(false);
    }
    SetFont(_text_itemPrice, &LocalizationManager::GetFont);
    SetFont(_text_Button, &LocalizationManager::GetFont_Dynamic);
    if (_button_Click) _button_Click->interactable = IsActiveButton();
}

void SkillButton::Awake() {
    // Must be read before Update_UI first scales the label, and before the language test below,
    // which returns early for most languages.
    if (_text_itemDesc) _descLineHeight = _text_itemDesc->fontSize;
    if (!IsLongTextLanguage()) return;
    if (_text_itemPrice)
        if (UIRect* rect = _text_itemPrice->gameObject().GetComponent<UIRect>())
            rect->size.y = longPriceHeight;
    if (_text_Button)
        if (UIRect* rect = _text_Button->gameObject().GetComponent<UIRect>()) rect->size = longCaptionSize;
}

void SkillButton::OnEnable() {
    // The level is loaded before the label test, so an entry with nothing to show can still answer
    // GetGPS.
    LoadData();
    // Entries without labels (the idle income's own list in a bare scene) have nothing to show.
    if (!_text_itemLv && !_text_itemDesc && !_text_itemPrice && !_button_Click) return;
    Update_UI();
    // The first repeat comes only after a full interval, which is why Update_UI is also called
    // directly before it.
    InvokeRepeating(kRefreshName, kRefreshSeconds, kRefreshSeconds, [this] { Update_UI(); });
}

void SkillButton::OnDisable() {
    CancelInvoke(kRefreshName);
}

}  // namespace nc
