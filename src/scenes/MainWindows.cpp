/*
 * Builds the main screen's menu, windows and dialogues in code and connects them to the UI
 * manager. Small helpers make the shared pieces (dimmed backs, frames, captioned buttons, settings
 * rows), and the Build functions place them by world position under one canvas. Control runs from
 * a button or toggle through a lambda to a UIManager or EscapeGame method, and that object reaches
 * the windows through the fields filled here. Creation order matters twice: later children of the
 * canvas are drawn over earlier ones, and the windows must be stored in their fields before the
 * pass that hides them. The lambdas hold plain pointers, so the manager has to live as long as the
 * buttons.
 */
#include "scenes/MainWindows.h"

#include <functional>
#include <iterator>
#include <string>
#include <string_view>

#include "flow/EscapeGame.h"
#include "flow/IconTextLine.h"
#include "flow/UIManager.h"
#include "platform/Log.h"
#include "platform/UIRect.h"
#include "platform/Widgets.h"
#include "progression/CollectionWindow.h"
#include "scenes/SceneKit.h"
#include "services/LocalizedText.h"
#include "services/VolumeSlider.h"

namespace nc {

namespace {

// --- layout, in world units of the 5.625 x 10 screen ----------------------------------------

// Dims and back panels reach past the widest screen the camera shows.
constexpr Vector2 kCoverSize{14, 14};
using kit::kDimColor;

// The menu bar sits below the potion row (y = -3.35, price labels down to about -4.1).
constexpr Vector3 kMenuBarAt{0, -4.63f, 0};
// Centred at y = -4.63 and 1.0 high, the bar runs from -4.13 down to -5.13. It starts just under
// the price labels and ends past the bottom edge of the screen at -5.
constexpr Vector2 kMenuBarSize{6.6f, 1.0f};
constexpr float kMenuButtonY = -4.4f;
// Five buttons at this step stand at x = -2.2 to 2.2. The outer captions, 1.08 wide, then end at
// 2.74, just inside the screen's half width of 2.81, so a wider step or a sixth button does not
// fit.
constexpr float kMenuSpacing = 1.1f;
constexpr Vector2 kMenuButtonSize{0.66f, 0.66f};
constexpr Vector2 kMenuIconSize{0.46f, 0.46f};
// Measured from the button's centre: the captions are centred at -4.4 - 0.46 = -4.86 and, being
// 0.22 high, end at -4.97, barely above the screen's bottom edge.
constexpr float kMenuCaptionDrop = 0.46f;
constexpr Vector2 kMenuCaptionSize{1.08f, 0.22f};
constexpr float kMenuCaptionHeight = 0.17f;
constexpr Color kMenuCaptionColor{1.0f, 0.878f, 0.541f, 1};  // light gold; white when selected

// The collection and settings buttons stand under the gold counter (the free-gem video button
// takes the place under the gem counter), above the part of the field that takes taps.
constexpr Vector3 kConfigButtonAt{-1.6f, 3.72f, 0};
// The plate spans x = -2.69 to -2.07, which leaves 0.16 to the settings button. The caption plate
// under it is wider (0.84) and reaches -2.80, so there is no room to move further left.
constexpr Vector3 kCollectionButtonAt{-2.38f, 3.72f, 0};
constexpr Vector2 kCornerButtonSize{0.62f, 0.62f};

// Frames.
constexpr Color kTitleColor{0.353f, 0.227f, 0.118f, 1};  // the panel's outline brown
using kit::kBodyColor;
constexpr Vector2 kRibbonSize{3.7f, 0.86f};
constexpr float kTitleHeight = 0.32f;
constexpr Vector2 kCloseSize{0.62f, 0.62f};
constexpr Vector2 kOkSize{2.0f, 0.8f};

// Where a window's panel stands and which picture it uses. Centre and size are in world units;
// title, ribbon and close button are placed from them, so changing a layout moves those along,
// while contents placed at fixed heights stay where they are.
struct FrameLayout {
    Vector3 centre;
    Vector2 size;
    const char* sprite;
};
// The side windows leave the menu bar and the counters visible.
// How far in from a panel's edge its picture is opaque (past the rounded corners and the frame's
// shadow).
constexpr float kPanelOpaqueInset = 0.35f;
// Reaches from y = 3.9 down to -4.0, so it stops short of the menu bar's top at -4.13. The map
// list takes its top and bottom from these edges and has to be changed with them.
constexpr FrameLayout kSideFrame{{0, -0.05f, 0}, {5.5f, 7.9f}, "ui/panel_tall"};
// Reaches from y = 4.1 down to -4.8 and so covers the row of menu buttons at -4.4, unlike the side
// windows.
constexpr FrameLayout kFullFrame{{0, -0.35f, 0}, {5.5f, 8.9f}, "ui/panel_tall"};
constexpr FrameLayout kConfigFrame{{0, -0.2f, 0}, {5.3f, 8.6f}, "ui/panel_tall"};
constexpr FrameLayout kLanguageFrame{{0, 0.2f, 0}, {4.8f, 6.4f}, "ui/panel_tall"};
constexpr FrameLayout kMsgFrame{{0, 0.4f, 0}, {4.9f, 5.6f}, "ui/panel_box"};
constexpr FrameLayout kLogInFrame{{0, 0.8f, 0}, {4.9f, 4.6f}, "ui/panel_box"};
constexpr FrameLayout kPresentFrame{{0, 0.9f, 0}, {4.6f, 4.0f}, "ui/panel_box"};
constexpr FrameLayout kUnlockFrame{{0, 0.6f, 0}, {4.9f, 5.0f}, "ui/panel_box"};
constexpr FrameLayout kConnectFrame{{0, 0.5f, 0}, {4.4f, 2.0f}, "ui/panel_box"};
constexpr FrameLayout kFailFrame{{0, 0.5f, 0}, {4.6f, 3.2f}, "ui/panel_box"};
// The quit dialogue is built where it stands when open; EscapeGame slides it from above.
constexpr FrameLayout kQuitFrame{{0, EscapeGame::kShownY, 0}, {4.8f, 3.4f}, "ui/panel_box"};

// The settings toggles: one row each, from the top of the settings window's content down; the
// music and effect volume sliders take a row under their toggles.
constexpr float kToggleTopY = 3.2f;
constexpr float kToggleSpacing = 0.42f;
constexpr Vector2 kToggleRowSize{4.5f, 0.4f};
constexpr float kToggleSwitchX = 1.8f;
constexpr Vector2 kToggleSwitchSize{0.76f, 0.38f};
constexpr float kToggleCaptionX = -2.2f;  // left edge
constexpr Vector2 kToggleCaptionSize{3.3f, 0.4f};
constexpr float kToggleCaptionHeight = 0.27f;
// A volume row: its caption, and the bar the finger drags (taller than the bar it shows).
constexpr Vector2 kVolumeCaptionSize{2.3f, 0.36f};
constexpr float kVolumeCaptionHeight = 0.24f;
// The bar is 2.0 wide and so runs from x = 0.17 to 2.17. The caption beside it, 2.3 wide from
// -2.2, ends at 0.1, just before the bar begins.
constexpr float kVolumeBarX = 1.17f;
constexpr Vector2 kVolumeTouchSize{2.0f, 0.4f};
constexpr Vector2 kVolumeBarSize{2.0f, 0.18f};
constexpr float kVolumeKnobSize = 0.34f;
constexpr Color kVolumeFillColor{0.42f, 0.76f, 0.29f, 1};  // the green of a switch that is on

// The middle of the panel's top edge, from which title and close button are measured. For
// kSideFrame that is -0.05 + 7.9 / 2 = 3.9.
Vector3 TopOf(const FrameLayout& f) {
    return f.centre + Vector3{0, f.size.y * 0.5f, 0};
}

// --- building blocks -------------------------------------------------------------------------

void Localize(GameObject* label, std::string_view key) {
    label->AddComponent<LocalizedText>()->key.assign(key);
}

// Uses the Button already on the object, as on those from kit::PushButton, and adds one only to
// plain pictures. The callback is added to the listeners, not put in place of them, so a second
// call on the same object makes one click run both.
Button* ClickButton(GameObject* o, std::function<void()> onClick) {
    auto* button = o->GetComponent<Button>();
    if (!button) button = o->AddComponent<Button>();
    button->onClick.AddListener(std::move(onClick));
    return button;
}

// A pill button with a localized caption.
Button* CaptionButton(World& world, GameObject* parent, std::string_view name, Vector3 at, Vector2 size,
                      std::string_view sprite, std::string_view key, std::function<void()> onClick) {
    // The button is made with an empty text, and the key goes to its child named "Text". That name
    // has to match what kit::PushButton creates, because the result of Find is used directly.
    GameObject* o = kit::PushButton(world, parent, name, at, size, sprite, "", "latin_dynamic");
    Localize(&o->transform().Find("Text")->gameObject(), key);
    return ClickButton(o, std::move(onClick));
}

// A picture without a sprite, tinted with the dim colour and larger than the screen. It serves
// both as the fixed dim inside a window and as the base of the fading back panels.
GameObject* Dim(World& world, GameObject* parent, std::string_view name) {
    GameObject* o = kit::Picture(world, parent, name, {0, 0, 0}, kCoverSize, "", kDimColor);
    o->GetComponent<UIRect>()->raycastTarget = true;  // nothing under it takes the touch
    return o;
}

// A dimming back panel whose group opacity the UI manager fades; transparent until then.
CanvasGroup* BackPanel(World& world, GameObject* canvas, std::string_view name) {
    // The panel is both inactive and at alpha 0, so showing it takes two steps: activating the
    // object and raising the group's alpha. Being inactive, it also takes no touches while its
    // window is closed.
    GameObject* o = Dim(world, canvas, name);
    auto* group = o->AddComponent<CanvasGroup>();
    group->alpha = 0;
    o->SetActive(false);
    return group;
}

// The frame every window starts from: an empty holder at the canvas origin (so that a slide of
// its local x moves the whole window), the panel, the title on its ribbon and, when given, the
// close button at the top right.
GameObject* Frame(World& world, GameObject* parent, std::string_view name, const FrameLayout& layout,
                  std::string_view titleKey, std::function<void()> onClose, bool dim) {
    // The holder stays at the origin while its children are placed in world units, so a layout's
    // centre is where the panel appears as long as the holder has not been moved. Children are
    // made from back to front: dim, panel, ribbon, title, close button.
    GameObject* window = world.CreateObject(name, parent);
    window->transform().SetLocalPosition({0, 0, 0});
    // The dim is a child of the window, so it is shown, hidden and moved with it. Windows that
    // have a back panel of their own, or whose parent already holds a dim, pass false to avoid
    // darkening twice.
    if (dim) Dim(world, window, "Dim");
    GameObject* panel = kit::Picture(world, window, "Panel", layout.centre, layout.size, layout.sprite);
    // Without this, a tap between the window's buttons would go through the panel to whatever lies
    // below, which matters most for windows built without a dim.
    panel->GetComponent<UIRect>()->raycastTarget = true;
    // Inside its rounded border the panel hides the field under it.
    panel->GetComponent<Image>()->opaqueInset = kPanelOpaqueInset;
    const Vector3 top = TopOf(layout);
    if (!titleKey.empty()) {
        // The ribbon is 0.86 high and centred 0.1 below the panel's top edge, so it stands out
        // 0.33 above it. An empty title key leaves out ribbon and title together.
        kit::Picture(world, window, "Ribbon", top + Vector3{0, -0.1f, 0}, kRibbonSize, "ui/title_ribbon");
        kit::LocalizedLabel(world, window, "Title", top + Vector3{0, -0.03f, 0}, {kRibbonSize.x - 0.9f, 0.5f},
                            titleKey, kTitleHeight, kTitleColor);
    }
    if (onClose) {
        // The centre lies 0.33 in from both edges, so the 0.62 button ends 0.02 inside the corner.
        // For kSideFrame that gives x = 2.75 - 0.33 = 2.42 and y = 3.9 - 0.33 = 3.57.
        const Vector3 at{layout.centre.x + layout.size.x * 0.5f - 0.33f, top.y - 0.33f, 0};
        GameObject* close = kit::Picture(world, window, "Button_Close", at, kCloseSize, "ui/button_close");
        close->GetComponent<UIRect>()->raycastTarget = true;
        ClickButton(close, std::move(onClose));
    }
    return window;
}

// A round menu button: plate (tinted while its window is open), icon and caption "Text".
Button* MenuButton(World& world, GameObject* parent, std::string_view name, Vector3 at, std::string_view icon,
                   std::string_view captionKey, std::function<void()> onClick) {
    // Icon and caption are children of the plate but get world positions, so all three are placed
    // from the same point. The plate holds the Button, and its rect is the one marked for touches.
    GameObject* o = kit::Picture(world, parent, name, at, kMenuButtonSize, "ui/menu_button");
    o->GetComponent<UIRect>()->raycastTarget = true;
    kit::Picture(world, o, "Icon", at, kMenuIconSize, icon);
    kit::LocalizedLabel(world, o, "Text", at + Vector3{0, -kMenuCaptionDrop, 0}, kMenuCaptionSize, captionKey,
                        kMenuCaptionHeight, kMenuCaptionColor);
    return ClickButton(o, std::move(onClick));
}

// A settings row: the whole row takes the touch; the switch shows off, with "Checkmark" over it
// while on.
Toggle* SettingsToggle(World& world, GameObject* content, std::string_view name, float y,
                       std::string_view key, std::function<void(bool)> onChange) {
    GameObject* row = world.CreateObject(name, content);
    row->transform().SetPosition({0, y, 0});
    // The row has no picture of its own, so it needs a rect to be touched at all. At 4.5 wide it
    // spans both the caption and the switch.
    EnsureRect(*row, kToggleRowSize)->raycastTarget = true;
    auto* toggle = row->AddComponent<Toggle>();
    kit::Picture(world, row, "Background", {kToggleSwitchX, y, 0}, kToggleSwitchSize, "ui/switch_off");
    kit::Picture(world, row, "Checkmark", {kToggleSwitchX, y, 0}, kToggleSwitchSize, "ui/switch_on");
    // Labels are placed by their centre, so the left edge has to be converted: -2.2 + 3.3 / 2 =
    // -0.55. The volume rows start from the same edge, which keeps all captions in one column.
    kit::LocalizedLabel(world, row, "Label", {kToggleCaptionX + kToggleCaptionSize.x * 0.5f, y, 0},
                        kToggleCaptionSize, key, kToggleCaptionHeight, kBodyColor,
                        TextLabel::Alignment::Left);
    // The switch is redrawn before the handler runs, so the picture already matches the new value
    // whatever the handler does next. Capturing the toggle's pointer is sound because the listener
    // belongs to that same toggle.
    toggle->onValueChanged.AddListener([toggle, onChange = std::move(onChange)](bool on) {
        UIManager::ShowToggleState(*toggle);
        onChange(on);
    });
    // Adding a listener does not call it, so the switch is drawn once here to match the toggle's
    // starting value.
    UIManager::ShowToggleState(*toggle);
    return toggle;
}

// A volume row: a caption and a bar with a knob that the finger drags along it.
void VolumeRow(World& world, GameObject* content, std::string_view name, float y, std::string_view key,
               VolumeSlider::Channel channel) {
    GameObject* row = world.CreateObject(name, content);
    row->transform().SetPosition({0, y, 0});
    kit::LocalizedLabel(world, row, "Label", {kToggleCaptionX + kVolumeCaptionSize.x * 0.5f, y, 0},
                        kVolumeCaptionSize, key, kVolumeCaptionHeight, kBodyColor,
                        TextLabel::Alignment::Left);
    const Vector3 at{kVolumeBarX, y, 0};
    GameObject* bar = world.CreateObject("Slider", row);
    bar->transform().SetPosition(at);
    // The touch area is 0.4 high around a bar of 0.18, so a finger need not hit the thin bar
    // exactly. It sits on the same object as the Slider.
    EnsureRect(*bar, kVolumeTouchSize)->raycastTarget = true;
    auto* slider = bar->AddComponent<Slider>();
    // The background, the fill and the knob all give up their touches, so that a drag starting on
    // one of them still reaches the slider on the bar.
    kit::Picture(world, bar, "Background", at, kVolumeBarSize, "ui/fever_bar_back")
        ->GetComponent<UIRect>()
        ->raycastTarget = false;
    // Smaller than the background by 0.08 and 0.07, that is 1.92 x 0.11, so a rim of the
    // background stays visible around a full bar.
    GameObject* fill =
        kit::Picture(world, bar, "Fill", at, {kVolumeBarSize.x - 0.08f, kVolumeBarSize.y - 0.07f},
                     "ui/fever_bar_fill", kVolumeFillColor);
    fill->GetComponent<UIRect>()->raycastTarget = false;
    auto* fillImage = fill->GetComponent<Image>();
    // With a horizontal fill the picture is uncovered along its width and not squeezed, so the
    // fill can follow the volume without changing its size.
    fillImage->fillMethod = Image::FillMethod::Horizontal;
    GameObject* knob = kit::Picture(world, bar, "Knob", at, {kVolumeKnobSize, kVolumeKnobSize}, "ui/coin");
    knob->GetComponent<UIRect>()->raycastTarget = false;

    auto* volume = bar->AddComponent<VolumeSlider>();
    volume->channel = channel;
    volume->slider = slider;
    volume->fill = fillImage;
    volume->knob = knob;
    // Measured from the bar's centre, not in world units: -1.0 to 1.0 here, which on the screen is
    // x = 0.17 to 2.17. At the end positions half of the knob sticks out past the bar.
    volume->knobLeftX = -kVolumeBarSize.x * 0.5f;
    volume->knobRightX = kVolumeBarSize.x * 0.5f;
    // Stays last, so that channel, slider, fill and knob are set by the time it runs.
    volume->Connect();
}

// --- the parts of the screen -----------------------------------------------------------------

void BuildMenu(World& world, GameObject* canvas, UIManager* ui) {
    GameObject* bar = kit::Picture(world, canvas, "MenuBar", kMenuBarAt, kMenuBarSize, "ui/menu_bar");
    bar->GetComponent<UIRect>()->raycastTarget = true;  // taps on the bar do not reach the field
    // One menu button. The last field is a pointer to the manager's method that the button calls,
    // which lets one loop wire up all of them.
    struct Entry {
        const char* name;
        const char* icon;
        const char* key;
        void (UIManager::*open)();
    };
    // The order here is the order on the screen from left to right, and also the index by which
    // single buttons are picked out after the loop.
    static constexpr Entry kEntries[] = {
        {"Button_Upgrade", "ui/icon_upgrade", "UI_MENU_UPGRADE", &UIManager::OnButton_Upgrade},
        {"Button_Map", "ui/icon_map", "UI_MENU_MAP", &UIManager::OnButton_Map},
        {"Button_Mission", "ui/icon_mission", "UI_MENU_MISSION", &UIManager::OnButton_Mission},
        {"Button_Guardian", "ui/icon_guardian", "UI_MENU_GUARDIAN", &UIManager::OnButton_Guardian},
        {"Button_Shop", "ui/icon_shop", "UI_MENU_SHOP", &UIManager::OnButton_Shop},
    };
    constexpr int n = static_cast<int>(std::size(kEntries));
    Button* buttons[n] = {};
    for (int i = 0; i < n; ++i) {
        const Entry& e = kEntries[i];
        // Centres the row on x = 0 for any number of entries. With five, the first gets (0 - 2) *
        // 1.1 = -2.2, the third 0 and the last 2.2.
        const float x = (static_cast<float>(i) - static_cast<float>(n - 1) * 0.5f) * kMenuSpacing;
        auto open = e.open;
        buttons[i] = MenuButton(world, bar, e.name, {x, kMenuButtonY, 0}, e.icon, e.key,
                                [ui, open] { (ui->*open)(); });
    }
    // These indices follow the table: an entry put in front of Upgrade or Map would hand the
    // manager the wrong button without an error.
    ui->_button_Upgrade = buttons[0];
    ui->_button_Map = buttons[1];

    GameObject* config =
        kit::Picture(world, canvas, "Button_Config", kConfigButtonAt, kCornerButtonSize, "ui/menu_button");
    config->GetComponent<UIRect>()->raycastTarget = true;
    kit::Picture(world, config, "Icon", kConfigButtonAt, kCornerButtonSize * 0.72f, "ui/icon_settings");
    ClickButton(config, [ui] { ui->OnButton_Config(); });
    ui->_configButton = config;

    // Children in this order: the Japanese caption (child 2) is set smaller at start.
    GameObject* collection = kit::Picture(world, canvas, "Button_Collection", kCollectionButtonAt,
                                          kCornerButtonSize, "ui/menu_button");
    collection->GetComponent<UIRect>()->raycastTarget = true;
    kit::Picture(world, collection, "Icon", kCollectionButtonAt + Vector3{0, 0.05f, 0},
                 kCornerButtonSize * 0.66f, "ui/icon_collection");
    // The owned kinds out of all kinds, on a badge across the plate's lower edge.
    GameObject* count = kit::Picture(world, collection, "Text_Count",
                                     kCollectionButtonAt + Vector3{0, -0.3f, 0}, {0.74f, 0.27f}, "ui/badge");
    // Shares its object with the badge picture, so the number moves with its plate. The text is a
    // starting value until the collection window writes the real count.
    auto* countLabel = count->AddComponent<TextLabel>();
    countLabel->text = "0/0";
    countLabel->fontId = "latin";
    countLabel->fontSize = 0.17f;
    // The caption sits on a plate of its own, to read on every background.
    GameObject* caption = kit::Picture(world, collection, "Text", kCollectionButtonAt + Vector3{0, -0.6f, 0},
                                       Vector2{0.84f, 0.25f}, "ui/badge");
    auto* captionLabel = caption->AddComponent<TextLabel>();
    captionLabel->fontId = "latin_dynamic";
    captionLabel->fontSize = kMenuCaptionHeight;
    captionLabel->color = kMenuCaptionColor;
    Localize(caption, "UI_MENU_COLLECTION");
    ClickButton(collection, [ui] { ui->OnButton_CollectionBox(); });
    ui->_collectionButton = collection;
    // The collection window has to exist before the menu is built. If it is missing, the count is
    // silently left unconnected and the badge keeps showing "0/0".
    if (GameObject* o = world.Find("CollectionWindow"))
        if (auto* c = o->GetComponent<CollectionWindow>()) c->_textIconTitle = countLabel;
}

// Each back panel is created just before its window, so it lies under that window and over
// everything built earlier. The upgrade and map windows have none, which leaves the field beside
// them bright and open to touches.
void BuildSlidingWindows(World& world, GameObject* canvas, UIManager* ui) {
    ui->_upgradeWindow = Frame(
        world, canvas, "Window_Upgrade", kSideFrame, "UI_MENU_UPGRADE",
        [ui] { ui->OnButton_Upgrade_Close(); }, false);
    ui->_mapWindow = Frame(
        world, canvas, "Window_Map", kSideFrame, "UI_MENU_MAP", [ui] { ui->OnButton_Map_Close(); }, false);

    ui->_missionWindow_Back = BackPanel(world, canvas, "Window_Mission_Back");
    ui->_missionWindow = Frame(
        world, canvas, "Window_Mission", kFullFrame, "UI_MENU_MISSION",
        [ui] { ui->OnButton_Mission_Close(); }, false);
    ui->_guardianWindow_Back = BackPanel(world, canvas, "Window_Guardian_Back");
    ui->_guardianWindow = Frame(
        world, canvas, "Window_Guardian", kFullFrame, "UI_MENU_GUARDIAN",
        [ui] { ui->OnButton_Guardian_Close(); }, false);
    ui->_shopWindow_Back = BackPanel(world, canvas, "Window_Shop_Back");
    ui->_shopWindow = Frame(
        world, canvas, "Window_Shop", kFullFrame, "UI_MENU_SHOP", [ui] { ui->OnButton_Shop_Close(); }, false);
    ui->_collectionWindow_Back = BackPanel(world, canvas, "Window_Collection_Back");
    ui->_collectionWindow_Frame = Frame(
        world, canvas, "Window_Collection", kFullFrame, "UI_MENU_COLLECTION",
        [ui] { ui->OnButton_CollectionBox_Close(); }, false);
}

void BuildSettings(World& world, GameObject* canvas, UIManager* ui) {
    ui->_configWindow = Frame(
        world, canvas, "Window_Config", kConfigFrame, "UI_TITLE_SETTINGS",
        [ui] { ui->OnButton_Config_Close(); }, true);
    GameObject* content = world.CreateObject("Content", ui->_configWindow);
    // One settings switch: the handler that gets the new value and the manager's field in which
    // the finished toggle is stored, both as member pointers so that the loop needs no case for
    // each switch.
    struct Entry {
        const char* name;
        const char* key;
        void (UIManager::*handler)(bool);
        Toggle* UIManager::*field;
    };
    static constexpr Entry kToggles[] = {
        {"Toggle_Music", "UI_TOGGLE_MUSIC", &UIManager::OnToggle_Music, &UIManager::_toggle_Music},
        {"Toggle_Sound", "UI_TOGGLE_SOUND", &UIManager::OnToggle_Sound, &UIManager::_toggle_Sound},
        {"Toggle_CoinEffect", "UI_TOGGLE_COINFX", &UIManager::OnToggle_CoinFX, &UIManager::_toggle_CoinFX},
        {"Toggle_GuardianMove", "UI_TOGGLE_GUARDIANMOVE", &UIManager::OnToggle_GuardianMove,
         &UIManager::_toggle_GuardianMove},
        {"Toggle_BatterySave", "UI_TOGGLE_BATTERY", &UIManager::OnToggle_Battery,
         &UIManager::_toggle_Battery},
    };
    float y = kToggleTopY;
    for (const Entry& e : kToggles) {
        auto handler = e.handler;
        ui->*e.field =
            SettingsToggle(world, content, e.name, y, e.key, [ui, handler](bool on) { (ui->*handler)(on); });
        y -= kToggleSpacing;
        // Music and sound get a second row, so y steps down twice for them. The switches end up at
        // 3.2, 2.36, 1.52, 1.10 and 0.68, with the volume rows at 2.78 and 1.94.
        if (e.field == &UIManager::_toggle_Music || e.field == &UIManager::_toggle_Sound) {
            const bool music = e.field == &UIManager::_toggle_Music;
            VolumeRow(world, content, music ? "Volume_Music" : "Volume_Sound", y,
                      music ? "UI_VOLUME_MUSIC" : "UI_VOLUME_SOUND",
                      music ? VolumeSlider::Channel::Music : VolumeSlider::Channel::Sound);
            y -= kToggleSpacing;
        }
    }

    ui->_languageWindow = Frame(
        world, canvas, "Window_Language", kLanguageFrame, "UI_TITLE_LANGUAGE",
        [ui] { ui->OnButton_LanguageWindow_Close(); }, true);
    world.CreateObject("Content", ui->_languageWindow);

    // Both message boxes use the same layout and get just a frame here: title, close button and
    // dim, with no content.
    ui->_msgBox_Rebirth = Frame(
        world, canvas, "MsgBox_Rebirth", kMsgFrame, "UI_TITLE_REBIRTH",
        [ui] { ui->OnButton_RebirthBox_Close(); }, true);
    ui->_msgBox_Stat = Frame(
        world, canvas, "MsgBox_Stat", kMsgFrame, "UI_TITLE_STAT", [ui] { ui->OnButton_Stat_Close(); }, true);
}

// An icon and its amount, on one line, centred together whatever the amount's length.
TextLabel* AmountLine(World& world, GameObject* parent, std::string_view name, float y, std::string_view icon,
                      float height) {
    // Gives back the label, so the caller can keep it and write the amount later. The text starts
    // empty.
    GameObject* line = world.CreateObject(name, parent);
    line->transform().SetPosition({0, y, 0});
    GameObject* picture =
        kit::Picture(world, line, "Icon", {-1.3f, y, 0}, {height * 1.5f, height * 1.5f}, icon);
    GameObject* text = kit::Label(world, line, "Text", {0.35f, y, 0}, {2.8f, height * 1.4f}, "", "latin",
                                  height, TextLabel::Alignment::Left, kBodyColor);
    // The positions given to icon and text above are a starting point; this component gets both
    // and the gap between them, since the centring depends on how wide the amount turns out. All
    // sizes follow from height: 0.36 gives an icon of 0.54 and a gap of 0.126.
    auto* layout = line->AddComponent<IconTextLine>();
    layout->icon = picture->GetComponent<UIRect>();
    layout->label = text->GetComponent<TextLabel>();
    layout->gap = height * 0.35f;
    return layout->label;
}

// The reward boxes pass no close callback to Frame and so have no close button: their captioned
// button is the way out, which makes sure that its handler runs when the player leaves the box.
void BuildRewardBoxes(World& world, GameObject* canvas, UIManager* ui) {
    // The offline reward.
    GameObject* logIn = Frame(world, canvas, "MsgBox_LogIn", kLogInFrame, "UI_TITLE_LOGIN", nullptr, true);
    const Vector3 c = kLogInFrame.centre;
    kit::LocalizedLabel(world, logIn, "Text_Desc", c + Vector3{0, 1.45f, 0}, {4.3f, 0.7f}, "UI_LOGIN_DESC",
                        0.25f, kBodyColor);
    ui->_text_LogInGold = AmountLine(world, logIn, "Gold", c.y + 0.65f, "ui/coin", 0.36f);
    ui->_text_LogInGem = AmountLine(world, logIn, "Gem", c.y - 0.1f, "ui/gem", 0.36f);
    CaptionButton(world, logIn, "Button_Ok", c + Vector3{0, -1.45f, 0}, kOkSize, "ui/button", "UI_BUTTON_OK",
                  [ui] { ui->OnButton_LogInBox_Close(); });
    ui->_msgBox_LogIn = logIn;

    // The reward box: "Window" holds "Gem" and "Gold", one of them shown.
    GameObject* present = world.CreateObject("MsgBox_Present", canvas);
    // The dim hangs on the outer holder, so the frame inside is built without one. The field keeps
    // the holder, because hiding just the inner window would leave the screen dark.
    Dim(world, present, "Dim");
    GameObject* window = Frame(world, present, "Window", kPresentFrame, "UI_TITLE_REWARD", nullptr, false);
    const Vector3 p = kPresentFrame.centre;
    for (const char* kind : {"Gem", "Gold"}) {
        // Comparing as string_view compares the characters; comparing the two char pointers would
        // depend on where the literals are stored.
        const bool gem = std::string_view(kind) == "Gem";
        GameObject* line = world.CreateObject(kind, window);
        line->transform().SetPosition(p);
        kit::Picture(world, line, "Icon", p + Vector3{0, 0.55f, 0}, {1.0f, 1.0f}, gem ? "ui/gem" : "ui/coin");
        GameObject* text = kit::Label(world, line, "Text", p + Vector3{0, -0.3f, 0}, {4.0f, 0.7f}, "",
                                      "latin", 0.5f, TextLabel::Alignment::Center, kBodyColor);
        // Just the gem amount is kept in a field. The gold amount has to be reached through the
        // names "Window", "Gold" and "Text", so these names cannot be changed freely.
        if (gem) ui->_text_GemReward = text->GetComponent<TextLabel>();
    }
    CaptionButton(world, window, "Button_Ok", p + Vector3{0, -1.3f, 0}, kOkSize, "ui/button", "UI_BUTTON_OK",
                  [ui] { ui->OnButton_Jam_20_Close(); });
    ui->_msgBox_Present = present;

    // The magic-key announcement; the tutorial takes its button over (the gift).
    GameObject* unlock = world.CreateObject("MsgBox_Unlock_MagicKey", canvas);
    Dim(world, unlock, "Dim");
    GameObject* unlockWindow =
        Frame(world, unlock, "Window", kUnlockFrame, "UI_TITLE_MAGICKEY", nullptr, false);
    const Vector3 u = kUnlockFrame.centre;
    kit::LocalizedLabel(world, unlockWindow, "Text_Desc", u + Vector3{0, 1.15f, 0}, {4.3f, 1.2f},
                        "UI_MAGICKEY_DESC", 0.26f, kBodyColor);
    // The gift's chest of keys and gems between its two amounts.
    kit::Picture(world, unlockWindow, "Gift", u + Vector3{0, -0.15f, 0}, {1.6f, 1.28f}, "ui/key_gift");
    kit::Picture(world, unlockWindow, "Gem", u + Vector3{-1.45f, 0.05f, 0}, {0.7f, 0.7f}, "ui/gem");
    // The amounts are fixed texts and nothing here ties them to what is handed out, so a change to
    // the gift needs a change to "x1000" and "x150" as well.
    kit::Label(world, unlockWindow, "Text_Gem", u + Vector3{-1.45f, -0.5f, 0}, {1.2f, 0.4f}, "x1000", "latin",
               0.3f, TextLabel::Alignment::Center, kBodyColor);
    kit::Picture(world, unlockWindow, "Key", u + Vector3{1.45f, 0.05f, 0}, {0.7f, 0.7f}, "popup/key");
    kit::Label(world, unlockWindow, "Text_Key", u + Vector3{1.45f, -0.5f, 0}, {1.2f, 0.4f}, "x150", "latin",
               0.3f, TextLabel::Alignment::Center, kBodyColor);
    ui->_button_MagicKey_Unlocked_Ok =
        CaptionButton(world, unlockWindow, "Button_Get", u + Vector3{0, -1.6f, 0}, kOkSize, "ui/button",
                      "UI_BUTTON_GET", [ui] { ui->OnButton_UnlockMagicKey_Close(); });
    ui->_msgBox_Unlock_MagicKey = unlock;

    // Shown and hidden on request.
    GameObject* connect = Frame(world, canvas, "Window_Connect", kConnectFrame, "", nullptr, true);
    // This window has neither title nor button, and its dim takes the touches, so the player
    // cannot dismiss it: the code that shows it must also hide it.
    kit::LocalizedLabel(world, connect, "Text", kConnectFrame.centre, {4.0f, 0.6f}, "UI_CONNECTING", 0.3f,
                        kBodyColor);
    ui->_connect_Window = connect;
    GameObject* fail = Frame(world, canvas, "Window_Fail", kFailFrame, "", nullptr, true);
    kit::LocalizedLabel(world, fail, "Text", kFailFrame.centre + Vector3{0, 0.5f, 0}, {4.0f, 1.2f},
                        "UI_FAIL_MSG", 0.28f, kBodyColor);
    CaptionButton(world, fail, "Button_Ok", kFailFrame.centre + Vector3{0, -0.85f, 0}, kOkSize, "ui/button",
                  "UI_BUTTON_OK", [ui] { ui->Close_FailWindow(); });
    ui->_fail_Window = fail;
}

void BuildQuitDialogue(World& world, GameObject* canvas, UIManager* ui) {
    // The dialogue's logic lives on this object, so it must exist before the windows are built.
    // Without it the error is logged and the dialogue left out, while the rest of the screen stays
    // usable.
    GameObject* gameManager = world.Find("Game Manager");
    if (!gameManager) {
        Log::Error("[MainWindows] no \"Game Manager\" for the quit dialogue");
        return;
    }
    // Adds a new component on each call, so the windows are meant to be built once per world.
    auto* escape = gameManager->AddComponent<EscapeGame>();
    escape->_uiManager = ui;
    escape->_window_GameQuit_Back = BackPanel(world, canvas, "Window_GameQuit_Back");

    // Not made with Frame, whose holder stays at the origin. This holder stands at the panel's own
    // centre, so its y is the height of the dialogue and can be compared directly with
    // EscapeGame::kShownY when it slides.
    GameObject* window = world.CreateObject("Window_GameQuit", canvas);
    window->transform().SetPosition(kQuitFrame.centre);
    const Vector3 c = kQuitFrame.centre;
    GameObject* panel = kit::Picture(world, window, "Panel", c, kQuitFrame.size, kQuitFrame.sprite);
    panel->GetComponent<UIRect>()->raycastTarget = true;
    const Vector3 top = TopOf(kQuitFrame);
    kit::Picture(world, window, "Ribbon", top + Vector3{0, -0.1f, 0}, kRibbonSize, "ui/title_ribbon");
    kit::LocalizedLabel(world, window, "Title", top + Vector3{0, -0.03f, 0}, {kRibbonSize.x - 0.9f, 0.5f},
                        "UI_QUIT_TITLE", kTitleHeight, kTitleColor);
    kit::LocalizedLabel(world, window, "Text_Desc", c + Vector3{0, 0.45f, 0}, {4.2f, 0.9f}, "UI_QUIT_DESC",
                        0.26f, kBodyColor);
    // The two buttons are 1.8 wide at x = -1.1 and 1.1, which leaves 0.4 between them and 0.4 to
    // either side of the 4.8 wide panel.
    CaptionButton(world, window, "Button_Yes", c + Vector3{-1.1f, -0.8f, 0}, {1.8f, 0.75f}, "ui/button_red",
                  "UI_BUTTON_YES", [escape] { escape->OnButton_Yes(); });
    CaptionButton(world, window, "Button_No", c + Vector3{1.1f, -0.8f, 0}, {1.8f, 0.75f}, "ui/button",
                  "UI_BUTTON_NO", [escape] { escape->OnButton_No(); });
    // Hidden here because this function runs after the pass that hides the manager's windows.
    window->SetActive(false);
    escape->_window_GameQuit = window;
}

}  // namespace

void BuildMainWindows(World& world, GameObject* canvas, UIManager* ui) {
    // With either pointer missing nothing is built at all, so there is no half-made screen whose
    // buttons would call into a null manager.
    if (!canvas || !ui) {
        Log::Error("[MainWindows] BuildMainWindows() needs the canvas and the UI manager");
        return;
    }
    // Drawn in this order: the menu under every window, the quit dialogue over all of them.
    BuildMenu(world, canvas, ui);
    BuildSlidingWindows(world, canvas, ui);
    BuildSettings(world, canvas, ui);
    // The last builder before the hiding pass. That pass works on the windows already stored in
    // the manager, so a new window of the manager's has to be built above it or hide itself.
    BuildRewardBoxes(world, canvas, ui);
    // Every window the UI manager knows starts hidden.
    for (const WindowStack::Window& entry : ui->Windows().windows())
        if (GameObject* window = entry.window()) window->SetActive(false);
    BuildQuitDialogue(world, canvas, ui);
}

// Needs a valid canvas and manager, and has to run after BuildMainWindows so that the quit
// dialogue's back panel can be found. Taking that panel's index pushes the dialogue up: if the
// panel is child 20, this window becomes 20 and the panel 21. Without a quit dialogue the window
// simply stays the last child.
GameObject* BuildCheatWindowFrame(World& world, GameObject* canvas, UIManager* ui) {
    ui->_cheatWindow = Frame(
        world, canvas, "Window_Cheat", kConfigFrame, "UI_TITLE_CHEAT", [ui] { ui->OnButton_Cheat_Close(); },
        true);
    // Under the quit dialogue, which the back key still opens over the panel.
    if (Transform* quit = canvas->transform().Find("Window_GameQuit_Back"))
        ui->_cheatWindow->transform().SetSiblingIndex(quit->GetSiblingIndex());
    // Built after the general hiding pass, so it has to be hidden here.
    ui->_cheatWindow->SetActive(false);
    return ui->_cheatWindow;
}

}  // namespace nc
