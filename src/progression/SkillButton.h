// A skill entry of the upgrade window. The gold skill (entry 0) is unlocked for gold and then
// levelled without end; its level is the idle income. The seven gem skills are bought with gems
// up to their maximum and lengthen boosts or shorten gauges and pauses; the parts of the game
// that apply them read their level keys. The entry shows its level, what the next level
// changes, the price and a buy button.
#pragma once

#include <string>

#include "core/KeyRanges.h"
#include "economy/IdleIncomeSource.h"
#include "platform/BigInteger.h"
#include "platform/Component.h"
#include "platform/Math.h"

namespace nc {

class Button;
class Click;
class Image;
class TextLabel;

class SkillButton : public ComponentOf<SkillButton, IncomeSkill> {
public:
    static constexpr int kSkillCount = 8;
    static constexpr float kRefreshSeconds = 0.1f;

    // Scene values.
    Click* _click = nullptr;
    Image* _image_Icon = nullptr;
    TextLabel* _text_Button = nullptr;
    TextLabel* _text_itemLv = nullptr;
    TextLabel* _text_itemDesc = nullptr;
    TextLabel* _text_itemPrice = nullptr;
    Button* _button_Click = nullptr;
    GameObject* _imageLock = nullptr;
    int _skillID = 0;    // 0 to 7
    int _maxLevel = -1;  // -1: no maximum (the gold skill)
    int _unlockCost = 0;
    // Where the level-up effects are drawn (see UpgradeChest::effectLayer).
    GameObject* effectLayer = nullptr;
    // Sizes for the languages whose texts run long (Russian, Vietnamese).
    float longPriceHeight = 0.44f;
    Vector2 longCaptionSize{2.0f, 0.36f};
    // The maximum forms shrink to fit: their line height is the label's times this.
    float bestFitScale = 0.82f;

    // Set by code.
    int _level = 0;
    BigInteger _cost;

    // Seeds skills 1 to 7 with level 1 when their key is missing, then reads the level.
    void LoadData() override;
    void SaveData();
    bool IsActiveButton();
    // Gold per second of the gold skill at its level: L(L+1)/2; 0 for the gem skills, whose
    // levels are not income.
    BigInteger GetGPS() const;
    BigInteger OwnedGoldPerSec() const override { return _level > 0 ? GetGPS() : BigInteger(0); }
    void SetLevel(int level) override { _level = level; }
    static BigInteger GetGPS(int lv);
    BigInteger GetNextGPS() const;
    BigInteger GetCost() const;

    // The gold skill's level-up (and its unlock).
    void OnClick_Upgrade();
    // The gem skills' level-up; each button is bound to one of these.
    void OnClick_Upgrade_TapPotion();
    void OnClick_Upgrade_AutoPotion();
    void OnClick_Upgrade_ChestGage();
    void OnClick_Upgrade_NpcTime();
    void OnClick_Upgrade_Blitz();
    // As the others, then the blitz gauge takes its new size at once.
    void OnClick_Upgrade_BlitzTap();

    void Update_UI();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The price rules on their own.
    static BigInteger GoldPrice(int level);
    static int GemPrice(int level, int step);
    static int NpcTimePrice(int level);
    // The price of the next level of a skill at a level (gold for skill 0, gems otherwise).
    static BigInteger CostOf(int skillID, int level);
    // What the next level changes, as the description label shows it; `maxForm` says whether
    // the maximum form was chosen.
    static std::string Description(int skillID, int level, int maxLevel, const std::string& unit,
                                   const std::string& maxText, bool& maxForm);
    // The shortest decimal text that reads back as the same single-precision value (5.5, 6).
    static std::string RealText(float value);
    // The level key of a skill, "Skill_Level_01" to "Skill_Level_08".
    static std::string LevelKey(int skillID);

private:
    // The gold skill has no maximum of its own; it stops where its stored level's range ends.
    bool AtMaximum() const {
        return (_maxLevel != -1 && _level >= _maxLevel) || _level >= KeyRanges::kGoldSkillLevelLimit;
    }
    void UpgradeWithGems();
    void UpgradeEffect_Special();
    void UpgradeEffect_Normal();
    Vector3 EffectPoint() const;

    float _descLineHeight = 0;
    // The last price worked out, for the skill and level it was worked out for: the button's
    // state and the dots ask many times between two purchases.
    const BigInteger& KeptCost() const;
    mutable int _keptCostSkill = -1, _keptCostLevel = -1;
    mutable BigInteger _keptCost;
};

}  // namespace nc
