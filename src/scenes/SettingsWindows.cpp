/*
 * Fills the settings, language, rebirth and statistics windows with their widgets, and builds the
 * layers that lie over the game: message boxes, fades, the rebirth run's effect and optional
 * developer aids. The builders create labels and buttons through the kit, then store them in the
 * fields of the window components, which do the work at run time. BuildSettingsContent expects the
 * empty windows to exist already, and BuildScreenServices expects the canvas, the pool hub and the
 * game manager. Both can be called again without building twice. Values come from two data files,
 * read in full before they are used.
 */
#include "scenes/SettingsWindows.h"

#include <functional>
#include <iterator>
#include <string_view>

#include "flow/AlertViewController.h"
#include "flow/AutoClickText.h"
#include "flow/CameraScreenResolution.h"
#include "flow/CanvasScaleController.h"
#include "flow/ClickText.h"
#include "flow/ColorScreen.h"
#include "flow/ConfigWindow.h"
#include "flow/DragCamera.h"
#include "flow/FadeController.h"
#include "flow/FadeIn.h"
#include "flow/FadeOut.h"
#include "flow/FrameCounter.h"
#include "flow/GameManager.h"
#include "flow/LanguageWindow.h"
#include "flow/MessageBox.h"
#include "flow/MessageBox_Cloud.h"
#include "flow/UIManager.h"
#include "online/CloudManager.h"
#include "platform/Log.h"
#include "platform/UIRect.h"
#include "platform/Widgets.h"
#include "progression/RebirthButton.h"
#include "progression/RebirthWindow.h"
#include "progression/Stat_Window.h"
#include "scenes/DataReader.h"
#include "scenes/SceneKit.h"
#include "services/ObjectPoolHub.h"

namespace nc {

namespace {

// Text colours of the windows: the kit's palette.
using kit::kBodyColor;
using kit::kSmallPrintColor;
constexpr Color kBoxTextColor{1, 0.96f, 0.84f, 1};
using kit::kDimColor;
// Full-screen layers are this big: more than any screen shape shows around the canvas.
constexpr Vector2 kCoverSize{40, 40};

// The settings window's own part lies below the toggles (which start at the top of the content).
constexpr float kStatTopY = 0.15f;
// The four statistics lie at 0.15, -0.23, -0.61 and -0.99, just above the button grid, whose rows
// run from -1.45 to -3.10. The rebirth condition at -3.62 and the version at -3.97 follow below,
// so another statistic or grid row means moving what comes after it.
constexpr float kStatSpacing = 0.38f;
constexpr float kStatHeight = 0.26f;
constexpr float kLeftEdgeX = -2.2f;
constexpr float kRightEdgeX = 2.2f;
constexpr Vector2 kStatCaptionSize{2.9f, 0.34f};
constexpr Vector2 kStatValueSize{1.9f, 0.34f};
constexpr float kRebirthDescY = -3.62f;
constexpr float kVersionY = -3.97f;

// The language window: the four entries and OK.
constexpr float kLanguageTopY = 2.2f;
constexpr float kLanguageSpacing = 0.85f;
constexpr Vector2 kLanguageButtonSize{3.2f, 0.66f};
constexpr float kLanguageOkY = -1.9f;
constexpr Vector2 kOkSize{2.0f, 0.8f};

// Each language's name in itself, in a font that has its letters.
struct LanguageEntry {
    const char* name;
    const char* caption;
    const char* fontRole;
};
constexpr LanguageEntry kLanguageEntries[] = {
    {"Button_English", "English", "latin"},
    {"Button_ChineseSimplified", "简体中文", "chinese_simplified"},
    {"Button_ChineseTraditional", "繁體中文", "chinese_traditional"},
    {"Button_Russian", "Русский", "cyrillic"},
};
// Checks the count alone. The order matters as well, because BuildLanguageContent hands an entry's
// index to OnButton_SelectLanguage.
static_assert(std::size(kLanguageEntries) == LanguageWindow::kLanguages.size());

// The first object of that name anywhere in the scene, shown or hidden.
GameObject* FindAnywhere(GameObject& from, std::string_view name) {
    // Goes depth first: an object is tested before its children, and one child's whole subtree
    // before the next child. When a name occurs twice, the first in this order wins.
    if (from.name() == name) return &from;
    for (auto& child : from.children())
        if (GameObject* found = FindAnywhere(*child, name)) return found;
    return nullptr;
}
GameObject* FindAnywhere(World& world, std::string_view name) {
    // Searches the roots in order and gives null when no tree holds the name; callers test for
    // that.
    for (auto& root : world.roots())
        if (GameObject* found = FindAnywhere(*root, name)) return found;
    return nullptr;
}

// A label that starts empty, for a value a window writes later. It returns the component, because
// that is what the windows keep in their fields.
TextLabel* ValueLabel(World& world, GameObject* parent, std::string_view name, Vector3 at, Vector2 size,
                      float height, Color color, TextLabel::Alignment alignment) {
    return kit::Label(world, parent, name, at, size, "", "latin", height, alignment, color)
        ->GetComponent<TextLabel>();
}

using kit::CaptionButton;

// --- the settings window -----------------------------------------------------------------

}  // namespace

// The centre of a grid cell. Columns 0, 1 and 2 lie at x -1.48, 0 and 1.48, and rows go down by
// 0.55, so row 1, column 2 is at (1.48, -2.00).
Vector3 SettingsButtonAt(int row, int column) {
    constexpr float kTopY = -1.45f, kRowSpacing = 0.55f, kColumnSpacing = 1.48f;
    return {(static_cast<float>(column) - 1.0f) * kColumnSpacing,
            kTopY - static_cast<float>(row) * kRowSpacing, 0};
}

namespace {

// The component goes on the window itself while its widgets go under content. Widgets the window
// changes later are stored in its fields; the others are needed here just for the grid list.
void BuildConfigContent(World& world, GameObject* window, GameObject* content) {
    auto* config = window->AddComponent<ConfigWindow>();
    {
        DataReader settings(kSettingsDataFile);
        const SettingsValues v = ReadSettingsData(settings);
        config->_storePageUrl = v.storePageUrl;
        config->_communityPageUrl = v.communityPageUrl;
        // An id the file does not have leaves the component's own value in place; assigning an
        // empty string would wipe it.
        if (v.leaderboardItemsId) config->_leaderboardId_Items = *v.leaderboardItemsId;
        if (v.leaderboardRebirthId) config->_leaderboardId_Rebirth = *v.leaderboardRebirthId;
        if (!settings.ok()) Log::Error("[SettingsWindows] " + settings.error() + "; the pages stay closed");
    }

    struct Stat {
        const char* name;
        const char* key;
        // A pointer to member, so that one table names both the caption's key and the field its
        // value label goes into. A new statistic is then one more line in the table.
        TextLabel* ConfigWindow::*field;
    };
    static constexpr Stat kStats[] = {
        {"GameCount", "CONFIG_GAMECOUNT", &ConfigWindow::_text_GameCount},
        {"TapCount", "CONFIG_TAPCOUNT", &ConfigWindow::_text_TapCount},
        {"RebirthCount", "CONFIG_REBIRTHCOUNT", &ConfigWindow::_text_RebirthCount},
        {"PlayTime", "CONFIG_PLAYTIME", &ConfigWindow::_text_PlayTime},
    };
    float y = kStatTopY;
    for (const Stat& s : kStats) {
        // Positions are centres, so half the width is added to the left edge: -2.2 + 1.45 = -0.75.
        // The value below is set from the right edge in the same way, 2.2 - 0.95 = 1.25.
        kit::LocalizedLabel(world, content, std::string("Label_") + s.name,
                            {kLeftEdgeX + kStatCaptionSize.x * 0.5f, y, 0}, kStatCaptionSize, s.key,
                            kStatHeight, kBodyColor, TextLabel::Alignment::Left);
        config->*s.field = ValueLabel(world, content, std::string("Text_") + s.name,
                                      {kRightEdgeX - kStatValueSize.x * 0.5f, y, 0}, kStatValueSize,
                                      kStatHeight, kBodyColor, TextLabel::Alignment::Right);
        y -= kStatSpacing;
    }

    GameObject* rank =
        CaptionButton(world, content, "Button_Rank", SettingsButtonAt(0, 0), kSettingsButtonSize, "ui/button",
                      "CONFIG_RANK", [config] { config->OnButton_Rank(); });
    config->_button_Rate =
        CaptionButton(world, content, "Button_Rate", SettingsButtonAt(0, 2), kSettingsButtonSize, "ui/button",
                      "CONFIG_RATE", [config] { config->OnButton_Rate(); });
    GameObject* stat =
        CaptionButton(world, content, "Button_Stat", SettingsButtonAt(1, 0), kSettingsButtonSize, "ui/button",
                      "CONFIG_STAT", [config] { config->OnButton_Stat(); });
    config->_button_Language =
        CaptionButton(world, content, "Button_Language", SettingsButtonAt(1, 1), kSettingsButtonSize,
                      "ui/button", "CONFIG_LANGUAGE", [config] { config->OnButton_Language(); });
    config->_button_Rebirth =
        CaptionButton(world, content, "Button_Rebirth", SettingsButtonAt(1, 2), kSettingsButtonSize,
                      "ui/button_red", "CONFIG_REBIRTH", [config] { config->OnButton_Rebirth(); });
    // Always hidden when the window shows; it keeps the last slot.
    config->_button_NaverCafe =
        CaptionButton(world, content, "Button_Community", SettingsButtonAt(3, 2), kSettingsButtonSize,
                      "ui/button", "CONFIG_COMMUNITY", [config] { config->OnButton_NaverCafe(); });
    // The saved game: to the game services' cloud and back, and out and in as text.
    World* w = &world;
    // The cloud buttons look the manager up at the click and not now, so it need not exist while
    // the window is built. They hold the world by pointer, which must therefore outlive the
    // buttons.
    GameObject* cloudSave =
        CaptionButton(world, content, "Button_CloudSave", SettingsButtonAt(2, 0), kSettingsButtonSize,
                      "ui/button", "CONFIG_CLOUD_SAVE", [w] { CloudManager::Instance(*w)->OnButton_Save(); });
    GameObject* cloudLoad =
        CaptionButton(world, content, "Button_CloudLoad", SettingsButtonAt(2, 1), kSettingsButtonSize,
                      "ui/button", "CONFIG_CLOUD_LOAD", [w] { CloudManager::Instance(*w)->OnButton_Load(); });
    GameObject* copySave = CaptionButton(world, content, "Button_CopySave", SettingsButtonAt(2, 2),
                                         kSettingsButtonSize, "ui/button_plain", "CONFIG_COPY_SAVE",
                                         [w] { CloudManager::Instance(*w)->OnButton_CopyToClipboard(); });
    GameObject* pasteSave = CaptionButton(world, content, "Button_PasteSave", SettingsButtonAt(3, 0),
                                          kSettingsButtonSize, "ui/button_plain", "CONFIG_PASTE_SAVE",
                                          [w] { CloudManager::Instance(*w)->OnButton_PasteFromClipboard(); });
    // Made after the others but placed in the second cell of the first row; the list below sets
    // the reading order, not the order of creation.
    GameObject* achievement =
        CaptionButton(world, content, "Button_Achievement", SettingsButtonAt(0, 1), kSettingsButtonSize,
                      "ui/button", "CONFIG_ACHIEVEMENT", [config] { config->OnButton_Achievement(); });
    // The grid in reading order; the window closes the gaps of the hidden ones when it shows.
    config->_gridButtons = {rank,
                            achievement,
                            config->_button_Rate,
                            stat,
                            config->_button_Language,
                            config->_button_Rebirth,
                            cloudSave,
                            cloudLoad,
                            copySave,
                            pasteSave,
                            config->_button_NaverCafe};
    // Twelve slots for eleven buttons, row by row: slot 5 is row 5 / 3 = 1, column 5 % 3 = 2. The
    // cell at row 3, column 1 has no button of its own at first.
    constexpr int kColumns = 3, kRows = 4;
    // The slots are stored as local positions, while SettingsButtonAt gives the place passed to
    // the builder. The first button stands in cell (0, 0), so the difference between the two is
    // the offset of the shared parent and holds for all the buttons in the grid.
    const Vector3 toParent = rank->transform().localPosition() - SettingsButtonAt(0, 0);
    for (int slot = 0; slot < kColumns * kRows; ++slot)
        config->_gridSlots.push_back(SettingsButtonAt(slot / kColumns, slot % kColumns) + toParent);
    // What the rebirth button's own component shows: the condition under it and a sparkle
    // while a rebirth is possible.
    GameObject* desc =
        kit::Label(world, config->_button_Rebirth, "Desc", {0, kRebirthDescY, 0}, {4.5f, 0.34f}, "",
                   "latin_dynamic", 0.22f, TextLabel::Alignment::Center, kSmallPrintColor);
    // Centred 0.1 inside the button's left edge and a little above its middle. As a child of the
    // button it moves along when the grid is closed up, and so does the condition text.
    GameObject* sparkle =
        kit::Picture(world, config->_button_Rebirth, "Particle",
                     SettingsButtonAt(1, 2) + Vector3{-kSettingsButtonSize.x * 0.5f + 0.1f, 0.16f, 0},
                     {0.55f, 0.55f}, "ui/rebirth_particle");
    sparkle->SetActive(false);
    // The component gets the condition label; the sparkle is not passed to it but left as the
    // button's child "Particle".
    auto* rebirth = config->_button_Rebirth->AddComponent<RebirthButton>();
    rebirth->_rebirthDesc = desc->GetComponent<TextLabel>();
    // The settings window refreshes the rebirth button through this function and so needs no
    // pointer to the component itself. Button and window belong to the same tree.
    config->_updateRebirthButton = [rebirth] { rebirth->Update_UI(); };

    // Right-aligned to the same edge as the values above: the centre at 2.2 - 1.0 = 1.2 with a
    // width of 2.0 ends at 2.2.
    config->_text_Version = ValueLabel(world, content, "Text_Version", {kRightEdgeX - 1.0f, kVersionY, 0},
                                       {2.0f, 0.3f}, 0.2f, kSmallPrintColor, TextLabel::Alignment::Right);
}

// --- the rebirth and statistics boxes -------------------------------------------------------

// Both boxes lie in the same frame: a line of totals or rewards at the top, the four permanent
// bonuses below with a "MAX" mark at the end of each, and the buttons at the bottom.
constexpr float kBoxCentreY = 0.4f;
// The contents span 2.2 above and below the centre: they start at 2.6, and the buttons of both
// boxes stand at 0.4 - 2.2 = -1.8.
constexpr float kBoxTopY = kBoxCentreY + 2.2f;
constexpr float kBoxLeftX = -2.05f;
constexpr float kBoxRightX = 2.05f;
constexpr Vector2 kBoxLineSize{3.3f, 0.4f};
constexpr float kBoxLineHeight = 0.25f;
constexpr float kBonusSpacing = 0.5f;
constexpr Vector2 kMarkSize{0.7f, 0.36f};
constexpr Color kMarkColor{0.85f, 0.2f, 0.15f, 1};
constexpr Color kRewardColor{0.55f, 0.2f, 0.7f, 1};

// Carries the eight labels from the shared builder to whichever window takes them. It owns
// nothing; the labels are objects under the box.
struct BonusLines {
    TextLabel *inven = nullptr, *lucky = nullptr, *chestTap = nullptr, *chestGold = nullptr;
    TextLabel *max01 = nullptr, *max02 = nullptr, *max03 = nullptr, *max04 = nullptr;
};

// The heading and the four bonus lines from y down, each with its hidden mark.
BonusLines BuildBonusLines(World& world, GameObject* box, float y) {
    kit::LocalizedLabel(world, box, "Text_Bonus", {0, y, 0}, {4.2f, 0.4f}, "REBIRTH_BONUS", 0.26f,
                        kRewardColor);
    // The heading takes one step too, so a block that starts at y has its lines at y - 0.5, y -
    // 1.0, y - 1.5 and y - 2.0.
    y -= kBonusSpacing;
    BonusLines out;
    struct Line {
        const char* name;
        TextLabel* BonusLines::*text;
        TextLabel* BonusLines::*mark;
        const char* markName;
    };
    // The table decides which mark belongs to which line, and the numbers do not follow the order
    // from top to bottom: the first line, inven, goes with mark 02 and the second, lucky, with
    // mark 01. Sorting the marks by number would put them on the wrong bonus.
    static constexpr Line kLines[] = {
        {"Text_Reward_Inven", &BonusLines::inven, &BonusLines::max02, "Text_Reward_Max_02"},
        {"Text_Reward_Lucky", &BonusLines::lucky, &BonusLines::max01, "Text_Reward_Max_01"},
        {"Text_Reward_ChestTap", &BonusLines::chestTap, &BonusLines::max03, "Text_Reward_Max_03"},
        {"Text_Reward_ChestGold", &BonusLines::chestGold, &BonusLines::max04, "Text_Reward_Max_04"},
    };
    for (const Line& l : kLines) {
        // The text starts at the box's left edge and the mark ends at its right edge, both at the
        // same height, so text and mark read as one line.
        out.*l.text = ValueLabel(world, box, l.name, {kBoxLeftX + kBoxLineSize.x * 0.5f, y, 0}, kBoxLineSize,
                                 kBoxLineHeight, kBodyColor, TextLabel::Alignment::Left);
        GameObject* mark =
            kit::LocalizedLabel(world, box, l.markName, {kBoxRightX - kMarkSize.x * 0.5f, y, 0}, kMarkSize,
                                "REBIRTH_MAX", kBoxLineHeight, kMarkColor, TextLabel::Alignment::Right);
        mark->SetActive(false);
        out.*l.mark = mark->GetComponent<TextLabel>();
        y -= kBonusSpacing;
    }
    return out;
}

// A template because the two window types are separate but have fields of the same names. A window
// type without one of the eight fails to compile.
template <class Box>
void TakeBonusLines(Box* box, const BonusLines& l) {
    box->_text_Reward_Inven = l.inven;
    box->_text_Reward_Lucky = l.lucky;
    box->_text_Reward_ChestTap = l.chestTap;
    box->_text_Reward_ChestGold = l.chestGold;
    box->_text_Reward_Max_01 = l.max01;
    box->_text_Reward_Max_02 = l.max02;
    box->_text_Reward_Max_03 = l.max03;
    box->_text_Reward_Max_04 = l.max04;
}

void BuildRebirthBox(World& world, GameObject* box, UIManager* ui) {
    auto* window = box->AddComponent<RebirthWindow>();
    // From here down: the title at 2.6, the gem and its reward at 2.05, the hidden key label at
    // 1.6, the bonus heading at 1.4 and the four lines from 0.9 to -0.6. That leaves the buttons
    // at -1.8 clear.
    float y = kBoxTopY;
    window->_text_Title = ValueLabel(world, box, "Text_Title", {0, y, 0}, {4.2f, 0.42f}, 0.3f, kBodyColor,
                                     TextLabel::Alignment::Center);
    y -= 0.55f;
    kit::Picture(world, box, "Icon_Gem", {-0.75f, y, 0}, {0.5f, 0.5f}, "ui/gem");
    window->_text_Reward = ValueLabel(world, box, "Text_Reward", {0.5f, y, 0}, {1.8f, 0.46f}, 0.34f,
                                      kRewardColor, TextLabel::Alignment::Left);
    // The run pays no magic keys; the label stays hidden.
    GameObject* key = kit::Label(world, box, "Text_Reward_Key", {0, y - 0.45f, 0}, {2.0f, 0.36f}, "", "latin",
                                 0.26f, TextLabel::Alignment::Center, kRewardColor);
    key->SetActive(false);
    window->_text_Reward_Key = key->GetComponent<TextLabel>();
    y -= 0.65f;
    TakeBonusLines(window, BuildBonusLines(world, box, y));
    const float buttonY = kBoxCentreY - 2.2f;
    const Vector2 buttonSize{1.8f, 0.66f};
    CaptionButton(world, box, "Button_Yes", {-1.05f, buttonY, 0}, buttonSize, "ui/button", "UI_BUTTON_YES",
                  [window] { window->OnButton_Rebirth_Yes(); });
    // Yes goes to the window, which runs the rebirth, while No goes to the UI manager, which
    // closes the box. The caller has checked that ui is not null.
    CaptionButton(world, box, "Button_No", {1.05f, buttonY, 0}, buttonSize, "ui/button_red", "UI_BUTTON_NO",
                  [ui] { ui->OnButton_RebirthBox_Close(); });
}

void BuildStatBox(World& world, GameObject* box, UIManager* ui) {
    auto* window = box->AddComponent<Stat_Window>();
    struct Stat {
        const char* name;
        const char* key;
        TextLabel* Stat_Window::*field;
    };
    // The same captions as in the settings window, without the play time; the fields belong to
    // Stat_Window, so the table cannot be shared.
    static constexpr Stat kStats[] = {
        {"GameCount", "CONFIG_GAMECOUNT", &Stat_Window::_text_GameCount},
        {"TapCount", "CONFIG_TAPCOUNT", &Stat_Window::_text_TapCount},
        {"RebirthCount", "CONFIG_REBIRTHCOUNT", &Stat_Window::_text_RebirthCount},
    };
    float y = kBoxTopY - 0.3f;  // clear of the close button
    for (const Stat& s : kStats) {
        kit::LocalizedLabel(world, box, std::string("Label_") + s.name, {kBoxLeftX + 1.3f, y, 0},
                            {2.6f, 0.4f}, s.key, kBoxLineHeight, kBodyColor, TextLabel::Alignment::Left);
        window->*s.field = ValueLabel(world, box, std::string("Text_") + s.name, {kBoxRightX - 0.8f, y, 0},
                                      {1.6f, 0.4f}, kBoxLineHeight, kBodyColor, TextLabel::Alignment::Right);
        y -= 0.45f;
    }
    // After three statistics, at 2.3, 1.85 and 1.4, the bonus heading comes at 0.95 and its last
    // line at -1.05, still above the button at -1.8.
    TakeBonusLines(window, BuildBonusLines(world, box, y));
    CaptionButton(world, box, "Button_Ok", {0, kBoxCentreY - 2.2f, 0}, kOkSize, "ui/button", "UI_BUTTON_OK",
                  [ui] { ui->OnButton_Stat_Close(); });
}

// --- the language window -----------------------------------------------------------------

void BuildLanguageContent(World& world, GameObject* window, GameObject* content) {
    auto* language = window->AddComponent<LanguageWindow>();
    // The language buttons get a parent of their own, so that _item_Holder contains them and
    // nothing else; the OK button goes directly under content.
    GameObject* holder = world.CreateObject("Items", content);
    language->_item_Holder = holder;
    // The entries come at 2.2, 1.35, 0.5 and -0.35, which leaves OK at -1.9 clear. One more would
    // lie at -1.2 and touch it.
    float y = kLanguageTopY;
    int index = 0;
    for (const LanguageEntry& e : kLanguageEntries) {
        GameObject* b = kit::PushButton(world, holder, e.name, {0, y, 0}, kLanguageButtonSize,
                                        "ui/button_plain", e.caption, e.fontRole);
        // The index is captured by value. By reference, the buttons would all refer to the loop's
        // one variable, which is gone when a click comes.
        b->GetComponent<Button>()->onClick.AddListener(
            [language, index] { language->OnButton_SelectLanguage(index); });
        y -= kLanguageSpacing;
        ++index;
    }
    CaptionButton(world, content, "Button_OK", {0, kLanguageOkY, 0}, kOkSize, "ui/button", "UI_BUTTON_OK",
                  [language] { language->OnButton_OK(); });
}

// --- screen services ----------------------------------------------------------------------

// A full-screen layer under the canvas: it keeps touches off what lies beneath while it shows.
template <class T>
T* ScreenLayer(World& world, GameObject* canvas, std::string_view name, Color color) {
    // Starts with alpha 0 whatever alpha the data gives, and inactive, so building a layer neither
    // flashes a colour nor blocks the game. The component is returned so that the caller can set
    // its duration.
    GameObject* o = kit::Picture(world, canvas, name, {0, 0, 0}, kCoverSize, "", color.WithAlpha(0));
    o->GetComponent<UIRect>()->raycastTarget = true;
    auto* c = o->AddComponent<T>();
    o->SetActive(false);
    return c;
}

// ReadBox fills this by position, so the order of the members is part of its use: place, size,
// then text height.
struct BoxValues {
    Vector3 position, size;
    float textHeight = 0.3f;
};

// Reads the three values of one box below a common path: with "messageBoxes.alert" the first is
// "messageBoxes.alert.position". The text height is read with the bounds 0.1 and 1.0.
BoxValues ReadBox(DataReader& data, const std::string& at) {
    return {data.Vec(at + ".position"), data.Vec(at + ".size"), data.Float(at + ".textHeight", 0.1f, 1.0f)};
}

// Every value of data/screen.json, as the builder uses it.
struct ScreenValues {
    bool flexible = true;
    float adaptPosition = 0;
    BoxValues alert, googleLogin;
    Vector3 cloudSize;
    Color fadeColor = Color::Black(), colorScreen = Color::Black();
    float fadeOutSeconds = 0, fadeInSeconds = 0, colorScreenSeconds = 0, overlaySeconds = 0;
    std::string overlayTexture;
    bool frameCounter = false, dragCamera = false;
    float dragSpeed = 0;
};

// The reads return plain values and problems gather in the reader, so a caller asks data.ok()
// afterwards. The builder and CheckScreenData both go through here, which keeps a check and the
// running game in agreement about names and ranges.
ScreenValues ReadScreenData(DataReader& data) {
    ScreenValues v;
    v.flexible = data.Bool("camera.flexible");
    v.adaptPosition = data.Float("camera.adaptPosition", -1.0f, 1.0f);
    v.alert = ReadBox(data, "messageBoxes.alert");
    v.googleLogin = ReadBox(data, "messageBoxes.googleLogin");
    v.cloudSize = data.Vec("messageBoxes.cloud.size");
    v.fadeColor = data.ColorHex("fades.color");
    v.colorScreen = data.ColorHex("fades.colorScreen");
    v.fadeOutSeconds = data.Float("fades.fadeOutSeconds", 0.0f, 60.0f);
    v.fadeInSeconds = data.Float("fades.fadeInSeconds", 0.0f, 60.0f);
    v.colorScreenSeconds = data.Float("fades.colorScreenSeconds", 0.0f, 60.0f);
    v.overlayTexture = data.Sprite("fades.overlayTexture", true);
    v.overlaySeconds = data.Float("fades.overlaySeconds", 0.0f, 60.0f);
    v.frameCounter = data.Bool("developer.frameCounter");
    v.dragCamera = data.Bool("developer.dragCamera");
    v.dragSpeed = data.Float("developer.dragSpeed", 0.0f, 1.0f);
    // Must stay after the last read, because it judges by what has been read up to then. A new key
    // in the file needs its read above this line.
    data.RejectUnread();
    return v;
}

// A small box with one line of text. The label is 0.3 narrower and 0.1 lower than the box, which
// keeps the text off its border.
MessageBox* FloatingBox(World& world, GameObject* canvas, std::string_view name, const BoxValues& v) {
    GameObject* o = kit::Picture(world, canvas, name, v.position, {v.size.x, v.size.y}, "ui/msg_box");
    GameObject* text =
        kit::Label(world, o, "Text", v.position + Vector3{0, 0.02f, 0}, {v.size.x - 0.3f, v.size.y - 0.1f},
                   "", "latin_dynamic", v.textHeight, TextLabel::Alignment::Center, kBoxTextColor);
    auto* box = o->AddComponent<MessageBox>();
    box->_text_Msg = text->GetComponent<TextLabel>();
    // The component keeps the box's place from the data, besides the object's own position.
    box->_pos = v.position;
    o->SetActive(false);
    return box;
}

// Makes the save box and the load box, which differ in the question and in the closing text. The
// three descriptions stand for asking, connecting and done; their areas overlap, so they are not
// for showing together.
MessageBox_Cloud* CloudBox(World& world, GameObject* canvas, std::string_view name,
                           std::string_view questionKey, std::string_view doneKey, Vector2 size) {
    GameObject* o = world.CreateObject(name, canvas);
    o->transform().SetLocalPosition({0, 0, 0});
    GameObject* dim = kit::Picture(world, o, "Dim", {0, 0, 0}, kCoverSize, "", kDimColor);
    // The veil and the panel both take touches, so a tap beside the buttons does not reach the
    // game underneath.
    dim->GetComponent<UIRect>()->raycastTarget = true;
    GameObject* panel = kit::Picture(world, o, "Panel", {0, 0.5f, 0}, size, "ui/panel_box");
    panel->GetComponent<UIRect>()->raycastTarget = true;
    auto* box = o->AddComponent<MessageBox_Cloud>();
    const Vector2 textSize{size.x - 0.5f, 1.2f};
    const auto align = TextLabel::Alignment::Center;
    box->_Desc_01 = kit::LocalizedLabel(world, o, "Desc_01", {0, 1.25f, 0}, textSize, questionKey, 0.27f,
                                        kBodyColor, align);
    box->_Desc_02 = kit::LocalizedLabel(world, o, "Desc_02", {0, 0.7f, 0}, textSize, "UI_CONNECTING", 0.3f,
                                        kBodyColor, align);
    box->_Desc_03 =
        kit::LocalizedLabel(world, o, "Desc_03", {0, 1.0f, 0}, textSize, doneKey, 0.3f, kBodyColor, align);
    box->_Save_Date = ValueLabel(world, o, "Save_Date", {0, 0.45f, 0}, {size.x - 0.5f, 0.4f}, 0.22f,
                                 kSmallPrintColor, align);
    const Vector2 buttonSize{1.8f, 0.66f};
    // The three buttons are made without a click action here; the box gets their Button components
    // and listeners can be added to those.
    box->_Button_Yes = CaptionButton(world, o, "Button_Yes", {-1.05f, -0.45f, 0}, buttonSize, "ui/button",
                                     "UI_BUTTON_YES", nullptr)
                           ->GetComponent<Button>();
    box->_Button_No = CaptionButton(world, o, "Button_No", {1.05f, -0.45f, 0}, buttonSize, "ui/button_red",
                                    "UI_BUTTON_NO", nullptr)
                          ->GetComponent<Button>();
    // OK stands in the middle of the row and spans -0.9 to 0.9, while Yes ends at -0.15 and No
    // begins at 0.15. It therefore takes the place of the other two and cannot stand beside them.
    box->_Button_Ok =
        CaptionButton(world, o, "Button_Ok", {0, -0.45f, 0}, buttonSize, "ui/button", "UI_BUTTON_OK", nullptr)
            ->GetComponent<Button>();
    // Called when the fields above are all set, and before the box is hidden.
    box->Reset();
    o->SetActive(false);
    return box;
}

// The floating gold texts are pooled; their templates get the colour reset before the pools
// are filled (when the hub wakes).
void AddTextResets(World& world) {
    GameObject* hubObject = world.Find("ObjectPoolHub");
    ObjectPoolHub* hub = hubObject ? hubObject->GetComponent<ObjectPoolHub>() : nullptr;
    if (!hub) {
        Log::Warning("[SettingsWindows] no ObjectPoolHub; the floating gold texts keep their colour");
        return;
    }
    for (PoolInfo& info : hub->poolInfo) {
        // A pool entry may have no template; there is nothing to add to then.
        if (!info.templateObject) continue;
        // The test for an existing component keeps a template that already has one, or that two
        // entries share, from getting a second. The other pool below gets a different component
        // for the same purpose.
        if (info.poolName == "Prefab_Text_Click" && !info.templateObject->GetComponent<ClickText>())
            info.templateObject->AddComponent<ClickText>();
        if (info.poolName == "Prefab_Text_AutoClick" && !info.templateObject->GetComponent<AutoClickText>())
            info.templateObject->AddComponent<AutoClickText>();
    }
}

// The burst of light the rebirth run copies over the screens, and its text, which rises from the
// middle of the screen into the burst's streak; the game manager runs them.
constexpr Vector2 kRebirthBurstSize{6.0f, 6.0f};
constexpr Vector2 kRebirthFlareSize{6.4f, 2.0f};
constexpr float kRebirthBurstY = 1.0f;
constexpr Color kRebirthTextColor{0.36f, 0.13f, 0.5f, 0};  // transparent until the run fades it in

// Hands the three layers, the text and the effect to the game manager. Without a manager it
// returns before making anything, so no effect or text is left behind that nobody runs.
void BuildRebirthRun(World& world, GameObject* canvas, FadeOut* fadeOut, ColorScreen* colorScreen,
                     FadeIn* fadeIn) {
    GameObject* managerObject = world.Find("Game Manager");
    GameManager* manager = managerObject ? managerObject->GetComponent<GameManager>() : nullptr;
    if (!manager) {
        Log::Error("[SettingsWindows] no \"Game Manager\"; a rebirth runs without its screens");
        return;
    }
    // Made as a template and not under the canvas, because the run uses copies of it. Burst and
    // flare share one centre, and the flare is wider and flatter.
    GameObject* effect = world.CreateTemplate("Effect_Rebirth");
    kit::Picture(world, effect, "Burst", {0, kRebirthBurstY, 0}, kRebirthBurstSize, "effect/rebirth_burst");
    kit::Picture(world, effect, "Flare", {0, kRebirthBurstY, 0}, kRebirthFlareSize, "effect/rebirth_flare");
    // Hidden twice over: its colour has alpha 0 and the object is inactive. Whoever shows it must
    // activate it as well as raise the alpha.
    GameObject* text = kit::LocalizedLabel(world, canvas, "Text_Rebirth", {0, 0, 0}, {5.0f, 1.0f},
                                           "REBIRTH_TEXT", 0.62f, kRebirthTextColor);
    text->SetActive(false);
    manager->_fadeOut = fadeOut;
    manager->_colorScreen = colorScreen;
    manager->_fadeIn = fadeIn;
    manager->_rebirthText = text->GetComponent<TextLabel>();
    manager->_rebirthEffect = effect;
}

}  // namespace

// Treats the four windows one by one: a missing one is logged and the others are still filled. A
// window that already has its component counts as filled, which makes a second call harmless. The
// first two are found by name, even while hidden; the two boxes come from the UI manager's fields.
void BuildSettingsContent(World& world, UIManager* ui) {
    GameObject* config = FindAnywhere(world, "Window_Config");
    Transform* configContent = config ? config->transform().Find("Content") : nullptr;
    if (!configContent)
        Log::Error("[SettingsWindows] no Window_Config/Content; the settings window stays empty");
    else if (!config->GetComponent<ConfigWindow>())
        BuildConfigContent(world, config, &configContent->gameObject());

    GameObject* language = FindAnywhere(world, "Window_Language");
    Transform* languageContent = language ? language->transform().Find("Content") : nullptr;
    if (!languageContent)
        Log::Error("[SettingsWindows] no Window_Language/Content; the language window stays empty");
    else if (!language->GetComponent<LanguageWindow>())
        BuildLanguageContent(world, language, &languageContent->gameObject());

    // The box's own buttons call the UI manager to close it, so without one the box is left empty
    // and not half working.
    if (!ui || !ui->_msgBox_Rebirth)
        Log::Error("[SettingsWindows] no MsgBox_Rebirth; the rebirth box stays empty");
    else if (!ui->_msgBox_Rebirth->GetComponent<RebirthWindow>())
        BuildRebirthBox(world, ui->_msgBox_Rebirth, ui);
    if (!ui || !ui->_msgBox_Stat)
        Log::Error("[SettingsWindows] no MsgBox_Stat; the statistics box stays empty");
    else if (!ui->_msgBox_Stat->GetComponent<Stat_Window>())
        BuildStatBox(world, ui->_msgBox_Stat, ui);
}

void BuildScreenServices(World& world, GameObject* canvas) {
    if (!canvas) {
        Log::Error("[SettingsWindows] BuildScreenServices() without a canvas");
        return;
    }
    if (canvas->transform().Find("MsgBox_Alert")) return;  // built already
    DataReader data(kScreenDataFile);
    const ScreenValues v = ReadScreenData(data);
    // An error in the data is logged and does not stop the building; the layers are made with the
    // values the reader returned.
    if (!data.ok()) Log::Error("[SettingsWindows] " + data.error());

    // The canvas may already carry a scale controller from elsewhere, and a second must not be
    // added.
    if (!canvas->GetComponent<CanvasScaleController>()) canvas->AddComponent<CanvasScaleController>();
    auto* fit = world.CreateObject("ScreenResolution")->AddComponent<CameraScreenResolution>();
    fit->flexible = v.flexible;
    fit->adaptPosition = v.adaptPosition;
    // Looked up by name now, so the background has to be in the scene before this runs.
    fit->_map = world.Find("Background");

    // This object's name is what the test at the top looks for. Renaming it here alone would let a
    // second call build everything again.
    FloatingBox(world, canvas, "MsgBox_Alert", v.alert);
    FloatingBox(world, canvas, "MsgBox_GoogleLogin", v.googleLogin);
    CloudBox(world, canvas, "MsgBox_CloudSave", "CLOUD_SAVE_ASK", "CLOUD_SAVE_DONE",
             {v.cloudSize.x, v.cloudSize.y});
    CloudBox(world, canvas, "MsgBox_CloudLoad", "CLOUD_LOAD_ASK", "CLOUD_LOAD_DONE",
             {v.cloudSize.x, v.cloudSize.y});

    // The rebirth screens, in the order they cover the field.
    auto* fadeOut = ScreenLayer<FadeOut>(world, canvas, "FadeOut", v.fadeColor);
    fadeOut->animTime = v.fadeOutSeconds;
    // The colour layer has its own colour and duration, while the two fades share one colour and
    // differ in time.
    auto* colorScreen = ScreenLayer<ColorScreen>(world, canvas, "ColorScreen", v.colorScreen);
    colorScreen->animTime = v.colorScreenSeconds;
    auto* fadeIn = ScreenLayer<FadeIn>(world, canvas, "FadeIn", v.fadeColor);
    fadeIn->animTime = v.fadeInSeconds;
    // Comes after the three layers because it passes them on to the game manager.
    BuildRebirthRun(world, canvas, fadeOut, colorScreen, fadeIn);

    // This overlay is a root object of its own and not a child of the canvas, unlike the layers
    // above.
    GameObject* overlay = world.CreateObject("FadeController");
    // It must not catch touches, and its image starts disabled, so it draws nothing and blocks
    // nothing until it is used.
    EnsureRect(*overlay, {1, 1})->raycastTarget = false;
    overlay->AddComponent<Image>()->SetEnabled(false);
    auto* controller = overlay->AddComponent<FadeController>();
    controller->_fadeTexture = v.overlayTexture;
    controller->_fadeTime = v.overlaySeconds;

    AlertViewController::LoadTemplate(world);
    AddTextResets(world);

    // The developer aids are created only when the data switches them on; otherwise the scene
    // holds no object for them.
    if (v.frameCounter) world.CreateObject("FrameCounter")->AddComponent<FrameCounter>();
    if (v.dragCamera) {
        auto* drag = world.CreateObject("DragCamera")->AddComponent<DragCamera>();
        drag->Speed = v.dragSpeed;
    }
}

// Reads the values and drops them; what counts is the state left in data, which the caller
// examines with ok() and error(). Nothing is built.
void CheckScreenData(DataReader& data) {
    ReadScreenData(data);
}

// The three addresses are read unconditionally, the ids just when the file has them. An id left
// empty-handed stays nullopt, so callers can tell "not given" from an empty text: the settings
// window then keeps its own id, the service screens use an empty one.
SettingsValues ReadSettingsData(DataReader& data) {
    SettingsValues v;
    v.versionCheckUrl = data.String("versionCheckUrl", true);
    v.storePageUrl = data.String("storePageUrl", true);
    v.communityPageUrl = data.String("communityPageUrl", true);
    if (data.Has("leaderboardItemsId")) v.leaderboardItemsId = data.String("leaderboardItemsId", true);
    if (data.Has("leaderboardRebirthId")) v.leaderboardRebirthId = data.String("leaderboardRebirthId", true);
    if (data.Has("achievementId")) v.achievementId = data.String("achievementId", true);
    // Comes last for the same reason as in ReadScreenData. All keys are read here even though a
    // caller may want just a few of them, so that the rest do not count as unknown.
    data.RejectUnread();
    return v;
}

}  // namespace nc
