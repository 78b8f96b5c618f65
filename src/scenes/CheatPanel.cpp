/*
 * Adds the developer panel to a finished scene, finding the canvas, UI manager and settings window
 * by object name. BuildCheatPanel makes the window frame, attaches a CheatWindow component and
 * copies the references it needs from the UI manager. BuildPanelButtons then fills a scrolling
 * list through Grid, which holds the row and column cursor, and the buttons call handlers on that
 * CheatWindow. The two main-screen controls call the UIManager instead and read its flags back for
 * their colour. The settings window is looked up last, so its absence costs the opening button but
 * leaves the rest built.
 */
#include "scenes/CheatPanel.h"

#include <functional>
#include <iterator>
#include <string>
#include <string_view>

#include "core/CurrencyConverter.h"
#include "devtools/CheatWindow.h"
#include "flow/UIManager.h"
#include "platform/Log.h"
#include "platform/UIRect.h"
#include "platform/Widgets.h"
#include "scenes/DataReader.h"
#include "scenes/MainWindows.h"
#include "scenes/SceneKit.h"
#include "scenes/SettingsWindows.h"
#include "services/LocalizationManager.h"
#include "services/LocalizedText.h"

namespace nc {

namespace {

// The panel's list: two columns of buttons under the title, scrolling.
constexpr float kListTop = 3.45f;
// With the top at 3.45 the visible part is 7.55 units high; rows beyond that are reached by
// scrolling.
constexpr float kListBottom = -4.1f;
constexpr float kListWidth = 4.8f;
// Column centres sit at -1.17 and +1.17. With buttons 2.25 wide that leaves 0.09 between the
// columns, and the outer edges at 2.295 stay inside the list's half width of 2.4.
constexpr float kColumnX = 1.17f;
// Must stay above the button height: 0.7 against 0.6 leaves 0.1 between rows.
constexpr float kRowStep = 0.7f;
constexpr float kFirstGap = 0.1f;
constexpr Vector2 kButtonSize{2.25f, 0.6f};
constexpr float kHeadingHeight = 0.26f;
constexpr Color kHeadingColor{0.353f, 0.227f, 0.118f, 1};

// The settings window's button, bottom left, level with the version.

// The main screen's developer controls, between the settings button and the free-gem button.
constexpr float kControlsY = 3.72f;
// The controls are centred at -0.68 and 0.32 and are 0.92 wide, so they span -1.14 to -0.22 and
// -0.14 to 0.78. Widening them by more than 0.08 makes them overlap.
constexpr float kAutoClickX = -0.68f;
constexpr float kClick100xX = 0.32f;
constexpr Vector2 kControlSize{0.92f, 0.5f};

// Each language's name in itself, in a font that has its letters, by the panel's language id.
struct LanguageButton {
    const char* caption;
    const char* fontRole;
};
// The position in this table is the language id passed to OnButton_SystemLanguage and used to
// index CheatWindow::kLanguageNames, so both tables must keep the same order.
constexpr LanguageButton kLanguages[] = {
    {"한국어", "korean"},
    {"English", "latin"},
    {"日本語", "japanese"},
    {"Deutsch", "latin"},
    {"Français", "latin"},
    {"Português", "latin"},
    {"Italiano", "latin"},
    {"Español", "latin"},
    {"Русский", "cyrillic"},
    {"简体中文", "chinese_simplified"},
    {"繁體中文", "chinese_traditional"},
    {"ไทย", "thai"},
    {"Tiếng Việt", "vietnamese"},
    {"Bahasa Indonesia", "latin"},
};
// Catches a language added to one table but not the other. It compares counts only; a different
// order still compiles.
static_assert(std::size(kLanguages) == CheatWindow::kLanguageNames.size());

// Depth-first search that tests the starting object itself before its children, so with duplicate
// names the first one met in child order wins. Null means no match.
GameObject* FindUnder(GameObject& from, std::string_view name) {
    if (from.name() == name) return &from;
    for (auto& child : from.children())
        if (GameObject* found = FindUnder(*child, name)) return found;
    return nullptr;
}

// Tries the roots in order, for objects whose depth in the scene is not fixed; null when no root
// holds the name.
GameObject* FindAnywhere(World& world, std::string_view name) {
    for (auto& root : world.roots())
        if (GameObject* found = FindUnder(*root, name)) return found;
    return nullptr;
}

// Lays the panel's buttons out row by row, two to a row; a heading takes a row of its own.
class Grid {
public:
    Grid(World& world, GameObject* content) : _world(world), _content(content) {}

    // Places the button at the cursor, then moves the cursor on: the first goes left, the second
    // right, and after the second the row is closed. The returned object lets the caller add to
    // the button.
    GameObject* Button(std::string_view name, std::string_view sprite, std::string_view caption,
                       std::string_view fontRole, std::function<void()> onClick) {
        const float x = _column == 0 ? -kColumnX : kColumnX;
        GameObject* o =
            kit::PushButton(_world, _content, name, {x, RowY(), 0}, kButtonSize, sprite, caption, fontRole);
        o->GetComponent<nc::Button>()->onClick.AddListener(std::move(onClick));
        if (++_column == 2) NextRow();
        return o;
    }
    // The caption starts empty and a LocalizedText on the button's "Text" child carries the key
    // instead. That child is used unchecked, so PushButton has to create it under this name.
    GameObject* LocalizedButton(std::string_view name, std::string_view sprite, std::string_view key,
                                std::function<void()> onClick) {
        GameObject* o = Button(name, sprite, "", "latin_dynamic", std::move(onClick));
        o->transform().Find("Text")->gameObject().AddComponent<LocalizedText>()->key.assign(key);
        return o;
    }
    // A half-filled row is closed first, otherwise the heading would land on the same height as
    // the button already there.
    void Heading(std::string_view name, std::string_view key) {
        if (_column != 0) NextRow();
        kit::LocalizedLabel(_world, _content, name, {0, RowY(), 0}, {kListWidth - 0.2f, 0.4f}, key,
                            kHeadingHeight, kHeadingColor);
        NextRow();
    }
    // A row with only its left button counts as a full one: four closed rows and one more button
    // give 0.1 + 0.7 * 5 = 3.6.
    float Height() const { return kFirstGap + kRowStep * static_cast<float>(_rows + (_column ? 1 : 0)); }

private:
    // The centre of the current row, hence the half step: row 0 lies at 3.45 - 0.1 - 0.35 = 3.0
    // and row 1 at 2.3.
    float RowY() const { return kListTop - kFirstGap - kRowStep * (static_cast<float>(_rows) + 0.5f); }
    void NextRow() {
        _column = 0;
        ++_rows;
    }
    World& _world;
    GameObject* _content;
    int _rows = 0, _column = 0;
};

// The callbacks keep the raw cheat pointer. The component sits on the same window that holds the
// buttons, so it must not be removed while they can still be pressed.
void BuildPanelButtons(World& world, GameObject* window, CheatWindow* cheat) {
    ScrollView* view = nullptr;
    GameObject* content =
        kit::ScrollList(world, window, kListTop, kListBottom, kListWidth, "CheatItems", view);
    Grid grid(world, content);

    grid.Heading("Heading_Game", "CHEAT_HEADING_GAME");
    grid.LocalizedButton("Button_ResetSaveData", "ui/button_red", "CHEAT_RESET_SAVE",
                         [cheat] { cheat->OnButton_ResetSaveData(); });
    grid.LocalizedButton("Button_CheatOnOff", "ui/button_plain", "CHEAT_CONTROLS",
                         [cheat] { cheat->OnButton_CheatOnOff(); });
    grid.LocalizedButton("Button_BlitzActive", "ui/button", "CHEAT_BLITZ",
                         [cheat] { cheat->OnButton_BlitzActive(); });
    grid.LocalizedButton("Button_Reset_Guardian", "ui/button", "CHEAT_RESET_GUARDIAN",
                         [cheat] { cheat->OnButton_Reset_Guardian(); });
    grid.LocalizedButton("Button_Rank_PlayerId", "ui/button", "CHEAT_TOP_SCORES",
                         [cheat] { cheat->OnButton_Rank_PlayerId(); });
    grid.LocalizedButton("Button_UndoLoad", "ui/button_red", "CHEAT_UNDO_LOAD",
                         [cheat] { cheat->OnButton_UndoLoad(); });

    grid.Heading("Heading_Wallet", "CHEAT_HEADING_WALLET");
    // The gold amounts in the language's own unit words.
    const LocalizationManager* loc = LocalizationManager::instance;
    // Without a localization manager the amounts fall back to the Latin font.
    const std::string goldFont = loc ? loc->GetFont_Dynamic() : "latin_dynamic";
    for (int i = 0; i < static_cast<int>(CheatWindow::kCoinAdded.size()); ++i) {
        const std::string amount = CurrencyConverter::Instance().GetCurrencyString_UI_A(
            CheatWindow::kCoinAdded[static_cast<size_t>(i)]);
        // The index is captured by value, since the loop variable is gone by the time the button
        // is pressed.
        GameObject* o = grid.Button("Button_AddCoin_" + std::to_string(i), "ui/button", "", goldFont,
                                    [cheat, i] { cheat->OnButton_AddCoin(i); });
        // The offset is added to the button's own position. The icon spans 1.01 to 0.63 left of
        // the button's centre, just inside its edge at 1.125.
        kit::Picture(world, o, "Icon", o->transform().position() + Vector3{-0.82f, 0, 0}, {0.38f, 0.38f},
                     "ui/coin");
        auto* label = o->transform().Find("Text")->gameObject().GetComponent<TextLabel>();
        label->text = "+" + amount;
    }
    grid.LocalizedButton("Button_AddGem", "ui/button", "CHEAT_ADD_GEM",
                         [cheat] { cheat->OnButton_AddGem(); });
    grid.LocalizedButton("Button_AddMagicKey", "ui/button", "CHEAT_ADD_MAGICKEY",
                         [cheat] { cheat->OnButton_AddMagicKey(); });

    grid.Heading("Heading_Progress", "CHEAT_HEADING_PROGRESS");
    grid.LocalizedButton("Button_LevelUpChest", "ui/button", "CHEAT_CHEST_LEVEL",
                         [cheat] { cheat->OnButton_LevelUpChest(); });
    grid.LocalizedButton("Button_LevelUp_Inven", "ui/button", "CHEAT_INVEN_CEILING",
                         [cheat] { cheat->OnButton_LevelUp_Inven(); });
    grid.LocalizedButton("Button_AddItem", "ui/button", "CHEAT_ADD_ITEM",
                         [cheat] { cheat->OnButton_AddItem(); });
    grid.LocalizedButton("Button_AddRebirth", "ui/button", "CHEAT_ADD_REBIRTH",
                         [cheat] { cheat->OnButton_AddRebirth(); });

    grid.Heading("Heading_Language", "CHEAT_HEADING_LANGUAGE");
    for (int id = 0; id < static_cast<int>(std::size(kLanguages)); ++id) {
        const LanguageButton& l = kLanguages[id];
        grid.Button(
            "Button_SystemLanguage_" + std::string(CheatWindow::kLanguageNames[static_cast<size_t>(id)]),
            "ui/button_plain", l.caption, l.fontRole, [cheat, id] { cheat->OnButton_SystemLanguage(id); });
    }
    // Set after the last button, because the height follows from the rows Grid has counted so far.
    view->contentHeight = grid.Height();
}

// A main-screen control: a small pill whose plate turns green while its mode is on.
GameObject* DeveloperControl(World& world, GameObject* canvas, std::string_view name, float x,
                             std::string_view key, std::function<void()> flip, std::function<bool()> isOn) {
    GameObject* o = kit::PushButton(world, canvas, name, {x, kControlsY, 0}, kControlSize, "ui/button_plain",
                                    "", "latin_dynamic");
    GameObject& text = o->transform().Find("Text")->gameObject();
    text.AddComponent<LocalizedText>()->key.assign(key);
    // Drawn with the main screen's buttons, under every window.
    if (GameObject* config = canvas->transform().Find("Button_Config")
                                 ? &canvas->transform().Find("Button_Config")->gameObject()
                                 : nullptr)
        o->transform().SetSiblingIndex(config->transform().GetSiblingIndex() + 1);
    auto* plate = o->GetComponent<Image>();
    // The mode is flipped before isOn is asked, so the plate shows the new state and not the one
    // before the press.
    o->GetComponent<Button>()->onClick.AddListener([plate, flip = std::move(flip), isOn = std::move(isOn)] {
        flip();
        if (plate) plate->sprite = isOn() ? "ui/button" : "ui/button_plain";
    });
    return o;
}

}  // namespace

void BuildCheatPanel(World& world) {
    GameObject* canvas = world.Find("Canvas");
    GameObject* uiObject = world.Find("UI Manager");
    UIManager* ui = uiObject ? uiObject->GetComponent<UIManager>() : nullptr;
    // Both are needed before anything is created, so a failure here leaves the scene untouched.
    if (!canvas || !ui) {
        Log::Error("[CheatPanel] no canvas or UI manager; no developer panel");
        return;
    }
    GameObject* window = BuildCheatWindowFrame(world, canvas, ui);
    auto* cheat = window->AddComponent<CheatWindow>();
    // These pointers are copied once, so the UI manager must already have its own set when the
    // panel is built.
    cheat->_collectionWindow = ui->_collectionWindow;
    cheat->_coolTimeButtonBlitz = ui->_coolTimeButton_Blitz;
    {
        DataReader settings(kSettingsDataFile);
        const SettingsValues v = ReadSettingsData(settings);
        // The id is optional in the settings data; when it is absent the component keeps its own
        // default.
        if (v.leaderboardItemsId) cheat->_leaderboardId_Items = *v.leaderboardItemsId;
    }
    BuildPanelButtons(world, window, cheat);

    // The returned objects are stored on the CheatWindow so it can reach the controls, which hang
    // on the canvas and not in its window.
    cheat->_cheat_AutoClick = DeveloperControl(
        world, canvas, "Button_Cheat_AutoClick", kAutoClickX, "CHEAT_AUTOCLICK",
        [ui] { ui->OnButton_AutoClick(); }, [ui] { return ui->_isAutoClick; });
    cheat->_cheat_Click100x = DeveloperControl(
        world, canvas, "Button_Cheat_Click100x", kClick100xX, "CHEAT_CLICK100X",
        [ui] { ui->OnButton_Click100x(); }, [ui] { return ui->_isClick100x; });

    // The settings window's way in.
    GameObject* config = FindAnywhere(world, "Window_Config");
    // A missing window also gives a null content, so the one check below covers both cases.
    Transform* content = config ? config->transform().Find("Content") : nullptr;
    if (!content) {
        Log::Error("[CheatPanel] no Window_Config/Content; the panel has no way in");
        return;
    }
    GameObject* open = kit::PushButton(world, &content->gameObject(), "Button_Cheat", SettingsButtonAt(3, 1),
                                       kSettingsButtonSize, "ui/button_plain", "", "latin_dynamic");
    open->transform().Find("Text")->gameObject().AddComponent<LocalizedText>()->key = "CHEAT_OPEN";
    open->GetComponent<Button>()->onClick.AddListener([ui] { ui->OnButton_Cheat(); });
}

}  // namespace nc
