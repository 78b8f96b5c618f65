// The mission window: a scrolling list of the mission ladders, each with its text and target,
// five stars in the colours of their tiers, a bar toward the current target with the counter
// over it, and the claim button (its reward in gems) or, once the ladder is finished, the
// completed button. The ladders, their order and the star colours come from data/missions.json.
#include <array>
#include <set>
#include <string>
#include <vector>

#include "core/GameConstant.h"
#include "platform/Log.h"
#include "platform/UIRect.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "progression/MissionButton.h"
#include "scenes/DataReader.h"
#include "scenes/ProgressionScreens.h"
#include "scenes/SceneKit.h"
#include "services/LocalizedText.h"

namespace nc {

namespace {

// The list fills the full window below its title ribbon (window top 4.1, bottom -4.8).
constexpr float kListTop = 3.2f;
// With the top at 3.2 this leaves a view 7.8 high, so seven rows fit whole and an eighth needs
// scrolling.
constexpr float kListBottom = -4.6f;
constexpr float kListWidth = 5.0f;
constexpr float kEntryHeight = 1.02f;
// Distance between the centres of two rows: 1.1 less the height of 1.02 leaves a gap of 0.08. It
// must stay above kEntryHeight or the plates overlap.
constexpr float kEntryStep = 1.1f;
constexpr float kFirstGap = 0.05f;
constexpr int kMaxLevelLimit = 10000;

// Inside the plate's border.
constexpr float kLeft = -kListWidth * 0.5f + 0.3f;
constexpr float kTextWidth = 3.1f;
constexpr float kStarSize = 0.3f;
constexpr float kStarStep = 0.34f;
// The bar runs from kLeft (-2.2) to 0.8; the button, centred on kButtonX (1.55), starts at 0.85.
// Widening either one needs the other to give way.
constexpr Vector2 kBarSize{3.0f, 0.24f};
constexpr Vector2 kButtonSize{1.4f, 0.64f};
constexpr float kButtonX = kListWidth * 0.5f - 0.95f;

using kit::kBodyColor;
constexpr Color kBarColor{0.43f, 0.878f, 0.416f, 1};

// One ladder: step k pairs targets[k] with rewards[k]. The targets must climb strictly; the
// rewards need not.
struct MissionRow {
    int type = 0;
    std::array<int, MissionButton::kLadderLength> targets{};
    std::array<int, MissionButton::kLadderLength> rewards{};
};

// colors[0] to colors[4] stand for the tiers A to E; rows keep the order of the file, which is
// also their order on screen.
struct MissionValues {
    int maxLevel = 25;
    Color colors[5];
    std::vector<MissionRow> rows;
};

// Path of one entry, such as missions[2]; it serves both to look values up and to say where a
// problem lies.
std::string At(size_t i) {
    return "missions[" + std::to_string(i) + "]";
}

// Reads and checks the file; the reader holds the first problem.
MissionValues ReadMissionData(DataReader& data) {
    // Values read after a problem may be meaningless, so a caller must look at data.ok() before
    // using the result.
    MissionValues v;
    v.maxLevel = data.Int("maxLevel", 1, kMaxLevelLimit);
    const char* tiers[5] = {"A", "B", "C", "D", "E"};
    for (int t = 0; t < 5; ++t) v.colors[t] = data.ColorHex(std::string("starColors.") + tiers[t]);
    const size_t n = data.ArraySize("missions", MissionButton::kMissionTypeCount);
    std::set<int> seen;
    for (size_t i = 0; i < n && data.ok(); ++i) {
        MissionRow row;
        row.type = data.Int(At(i) + ".type", 0, MissionButton::kMissionTypeCount - 1);
        // insert gives false in second when the type is already in the set. The ok() test comes
        // first so that the value of a failed read is not judged.
        if (data.ok() && !seen.insert(row.type).second)
            data.Fail(At(i) + ".type", "repeats the mission type " + std::to_string(row.type));
        data.ArraySize(At(i) + ".targets", MissionButton::kLadderLength);
        data.ArraySize(At(i) + ".rewards", MissionButton::kLadderLength);
        for (int k = 0; k < MissionButton::kLadderLength && data.ok(); ++k) {
            const std::string target = At(i) + ".targets[" + std::to_string(k) + "]";
            row.targets[k] = data.Int(target, 1);
            // Step 0 has nothing below it; from step 1 on an equal target fails too: 10, 20, 20 is
            // refused at targets[2].
            if (data.ok() && k > 0 && row.targets[k] <= row.targets[k - 1])
                data.Fail(target,
                          "must be above the level before it (" + std::to_string(row.targets[k - 1]) + ")");
            row.rewards[k] =
                data.Int(At(i) + ".rewards[" + std::to_string(k) + "]", 1, GameConstant::MAX_LIMIT_GEM);
        }
        if (data.ok()) data.NoteTextKey(MissionButton::TextKey(row.type));
        v.rows.push_back(row);
    }
    for (const char* key : {"UNIT_GEM", "UNIT_COUNT", "MISSION_COMPLETE"}) data.NoteTextKey(key);
    // Has to follow all the reads: a key not asked for by now counts as a problem, which catches
    // misspelt names in the file.
    data.RejectUnread();
    return v;
}

// Builds one row around centreY, which is a world height: the parts are placed by world position,
// not relative to the plate, so each adds its own offset to centreY. The component gets the
// ladder's numbers and pointers to the parts it drives later.
MissionButton* MissionEntry(World& world, GameObject* content, const MissionValues& v, const MissionRow& row,
                            float centreY, const ProgressionRefs& refs, GameObject* effects) {
    GameObject* entry = kit::Picture(world, content, "Mission_" + std::to_string(row.type), {0, centreY, 0},
                                     {kListWidth - 0.1f, kEntryHeight}, "ui/panel");
    entry->GetComponent<UIRect>()->raycastTarget = true;  // a drag on the plate scrolls the list
    auto* item = entry->AddComponent<MissionButton>();
    item->MAX_LEVEL = v.maxLevel;
    item->_click = refs.click;
    item->_missionType = row.type;
    item->_targetScore = row.targets;
    item->_reward = row.rewards;
    item->_LevelColor_A = v.colors[0];
    item->_LevelColor_B = v.colors[1];
    item->_LevelColor_C = v.colors[2];
    item->_LevelColor_D = v.colors[3];
    item->_LevelColor_E = v.colors[4];
    item->effectLayer = effects;

    const float textCentreX = kLeft + 0.08f + kTextWidth * 0.5f;  // room for a leading Thai vowel
    item->_text_itemName =
        kit::Label(world, entry, "Text_Name", {textCentreX, centreY + 0.3f, 0}, {kTextWidth, 0.32f}, "",
                   "latin_dynamic", 0.23f, TextLabel::Alignment::Left, kBodyColor)
            ->GetComponent<TextLabel>();

    for (int s = 0; s < MissionButton::kStarCount; ++s) {
        // Star 0 is centred at -2.05 and each next one 0.34 to the right, which leaves 0.04
        // between stars 0.3 wide.
        const Vector3 at{kLeft + kStarSize * 0.5f + kStarStep * static_cast<float>(s), centreY - 0.04f, 0};
        GameObject* star = kit::Picture(world, entry, "Star_" + std::to_string(s), at, {kStarSize, kStarSize},
                                        "mission/star_off");
        star->GetComponent<UIRect>()->raycastTarget = false;
        auto* toggle = star->AddComponent<Toggle>();
        toggle->interactable = false;
        GameObject* mark =
            kit::Picture(world, star, "Checkmark", at, {kStarSize, kStarSize}, "mission/star_on");
        mark->GetComponent<UIRect>()->raycastTarget = false;
        mark->SetActive(false);
        item->_toggle_Star[static_cast<size_t>(s)] = toggle;
    }

    // The bar: a slider that shows its value as the fill of a picture.
    const Vector3 barAt{kLeft + kBarSize.x * 0.5f, centreY - 0.34f, 0};
    GameObject* bar = kit::Picture(world, entry, "Slider_Score", barAt, kBarSize, "ui/fever_bar_back");
    bar->GetComponent<UIRect>()->raycastTarget = false;
    auto* slider = bar->AddComponent<Slider>();
    slider->interactable = false;
    // Smaller than the back by 0.1 and 0.09, so a rim of 0.05 at the ends and 0.045 above and
    // below stays visible.
    GameObject* fill = kit::Picture(world, bar, "Fill", barAt, {kBarSize.x - 0.1f, kBarSize.y - 0.09f},
                                    "ui/fever_bar_fill", kBarColor);
    auto* fillImage = fill->GetComponent<Image>();
    fillImage->fillMethod = Image::FillMethod::Horizontal;
    fillImage->SetFillAmount(0);
    // The value goes to the fill unscaled, so it has to be a fraction: 0.75 fills three quarters.
    // The listener keeps a plain pointer, so the fill must live as long as the slider.
    slider->onValueChanged.AddListener([fillImage](float value) { fillImage->SetFillAmount(value); });
    item->_slider_Score = slider;
    item->_text_Slider = kit::Label(world, bar, "Text_Slider", barAt + Vector3{0, 0.01f, 0}, kBarSize, "0",
                                    "latin", 0.17f, TextLabel::Alignment::Center, Color::White())
                             ->GetComponent<TextLabel>();

    const Vector3 buttonAt{kButtonX, centreY - 0.02f, 0};
    GameObject* claim = kit::PushButton(world, entry, "Button_Normal", buttonAt, kButtonSize, "ui/button", "",
                                        "latin_dynamic");
    item->_button_Normal = claim->GetComponent<Button>();
    item->_button_Normal->interactable = false;  // until the entry sees its target reached
    // Relies on kit::PushButton naming its caption child "Text"; another name there would break
    // this line.
    item->_text_ButtonNormal = claim->transform().Find("Text")->gameObject().GetComponent<TextLabel>();
    item->_button_Normal->onClick.AddListener([item] { item->OnClick_Reward(); });

    // Takes the same spot as the claim button and starts hidden, since only one of the two should
    // show at a time.
    GameObject* complete = kit::PushButton(world, entry, "Button_Complete", buttonAt, kButtonSize,
                                           "ui/button_plain", "", "latin_dynamic");
    complete->transform().Find("Text")->gameObject().AddComponent<LocalizedText>()->key = "MISSION_COMPLETE";
    item->_button_Complete = complete->GetComponent<Button>();
    item->_button_Complete->interactable = false;
    complete->SetActive(false);
    return item;
}

}  // namespace

std::vector<MissionButton*> BuildMissionWindow(World& world, GameObject* window,
                                               const ProgressionRefs& refs) {
    std::vector<MissionButton*> missions;
    if (!window) {
        Log::Error("[MissionWindow] no window frame to fill");
        return missions;
    }
    DataReader data(kMissionDataFile);
    const MissionValues v = ReadMissionData(data);
    if (!data.ok()) {
        // The saved levels stay in the store; the window shows no ladder until the file is mended.
        Log::Error("[MissionWindow] " + data.error() + "; the window stays empty");
        return missions;
    }

    ScrollView* view = nullptr;
    GameObject* content =
        kit::ScrollList(world, window, kListTop, kListBottom, kListWidth, "MissionItems", view);
    // Above the list, so the claim's burst shows over the rows.
    GameObject* effects = world.CreateObject("Effects", window);
    effects->transform().SetLocalPosition({0, 0, 0});

    // Centre of the first row: 3.2 - 0.05 - 0.51 = 2.64; the next one is at 1.54.
    float y = kListTop - kFirstGap - kEntryHeight * 0.5f;
    for (const MissionRow& row : v.rows) {
        missions.push_back(MissionEntry(world, content, v, row, y, refs, effects));
        y -= kEntryStep;
    }
    // Three rows give 0.05 + 3.3 = 3.35. The last step counts in full, so 0.08 stays free under
    // the last plate.
    view->contentHeight = kFirstGap + kEntryStep * static_cast<float>(v.rows.size());
    return missions;
}

void CheckMissionData(DataReader& data) {
    // The same reader as the window's builder, so the check and the window accept the same files.
    ReadMissionData(data);
}

}  // namespace nc
