// The gem shop window (inventory levels and magic keys), the refill clock of the key stock, and
// the magic-key button of the main screen.
#include <string>
#include <vector>

#include "flow/UIManager.h"
#include "platform/Log.h"
#include "platform/Tween.h"
#include "platform/UIRect.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "progression/MagicKeyButton.h"
#include "progression/ShopButton.h"
#include "progression/ShopTimeManager.h"
#include "scenes/DataReader.h"
#include "scenes/ProgressionScreens.h"
#include "scenes/SceneKit.h"
#include "services/LocalizedText.h"

namespace nc {

namespace {

// The full window's content lies below its title ribbon (window top 4.1, bottom -4.8).
constexpr float kFirstEntryY = 1.5f;
// Centre to centre: cards 3.25 high leave a gap of 0.2. The centres fall at 1.5 and -1.95, so the
// second card ends at -3.575; a third would sit at -5.4, below the window's bottom of -4.8.
constexpr float kEntryStep = 3.45f;
constexpr Vector2 kEntrySize{5.0f, 3.25f};
constexpr Vector2 kIconSize{1.45f, 1.45f};
// With its width of 1.45 the icon spans -2.275 to -0.825, inside the card's left edge at -2.5 and
// clear of the text column, which starts at -0.55.
constexpr float kIconX = -1.55f;
constexpr float kColumnX = 0.85f;  // centre of the text column right of the icon
constexpr Vector2 kColumnSize{2.8f, 0.34f};
// The unlock note wraps inside the card's border, not at the column's full width.
constexpr float kUnlockWidth = 2.45f;
constexpr Vector2 kBuyButtonSize{2.0f, 0.72f};

using kit::kBodyColor;
using kit::kSmallPrintColor;
constexpr Color kLockColor{0.72f, 0.2f, 0.12f, 1};
constexpr Color kGlowColor{1.0f, 0.86f, 0.3f, 0.85f};

struct EntryData {
    int itemType = ShopButton::kItemInven;
    std::string titleKey, unlockKey, icon;
};

// What ReadShop takes from the table. It may be half filled when the reader has failed, so look at
// data.ok() before using it.
struct ShopData {
    std::vector<EntryData> entries;
    std::string particle;
    Vector3 keyButtonAt;
    // Only x and y are used; z is dropped when the button is built.
    Vector3 keyButtonSize;
};

// Shared by the builder and CheckShopData, so both apply the same rules. Errors are not returned
// but stay in data.
ShopData ReadShop(DataReader& data) {
    ShopData shop;
    const size_t n = data.ArraySize("entries");
    // The loop also ends at the first failure, so the error reported is not followed by others
    // from later entries.
    for (size_t i = 0; i < n && data.ok(); ++i) {
        const std::string at = "entries[" + std::to_string(i) + "]";
        EntryData e;
        e.itemType = data.Int(at + ".itemType", ShopButton::kItemInven, ShopButton::kItemMagicKey);
        // The range given to Int still admits the numbers between the two kinds: 4 lies within 1
        // to 7 but is refused here. Testing ok() first keeps a value that already failed from
        // being reported again.
        if (data.ok() && e.itemType != ShopButton::kItemInven && e.itemType != ShopButton::kItemMagicKey)
            data.Fail(at + ".itemType", "is neither 1 (inventory) nor 7 (magic keys)");
        e.titleKey = data.TextKey(at + ".titleKey");
        e.unlockKey = data.TextKey(at + ".unlockKey");
        e.icon = data.Sprite(at + ".icon");
        shop.entries.push_back(std::move(e));
    }
    shop.particle = data.Sprite("levelUpParticle");
    shop.keyButtonAt = data.Vec("magicKeyButton.position");
    shop.keyButtonSize = data.Vec("magicKeyButton.size");
    // Must follow the last read, since a key read after this call would still count as unread.
    data.RejectUnread();
    return shop;
}

TextLabel* Text(World& world, GameObject* parent, std::string_view name, Vector3 at, float height,
                Color color, std::string_view fontRole = "latin") {
    return kit::Label(world, parent, name, at, {kColumnSize.x, height * 1.4f}, "", fontRole, height,
                      TextLabel::Alignment::Center, color)
        ->GetComponent<TextLabel>();
}

// Builds one card centred at height y. Children are placed in the window's coordinates, not
// relative to the card, so each position has to include y. An itemType other than the inventory's
// gets the magic-key layout.
ShopButton* ShopEntry(World& world, GameObject* window, const EntryData& e, float y,
                      const GameObject* particle) {
    GameObject* entry =
        kit::Picture(world, window, e.itemType == ShopButton::kItemInven ? "Shop_Inven" : "Shop_MagicKey",
                     {0, y, 0}, kEntrySize, "ui/panel");
    auto* item = entry->AddComponent<ShopButton>();
    item->_itemType = e.itemType;
    item->_particle_LevelUp = particle;

    // For the first card, y = 1.5 gives a top of 3.125 and a title centred at 2.505.
    const float top = y + kEntrySize.y * 0.5f;
    kit::LocalizedLabel(world, entry, "Title", {0, top - 0.62f, 0}, {kEntrySize.x - 0.4f, 0.46f}, e.titleKey,
                        0.32f, kBodyColor);
    kit::Picture(world, entry, "Icon", {kIconX, y - 0.15f, 0}, kIconSize, e.icon);

    const float line1 = y + 0.55f, line2 = y + 0.12f, line3 = y - 0.3f;
    // Each kind fills only its own label pointers in ShopButton; those of the other kind are not
    // set here.
    if (e.itemType == ShopButton::kItemInven) {
        item->_text_InvenMaxLv =
            Text(world, entry, "Text_InvenMaxLv", {kColumnX, line1, 0}, 0.3f, kBodyColor);
        item->_text_InvenDesc = Text(world, entry, "Text_InvenDesc", {kColumnX, line2, 0}, 0.22f,
                                     kSmallPrintColor, "latin_dynamic");
        item->_text_InvenLv = Text(world, entry, "Text_InvenLv", {kColumnX, line3, 0}, 0.28f, kBodyColor);
    } else {
        GameObject* count = world.CreateObject("Count", entry);
        kit::Picture(world, count, "Key", {kColumnX - 1.05f, line1, 0}, {0.36f, 0.36f}, "pickup/magic_key");
        item->_text_MagicKeyCount =
            Text(world, entry, "Text_MagicKeyCount", {kColumnX + 0.15f, line1, 0}, 0.3f, kBodyColor);
        item->_text_MagicKeyDesc1 =
            Text(world, entry, "Text_MagicKeyDesc1", {kColumnX, line2, 0}, 0.24f, kBodyColor);
        // Lies exactly over Text_MagicKeyDesc1, in the lock colour, so the two are readable only
        // when one of them shows at a time.
        item->_text_MagicKeyDesc2 =
            Text(world, entry, "Text_MagicKeyDesc2", {kColumnX, line2, 0}, 0.24f, kLockColor);
        // The key picture goes with the count it stands beside.
        count->transform().SetParent(&item->_text_MagicKeyCount->transform(), true);
    }
    // Shares the third line with Text_InvenLv on the inventory card. Its box ends at y - 0.55,
    // just above the buy button's top edge at y - 0.64.
    item->_unLock_Desc = kit::LocalizedLabel(world, entry, "Text_UnLock", {kColumnX, line3, 0},
                                             {kUnlockWidth, 0.5f}, e.unlockKey, 0.22f, kLockColor);

    const Vector3 buttonAt{kColumnX, y - 1.0f, 0};
    GameObject* button = kit::Picture(world, entry, "Button_Buy", buttonAt, kBuyButtonSize, "ui/button");
    button->GetComponent<UIRect>()->raycastTarget = true;
    item->_button_Normal = button->AddComponent<Button>();
    // Copied for the listener because e refers to an entry of BuildShopWindow's local table, which
    // is gone by the time the button is pressed.
    const int itemType = e.itemType;
    item->_button_Normal->onClick.AddListener([item, itemType] { item->OnClick_ShopItem(itemType); });
    kit::Picture(world, button, "Gem", buttonAt + Vector3{-0.48f, 0.02f, 0}, {0.36f, 0.36f}, "ui/gem");
    item->_text_ButtonNormal =
        kit::Label(world, button, "Text", buttonAt + Vector3{0.2f, 0.04f, 0}, {1.2f, 0.5f}, "", "latin",
                   0.32f, TextLabel::Alignment::Center, Color::White())
            ->GetComponent<TextLabel>();
    return item;
}

// The first window frame among the canvas children, where the main screen's own buttons end.
GameObject* FirstWindow(GameObject* canvas, UIManager* ui) {
    // Null, here or when no window qualifies, tells the caller to leave the drawing order as it
    // is.
    if (!ui) return nullptr;
    GameObject* first = nullptr;
    // Windows that are missing or not direct children of the canvas are skipped, because sibling
    // indices compare only under one parent. Of indices 12, 9 and 15, the window at 9 wins.
    for (GameObject* w : {ui->_upgradeWindow, ui->_mapWindow,
                          ui->_missionWindow_Back ? &ui->_missionWindow_Back->gameObject() : nullptr,
                          ui->_shopWindow, ui->_configWindow})
        if (w && w->parentObject() == canvas &&
            (!first || w->transform().GetSiblingIndex() < first->transform().GetSiblingIndex()))
            first = w;
    return first;
}

constexpr float kGlowPulseScale = 1.12f;
// One direction only: with the Yoyo loop a full breath, out and back, takes 1.8 seconds.
constexpr float kGlowPulseSeconds = 0.9f;

// The glow is a sibling of the button, not its child, so it can lie beneath the plate; whatever
// reorders one must move the other too.
void MagicKeyButtonOnCanvas(World& world, GameObject* canvas, UIManager* ui, Vector3 at, Vector2 size) {
    // The glow sits under the plate: it is made first.
    GameObject* effect =
        kit::Picture(world, canvas, "MagicKey_Effect", at, size * 1.45f, "shop/magic_key_glow", kGlowColor);
    // While automatic use is on, the glow breathes.
    Tween::ScaleTo(*effect, kGlowPulseScale, kGlowPulseSeconds)
        .SetEase(Ease::InOutQuad)
        .SetLoops(-1, LoopType::Yoyo);
    GameObject* o = kit::Picture(world, canvas, "Button_MagicKey", at, size, "ui/menu_button");
    o->GetComponent<UIRect>()->raycastTarget = true;
    auto* key = o->AddComponent<MagicKeyButton>();
    kit::Picture(world, o, "Icon", at + Vector3{0, 0.03f, 0}, size * 0.66f, "pickup/magic_key");
    GameObject* badge = kit::Picture(world, o, "Badge", at + Vector3{0, -size.y * 0.5f, 0},
                                     {size.x * 1.05f, 0.28f}, "ui/badge");
    key->_text_MagicKey_Count =
        kit::Label(world, badge, "Text_Count", at + Vector3{0, -size.y * 0.5f, 0}, {size.x * 1.05f, 0.28f},
                   "x0", "textmesh_latin", 0.2f, TextLabel::Alignment::Center, Color::White())
            ->GetComponent<TextLabel>();
    // The automatic-use state, on a plate of its own left of the button.
    const Vector3 switchAt = at + Vector3{-size.x * 0.5f - 0.36f, 0, 0};
    // Both state plates share one position, so only one should show at a time. The label sits on
    // the plate's own object, so hiding that object hides text and plate together.
    auto switchLabel = [&](const char* name, const char* textKey, Color color) {
        GameObject* plate = kit::Picture(world, o, name, switchAt, {0.62f, 0.27f}, "ui/badge");
        auto* label = plate->AddComponent<TextLabel>();
        label->fontId = "latin_dynamic";
        label->fontSize = 0.19f;
        label->color = color;
        plate->AddComponent<LocalizedText>()->key = textKey;
        return label;
    };
    key->_text_On = switchLabel("Text_On", "MAGICKEY_ON", Color{0.55f, 1.0f, 0.45f, 1});
    key->_text_Off = switchLabel("Text_Off", "MAGICKEY_OFF", Color{0.85f, 0.85f, 0.85f, 1});
    // Made after the icon so that it is drawn over it, towards the lower right corner.
    key->_image_Lock = kit::Picture(world, o, "Lock", at + Vector3{size.x * 0.28f, -size.y * 0.12f, 0},
                                    size * 0.5f, "ui/lock");
    key->_image = o->GetComponent<Image>();
    key->_effect = effect;
    key->_uiManager = ui;
    o->AddComponent<Button>()->onClick.AddListener([key] { key->OnButton_MagicKey(); });
    if (ui) ui->_magicKeyButton = key;
    // The button belongs to the main screen: it goes under the windows, which were built first.
    if (GameObject* first = FirstWindow(canvas, ui)) {
        // The index is read before anything moves. If the first window is at 9, the glow takes 9
        // and the button 10, pushing that window to 11, so the order stays glow, button, windows.
        const int at = first->transform().GetSiblingIndex();
        effect->transform().SetSiblingIndex(at);
        o->transform().SetSiblingIndex(at + 1);
    }
}

}  // namespace

// Call once per scene, after the windows are on the canvas, because the key button's place in the
// drawing order depends on them. The window and the canvas are handled independently: without one,
// the other part is still built.
void BuildShopWindow(World& world, GameObject* window, const ProgressionRefs& refs) {
    world.CreateObject("ShopTimeManager")->AddComponent<ShopTimeManager>();

    DataReader data(kShopDataFile);
    ShopData shop = ReadShop(data);
    // A failed read can leave any part unfilled, so all four fields are replaced together rather
    // than mixed with what was read.
    if (!data.ok()) {
        Log::Error("[ShopWindow] " + data.error());
        // The shop keeps its two offers without its table.
        shop.entries = {{ShopButton::kItemInven, "SHOP_TITLE_INVEN", "SHOP_UNLOCK_INVEN", "shop/inven_bag"},
                        {ShopButton::kItemMagicKey, "SHOP_TITLE_MAGICKEY", "SHOP_UNLOCK_MAGICKEY",
                         "shop/magic_key_bundle"}};
        shop.particle = "shop/levelup_particle";
        shop.keyButtonAt = {0.2f, 3.68f, 0};
        shop.keyButtonSize = {0.7f, 0.7f, 0};
    }

    // One template serves all cards, so it has to exist before ShopEntry hands it to them. It
    // ignores raycasts so that the effect can't catch presses meant for the buttons.
    GameObject* particle = world.CreateTemplate("Particle_LevelUp");
    EnsureRect(*particle, {1.8f, 1.8f})->raycastTarget = false;
    particle->AddComponent<Image>()->sprite = shop.particle;

    if (window) {
        float y = kFirstEntryY;
        // Table order is the order on screen, from top to bottom.
        for (const EntryData& e : shop.entries) {
            ShopEntry(world, window, e, y, particle);
            y -= kEntryStep;
        }
    } else {
        Log::Warning("[ShopWindow] BuildShopWindow() without a window frame");
    }
    if (refs.canvas)
        MagicKeyButtonOnCanvas(world, refs.canvas, refs.ui, shop.keyButtonAt,
                               {shop.keyButtonSize.x, shop.keyButtonSize.y});
}

// The values are dropped; the caller finds any problem in data.
void CheckShopData(DataReader& data) {
    ReadShop(data);
}

}  // namespace nc
