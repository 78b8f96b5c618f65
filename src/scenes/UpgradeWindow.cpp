// The upgrade window: two tabs over one scrolling list each, the nine chests (unlock and
// levels, held buttons buy level after level) and the eight skills (the gold skill, held as the
// chests are, and the seven gem skills). Every value comes from assets/data/upgrades.json and
// the chest slots the main scene read from assets/data/main.json.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GameConstant.h"
#include "economy/ChestData.h"
#include "economy/ChestSpriteData.h"
#include "economy/Click.h"
#include "platform/Log.h"
#include "platform/UIRect.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "progression/SkillButton.h"
#include "progression/SkillButtonAuto.h"
#include "progression/UpgradeButton.h"
#include "progression/UpgradeChest.h"
#include "scenes/DataReader.h"
#include "scenes/ProgressionScreens.h"
#include "scenes/SceneKit.h"
#include "services/LocalizedText.h"

namespace nc {

namespace {

// Skill ids run from 0 to one below this count. The id is at once the row number, the index into
// "skills" in the data and the index into kGemHandlers, so all of them must keep the same order.
constexpr int kSkillEntries = SkillButton::kSkillCount;
constexpr int kLongestGemSkill = 100000;  // a maximum beyond any sensible price table

// The panel's browns and the row accents.
using kit::kBodyColor;
using kit::kSmallPrintColor;
constexpr Color kChangeColor{0.16f, 0.42f, 0.12f, 1};
constexpr Color kCaptionColor{1, 1, 1, 1};

// Row geometry, relative to a row's centre.
constexpr float kPictureX = -1.76f;
constexpr Vector2 kChestPictureSize{0.88f, 0.76f};
constexpr Vector2 kIconSize{0.62f, 0.62f};  // leaves the level line room inside the tile
constexpr Vector2 kLockSize{0.46f, 0.46f};
constexpr float kTextLeftX = -1.28f;
constexpr float kTextWidth = 2.05f;
constexpr float kButtonX = 1.56f;
// Around kButtonX the button spans x 0.81 to 2.31. The text column ends at -1.28 + 2.05 = 0.77, so
// only 0.04 separates the two; a wider text or button needs the other one moved or narrowed.
constexpr Vector2 kButtonSize{1.5f, 0.6f};
constexpr float kButtonY = -0.2f;
constexpr float kPriceY = 0.3f;
constexpr Vector2 kPriceSize{1.25f, 0.3f};
constexpr Vector2 kPriceIconSize{0.3f, 0.3f};
constexpr float kRowInset = 0.05f;  // the row picture leaves a hair of panel between rows

// Which gem level-up each gem skill's button calls.
using GemHandler = void (SkillButton::*)();
// Indexed by skill id. Entry 0 is null because the gold skill's button gets a SkillButtonAuto
// instead of a click listener, so nothing may call through it.
constexpr GemHandler kGemHandlers[kSkillEntries] = {
    nullptr,
    &SkillButton::OnClick_Upgrade_TapPotion,
    &SkillButton::OnClick_Upgrade_AutoPotion,
    &SkillButton::OnClick_Upgrade_ChestGage,
    &SkillButton::OnClick_Upgrade_AutoPotion,
    &SkillButton::OnClick_Upgrade_Blitz,
    &SkillButton::OnClick_Upgrade_NpcTime,
    &SkillButton::OnClick_Upgrade_BlitzTap,
};

// longTextHeight serves both kinds of rows, while longCaptionHeight goes to the chest entries and
// longCaptionSize to the skills.
struct Layout {
    float tabY = 3.0f;
    float tabLeftX = -2.35f;
    Vector2 tabSize{2.0f, 0.56f};
    float listTop = 2.6f;
    float listBottom = -3.8f;
    float listWidth = 5.0f;
    float rowHeight = 1.16f;
    float rowGap = 0.08f;
    float longTextHeight = 0.44f;
    float longCaptionHeight = 0.36f;
    Vector2 longCaptionSize{2.0f, 0.36f};
};

// A maxLevel of -1 stands for no maximum. ReadValues asks for exactly that in entry 0 and for at
// least 2 in the others.
struct SkillRow {
    std::string icon, nameKey, descKey;
    int maxLevel = -1;
};

struct UpgradeValues {
    Layout layout;
    int goldSkillUnlock = 0;
    std::vector<SkillRow> skills;
    Color owned = Color::White();
    Color locked{0.25f, 0.2f, 0.18f, 1};
};

// Takes x and y of the vector and drops z.
Vector2 Vec2(DataReader& data, const std::string& path) {
    const Vector3 v = data.Vec(path);
    return {v.x, v.y};
}

// Reads everything the window needs from data/upgrades.json; the first problem is left in the
// reader.
void ReadValues(DataReader& data, UpgradeValues& out) {
    Layout& l = out.layout;
    l.tabY = data.Float("layout.tabY", -5, 5);
    l.tabLeftX = data.Float("layout.tabLeftX", -3, 3);
    l.tabSize = Vec2(data, "layout.tabSize");
    l.listTop = data.Float("layout.listTop", -5, 5);
    l.listBottom = data.Float("layout.listBottom", -5, 5);
    l.listWidth = data.Float("layout.listWidth", 1, 6);
    l.rowHeight = data.Float("layout.rowHeight", 0.5f, 3);
    l.rowGap = data.Float("layout.rowGap", 0, 1);
    l.longTextHeight = data.Float("layout.longTextHeight", 0.05f, 2);
    l.longCaptionHeight = data.Float("layout.longCaptionHeight", 0.05f, 2);
    l.longCaptionSize = Vec2(data, "layout.longCaptionSize");
    // Checked only while the reader is still ok, so that it compares values that were really read
    // and cannot compete with an earlier problem. Equal edges are refused too, since List would
    // get a viewport of height 0.
    if (data.ok() && l.listTop <= l.listBottom) data.Fail("layout.listTop", "is not above layout.listBottom");

    out.goldSkillUnlock = data.Int("goldSkill.unlockPrice", 0, INT32_MAX);
    out.owned = data.ColorHex("chestTint.owned");
    out.locked = data.ColorHex("chestTint.locked");
    const size_t n = data.ArraySize("skills", kSkillEntries);
    // Sized before reading and whatever the array's real length, because BuildSkillRow indexes
    // this vector by skill id even after a failed read.
    out.skills.assign(kSkillEntries, SkillRow{});
    for (size_t i = 0; i < n && i < out.skills.size(); ++i) {
        const std::string at = "skills[" + std::to_string(i) + "]";
        SkillRow& row = out.skills[i];
        row.icon = data.Sprite(at + ".icon");
        row.nameKey = data.TextKey(at + ".name");
        row.descKey = data.TextKey(at + ".desc");
        // The gold skill has no maximum; every gem skill needs one, since its level-up stops there.
        if (i == 0)
            row.maxLevel = data.Int(at + ".maxLevel", -1, -1);
        else
            row.maxLevel = data.Int(at + ".maxLevel", 2, kLongestGemSkill);
    }
    // Has to stay behind the last read, or a value not asked for yet would count as unread.
    data.RejectUnread();
}

// The label starts with an empty text; the row's component is handed the label and works on it
// from there.
GameObject* Text(World& world, GameObject* parent, std::string_view name, Vector3 at, Vector2 size,
                 float height, Color color, TextLabel::Alignment alignment, std::string_view font = "latin") {
    return kit::Label(world, parent, name, at, size, "", font, height, alignment, color);
}

// A left-aligned label whose left edge sits at x.
GameObject* LeftText(World& world, GameObject* parent, std::string_view name, float x, float y, float width,
                     float height, float lineHeight, Color color, std::string_view font = "latin") {
    // Labels are placed by their middle, so half the width is added: a left edge at -1.28 with
    // width 2.05 gives a middle at x = -0.255.
    return Text(world, parent, name, {x + width * 0.5f, y, 0}, {width, height}, lineHeight, color,
                TextLabel::Alignment::Left, font);
}

// The buy button with its caption "Text" and the price with its currency picture above it.
struct BuyParts {
    GameObject* button;
    TextLabel* price;
};
// All positions are the row's centre plus an offset, in the same space as the centre itself, not
// relative to the row object. The caller keeps the returned button and price label to wire them
// into its entry.
BuyParts BuyButton(World& world, GameObject* row, Vector3 centre, std::string_view currencyIcon) {
    GameObject* b = kit::PushButton(world, row, "Button_Buy", centre + Vector3{kButtonX, kButtonY, 0},
                                    kButtonSize, "ui/button", "", "latin_dynamic");
    if (auto* caption = b->transform().Find("Text")->gameObject().GetComponent<TextLabel>()) {
        caption->color = kCaptionColor;
        caption->fontSize = 0.25f;
    }
    // The shift of 0.14 makes room for the currency picture, whose middle lands at 1.70 - 0.625 -
    // 0.1 = 0.975. Picture and price together span 0.825 to 2.325, so the pair stays about centred
    // over the button at 1.56.
    const Vector3 priceAt = centre + Vector3{kButtonX + 0.14f, kPriceY, 0};
    kit::Picture(world, row, "Currency", priceAt + Vector3{-kPriceSize.x * 0.5f - 0.1f, 0, 0}, kPriceIconSize,
                 currencyIcon);
    GameObject* price =
        Text(world, row, "Text_Price", priceAt, kPriceSize, 0.24f, kBodyColor, TextLabel::Alignment::Center);
    return {b, price->GetComponent<TextLabel>()};
}

// The background is the row's first child, and the callers add pictures and labels after it. With
// the default layout it measures 4.9 by 1.11.
GameObject* Row(World& world, GameObject* content, std::string_view name, Vector3 centre, const Layout& l) {
    GameObject* row = world.CreateObject(name, content);
    row->transform().SetPosition(centre);
    kit::Picture(world, row, "Background", centre, {l.listWidth - 0.1f, l.rowHeight - kRowInset},
                 "skill/entry_row");
    return row;
}

// A viewport with its moving content; entries go under the returned content from the top down.
GameObject* List(World& world, GameObject* parent, std::string_view name, const Layout& l, int rows,
                 ScrollView*& scroll) {
    const float height = l.listTop - l.listBottom;
    GameObject* viewport = world.CreateObject(name, parent);
    // The viewport is placed by its middle: edges at 2.6 and -3.8 give y = -0.6 and a height of
    // 6.4.
    viewport->transform().SetPosition({0, (l.listTop + l.listBottom) * 0.5f, 0});
    EnsureRect(*viewport, {l.listWidth, height})->raycastTarget = true;
    scroll = viewport->AddComponent<ScrollView>();
    GameObject* content = world.CreateObject("Content", viewport);
    // The content's origin lies on the viewport's top edge, the same line from which RowCentre
    // counts downwards.
    content->transform().SetPosition({0, l.listTop, 0});
    scroll->content = content;
    // Each row brings one gap and one more closes the list, so there is a gap above the first row
    // and below the last. Nine default rows take 9 * 1.24 + 0.08 = 11.24, eight take 10.0. This
    // must agree with RowCentre, or the last row is cut off or followed by empty space.
    scroll->contentHeight = static_cast<float>(rows) * (l.rowHeight + l.rowGap) + l.rowGap;
    return content;
}

// Row 0 sits one gap and half a row under the list's top: 2.6 - 0.08 - 0.58 = 1.94 by default.
// Each further row lies 1.24 lower, which puts row 1 at 0.70 and row 8 at -7.98.
Vector3 RowCentre(const Layout& l, int index) {
    const float step = l.rowHeight + l.rowGap;
    return {0, l.listTop - l.rowGap - l.rowHeight * 0.5f - static_cast<float>(index) * step, 0};
}

// The id is the row number and also picks the chest's slot and its field chest. Builds the visible
// parts first, then hands them to an UpgradeChest on the row, which the buy button reaches through
// its UpgradeButton.
void BuildChestRow(World& world, GameObject* content, const ProgressionRefs& refs, const UpgradeValues& v,
                   int id, GameObject* effects) {
    const Layout& l = v.layout;
    const Vector3 c = RowCentre(l, id);
    GameObject* row = Row(world, content, "Upgrade_Chest_" + std::to_string(id), c, l);
    // Created without a sprite; the entry below receives this image together with the chest
    // sprites and the two tints.
    GameObject* picture =
        kit::Picture(world, row, "Image_Chest", c + Vector3{kPictureX, 0.02f, 0}, kChestPictureSize, "");
    picture->GetComponent<Image>()->preserveAspect = true;
    GameObject* lock =
        kit::Picture(world, row, "Image_Lock", c + Vector3{kPictureX, -0.05f, 0}, kLockSize, "ui/lock");
    GameObject* name = LeftText(world, row, "Text_Name", kTextLeftX, c.y + 0.3f, kTextWidth, 0.34f, 0.25f,
                                kBodyColor, "latin_dynamic");
    GameObject* level =
        LeftText(world, row, "Text_Level", kTextLeftX, c.y + 0.0f, kTextWidth, 0.3f, 0.22f, kBodyColor);
    GameObject* desc =
        LeftText(world, row, "Text_Desc", kTextLeftX, c.y - 0.3f, kTextWidth, 0.3f, 0.2f, kChangeColor);
    BuyParts buy = BuyButton(world, row, c, "ui/coin");

    // The fields are set after AddComponent has returned, so code that runs inside that call
    // cannot rely on them. The same holds for the SkillButton of a skill row.
    auto* entry = row->AddComponent<UpgradeChest>();
    entry->_click = refs.click;
    entry->_text_itemLevel = level->GetComponent<TextLabel>();
    entry->_text_itemName = name->GetComponent<TextLabel>();
    entry->_text_itemDesc = desc->GetComponent<TextLabel>();
    entry->_text_itemPrice = buy.price;
    entry->_button_Click = buy.button->GetComponent<Button>();
    entry->_imageLock = lock;
    entry->_chestId = id;
    // With fewer slots than chests, the entry keeps its own default type, unlock cost and level.
    if (static_cast<size_t>(id) < refs.chestSlots.size()) {
        const ChestSlotValues& slot = refs.chestSlots[static_cast<size_t>(id)];
        entry->_chestType = slot.type;
        entry->_unlockCost = slot.unlockPrice;
        // Only the first chest takes its starting level from the slot; for the others the slot's
        // level is not used here.
        if (id == 0) entry->_level = slot.level;
    }
    // Without a field chest for this id the entry's pointer is left as the component initialised
    // it.
    if (static_cast<size_t>(id) < refs.fieldChests.size())
        entry->_chestObject_Field = refs.fieldChests[static_cast<size_t>(id)];
    entry->_chestSpriteData = refs.chestSprites;
    entry->_chestData = refs.chestData;
    entry->_imageChest = picture->GetComponent<Image>();
    entry->_colorNormal = v.owned;
    entry->_colorLock = v.locked;
    entry->effectLayer = effects;
    entry->longTextHeight = l.longTextHeight;
    entry->longCaptionHeight = l.longCaptionHeight;
    buy.button->AddComponent<UpgradeButton>()->_upgradeChest = entry;
}

// Same course as a chest row, with two variants: id 0 costs coins, has a lock and an unlock price,
// and is driven by SkillButtonAuto. The others cost gems, have neither lock nor unlock price, and
// level up through their kGemHandlers entry on a click.
SkillButton* BuildSkillRow(World& world, GameObject* content, const ProgressionRefs& refs,
                           const UpgradeValues& v, int id, GameObject* effects) {
    const Layout& l = v.layout;
    const SkillRow& data = v.skills[static_cast<size_t>(id)];
    const Vector3 c = RowCentre(l, id);
    GameObject* row = Row(world, content, "Skill_" + std::to_string(id), c, l);
    GameObject* icon =
        kit::Picture(world, row, "Image_Icon", c + Vector3{kPictureX, 0.13f, 0}, kIconSize, data.icon);
    icon->GetComponent<Image>()->preserveAspect = true;
    // Inside the tile's bottom edge, clear of its border.
    GameObject* level = Text(world, row, "Text_Level", c + Vector3{kPictureX, -0.29f, 0}, {0.95f, 0.2f},
                             0.17f, kBodyColor, TextLabel::Alignment::Center);
    // Stays null for the gem skills, and _imageLock is then null as well, so code using that field
    // must allow for it.
    GameObject* lock = nullptr;
    if (id == 0)
        lock = kit::Picture(world, row, "Image_Lock", c + Vector3{kPictureX, 0.08f, 0}, kLockSize, "ui/lock");
    kit::LocalizedLabel(world, row, "Text_Name", {kTextLeftX + kTextWidth * 0.5f, c.y + 0.34f, 0},
                        {kTextWidth, 0.32f}, data.nameKey, 0.24f, kBodyColor, TextLabel::Alignment::Left);
    // One line between the name and the effect: a long translation shrinks rather than wraps.
    kit::LocalizedLabel(world, row, "Text_About", {kTextLeftX + kTextWidth * 0.5f, c.y + 0.05f, 0},
                        {kTextWidth, 0.3f}, data.descKey, 0.17f, kSmallPrintColor, TextLabel::Alignment::Left)
        ->GetComponent<TextLabel>()
        ->autoShrink = true;
    GameObject* desc =
        LeftText(world, row, "Text_Desc", kTextLeftX, c.y - 0.3f, kTextWidth, 0.3f, 0.21f, kChangeColor);
    BuyParts buy = BuyButton(world, row, c, id == 0 ? "ui/coin" : "ui/gem");

    auto* skill = row->AddComponent<SkillButton>();
    skill->_click = refs.click;
    skill->_image_Icon = icon->GetComponent<Image>();
    // The caption is found by the child name "Text" that the push button gives it; renaming that
    // child breaks this lookup and those in BuyButton and the tabs.
    skill->_text_Button = buy.button->transform().Find("Text")->gameObject().GetComponent<TextLabel>();
    skill->_text_itemLv = level->GetComponent<TextLabel>();
    skill->_text_itemDesc = desc->GetComponent<TextLabel>();
    skill->_text_itemPrice = buy.price;
    skill->_button_Click = buy.button->GetComponent<Button>();
    skill->_imageLock = lock;
    skill->_skillID = id;
    skill->_maxLevel = data.maxLevel;
    skill->_unlockCost = id == 0 ? v.goldSkillUnlock : 0;
    skill->effectLayer = effects;
    skill->longPriceHeight = l.longTextHeight;
    skill->longCaptionSize = l.longCaptionSize;
    if (id == 0) {
        buy.button->AddComponent<SkillButtonAuto>()->_skillButton = skill;
    } else {
        // The handler is looked up once and captured by value; id 3, for instance, binds
        // OnClick_Upgrade_ChestGage. The captured skill sits on the row that also holds the
        // button.
        const GemHandler handler = kGemHandlers[id];
        buy.button->GetComponent<Button>()->onClick.AddListener([skill, handler] { (skill->*handler)(); });
    }
    return skill;
}

// A tab: the chosen one shows green and its list; the other shows plain.
struct Tabs {
    GameObject* buttons[2] = {nullptr, nullptr};
    GameObject* lists[2] = {nullptr, nullptr};

    // Sets both sides on every call, so exactly one list is active afterwards whatever was shown
    // before. Missing lists, buttons or images are passed over.
    void Select(int index) const {
        for (int i = 0; i < 2; ++i) {
            if (lists[i]) lists[i]->SetActive(i == index);
            if (buttons[i])
                if (auto* image = buttons[i]->GetComponent<Image>())
                    image->sprite = i == index ? "ui/button" : "ui/button_plain";
        }
    }
};

}  // namespace

// Reads the values, then builds the two lists, the effects layer, the rows and last the tabs. The
// returned skills are in id order, so element i is skill i; without a window the result is empty.
std::vector<SkillButton*> BuildUpgradeWindow(World& world, GameObject* window, const ProgressionRefs& refs) {
    std::vector<SkillButton*> skills;
    if (!window) {
        Log::Error("[UpgradeWindow] no window frame to fill");
        return skills;
    }
    DataReader data(kUpgradeDataFile);
    UpgradeValues v;
    ReadValues(data, v);
    // A bad data file does not stop the window: the problem is logged and the build goes on with
    // whatever ReadValues left in v.
    if (!data.ok()) Log::Error("[UpgradeWindow] " + data.error() + "; its entries take their defaults");
    const Layout& l = v.layout;

    ScrollView* chestScroll = nullptr;
    ScrollView* skillScroll = nullptr;
    GameObject* chestContent = List(world, window, "List_Chests", l, GameConstant::CHEST_COUNT, chestScroll);
    GameObject* skillContent = List(world, window, "List_Skills", l, kSkillEntries, skillScroll);
    // Above both lists, so the level-up sparkles show over the rows.
    GameObject* effects = world.CreateObject("Effects", window);
    effects->transform().SetLocalPosition({0, 0, 0});

    for (int id = 0; id < GameConstant::CHEST_COUNT; ++id)
        BuildChestRow(world, chestContent, refs, v, id, effects);
    for (int id = 0; id < kSkillEntries; ++id)
        skills.push_back(BuildSkillRow(world, skillContent, refs, v, id, effects));

    // Shared by the click listeners of both tabs, which outlive this function. Because they hold
    // the pointer and not a copy, the first tab's listener also sees the second button, recorded
    // one pass later.
    auto tabs = std::make_shared<Tabs>();
    tabs->lists[0] = &chestScroll->gameObject();
    tabs->lists[1] = &skillScroll->gameObject();
    const char* names[2] = {"Tab_Chests", "Tab_Skills"};
    const char* keys[2] = {"UPGRADE_TAB_CHESTS", "UPGRADE_TAB_SKILLS"};
    for (int i = 0; i < 2; ++i) {
        // The tabs keep left of the magic-key button, which stands over the window's top right.
        const float x = l.tabLeftX + l.tabSize.x * 0.5f + static_cast<float>(i) * (l.tabSize.x + 0.15f);
        GameObject* tab = kit::PushButton(world, window, names[i], {x, l.tabY, 0}, l.tabSize,
                                          "ui/button_plain", "", "latin_dynamic");
        tab->transform().Find("Text")->gameObject().AddComponent<LocalizedText>()->key = keys[i];
        tab->GetComponent<Button>()->onClick.AddListener([tabs, i] { tabs->Select(i); });
        tabs->buttons[i] = tab;
    }
    // Comes after the loop because Select recolours the buttons recorded there. Until this call
    // both lists are active; it hides the skills.
    tabs->Select(0);
    return skills;
}

// Runs the same reads and range checks as the window but builds nothing; the caller finds the
// outcome in the reader.
void CheckUpgradeData(DataReader& data) {
    UpgradeValues v;
    ReadValues(data, v);
}

}  // namespace nc
