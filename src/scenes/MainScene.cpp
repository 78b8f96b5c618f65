#include "scenes/MainScene.h"

#include <string>
#include <vector>

#include "economy/AutoGold.h"
#include "economy/ChestData.h"
#include "economy/ChestSpriteData.h"
#include "economy/Click.h"
#include "economy/TreasureBox.h"
#include "field/BoxOpenItem.h"
#include "field/Coin.h"
#include "field/EffectBurst.h"
#include "field/MagicKey.h"
#include "field/ProgressBar.h"
#include "flow/ConfigWindow.h"
#include "flow/CoolTimeButton.h"
#include "flow/CoolTimeButtonBlitz.h"
#include "flow/GameManager.h"
#include "flow/TutorialManager.h"
#include "flow/UIManager.h"
#include "flow/VideoAdButton.h"
#include "platform/Log.h"
#include "platform/Physics2D.h"
#include "platform/Widgets.h"
#include "progression/CollectionWindow.h"
#include "progression/SkillButton.h"
#include "scenes/DataReader.h"
#include "scenes/MainWindows.h"
#include "scenes/ProgressionScreens.h"
#include "scenes/SceneKit.h"
#include "scenes/SettingsWindows.h"
#include "services/ObjectPoolHub.h"

namespace nc {

namespace {

constexpr const char* kMainData = "data/main.json";
constexpr const char* kPoolData = "data/pools.json";
constexpr const char* kChestData = "data/chest_items.json";

GameObject* WorldSprite(World& world, GameObject* parent, std::string_view name, Vector3 position,
                        std::string_view sprite, Vector2 size, int order) {
    GameObject* o = world.CreateObject(name, parent);
    o->transform().SetPosition(position);
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite.assign(sprite);
    r->size = size;
    r->sortingOrder = order;
    return o;
}

// The template of one pool, by kind.
GameObject* MakeTemplate(World& world, DataReader& pools, size_t i) {
    const std::string at = "pools[" + std::to_string(i) + "]";
    const std::string kind = pools.String(at + ".kind");
    GameObject* t = world.CreateTemplate(pools.String(at + ".name"));
    if (kind == "text") {
        auto* label = t->AddComponent<TextLabel>();
        label->isWorldText = true;
        label->color = pools.ColorHex(at + ".color");
        label->fontSize = pools.Float(at + ".height", 0.05f, 2.0f);
        label->sortingOrder = 40;
    } else if (kind == "effect") {
        if (pools.Bool(at + ".ui")) {
            // Drawn with the interface, over the windows that show it.
            EnsureRect(*t, {1, 1})->raycastTarget = false;
            t->AddComponent<Image>()->sprite = pools.String(at + ".sprite");
        } else {
            auto* r = t->AddComponent<SpriteRenderer>();
            r->sprite = pools.String(at + ".sprite");
            r->size = {1, 1};
            r->sortingOrder = 30;
        }
        auto* e = t->AddComponent<EffectBurst>();
        Vector3 scale = pools.Vec(at + ".scale");
        e->_startScale = scale.x;
        e->_endScale = scale.y;
        e->_life = pools.Float(at + ".life", 0.05f, 10.0f);
        e->_loop = pools.Has(at + ".loop") && pools.Bool(at + ".loop");
    } else if (kind == "coin" || kind == "key") {
        auto* r = t->AddComponent<SpriteRenderer>();
        r->sprite = pools.String(at + ".sprite");
        r->size = kind == "coin" ? Vector2{0.34f, 0.34f} : Vector2{0.5f, 0.5f};
        r->sortingOrder = 20;
        auto* body = t->AddComponent<Rigidbody2D>();
        body->gravityScale = 1.0f;
        if (kind == "coin")
            t->AddComponent<Coin>();
        else
            t->AddComponent<MagicKey>();
    } else if (kind == "popup" || kind == "popup_item") {
        const bool item = kind == "popup_item";
        EnsureRect(*t, {1.6f, 0.9f})->raycastTarget = false;
        auto* icon = world.CreateObject("Image", t);
        icon->transform().SetLocalPosition({0, 0.2f, 0});
        EnsureRect(*icon, item ? Vector2{0.7f, 0.7f} : Vector2{0.55f, 0.55f})->raycastTarget = false;
        auto* img = icon->AddComponent<Image>();
        img->sprite = pools.String(at + ".sprite");
        img->preserveAspect = true;
        auto label = [&](const char* name, Vector3 pos, float height, Color color) {
            GameObject* o = world.CreateObject(name, t);
            o->transform().SetLocalPosition(pos);
            EnsureRect(*o, {2.6f, height * 1.4f})->raycastTarget = false;
            auto* l = o->AddComponent<TextLabel>();
            l->fontSize = height;
            l->color = color;
            return o;
        };
        label("Text_01", {0, -0.22f, 0}, 0.3f, Color::White());
        label("Text_RebirthGold", {0, -0.52f, 0}, 0.22f, Color{1, 0.972549f, 0, 1});
        if (item) {
            label("Text_02", {0, -0.5f, 0}, 0.22f, Color{0, 1, 1, 1});
            label("Text_03", {0.5f, 0.45f, 0}, 0.26f, Color{0, 1, 0, 1});
            GameObject* lucky = world.CreateObject("Image_Lucky", t);
            lucky->transform().SetLocalPosition({-0.5f, 0.45f, 0});
            EnsureRect(*lucky, {0.4f, 0.4f})->raycastTarget = false;
            lucky->AddComponent<Image>()->sprite = "popup/lucky";
        }
        t->AddComponent<BoxOpenItem>();
    } else {
        pools.Fail(at + ".kind", "is not one of text, effect, coin, key, popup, popup_item");
    }
    return t;
}

void BuildPools(World& world, GameObject* canvas) {
    DataReader pools(kPoolData);
    GameObject* worldContainer = world.CreateObject("Pool_World");
    GameObject* uiContainer = world.CreateObject("Pool_UI", canvas);
    GameObject* hubObject = world.CreateObject("ObjectPoolHub");
    auto* hub = hubObject->AddComponent<ObjectPoolHub>();
    size_t n = pools.ArraySize("pools");
    for (size_t i = 0; i < n; ++i) {
        const std::string at = "pools[" + std::to_string(i) + "]";
        PoolInfo info;
        info.poolName = pools.String(at + ".name");
        info.templateObject = MakeTemplate(world, pools, i);
        info.poolSize = pools.Int(at + ".size", 0, 10000);
        info.fixedSize = pools.Bool(at + ".fixed");
        info.isUiObject = pools.Bool(at + ".ui");
        info.parentObject = info.isUiObject ? uiContainer : worldContainer;
        hub->poolInfo.push_back(std::move(info));
    }
    if (!pools.ok()) Log::Error("[MainScene] " + pools.error());
}

// A potion button: its picture fills as a clock while the effect runs.
CoolTimeButton* PotionButton(World& world, GameObject* canvas, std::string_view name, Vector3 at,
                             Vector2 size, std::string_view sprite, int price,
                             std::function<void()> onClick) {
    GameObject* o = kit::Picture(world, canvas, name, at, size, sprite);
    o->GetComponent<UIRect>()->raycastTarget = true;
    o->GetComponent<Image>()->fillMethod = Image::FillMethod::Radial360;
    o->AddComponent<Button>()->onClick.AddListener(std::move(onClick));
    auto* cool = o->AddComponent<CoolTimeButton>();
    GameObject* gem =
        kit::Picture(world, o, "Gem", at + Vector3{-0.16f, -0.62f, 0}, {0.26f, 0.26f}, "ui/gem");
    (void)gem;
    kit::Label(world, o, "Price", at + Vector3{0.3f, -0.62f, 0}, {0.6f, 0.3f}, std::to_string(price), "latin",
               0.26f, TextLabel::Alignment::Left, Color::White());
    return cool;
}

}  // namespace

void BuildMain(World& world) {
    DataReader data(kMainData);
    world.camera().backgroundColor = data.ColorHex("camera.background");

    auto* gameManager = world.CreateObject("Game Manager")->AddComponent<GameManager>();
    GameObject* canvas = world.CreateObject("Canvas");
    WorldSprite(world, nullptr, "Background", {0, 0, 10}, "map/map_0", {6.4f, 11.4f}, -100);
    BuildPools(world, canvas);

    // Tables.
    GameObject* chestDataObject = world.CreateObject("ChestData");
    auto* chestData = chestDataObject->AddComponent<ChestData>();
    auto* sprites = chestDataObject->AddComponent<ChestSpriteData>();
    sprites->FillDefault();
    {
        DataReader tables(kChestData);
        std::string error;
        if (!tables.ok() || !ChestData::LoadTables(tables.root(), kChestData, *chestData, error))
            Log::Error("[MainScene] " + (tables.ok() ? error : tables.error()));
    }
    GameObject* collectionObject = world.CreateObject("CollectionWindow");
    auto* collection = collectionObject->AddComponent<CollectionWindow>();
    collection->_chestData = chestData;  // its slots come with the collection screen

    // Counters and the alert line.
    kit::Picture(world, canvas, "HUD_Gold", data.Vec("hud.goldCounter"), {2.9f, 0.62f}, "ui/hud_gold");
    GameObject* goldText =
        kit::Label(world, canvas, "Text_Gold", data.Vec("hud.goldCounter") + Vector3{0.28f, 0.02f, 0},
                   {2.2f, 0.5f}, "0", "textmesh_latin", data.Float("hud.counterTextHeight", 0.1f, 1),
                   TextLabel::Alignment::Center, Color::White());
    kit::Picture(world, canvas, "HUD_Gem", data.Vec("hud.gemCounter"), {2.0f, 0.62f}, "ui/hud_gem");
    GameObject* gemText =
        kit::Label(world, canvas, "Text_Gem", data.Vec("hud.gemCounter") + Vector3{0.22f, 0.02f, 0},
                   {1.4f, 0.5f}, "x0", "textmesh_latin", data.Float("hud.counterTextHeight", 0.1f, 1),
                   TextLabel::Alignment::Center, Color::White());
    GameObject* alert =
        kit::Label(world, canvas, "Text_Alert", data.Vec("hud.alert"), {5.2f, 0.5f}, "", "latin_dynamic",
                   0.3f, TextLabel::Alignment::Center, Color::FromRGBA(0xfff3b0ff));

    // The chests.
    const float feverBase = static_cast<float>(data.Int("chests.feverTapsBase", 1, 100000));
    const Color gaugeA = data.ColorHex("chests.gaugeColorA"), gaugeB = data.ColorHex("chests.gaugeColorB");
    const Vector3 size = data.Vec("chests.size");
    const Vector3 gaugeOffset = data.Vec("chests.gaugeOffset");
    const float gaugeWidth = data.Float("chests.gaugeWidth", 0.1f, 5);
    const size_t slots = data.ArraySize("chests.slots", 9);
    std::vector<GameObject*> chests;
    for (size_t i = 0; i < slots; ++i) {
        const std::string at = "chests.slots[" + std::to_string(i) + "]";
        Vector3 p = data.Vec(at + ".position");
        WorldSprite(world, nullptr, "Slot_" + std::to_string(i), p + Vector3{0, -0.42f, 1}, "field/slot",
                    {1.5f, 0.5f}, -10);
        GameObject* chest =
            WorldSprite(world, nullptr, "chest_" + std::to_string(i), p, "", {size.x, size.y}, 0);
        chest->AddComponent<BoxCollider2D>()->size = {size.x, size.y};
        auto* box = chest->AddComponent<TreasureBox>();
        box->_chestId = static_cast<int>(i);
        box->_chestType = data.Int(at + ".type", 0, 2);
        box->_lv = data.Int(at + ".level", 0, 399);
        box->_feverTapCount_Max = static_cast<int>(feverBase);
        box->_gageColorA = gaugeA;
        box->_gageColorB = gaugeB;
        box->_chestSpriteData = sprites;
        box->_collectionWindow = collection;
        GameObject* gauge = WorldSprite(world, chest, "Gauge", p + gaugeOffset, "ui/fever_bar_back",
                                        {gaugeWidth + 0.08f, 0.2f}, 1);
        WorldSprite(world, gauge, "Fill", p + gaugeOffset, "ui/fever_bar_fill", {gaugeWidth, 0.13f}, 2);
        auto* bar = gauge->AddComponent<ProgressBar>();
        bar->_width = gaugeWidth;
        box->_progressBar = bar;
        chestData->_chests.push_back(box);
        chests.push_back(chest);
    }

    // Boost buttons.
    auto* ui = world.CreateObject("UI Manager")->AddComponent<UIManager>();
    const Vector3 buttonSize = data.Vec("boosts.buttonSize");
    const int price = data.Int("boosts.priceGems", 0, 1000000);
    const Vector2 bsize{buttonSize.x, buttonSize.y};
    ui->_coolTimeButton_Click10 =
        PotionButton(world, canvas, "Button_Click10", data.Vec("boosts.click10"), bsize, "ui/potion_tap",
                     price, [ui] { ui->OnButton_ClickGold_10(); });
    ui->_coolTimeButton_Auto10 =
        PotionButton(world, canvas, "Button_Auto10", data.Vec("boosts.auto10"), bsize, "ui/potion_gold",
                     price, [ui] { ui->OnButton_AutoGold_10(); });
    ui->_coolTimeButton_AutoTap =
        PotionButton(world, canvas, "Button_AutoTap", data.Vec("boosts.autoTap"), bsize, "ui/potion_auto",
                     price, [ui] { ui->OnButton_AutoTap(); });
    {
        const Vector3 at = data.Vec("boosts.blitz");
        GameObject* b = kit::Picture(world, canvas, "Button_Blitz", at, bsize, "ui/blitz_button");
        b->GetComponent<UIRect>()->raycastTarget = true;
        auto* button = b->AddComponent<Button>();
        button->onClick.AddListener([ui] { ui->OnButton_Blitz(); });
        GameObject* back =
            kit::Picture(world, b, "Back", at, bsize * 1.15f, "ui/blitz_gauge", Color{1, 0.9f, 0.3f, 1});
        back->SetActive(false);
        // The tap gauge stands at scale 3 so that its pulse (2.8 to 3.2) stays around it.
        GameObject* tap = kit::Picture(world, b, "TapGauge", at, bsize * (1.0f / 3.0f), "ui/blitz_gauge",
                                       Color{1, 1, 1, 0.9f});
        tap->transform().SetLocalScale({3, 3, 1});
        tap->GetComponent<Image>()->fillMethod = Image::FillMethod::Radial360;
        GameObject* time =
            kit::Picture(world, b, "TimeGauge", at, bsize * 0.8f, "ui/blitz_gauge", Color{1, 0.5f, 0.2f, 1});
        time->GetComponent<Image>()->fillMethod = Image::FillMethod::Radial360;
        auto* blitz = b->AddComponent<CoolTimeButtonBlitz>();
        blitz->img_back = back->GetComponent<Image>();
        blitz->img1 = tap->GetComponent<Image>();
        blitz->img2 = time->GetComponent<Image>();
        blitz->btn = button;
        ui->_coolTimeButton_Blitz = blitz;
    }
    // The free-gem video button under the gem counter.
    {
        const Vector3 at = data.Vec("hud.gemCounter") + Vector3{0.1f, -0.72f, 0};
        GameObject* b = kit::Picture(world, canvas, "Button_VideoAd", at, {1.5f, 0.55f}, "ui/button");
        b->GetComponent<UIRect>()->raycastTarget = true;
        b->AddComponent<Button>()->onClick.AddListener([ui] { ui->OnButton_Jam_20(); });
        kit::Picture(world, b, "Gem", at + Vector3{-0.42f, 0.02f, 0}, {0.32f, 0.32f}, "ui/gem");
        GameObject* count = kit::Label(world, b, "Text_GemCount", at + Vector3{0.18f, 0.03f, 0}, {0.8f, 0.4f},
                                       "", "latin", 0.26f, TextLabel::Alignment::Center, Color::White());
        GameObject* cool =
            kit::Label(world, b, "Text_CoolTime", at + Vector3{0.18f, 0.03f, 0}, {0.8f, 0.4f}, "", "latin",
                       0.26f, TextLabel::Alignment::Center, Color::FromRGBA(0xffe066ff));
        auto* video = b->AddComponent<VideoAdButton>();
        video->_text_GemCount = count->GetComponent<TextLabel>();
        video->_text_CoolTime = cool->GetComponent<TextLabel>();
    }

    BuildMainWindows(world, canvas, ui);
    BuildSettingsContent(world, ui);
    ui->_text_Alert = alert->GetComponent<TextLabel>();
    ui->_collectionWindow = collection;

    world.CreateObject("TutorialManager")->AddComponent<TutorialManager>();

    // The wallet and the idle income.
    auto* click = world.CreateObject("Click")->AddComponent<Click>();
    click->_text_GoldScore = goldText->GetComponent<TextLabel>();
    click->_text_GemScore = gemText->GetComponent<TextLabel>();
    click->_CoinBox = chests;
    click->_coolTimeButton_Click10 = ui->_coolTimeButton_Click10;
    click->_collectionWindow = collection;
    click->_gem = data.Int("wallet.startingGems", 0, 999999999);
    click->_autoTapButtonY = data.Vec("boosts.autoTap").y;
    ui->_click = click;

    // The upgrade, map, shop and collection screens.
    ProgressionRefs refs;
    refs.canvas = canvas;
    refs.click = click;
    refs.chestData = chestData;
    refs.chestSprites = sprites;
    refs.collection = collection;
    refs.ui = ui;
    refs.gameManager = gameManager;
    refs.fieldChests = chests;
    const std::vector<SkillButton*> skillItems = BuildUpgradeWindow(world, ui->_upgradeWindow, refs);
    ui->_goldSkill = skillItems.empty() ? nullptr : skillItems[0];
    GameObject* maps = BuildMapWindow(world, ui->_mapWindow, refs);
    BuildShopWindow(world, ui->_shopWindow, refs);
    BuildCollectionScreen(world, ui->_collectionWindow_Frame, refs);

    auto* autoGold = world.CreateObject("AutoGold")->AddComponent<AutoGold>();
    autoGold->_click = click;
    autoGold->_coolTimeButton_Auto10 = ui->_coolTimeButton_Auto10;
    autoGold->_skillItems = skillItems;
    autoGold->_collectionWindow = collection;
    autoGold->_map_Folder = maps;
    ui->_autoGold = autoGold;
    gameManager->_click = click;
    gameManager->_autoGold = autoGold;
    gameManager->_uiManager = ui;
    gameManager->_chestData = chestData;
    gameManager->_map = world.Find("Background");

    if (auto* config = ui->_configWindow ? ui->_configWindow->GetComponent<ConfigWindow>() : nullptr)
        gameManager->_updateSettingsWindow = [config] { config->Update_UI(); };
    // Last, so that the fades and message boxes draw over everything else.
    BuildScreenServices(world, canvas);

    if (!data.ok()) Log::Error("[MainScene] " + data.error());
}

bool CheckGameData(std::string& error) {
    {
        DataReader data(kMainData);
        data.ColorHex("camera.background");
        data.Int("wallet.startingGems", 0, 999999999);
        data.Int("chests.feverTapsBase", 1, 100000);
        data.ColorHex("chests.gaugeColorA");
        data.ColorHex("chests.gaugeColorB");
        data.Vec("chests.size");
        data.Vec("chests.gaugeOffset");
        data.Float("chests.gaugeWidth", 0.1f, 5);
        size_t slots = data.ArraySize("chests.slots", 9);
        for (size_t i = 0; i < slots; ++i) {
            const std::string at = "chests.slots[" + std::to_string(i) + "]";
            data.Int(at + ".type", 0, 2);
            data.Int(at + ".level", 0, 399);
            data.Digits(at + ".unlockPrice");
            data.Vec(at + ".position");
        }
        for (const char* v : {"hud.goldCounter", "hud.gemCounter", "hud.alert", "boosts.click10",
                              "boosts.auto10", "boosts.autoTap", "boosts.blitz", "boosts.buttonSize"})
            data.Vec(v);
        data.Float("hud.counterTextHeight", 0.1f, 1);
        data.Int("boosts.priceGems", 0, 1000000);
        if (!data.ok()) {
            error = data.error();
            return false;
        }
    }
    {
        DataReader pools(kPoolData);
        size_t n = pools.ArraySize("pools");
        std::vector<std::string> names;
        for (size_t i = 0; i < n && pools.ok(); ++i) {
            const std::string at = "pools[" + std::to_string(i) + "]";
            std::string name = pools.String(at + ".name");
            for (const auto& other : names)
                if (other == name) pools.Fail(at + ".name", "repeats the pool name '" + name + "'");
            names.push_back(name);
            pools.Int(at + ".size", 0, 10000);
            pools.Bool(at + ".fixed");
            pools.Bool(at + ".ui");
            std::string kind = pools.String(at + ".kind");
            if (kind == "effect") {
                pools.Vec(at + ".scale");
                pools.Float(at + ".life", 0.05f, 10.0f);
            }
            if (kind != "text") pools.String(at + ".sprite");
        }
        if (!pools.ok()) {
            error = pools.error();
            return false;
        }
    }
    if (!CheckScreenData(error)) return false;
    if (!CheckProgressionData(error)) return false;
    {
        DataReader settings("data/settings.json");
        for (const char* key : {"versionCheckUrl", "storePageUrl", "communityPageUrl"})
            settings.String(key, true);
        if (!settings.ok()) {
            error = settings.error();
            return false;
        }
    }
    {
        DataReader tables(kChestData);
        ChestData probe;
        if (!tables.ok()) {
            error = tables.error();
            return false;
        }
        if (!ChestData::LoadTables(tables.root(), kChestData, probe, error)) return false;
    }
    return true;
}

}  // namespace nc
