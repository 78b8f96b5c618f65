// The collection window's content: the owned kinds out of all kinds, the two bonus totals, the
// scrolling grid with one slot per artifact, and the artifact box that opens over the window when
// an owned slot is pressed. Layout from data/collection.json; the artifacts (one slot for every
// id with a picture) from data/chest_items.json.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "economy/ChestData.h"
#include "platform/Log.h"
#include "platform/UIRect.h"
#include "platform/Widgets.h"
#include "progression/CollectionItemButton.h"
#include "progression/CollectionWindow.h"
#include "scenes/DataReader.h"
#include "scenes/ProgressionScreens.h"
#include "scenes/SceneKit.h"
#include "services/LocalizedText.h"

namespace nc {

namespace {

using kit::kBodyColor;
using kit::kDimColor;
using kit::kSmallPrintColor;
// Centred on the origin, so the cover reaches 7 units in each direction.
constexpr Vector2 kCoverSize{14, 14};

// Fields named as positions or centres are used as they stand, while the offsets are added to the
// position of the plate or slot they belong to.
struct Layout {
    std::string headerIcon;
    Vector3 iconPosition, titlePosition;
    Vector2 iconSize, titleSize;
    float titleHeight = 0;

    std::string totalPlate;
    Vector2 plateSize;
    Vector3 perTapPosition, perSecPosition, captionOffset, valueOffset;
    float captionHeight = 0, valueHeight = 0;
    Color captionColor, valueColor;

    std::string tray, slotFrame;
    Vector3 viewportCentre, iconOffset, countOffset;
    Vector2 viewportSize, cellSize, slotSize, slotIconSize, countSize;
    int columns = 1;
    float trayOpaqueInset = -1;
    float topPadding = 0, countHeight = 0;

    Vector3 boxCentre, framePosition, namePosition, descPosition, foundInPosition;
    Vector2 boxSize, frameSize, boxIconSize, nameSize, descSize, sourceSize, closeSize;
    std::string boxFrame;
    float nameHeight = 0, descHeight = 0, foundInHeight = 0, sourceSpacing = 0, chestRowY = 0, npcRowGap = 0;
    int sourceColumns = 1;
};

// Reads a vector and uses only x and y. Zero, negative or too large values fail: with max 6, both
// {0, 2} and {7, 2} are refused. The check is skipped once the reader has failed, which keeps the
// first problem as the one reported. A value is returned even then, so the caller must look at
// ok() before using it.
Vector2 Size(DataReader& d, std::string_view path, float max) {
    const Vector3 v = d.Vec(path);
    if (d.ok() && (v.x <= 0 || v.y <= 0 || v.x > max || v.y > max))
        d.Fail(path, "is not a size between 0 and " + std::to_string(static_cast<int>(max)));
    return {v.x, v.y};
}

// Every value the screen reads, checked; a problem is kept in the reader.
Layout ReadLayout(DataReader& d) {
    Layout l;
    l.headerIcon = d.Sprite("header.icon");
    l.iconPosition = d.Vec("header.iconPosition");
    l.iconSize = Size(d, "header.iconSize", 6);
    l.titlePosition = d.Vec("header.titlePosition");
    l.titleSize = Size(d, "header.titleSize", 6);
    l.titleHeight = d.Float("header.titleHeight", 0.05f, 2);

    l.totalPlate = d.Sprite("totals.plate");
    l.plateSize = Size(d, "totals.plateSize", 6);
    l.perTapPosition = d.Vec("totals.perTapPosition");
    l.perSecPosition = d.Vec("totals.perSecPosition");
    l.captionOffset = d.Vec("totals.captionOffset");
    l.captionHeight = d.Float("totals.captionHeight", 0.05f, 2);
    l.valueOffset = d.Vec("totals.valueOffset");
    l.valueHeight = d.Float("totals.valueHeight", 0.05f, 2);
    l.captionColor = d.ColorHex("totals.captionColor");
    l.valueColor = d.ColorHex("totals.valueColor");

    l.tray = d.Sprite("grid.tray");
    l.trayOpaqueInset = d.Float("grid.trayOpaqueInset", 0, 1);
    l.viewportCentre = d.Vec("grid.viewportCentre");
    l.viewportSize = Size(d, "grid.viewportSize", 10);
    l.columns = d.Int("grid.columns", 1, 12);
    l.cellSize = Size(d, "grid.cellSize", 6);
    l.topPadding = d.Float("grid.topPadding", 0, 2);
    l.slotFrame = d.Sprite("grid.slotFrame");
    l.slotSize = Size(d, "grid.slotSize", 6);
    l.iconOffset = d.Vec("grid.iconOffset");
    l.slotIconSize = Size(d, "grid.iconSize", 6);
    l.countOffset = d.Vec("grid.countOffset");
    l.countSize = Size(d, "grid.countSize", 6);
    l.countHeight = d.Float("grid.countHeight", 0.05f, 2);

    l.boxCentre = d.Vec("box.centre");
    l.boxSize = Size(d, "box.size", 10);
    l.boxFrame = d.Sprite("box.frame");
    l.framePosition = d.Vec("box.framePosition");
    l.frameSize = Size(d, "box.frameSize", 6);
    l.boxIconSize = Size(d, "box.iconSize", 6);
    l.namePosition = d.Vec("box.namePosition");
    l.nameSize = Size(d, "box.nameSize", 6);
    l.nameHeight = d.Float("box.nameHeight", 0.05f, 2);
    l.descPosition = d.Vec("box.descPosition");
    l.descSize = Size(d, "box.descSize", 6);
    l.descHeight = d.Float("box.descHeight", 0.05f, 2);
    l.foundInPosition = d.Vec("box.foundInPosition");
    l.foundInHeight = d.Float("box.foundInHeight", 0.05f, 2);
    l.sourceSize = Size(d, "box.sourceSize", 6);
    l.sourceSpacing = d.Float("box.sourceSpacing", 0.05f, 6);
    l.sourceColumns = d.Int("box.sourceColumns", 1, 12);
    l.chestRowY = d.Float("box.chestRowY", -5, 5);
    l.npcRowGap = d.Float("box.npcRowGap", 0, 5);
    l.closeSize = Size(d, "box.closeSize", 6);
    // Has to follow the last read, since it judges the file by what has been read up to here. A
    // new field must be read above this line.
    d.RejectUnread();
    return l;
}

// The object must already have a UIRect, as the pictures passed in here do; it is used without a
// check.
Button* TapTarget(GameObject* o, std::function<void()> onClick) {
    o->GetComponent<UIRect>()->raycastTarget = true;
    auto* button = o->AddComponent<Button>();
    button->onClick.AddListener(std::move(onClick));
    return button;
}

void BuildHeader(World& world, GameObject* content, const Layout& l, CollectionWindow& collection) {
    kit::Picture(world, content, "Icon", l.iconPosition, l.iconSize, l.headerIcon);
    // "0/0" only holds the place; the label pointer is kept on the collection so the window can
    // write the real counts.
    collection._textTitle = kit::Label(world, content, "Text_Title", l.titlePosition, l.titleSize, "0/0",
                                       "latin", l.titleHeight, TextLabel::Alignment::Center, kBodyColor)
                                ->GetComponent<TextLabel>();
    struct Total {
        const char* name;
        const char* key;
        Vector3 at;
        // A pointer to member, so the table itself says which label field of the window each row
        // fills.
        TextLabel* CollectionWindow::*field;
    };
    const Total totals[] = {
        {"Total_Gpc", "COLLECTION_GPC", l.perTapPosition, &CollectionWindow::_text_TotalGpc},
        {"Total_Gps", "COLLECTION_GPS", l.perSecPosition, &CollectionWindow::_text_TotalGps},
    };
    for (const Total& t : totals) {
        GameObject* plate = kit::Picture(world, content, t.name, t.at, l.plateSize, l.totalPlate);
        kit::LocalizedLabel(world, plate, "Text_Caption", t.at + l.captionOffset,
                            {l.plateSize.x - 0.2f, l.captionHeight * 1.4f}, t.key, l.captionHeight,
                            l.captionColor);
        // The value starts as a formatted zero, made by the window's own formatter so that it
        // looks the same as later totals.
        collection.*t.field =
            kit::Label(world, plate, "Text_Value", t.at + l.valueOffset,
                       {l.plateSize.x - 0.2f, l.valueHeight * 1.4f}, CollectionWindow::FormatTotal(0),
                       "latin", l.valueHeight, TextLabel::Alignment::Center, l.valueColor)
                ->GetComponent<TextLabel>();
    }
}

// The scrolling grid: a slot per artifact, in id order, row by row from the top.
void BuildGrid(World& world, GameObject* content, const Layout& l, CollectionWindow& collection,
               const std::vector<std::string>& pictures) {
    // The tray is 0.1 larger than the viewport, which shows 0.05 of it on each side.
    GameObject* tray =
        kit::Picture(world, content, "Tray", l.viewportCentre, l.viewportSize + Vector2{0.1f, 0.1f}, l.tray);
    // Solid inside its rounded rim: the panel under it need not be drawn there.
    tray->GetComponent<Image>()->opaqueInset = l.trayOpaqueInset;
    GameObject* viewport = world.CreateObject("Grid", content);
    viewport->transform().SetPosition(l.viewportCentre);
    EnsureRect(*viewport, l.viewportSize)->raycastTarget = true;  // drags between slots scroll too
    auto* scroll = viewport->AddComponent<ScrollView>();
    // The middle of the viewport's top edge. The list and its slots are laid out downwards from
    // here.
    const Vector3 top = l.viewportCentre + Vector3{0, l.viewportSize.y * 0.5f, 0};
    GameObject* list = world.CreateObject("Content", viewport);
    list->transform().SetPosition(top);

    // Counts the slots placed, apart from the id: an id without a picture is skipped and leaves no
    // hole in the grid.
    int placed = 0;
    for (int id = 0; id < CollectionWindow::kSlots; ++id) {
        const std::string& sprite = pictures[static_cast<size_t>(id)];
        if (sprite.empty()) continue;
        // With 5 columns, the slot placed after 7 others goes to column 2 of row 1, both counted
        // from 0.
        const int column = placed % l.columns, row = placed / l.columns;
        ++placed;
        // Columns are centred on the viewport: with 5 columns and cells 1 wide they run from -2 to
        // 2, with 4 from -1.5 to 1.5. The half cell added to the row puts the slot's centre, not
        // its edge, below the padding.
        const Vector3 at =
            top +
            Vector3{(static_cast<float>(column) - static_cast<float>(l.columns - 1) * 0.5f) * l.cellSize.x,
                    -l.topPadding - (static_cast<float>(row) + 0.5f) * l.cellSize.y, 0};
        GameObject* slot = CollectionWindow::CreateSlot(world, list, sprite);
        char name[16];
        // Padded to three digits, so id 7 becomes "Slot_007".
        std::snprintf(name, sizeof name, "Slot_%03d", id);
        slot->SetName(name);
        slot->transform().SetPosition(at);
        EnsureRect(*slot, l.slotSize)->raycastTarget = true;
        slot->AddComponent<Image>()->sprite = l.slotFrame;
        slot->AddComponent<Button>();
        auto* item = slot->AddComponent<CollectionItemButton>();
        // The artifact id, not the place in the grid; the two differ as soon as one id has been
        // skipped.
        item->_itemID = id;
        item->_collectionWindow = &collection;

        // CreateSlot supplies the "Image" and "Text_Count" children. Both are used unchecked here,
        // so their names must match the ones it gives them.
        GameObject& icon = slot->transform().Find("Image")->gameObject();
        icon.transform().SetPosition(at + l.iconOffset);
        // The icon and the count let taps through, so that the slot's own button receives them.
        EnsureRect(icon, l.slotIconSize)->raycastTarget = false;
        // Slots start out looking unfound, until the window updates them.
        icon.GetComponent<Image>()->color = CollectionWindow::kUnfoundTint;
        GameObject& count = slot->transform().Find("Text_Count")->gameObject();
        count.transform().SetPosition(at + l.countOffset);
        EnsureRect(count, l.countSize)->raycastTarget = false;
        auto* label = count.GetComponent<TextLabel>();
        label->fontId = "latin";
        label->fontSize = l.countHeight;
        // Indexed by id as well, so the entries of skipped ids are not touched here.
        collection._collections[static_cast<size_t>(id)] = slot;
    }
    // Rounds up, so a partly filled last row counts: 11 slots in 5 columns give (11 + 4) / 5 = 3
    // rows.
    const int rows = (placed + l.columns - 1) / l.columns;
    scroll->content = list;
    // The padding counts twice, once above the first row and once below the last.
    scroll->contentHeight = l.topPadding * 2 + static_cast<float>(rows) * l.cellSize.y;
}

// The artifact box: built hidden over the window; the dim around it closes it too.
void BuildItemBox(World& world, GameObject* window, const Layout& l, CollectionWindow& collection,
                  ChestData* chestData) {
    GameObject* box = world.CreateObject("MsgBox_ItemDesc", window);
    auto close = [&collection] { collection.OnButton_ItemMsgBox_Close(); };
    // Made before the panel, so the panel lies over it and only taps outside the panel reach this
    // one.
    TapTarget(kit::Picture(world, box, "Dim", {0, 0, 0}, kCoverSize, "", kDimColor), close);

    // As many chest pictures as the artifact found in the most grades needs.
    int chestSources = 1;
    // FindChest is called for its result and for the count it leaves in _chestCount_ItemFounded,
    // so the count must be read straight after the call. Ids giving -1 are passed over. Without
    // chest data a single picture is made.
    if (chestData)
        for (int id = 0; id < CollectionWindow::kSlots; ++id)
            if (chestData->FindChest(id) != -1)
                chestSources = std::max(chestSources, chestData->_chestCount_ItemFounded);
    // Rounds up: 7 sources in 3 columns need 3 rows.
    const int chestRows = (chestSources + l.sourceColumns - 1) / l.sourceColumns;
    // The character row lies below the chest rows. With the chest row at -1, 3 rows spaced 0.8
    // apart and a gap of 0.2 it comes to -1 - 2.4 - 0.2 = -3.6.
    const float npcRowY = l.chestRowY - static_cast<float>(chestRows) * l.sourceSpacing - l.npcRowGap;

    // The panel reaches down past the last row of pictures.
    const float topY = l.boxCentre.y + l.boxSize.y * 0.5f;
    // The lower of the configured bottom edge and the last row's lower edge with a margin of 0.3,
    // so the panel can grow but never gets smaller than its configured size. A character row at
    // -3.6 with pictures 0.7 high needs -3.6 - 0.35 - 0.3 = -4.25.
    const float bottomY =
        std::min(l.boxCentre.y - l.boxSize.y * 0.5f, npcRowY - l.sourceSize.y * 0.5f - 0.3f);
    // A picture is placed by its centre, so the centre moves to halfway between the edges; the top
    // edge stays put while the panel grows downwards.
    GameObject* panel = kit::Picture(world, box, "Panel", {l.boxCentre.x, (topY + bottomY) * 0.5f, 0},
                                     {l.boxSize.x, topY - bottomY}, "ui/panel_box");
    panel->GetComponent<UIRect>()->raycastTarget = true;  // a tap on the panel keeps the box open

    kit::Picture(world, box, "Frame", l.framePosition, l.frameSize, l.boxFrame);
    // Has no sprite yet, because which artifact is shown is known only when a slot is pressed.
    kit::Picture(world, box, "Image", l.framePosition + Vector3{0, 0.02f, 0}, l.boxIconSize, "");
    collection._text_itemName =
        kit::Label(world, box, "Text_Name", l.namePosition, l.nameSize, "", "latin_dynamic", l.nameHeight,
                   TextLabel::Alignment::Center, kBodyColor)
            ->GetComponent<TextLabel>();
    collection._text_itemDesc =
        kit::Label(world, box, "Text_Desc", l.descPosition, l.descSize, "", "latin_dynamic", l.descHeight,
                   TextLabel::Alignment::Center, kSmallPrintColor)
            ->GetComponent<TextLabel>();
    kit::LocalizedLabel(world, box, "Text_FoundIn", l.foundInPosition,
                        {l.boxSize.x - 0.4f, l.foundInHeight * 1.4f}, "COLLECTION_FOUND_IN", l.foundInHeight,
                        kSmallPrintColor);

    const Vector3 chestRow{l.boxCentre.x, l.chestRowY, 0}, npcRow{l.boxCentre.x, npcRowY, 0};
    GameObject* chests = world.CreateObject("Chests", box);
    chests->transform().SetPosition(chestRow);
    // Emptied first, so that entry i is the picture "Chest_i" made below.
    collection._itemInfo_Chest.clear();
    // The pictures are all made at the same spot and hidden. The window gets the spacing and the
    // column count further down, which it needs to spread out the ones it shows.
    for (int i = 0; i < chestSources; ++i) {
        GameObject* p = kit::Picture(world, chests, "Chest_" + std::to_string(i), chestRow, l.sourceSize, "");
        p->GetComponent<Image>()->preserveAspect = true;
        p->SetActive(false);
        collection._itemInfo_Chest.push_back(p->GetComponent<Image>());
    }
    GameObject* npcs = world.CreateObject("Npcs", box);
    npcs->transform().SetPosition(npcRow);
    // The window holds these in a fixed array of kNpcSources entries, so they are assigned by
    // index and not appended.
    for (int i = 0; i < CollectionWindow::kNpcSources; ++i) {
        GameObject* p = kit::Picture(world, npcs, "Npc_" + std::to_string(i), npcRow, l.sourceSize, "");
        p->GetComponent<Image>()->preserveAspect = true;
        p->SetActive(false);
        collection._itemInfo_Npc[static_cast<size_t>(i)] = p->GetComponent<Image>();
    }
    collection._sourceSpacing = l.sourceSpacing;
    collection._sourceColumns = l.sourceColumns;

    // Measured from the panel's actual top edge and half its width, 0.3 in from the upper right
    // corner both ways.
    const Vector3 closeAt{l.boxCentre.x + l.boxSize.x * 0.5f - 0.3f, topY - 0.3f, 0};
    TapTarget(kit::Picture(world, box, "Button_Close", closeAt, l.closeSize, "ui/button_close"), close);

    // Hidden only once the parts are in place; the window opens it through the pointer stored
    // next.
    box->SetActive(false);
    collection._msgBox_itemDesc = box;
}

}  // namespace

// Needs the window and the collection component from refs. The collection is given its data tables
// first, then its parts, and FindSlotParts runs last, when the slots it looks through exist.
void BuildCollectionScreen(World& world, GameObject* window, const ProgressionRefs& refs) {
    if (!window || !refs.collection) {
        Log::Error("[CollectionScreen] no collection window to fill");
        return;
    }
    CollectionWindow& collection = *refs.collection;
    collection._chestData = refs.chestData;
    collection._chestSpriteData = refs.chestSprites;
    std::vector<std::string> pictures = refs.artifactPictures;
    // Brings the list to exactly kSlots entries, so indexing by id is valid whatever length came
    // in. Added entries are empty and get no slot.
    pictures.resize(CollectionWindow::kSlots);
    const bool tablesOk = refs.artifactPicturesOk;

    GameObject* content = world.CreateObject("Content", window);
    DataReader data(kCollectionDataFile);
    const Layout layout = ReadLayout(data);
    if (!data.ok()) {
        // The counts must still have their slots, or every artifact found would be lost.
        Log::Error("[CollectionScreen] " + data.error() + "; the collection window shows no grid");
        // The slots are still created under this content but not shown, and they get no position,
        // frame or button.
        content->SetActive(false);
        for (int id = 0; id < CollectionWindow::kSlots; ++id)
            if (!pictures[static_cast<size_t>(id)].empty())
                collection._collections[static_cast<size_t>(id)] =
                    CollectionWindow::CreateSlot(world, content, pictures[static_cast<size_t>(id)]);
        // This early way out needs the same final step as the normal path, or the window would not
        // know the parts of its slots.
        collection.FindSlotParts();
        return;
    }
    BuildHeader(world, content, layout, collection);
    if (tablesOk) BuildGrid(world, content, layout, collection, pictures);
    BuildItemBox(world, window, layout, collection, refs.chestData);
    collection.FindSlotParts();
}

// Loads the chest tables into the ChestData and returns the pictures by artifact id, always kSlots
// entries long, also after a failure. The caller learns of a failure from the reader and not from
// the result.
std::vector<std::string> ReadChestItemData(DataReader& tables, ChestData& into) {
    std::vector<std::string> pictures(CollectionWindow::kSlots);
    std::string error;
    if (tables.ok() && !ChestData::LoadTables(tables.root(), tables.fileName(), into, error)) {
        // The tables name their own field; the reader keeps the message as it stands.
        const std::string prefix = tables.fileName() + ": ";
        // Searching backwards from position 0 can match only at the start, so this tests for the
        // prefix and cuts it off. A message without the prefix is passed on whole.
        tables.Fail("", error.rfind(prefix, 0) == 0 ? error.substr(prefix.size()) : error);
    }
    // ChestData reads these three tables straight from the root, past the reader, so they are
    // marked as used here; otherwise RejectUnread would object to them.
    for (const char* table : {"land", "sky", "devil"}) tables.Consume(table);
    const size_t n = tables.ArraySize("sprites", CollectionWindow::kSlots);
    // Stops at the first failure, leaving the remaining pictures empty.
    for (size_t i = 0; i < n && tables.ok(); ++i) {
        pictures[i] = tables.Sprite("sprites[" + std::to_string(i) + "]", true);
        // Only artifacts with a picture need a name text, as the others get no slot.
        if (!pictures[i].empty()) tables.NoteTextKey(ChestData::ItemNameKey(static_cast<int>(i)));
    }
    // Chest grades count from 1 up to and including MAX_CHEST, while the types count from 0.
    for (int type = 0; type < 3; ++type)
        for (int grade = 1; grade <= ChestData::MAX_CHEST; ++grade)
            tables.NoteTextKey(ChestData::ChestNameKey(type, grade));
    tables.RejectUnread();
    return pictures;
}

// Runs the same reads as the real screen and drops the layout; the outcome is what the reader has
// recorded. A field added to ReadLayout is therefore checked here too.
void CheckCollectionData(DataReader& data) {
    ReadLayout(data);
}

}  // namespace nc
