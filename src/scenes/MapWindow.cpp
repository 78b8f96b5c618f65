// The map window: a scrolling list of the field backgrounds, each with its picture, name,
// income bonus, price and a buy / select button. Also makes the field's background picture a
// tap target (see Map).
#include <string>

#include "platform/Log.h"
#include "platform/Physics2D.h"
#include "platform/UIRect.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "progression/BackImageButton.h"
#include "progression/Map.h"
#include "scenes/DataReader.h"
#include "scenes/ProgressionScreens.h"
#include "scenes/SceneKit.h"
#include "services/LocalizedText.h"

namespace nc {

namespace {

constexpr int kMapCount = 21;  // ids 0 to 20, each with its picture "map/map_<id>" and music

// The list fills the side window below its title ribbon (window top 3.9, bottom -4.0).
constexpr float kListTop = 2.95f;
constexpr float kListBottom = -3.8f;
constexpr float kListWidth = 5.0f;
constexpr float kEntryHeight = 1.2f;
constexpr float kEntryStep = 1.3f;
constexpr float kFirstGap = 0.06f;

using kit::kBodyColor;
constexpr Color kBonusColor{0.16f, 0.48f, 0.12f, 1};
constexpr Color kPriceColor{0.62f, 0.36f, 0.02f, 1};
constexpr Color kInk{0.169f, 0.102f, 0.047f, 1};
constexpr Color kSelectedTint{1, 0.82f, 0.25f, 0.55f};  // the selected background's entry

// The field background is drawn this big (see the main scene).
constexpr Vector2 kBackgroundSize{6.4f, 11.4f};

struct MapRow {
    int id = 0;
    int level = 0;
    int costType = 0;
    std::string goldPrice = "0";
    int gemPrice = 0;
    int percent = 0;
};

std::string At(size_t i) {
    return "maps[" + std::to_string(i) + "]";
}

std::string NameKey(int id) {
    std::string digits = std::to_string(id);
    if (digits.size() < 2) digits.insert(0, "0");
    return "MAP_NAME_" + digits;
}

// Reads and checks every entry; the reader holds the first problem.
std::vector<MapRow> ReadMaps(DataReader& data) {
    std::vector<MapRow> rows;
    const size_t n = data.ArraySize("maps", kMapCount);
    for (size_t i = 0; i < n && data.ok(); ++i) {
        MapRow row;
        row.id = data.Int(At(i) + ".id", 0, kMapCount - 1);
        if (data.ok() && row.id != static_cast<int>(i))
            data.Fail(At(i) + ".id", "must be " + std::to_string(i));
        row.level = data.Int(At(i) + ".level", 0, 1);
        row.costType = data.Int(At(i) + ".costType", 0, 1);
        row.goldPrice = data.Digits(At(i) + ".goldPrice");
        row.gemPrice = data.Int(At(i) + ".gemPrice", 0, 999999999);
        row.percent = data.Int(At(i) + ".percent", 0, 1000);
        if (data.ok() && row.costType == BackImageButton::kCostGem && row.gemPrice <= 0)
            data.Fail(At(i) + ".gemPrice", "must be above 0 for a gem entry");
        if (data.ok() && i > 0 && row.level != 0)
            data.Fail(At(i) + ".level", "only the first background is owned from the start");
        data.NoteTextKey(NameKey(row.id));
        rows.push_back(std::move(row));
    }
    data.RejectUnread();
    return rows;
}

BackImageButton* MapEntry(World& world, GameObject* content, const MapRow& row, float centreY, Click* click) {
    GameObject* entry = kit::Picture(world, content, "Map_" + std::to_string(row.id), {0, centreY, 0},
                                     {kListWidth - 0.1f, kEntryHeight}, "ui/panel");
    entry->GetComponent<UIRect>()->raycastTarget = true;  // a drag on the plate scrolls the list
    auto* item = entry->AddComponent<BackImageButton>();
    item->_click = click;
    item->_mapID = row.id;
    item->_level = row.level;
    item->_costType = row.costType;
    item->_costCoin_String = row.goldPrice;
    item->_costGem = row.gemPrice;
    item->_goldPerSec = row.percent;

    // Drawn first, over the plate and under the rest of the entry.
    item->_selectedMark = kit::Picture(world, entry, "Selected", {0, centreY, 0},
                                       {kListWidth - 0.1f, kEntryHeight}, "ui/panel", kSelectedTint);
    item->_selectedMark->SetActive(false);

    const float left = -kListWidth * 0.5f;
    kit::Picture(world, entry, "Frame", {left + 0.5f, centreY, 0}, {0.62f, 1.04f}, "", kInk);
    GameObject* thumb = kit::Picture(world, entry, "Picture", {left + 0.5f, centreY, 0}, {0.56f, 0.98f},
                                     "map/map_" + std::to_string(row.id));
    thumb->GetComponent<Image>()->preserveAspect = true;

    const float textX = left + 0.95f;
    const Vector2 textSize{2.35f, 0.34f};
    const float textCentreX = textX + textSize.x * 0.5f;
    kit::LocalizedLabel(world, entry, "Text_Name", {textCentreX, centreY + 0.3f, 0}, textSize,
                        NameKey(row.id), 0.27f, kBodyColor, TextLabel::Alignment::Left);
    GameObject* desc = kit::Label(world, entry, "Text_Desc", {textCentreX, centreY - 0.04f, 0}, textSize, "",
                                  "latin_dynamic", 0.24f, TextLabel::Alignment::Left, kBonusColor);
    item->_text_itemDesc = desc->GetComponent<TextLabel>();
    GameObject* gem =
        kit::Picture(world, entry, "Gem", {textX + 0.13f, centreY - 0.36f, 0}, {0.26f, 0.26f}, "ui/gem");
    item->_gem_Image = gem->GetComponent<Image>();
    const float priceX = row.costType == BackImageButton::kCostGem ? textX + 0.3f : textX;
    GameObject* price =
        kit::Label(world, entry, "Text_Price", {priceX + textSize.x * 0.5f, centreY - 0.37f, 0}, textSize, "",
                   "latin_dynamic", 0.24f, TextLabel::Alignment::Left, kPriceColor);
    item->_text_itemPrice = price->GetComponent<TextLabel>();

    GameObject* button = kit::PushButton(world, entry, "Button", {kListWidth * 0.5f - 0.9f, centreY, 0},
                                         {1.5f, 0.62f}, "ui/button", "", "latin_dynamic");
    item->_button_Click = button->GetComponent<Button>();
    item->_button_Image = button->GetComponent<Image>();
    item->_button_Click->onClick.AddListener([item] { item->OnClick_Upgrade(); });
    return item;
}

// The background picture takes presses itself; the wallet's touch road then sees it as a hit
// that is not a chest and leaves the press to it, so a press pays once.
void MakeBackgroundTappable(World& world, Click* click) {
    GameObject* background = world.Find("Background");
    if (!background || !background->GetComponent<SpriteRenderer>() || background->parentObject()) {
        Log::Warning("[MapWindow] no field background to tap; the field's own taps still pay");
        return;
    }
    if (!background->GetComponent<Map>()) background->AddComponent<Map>()->_click = click;
    if (!background->GetComponent<BoxCollider2D>())
        background->AddComponent<BoxCollider2D>()->size = kBackgroundSize;
}

}  // namespace

GameObject* BuildMapWindow(World& world, GameObject* window, const ProgressionRefs& refs) {
    MakeBackgroundTappable(world, refs.click);

    ScrollView* view = nullptr;
    GameObject* maps = kit::ScrollList(world, window, kListTop, kListBottom, kListWidth, "MapItems", view);

    DataReader data(kMapDataFile);
    const std::vector<MapRow> rows = ReadMaps(data);
    if (!data.ok()) {
        Log::Error("[MapWindow] " + data.error());
        // Without its table the window still owns the starting field, so the income and the
        // selection keep working.
        if (rows.empty()) {
            MapRow first;
            first.level = 1;
            MapEntry(world, maps, first, kListTop - kFirstGap - kEntryHeight * 0.5f, refs.click);
            view->contentHeight = kEntryStep + kFirstGap;
            return maps;
        }
    }
    float y = kListTop - kFirstGap - kEntryHeight * 0.5f;
    for (const MapRow& row : rows) {
        MapEntry(world, maps, row, y, refs.click);
        y -= kEntryStep;
    }
    view->contentHeight = kFirstGap + kEntryStep * static_cast<float>(rows.size());
    return maps;
}

void CheckMapData(DataReader& data) {
    ReadMaps(data);
}

}  // namespace nc
