// One mission entry of the mission window: a ladder of levels over one lifetime counter. At
// each level the counter must reach a target; the player then claims the level's gems with the
// entry's button, which moves the ladder on. Five stars show the progress through the ladder
// (recoloured tier by tier every five levels), a bar the progress toward the current target,
// and a finished ladder shows its completed button instead of the claim button. Levels never
// reset; the counters belong to the parts of the game that raise them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace nc {

class Button;
class Click;
class Slider;
class TextLabel;
class Toggle;

class MissionButton : public ComponentOf<MissionButton> {
public:
    static constexpr int kLadderLength = 25;  // levels with their own target and reward
    static constexpr int kStarCount = 5;
    static constexpr int kMissionTypeCount = 7;
    static constexpr const char* kParticlePool = "Upgrade_Effect_02";
    static constexpr float kParticleSeconds = 1.0f;

    // Scene values.
    int MAX_LEVEL = 25;
    Click* _click = nullptr;
    TextLabel* _text_itemName = nullptr;
    TextLabel* _text_ButtonNormal = nullptr;
    Button* _button_Normal = nullptr;
    Button* _button_Complete = nullptr;
    // Each star's graphic is its child "Checkmark", shown while the star is on and tinted with
    // the colour of its tier.
    std::array<Toggle*, kStarCount> _toggle_Star{};
    Slider* _slider_Score = nullptr;
    TextLabel* _text_Slider = nullptr;
    int _missionType = 0;
    // Set by code.
    int _level = 0;
    // Scene values.
    std::array<int, kLadderLength> _targetScore{};
    std::array<int, kLadderLength> _reward{};
    Color _LevelColor_A{0.105882354f, 0.68235296f, 0.44313726f, 1};
    Color _LevelColor_B{0.105882354f, 0.68235296f, 0.44313726f, 1};
    Color _LevelColor_C{1, 0.34509805f, 0.8f, 1};
    Color _LevelColor_D{1, 0.34509805f, 0.8f, 1};
    Color _LevelColor_E{0, 0, 0, 1};
    bool _IsTestMode = false;
    // Set by code.
    bool _isComplete_Mission = false;
    // Where the claim's burst is drawn: a layer above the window (the pool keeps its copies
    // under the canvas, beneath the windows). Null: it stays where the pool put it.
    GameObject* effectLayer = nullptr;

    void LoadData();
    void SaveData();
    bool IsActiveButton() const;
    void OnClick_Reward();
    static int GetMissionStat(int missionType);
    int Get_TargetScore(int level) const;
    int Get_Reward(int level) const;
    void Check_Mission();
    void Update_UI();
    void Create_Particle();

    void OnEnable() override;

    // The counter key, the text key and the target step above level 24 of a mission type;
    // null keys and step 0 for an unknown type.
    static const char* CounterKey(int missionType);
    static const char* TextKey(int missionType);
    static int TargetStep(int missionType);
    // A whole number with a comma between groups of three digits ("#,##0").
    static std::string GroupedNumber(int64_t value);
    // The bar's fraction at a level for a counter, in single precision (not yet kept in 0..1).
    float BarValue(int counter) const;
    // The tier colour of a level index p (0 to 24): A for 0 to 4 ... E for 20 to 24.
    Color TierColor(int p) const;
};

}  // namespace nc
