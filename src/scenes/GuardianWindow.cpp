/*
 * Turns the guardian data file into two things: one template per guardian type, which the
 * GuardianManager keeps for placing guardians, and one list entry per guardian id in the window.
 * Several constants and the type values feed both, so an entry shows the same attack that its
 * guardian's template carries. BuildGuardianWindow drives it all: manager and video callback
 * first, then the data, the templates and at last the list, each stage ending the build if it
 * can't go on.
 */
#include "scenes/GuardianWindow.h"

#include <array>
#include <string>
#include <vector>

#include "field/Guardian.h"
#include "field/GuardianManager.h"
#include "flow/GameManager.h"
#include "flow/UIManager.h"
#include "platform/Animator.h"
#include "platform/Log.h"
#include "platform/Physics2D.h"
#include "platform/UIRect.h"
#include "platform/Widgets.h"
#include "progression/GuardianButton.h"
#include "scenes/SceneKit.h"

namespace nc {

namespace {

// The list fills the window below its title ribbon (window top 4.1, bottom -4.8).
constexpr float kListTop = 3.2f;
constexpr float kListBottom = -4.6f;
constexpr float kListWidth = 5.0f;
constexpr float kEntryHeight = 0.9f;
// From one entry's middle to the next; with a height of 0.9 this leaves a gap of 0.07 between the
// plates.
constexpr float kEntryStep = 0.97f;
constexpr float kFirstGap = 0.04f;
// Shared by the list's builder and by GuardianFolder, which finds the list again by this name.
constexpr const char* kFolderName = "GuardianItems";

constexpr float kIconX = -2.02f;
constexpr Vector2 kIconSize{0.74f, 0.74f};
constexpr float kTextX = -1.55f;  // left edge of the attack and time lines
constexpr float kTextWidth = 1.7f;
constexpr Vector2 kVideoSize{0.86f, 0.62f};
constexpr float kVideoX = 0.72f;
constexpr Vector2 kGemSize{1.18f, 0.62f};
constexpr float kGemX = 1.82f;
// The unlock button lies over the place of the other two: it spans x 0.16 to 2.40, the video and
// gem buttons together 0.29 to 2.41. An entry should therefore show either it or the pair.
constexpr Vector2 kUnlockSize{2.24f, 0.62f};
constexpr float kUnlockX = 1.28f;
constexpr float kPriceHeight = 0.24f;

using kit::kBodyColor;
constexpr Color kLockShade{0, 0, 0, 0.45f};

// A guardian stands at scale 3 (5 while dragged): its parts are sized in units of a third.
constexpr float kGuardianScale = Guardian::kRestScale;
// A distance in the scene, not in the guardian's scaled units, which is why GuardianTemplate
// divides it by the scale. The text height below is in the scaled units.
constexpr float kTimerRise = 0.25f;
constexpr float kTimerHeight = 0.09f;
constexpr int kGuardianOrder = 260;

// What differs from one guardian to the next; everything else comes from its type. The cost stays
// a string of digits, so its length isn't bound by an integer type.
struct GuardianRow {
    std::string unlockCost;
};

struct GuardianType {
    float fireRate = 1, range = 3;
    int atk = 2;
    std::string bulletPool;
    // In the guardian's own units: at scale 3 a width of 0.34 covers 1.02 in the scene.
    Vector2 size{0.34f, 0.4f};
    std::string icon;
    std::vector<std::string> idle, attack;
};

// The arrays take their lengths from GuardianManager, so the data file has to list exactly as many
// guardians and types as the code knows.
struct GuardianValues {
    std::array<GuardianRow, GuardianManager::kGuardianCount> guardians;
    std::array<GuardianType, GuardianManager::kTypeCount> types;
    float idleFps = 3, attackFps = 8;
};

std::vector<std::string> Frames(DataReader& data, const std::string& at) {
    std::vector<std::string> frames;
    const size_t n = data.ArraySize(at);
    // A clean read thus has at least one frame per animation, which GuardianTemplate relies on
    // when it takes the first idle frame.
    if (data.ok() && n == 0) data.Fail(at, "is empty");
    for (size_t i = 0; i < n && data.ok(); ++i)
        frames.push_back(data.Sprite(at + "[" + std::to_string(i) + "]"));
    return frames;
}

// The loops stop at the first failure and leave the remaining values at their defaults, so the
// result may be used only after data.ok() has been checked. The numeric ranges keep rates and
// reach above zero.
GuardianValues ReadGuardianData(DataReader& data) {
    GuardianValues v;
    data.ArraySize("guardians", GuardianManager::kGuardianCount);
    for (int id = 0; id < GuardianManager::kGuardianCount && data.ok(); ++id)
        v.guardians[id].unlockCost = data.Digits("guardians[" + std::to_string(id) + "].unlockCost");
    data.ArraySize("types", GuardianManager::kTypeCount);
    for (int t = 0; t < GuardianManager::kTypeCount && data.ok(); ++t) {
        const std::string at = "types[" + std::to_string(t) + "]";
        GuardianType& type = v.types[t];
        type.fireRate = data.Float(at + ".fireRate", 0.05f, 50.0f);
        type.range = data.Float(at + ".range", 0.1f, 20.0f);
        type.atk = data.Int(at + ".atk", 1, 1000000);
        type.bulletPool = data.String(at + ".bulletPool");
        const Vector3 size = data.Vec(at + ".size");
        type.size = {size.x, size.y};
        type.icon = data.Sprite(at + ".icon");
        type.idle = Frames(data, at + ".idle");
        type.attack = Frames(data, at + ".attack");
    }
    v.idleFps = data.Float("idleFramesPerSecond", 0.1f, 60.0f);
    v.attackFps = data.Float("attackFramesPerSecond", 0.1f, 60.0f);
    data.NoteTextKey("GUARDIAN_ATTACK");
    // Has to come after all the reads: a key that is read later would still count as unread here.
    data.RejectUnread();
    return v;
}

// Idle breathes until a shot sets "Attack"; the routine that follows sets "Idle" again.
std::shared_ptr<const AnimatorController> GuardianAnimation(const GuardianValues& v,
                                                            const GuardianType& type) {
    AnimatorControllerData data;
    data.states.push_back({"Idle", AnimationClip::SpriteSequence(type.idle, v.idleFps, true)});
    // The attack plays once instead of looping: three frames at 8 a second take 0.375 seconds.
    // Idle loops until it is interrupted.
    data.states.push_back({"Attack", AnimationClip::SpriteSequence(type.attack, v.attackFps, false)});
    // Both transitions start from any state, so a shot needn't wait for the idle loop to end.
    // Their conditions name the parameters declared below, and the two sets of names have to
    // agree.
    data.anyState.push_back({"Attack", {{AnimatorCondition::Mode::If, "Attack"}}});
    data.anyState.push_back({"Idle", {{AnimatorCondition::Mode::If, "Idle"}}});
    data.parameters.push_back({"Idle", false, true});
    data.parameters.push_back({"Attack", false, false});
    data.defaultState = "Idle";
    return AnimatorController::Build(std::move(data));
}

GameObject* GuardianTemplate(World& world, const GuardianValues& v, int typeIndex) {
    const GuardianType& type = v.types[typeIndex];
    GameObject* t = world.CreateTemplate("Guardian_" + std::to_string(typeIndex));
    t->SetTag("Guardian");
    t->transform().SetLocalScale({kGuardianScale, kGuardianScale, 1});
    auto* sprite = t->AddComponent<SpriteRenderer>();
    sprite->sprite = type.idle.front();
    sprite->size = type.size;
    sprite->sortingOrder = kGuardianOrder;
    // The touch area equals the picture's size and grows with it through the object's scale.
    t->AddComponent<BoxCollider2D>()->size = type.size;
    t->AddComponent<Animator>()->controller = GuardianAnimation(v, type);
    GameObject* timer = world.CreateObject("Text_Timer", t);
    // Half the picture's height plus the rise, converted to local units. For a height of 0.4 at
    // scale 3 that is 0.2 + 0.083 = 0.283, or 0.85 in the scene: 0.25 above the picture's top edge
    // at 0.6.
    timer->transform().SetLocalPosition({0, type.size.y * 0.5f + kTimerRise / kGuardianScale, 0});
    auto* label = timer->AddComponent<TextLabel>();
    label->isWorldText = true;
    label->fontSize = kTimerHeight;
    label->sortingOrder = kGuardianOrder + 1;
    auto* guardian = t->AddComponent<Guardian>();
    guardian->_fireRate = type.fireRate;
    guardian->_range = type.range;
    guardian->_Atk = type.atk;
    guardian->_bulletPool = type.bulletPool;
    return t;
}

// A button with an icon on its left and its price "Text_Price" beside it.
Button* PriceButton(World& world, GameObject* entry, std::string_view name, Vector3 at, Vector2 size,
                    std::string_view icon) {
    GameObject* o = kit::Picture(world, entry, name, at, size, "ui/button");
    o->GetComponent<UIRect>()->raycastTarget = true;
    auto* button = o->AddComponent<Button>();
    // Lays out the icon and then gives the price what is left of the width. For the gem button
    // (1.18 by 0.62 at x 1.82) the icon is 0.341 wide with its middle at 1.50, and the text runs
    // from 1.71 to 2.33. Child positions are in the list's coordinates, not relative to the
    // button.
    const float iconSize = size.y * 0.55f;
    const float iconX = at.x - size.x * 0.5f + 0.1f + iconSize * 0.5f;
    kit::Picture(world, o, "Icon", {iconX, at.y + 0.02f, 0}, {iconSize, iconSize}, icon);
    const float textLeft = iconX + iconSize * 0.5f + 0.04f;
    const float textWidth = at.x + size.x * 0.5f - 0.08f - textLeft;
    kit::Label(world, o, "Text_Price", {textLeft + textWidth * 0.5f, at.y + 0.03f, 0}, {textWidth, 0.34f}, "",
               "latin", kPriceHeight, TextLabel::Alignment::Center, Color::White());
    return button;
}

GuardianButton* GuardianEntry(World& world, GameObject* content, const GuardianValues& v, int id, float y,
                              Click* click, GameObject* effects) {
    // Several ids can share a type, so picture and attack come from the type while the cost is
    // looked up by id. The y passed in is the entry's middle, and each part is placed from it.
    const int typeIndex = GuardianManager::TypeOfId(id);
    const GuardianType& type = v.types[typeIndex];
    GameObject* entry = kit::Picture(world, content, "Guardian_" + std::to_string(id), {0, y, 0},
                                     {kListWidth - 0.1f, kEntryHeight}, "guardian/entry_back");
    entry->GetComponent<UIRect>()->raycastTarget = true;  // a drag on the plate scrolls the list
    auto* item = entry->AddComponent<GuardianButton>();
    item->_Guardian_ID = id;
    item->_Guardian_Type = typeIndex;
    item->_atk = static_cast<float>(type.atk);  // the attack shown is the one its bullets carry
    item->_unlock_Cost = v.guardians[id].unlockCost;
    item->_click = click;
    item->effectLayer = effects;

    const Vector3 iconAt{kIconX, y, 0};
    item->_image_Icon = kit::Picture(world, entry, "Image_Icon", iconAt, kIconSize, type.icon);
    item->_unlock = kit::Picture(world, entry, "Unlock", iconAt, kIconSize, "", kLockShade);
    // The lock is a child of the shade, so switching the shade off uncovers the icon and hides the
    // lock in one step.
    kit::Picture(world, item->_unlock, "Lock", iconAt, kIconSize * 0.55f, "ui/lock");

    // Labels are placed by their middle, hence half the width added to the left edge: -1.55 + 0.85
    // = -0.70. The lines end at 0.15, just short of the unlock button.
    const float textCentreX = kTextX + kTextWidth * 0.5f;
    item->_text_Attack =
        kit::Label(world, entry, "Text_Attack", {textCentreX, y + 0.17f, 0}, {kTextWidth, 0.32f}, "",
                   "latin_dynamic", 0.22f, TextLabel::Alignment::Left, kBodyColor)
            ->GetComponent<TextLabel>();
    item->_text_Time = kit::Label(world, entry, "Text_Time", {textCentreX, y - 0.19f, 0}, {kTextWidth, 0.34f},
                                  "00:00", "latin", 0.26f, TextLabel::Alignment::Left, GuardianButton::kBlue)
                           ->GetComponent<TextLabel>();

    GameObject* video = kit::Picture(world, entry, "Button_Ad", {kVideoX, y, 0}, kVideoSize, "ui/button");
    video->GetComponent<UIRect>()->raycastTarget = true;
    kit::Picture(world, video, "Icon", {kVideoX, y + 0.02f, 0}, {0.46f, 0.46f}, "ui/icon_video");
    item->_button_Ad = video->AddComponent<Button>();
    item->_button_Ad->onClick.AddListener([item] { item->OnButton_VideoAd(); });

    item->_button_Gem = PriceButton(world, entry, "Button_Gem", {kGemX, y, 0}, kGemSize, "ui/gem");
    item->_button_Gem->onClick.AddListener([item] { item->OnButton_Gem(); });
    item->_button_Unlock =
        PriceButton(world, entry, "Button_Unlock", {kUnlockX, y, 0}, kUnlockSize, "ui/coin");
    item->_button_Unlock->onClick.AddListener([item] { item->OnButton_Unlock(); });
    // Until the entry has read its unlock.
    item->_button_Ad->gameObject().SetActive(false);
    item->_button_Gem->gameObject().SetActive(false);
    return item;
}

}  // namespace

// Returns null without a window, and also when the list was never built, as after a failed data
// read. Callers have to allow for both.
GameObject* GuardianFolder(GameObject* window) {
    if (!window) return nullptr;
    Transform* folder = window->transform().Find(std::string("Scroll/") + kFolderName);
    return folder ? &folder->gameObject() : nullptr;
}

void BuildGuardianWindow(World& world, GameObject* window, const ProgressionRefs& refs) {
    auto* manager = world.CreateObject("GuardianManager")->AddComponent<GuardianManager>();
    if (refs.gameManager && refs.ui) {
        // Copied into a local so that the callback holds the pointer itself and not the refs
        // parameter, which may be gone when a video pays out.
        UIManager* ui = refs.ui;
        refs.gameManager->_addGuardianAdTime = [ui](int seconds) {
            if (GuardianButton* button = ui->Get_Guardian_Ad_Button())
                button->AddTime(seconds);
            else
                Log::Warning("[GuardianWindow] a video's guardian time came with no guardian entry waiting");
        };
    }
    DataReader data(kGuardianDataFile);
    const GuardianValues v = ReadGuardianData(data);
    if (!data.ok()) {
        // The unlocks and times stay in the store; no guardian shows until the file is mended.
        Log::Error("[GuardianWindow] " + data.error() + "; no guardians this time");
        return;
    }
    // Pushed in type order, because a template's index in the manager's list is its type. This
    // comes before the window check, so the manager has its templates even without a window to
    // fill.
    for (int t = 0; t < GuardianManager::kTypeCount; ++t)
        manager->_templates_Guardians.push_back(GuardianTemplate(world, v, t));
    if (!window) {
        Log::Error("[GuardianWindow] no window frame to fill");
        return;
    }
    ScrollView* view = nullptr;
    GameObject* content =
        kit::ScrollList(world, window, kListTop, kListBottom, kListWidth, kFolderName, view);
    // Belongs to the window and not to the scrolling content, so what is put there stays in place
    // when the list moves.
    GameObject* effects = world.CreateObject("Effects", window);
    effects->transform().SetLocalPosition({0, 0, 0});
    // The first entry's middle: 3.2 - 0.04 - 0.45 = 2.71; the next follows at 1.74.
    float y = kListTop - kFirstGap - kEntryHeight * 0.5f;
    for (int id = 0; id < GuardianManager::kGuardianCount; ++id) {
        GuardianEntry(world, content, v, id, y, refs.click, effects);
        y -= kEntryStep;
    }
    // The list shows a height of 7.8, which eight entries fill exactly (0.04 + 8 * 0.97). From the
    // ninth on, the content is taller than the view.
    view->contentHeight = kFirstGap + kEntryStep * static_cast<float>(GuardianManager::kGuardianCount);
}

// The values are dropped; what counts is the error that the reading leaves in data for the caller.
void CheckGuardianData(DataReader& data) {
    ReadGuardianData(data);
}

}  // namespace nc
