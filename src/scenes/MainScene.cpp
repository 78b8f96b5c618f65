/*
 * Builds the main scene in code: it reads the data files, creates the objects and components, and
 * wires them to each other through plain pointers. BuildMain is the one entry point, and the
 * helpers above it each build one part, such as the counters, the chests, the boost buttons and
 * the wallet. The order of its calls matters, because later steps read pointers that earlier ones
 * stored in the UI manager or returned. A data file with a problem is logged and the build goes on
 * with the values it has, so the scene still comes up.
 */
#include "scenes/MainScene.h"

#include <string>
#include <vector>

#include "core/AutoSave.h"
#include "economy/AutoGold.h"
#include "economy/ChestData.h"
#include "economy/ChestSpriteData.h"
#include "economy/Click.h"
#include "economy/TreasureBox.h"
#include "field/ItemGenerator.h"
#include "flow/ConfigWindow.h"
#include "flow/CoolTimeButton.h"
#include "flow/CoolTimeButtonBlitz.h"
#include "flow/GameManager.h"
#include "flow/MessageBox.h"
#include "flow/PotionBoosts.h"
#include "flow/StoreNotice.h"
#include "flow/UIManager.h"
#include "flow/VideoAdButton.h"
#include "online/AdMobManager.h"
#include "online/VideoAdsHelper.h"
#include "platform/Animator.h"
#include "platform/Log.h"
#include "platform/Physics2D.h"
#include "platform/Widgets.h"
#include "progression/CollectionWindow.h"
#include "progression/MissionButton.h"
#include "progression/SkillButton.h"
#include "scenes/AdsData.h"
#include "scenes/BirdField.h"
#include "scenes/CloudSave.h"
#include "scenes/DataReader.h"
#include "scenes/EnemyField.h"
#include "scenes/GameServices.h"
#include "scenes/GuardianWindow.h"
#include "scenes/MainData.h"
#include "scenes/MainWindows.h"
#include "scenes/Pools.h"
#include "scenes/ProgressionScreens.h"
#include "scenes/SceneKit.h"
#include "scenes/ServiceScreens.h"
#include "scenes/SettingsWindows.h"
#include "scenes/TacoField.h"
#include "scenes/TutorialScreen.h"

namespace nc {

namespace {

// The position is set with SetPosition after the parent is given, so callers pass the same kind of
// position for a child as for a root object; BuildField hands p to a chest and again to its glow
// and ring.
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

// A potion button: while the effect runs, a shade over its picture sweeps away like a clock and
// the seconds left stand on it. The picture stays whole and opaque.
CoolTimeButton* PotionButton(World& world, GameObject* canvas, std::string_view name, Vector3 at,
                             Vector2 size, std::string_view sprite, int price,
                             std::function<void()> onClick) {
    GameObject* o = kit::Picture(world, canvas, name, at, size, sprite);
    o->GetComponent<UIRect>()->raycastTarget = true;
    auto* button = o->AddComponent<Button>();
    button->onClick.AddListener(std::move(onClick));
    button->disabledColor = Color::White();
    GameObject* shade = kit::Picture(world, o, "Shade", at, size, sprite, Color{0.08f, 0.05f, 0.12f, 0.62f});
    shade->GetComponent<Image>()->fillMethod = Image::FillMethod::Radial360;
    GameObject* seconds = kit::Label(world, o, "Seconds", at, {size.x, size.y * 0.5f}, "", "latin",
                                     size.y * 0.42f, TextLabel::Alignment::Center, Color::White());
    // Hidden at the start, since no effect is running yet; the label and the shade are handed to
    // the CoolTimeButton below, which drives them.
    seconds->SetActive(false);
    auto* cool = o->AddComponent<CoolTimeButton>();
    cool->shade = shade->GetComponent<Image>();
    cool->secondsLabel = seconds->GetComponent<TextLabel>();
    // The price on a dark pill under the button, clear of the menu bar.
    const Vector3 tagAt = at + Vector3{0, -0.57f, 0};
    // The gem and the price are children of the tag, so hiding the tag hides all three. Measured
    // from the middle of the 0.86 wide pill, the gem covers -0.34 to -0.10 and the price box -0.12
    // to 0.38, which keeps both inside its edges at -0.43 and 0.43.
    GameObject* tag = kit::Picture(world, o, "PriceTag", tagAt, {0.86f, 0.32f}, "ui/price_pill");
    kit::Picture(world, tag, "Gem", tagAt + Vector3{-0.22f, 0, 0}, {0.24f, 0.24f}, "ui/gem");
    kit::Label(world, tag, "Price", tagAt + Vector3{0.13f, 0.01f, 0}, {0.5f, 0.28f}, std::to_string(price),
               "latin", 0.24f, TextLabel::Alignment::Center, Color::White());
    cool->priceTag = tag;
    return cool;
}

// Carries the two counter labels from BuildHud to BuildWallet, which hands them to Click. The
// pointers do not own the labels; those belong to the objects under the canvas.
struct HudParts {
    TextLabel* gold = nullptr;
    TextLabel* gem = nullptr;
};

// The gold and gem counters.
HudParts BuildHud(World& world, GameObject* canvas, const HudValues& v) {
    HudParts parts;
    kit::Picture(world, canvas, "HUD_Gold", v.goldCounter, {2.9f, 0.62f}, "ui/hud_gold");
    // The label sits 0.28 right of the middle of its plate to leave room at the left end, and its
    // text is a placeholder until the wallet writes the amount.
    parts.gold =
        kit::Label(world, canvas, "Text_Gold", v.goldCounter + Vector3{0.28f, 0.02f, 0}, {2.2f, 0.5f}, "0",
                   "textmesh_latin", v.counterTextHeight, TextLabel::Alignment::Center, Color::White())
            ->GetComponent<TextLabel>();
    kit::Picture(world, canvas, "HUD_Gem", v.gemCounter, {2.0f, 0.62f}, "ui/hud_gem");
    parts.gem =
        kit::Label(world, canvas, "Text_Gem", v.gemCounter + Vector3{0.22f, 0.02f, 0}, {1.4f, 0.5f}, "x0",
                   "textmesh_latin", v.counterTextHeight, TextLabel::Alignment::Center, Color::White())
            ->GetComponent<TextLabel>();
    return parts;
}

// A full chest asks for its tap: it hops, a glow breathes behind it and a ring of sparkles turns
// around it. Idle and open chests show neither; their states drive nothing.
std::shared_ptr<const AnimatorController> ChestAnimation(const FieldValues& v) {
    // Every key time below is a share of this one beat, so a new beat length stretches the hop,
    // the glow and the ring together and they stay in step.
    const float t = v.feverBeatSeconds;
    AnimationClip fever;
    fever.length = t;
    fever.loop = true;
    // With a beat of 1 second and a hop of 0.3, the chest peaks at 0.3 after 0.2 s, lands at 0.4
    // s, bounces to 0.105 at 0.52 s, lands at 0.64 s and rests until the beat ends. Easing out on
    // the way up and in on the way down gives the look of a thrown weight. The first and last keys
    // are both 0, so the loop has no jump.
    fever.AddCurve(AnimatedProperty::PositionY, {{0, 0, Ease::OutQuad},
                                                 {t * 0.2f, v.feverHop, Ease::InQuad},
                                                 {t * 0.4f, 0, Ease::OutQuad},
                                                 {t * 0.52f, v.feverHop * 0.35f, Ease::InQuad},
                                                 {t * 0.64f, 0},
                                                 {t, 0}});
    const Color dim{1, 1, 1, 0.55f}, bright{1, 1, 1, 1};
    // The path names the child object that the curve drives, so "FeverGlow" and "FeverRing" must
    // match the names BuildField gives those sprites.
    fever.AddColor({{0, dim, Ease::InOutQuad}, {t * 0.5f, bright, Ease::InOutQuad}, {t, dim}}, "FeverGlow");
    fever.AddScale({{0, 0.92f, Ease::InOutQuad}, {t * 0.5f, 1.08f, Ease::InOutQuad}, {t, 0.92f}},
                   "FeverGlow");
    // The ring runs opposite to the glow: at half a beat the glow is at full alpha and the ring at
    // 0.55, and at the ends of the beat it is the other way round.
    fever.AddColor({{0, bright, Ease::InOutQuad}, {t * 0.5f, dim, Ease::InOutQuad}, {t, bright}},
                   "FeverRing");
    // The ring repeats every quarter turn, so a quarter turn per beat loops without a jump.
    fever.AddCurve(AnimatedProperty::Rotation, {{0, 0}, {t, -90}}, "FeverRing");

    AnimatorControllerData data;
    data.states.push_back({"Idle"});
    data.states.push_back({"Fever", std::move(fever)});
    data.states.push_back({"Open"});
    // Each state can be entered from any state by a trigger of its own name, so code that changes
    // a chest's look fires "Idle", "Fever" or "Open" and need not know the current state. Renaming
    // a state means renaming its trigger wherever it is fired.
    for (const char* state : {"Idle", "Fever", "Open"})
        data.anyState.push_back({state, {{AnimatorCondition::Mode::Trigger, state}}});
    data.defaultState = "Idle";
    return AnimatorController::Build(std::move(data));
}

// The nine chests on their slots, each with its fever gauge; returned by chest id.
std::vector<GameObject*> BuildField(World& world, const FieldValues& v, ChestData* chestData,
                                    ChestSpriteData* sprites, CollectionWindow* collection) {
    std::vector<GameObject*> chests;
    // One controller is built and shared by the chests; it is const, and each chest has its own
    // Animator to play it.
    const std::shared_ptr<const AnimatorController> look = ChestAnimation(v);
    // Both sides come from the chest's width, so the glow is square even when the chest is not. A
    // width of 1.2 and a glow size of 1.5 give 1.8 by 1.8, and the ring at 0.8 of that is 1.44 by
    // 1.44.
    const Vector2 glowSize{v.size.x * v.feverGlowSize, v.size.x * v.feverGlowSize};
    for (size_t i = 0; i < v.slots.size(); ++i) {
        const ChestSlotValues& slot = v.slots[i];
        const Vector3 p = slot.position;
        // The slot is a root object rather than a child of the chest, so it stays on the ground
        // while the chest hops.
        WorldSprite(world, nullptr, "Slot_" + std::to_string(i), p + Vector3{0, -0.42f, 1}, "field/slot",
                    {1.5f, 0.5f}, -10);
        GameObject* chest =
            WorldSprite(world, nullptr, "chest_" + std::to_string(i), p, "", {v.size.x, v.size.y}, 0);
        // The collider has the size of the picture, so the area that takes taps follows
        // chests.size in the data file.
        chest->AddComponent<BoxCollider2D>()->size = {v.size.x, v.size.y};
        // Unseen until the fever state lights them.
        WorldSprite(world, chest, "FeverGlow", p, "effect/fever_auto", glowSize, -1)
            ->GetComponent<SpriteRenderer>()
            ->color.a = 0;
        WorldSprite(world, chest, "FeverRing", p, "effect/fever_touch", glowSize * 0.8f, 3)
            ->GetComponent<SpriteRenderer>()
            ->color.a = 0;
        chest->AddComponent<Animator>()->controller = look;
        auto* box = chest->AddComponent<TreasureBox>();
        // The id is the index in the slot list. The chest joins ChestData and the returned list in
        // the same pass, so one number picks the same chest in the slots, the returned list and
        // the chests added here; skipping a slot would break that.
        box->_chestId = static_cast<int>(i);
        box->_chestType = slot.type;
        box->_lv = slot.level;
        box->_feverTapCount_Max = v.feverTapsBase;
        box->_gageColorA = v.gaugeColorA;
        box->_gageColorB = v.gaugeColorB;
        box->_chestSpriteData = sprites;
        box->_collectionWindow = collection;
        // The gauge is a child of the chest and moves with it. Its back is 0.08 wider and 0.07
        // higher than the bar, which leaves a rim of about 0.04 around the fill. The sorting
        // orders stack glow -1, chest 0, back 1, bar 2 and ring 3.
        GameObject* gauge = WorldSprite(world, chest, "Gauge", p + v.gaugeOffset, "ui/fever_bar_back",
                                        {v.gaugeWidth + 0.08f, 0.2f}, 1);
        box->_progressBar = BuildLeftEndBar(world, gauge, "Bar", p + v.gaugeOffset, "ui/fever_bar_fill",
                                            {v.gaugeWidth, 0.13f}, 2);
        chestData->_chests.push_back(box);
        chests.push_back(chest);
    }
    return chests;
}

void BuildBlitzButton(World& world, GameObject* canvas, UIManager* ui, Vector3 at, Vector2 size) {
    GameObject* b = kit::Picture(world, canvas, "Button_Blitz", at, size, "ui/blitz_button");
    b->GetComponent<UIRect>()->raycastTarget = true;
    auto* button = b->AddComponent<Button>();
    // The handler keeps ui as a plain pointer, so the UI manager has to live as long as the
    // button.
    button->onClick.AddListener([ui] { ui->OnButton_Blitz(); });
    GameObject* back =
        kit::Picture(world, b, "Back", at, size * 1.15f, "ui/blitz_gauge", Color{1, 0.9f, 0.3f, 1});
    // The back is 1.15 times the button's size, so it shows as a rim once it is switched on; it
    // starts hidden.
    back->SetActive(false);
    // The tap gauge stands at scale 3 so that its pulse (2.8 to 3.2) stays around it.
    GameObject* tap =
        kit::Picture(world, b, "TapGauge", at, size * (1.0f / 3.0f), "ui/blitz_gauge", Color{1, 1, 1, 0.9f});
    // The picture is made at a third of the button's size, so scale 3 brings it back to the full
    // size. The pulse from 2.8 to 3.2 then runs from about 0.93 to 1.07 of the button.
    tap->transform().SetLocalScale({3, 3, 1});
    tap->GetComponent<Image>()->fillMethod = Image::FillMethod::Radial360;
    GameObject* time =
        kit::Picture(world, b, "TimeGauge", at, size * 0.8f, "ui/blitz_gauge", Color{1, 0.5f, 0.2f, 1});
    // This gauge is 0.8 of the button's size and so lies inside the tap gauge; both fill as a
    // circle, and different sizes keep them readable together.
    time->GetComponent<Image>()->fillMethod = Image::FillMethod::Radial360;
    auto* blitz = b->AddComponent<CoolTimeButtonBlitz>();
    blitz->img_back = back->GetComponent<Image>();
    blitz->img1 = tap->GetComponent<Image>();
    blitz->img2 = time->GetComponent<Image>();
    blitz->btn = button;
    ui->_coolTimeButton_Blitz = blitz;
}

// The three potions and the blitz along the boost row; the potions show the one price the UI
// manager charges.
void BuildBoosts(World& world, GameObject* canvas, UIManager* ui, const BoostValues& v) {
    const int price = ui->Potions()._priceGems = v.priceGems;  // the price shown is the price taken
    // Only x differs between the four buttons; the shared row gives y, so moving boosts.row moves
    // them all.
    auto at = [&v](float x) { return Vector3{x, v.row, 0}; };
    ui->_coolTimeButton_Click10 = PotionButton(world, canvas, "Button_Click10", at(v.click10X), v.buttonSize,
                                               "ui/potion_tap", price, [ui] { ui->OnButton_ClickGold_10(); });
    ui->_coolTimeButton_Auto10 = PotionButton(world, canvas, "Button_Auto10", at(v.auto10X), v.buttonSize,
                                              "ui/potion_gold", price, [ui] { ui->OnButton_AutoGold_10(); });
    ui->_coolTimeButton_AutoTap = PotionButton(world, canvas, "Button_AutoTap", at(v.autoTapX), v.buttonSize,
                                               "ui/potion_auto", price, [ui] { ui->OnButton_AutoTap(); });
    // The tags are shown only while no window is open. The function holds a Ref instead of a plain
    // pointer and tests it on each call; with no manager left it answers true and the tag stays
    // visible.
    for (CoolTimeButton* potion :
         {ui->_coolTimeButton_Click10, ui->_coolTimeButton_Auto10, ui->_coolTimeButton_AutoTap})
        potion->priceTagShown = [manager = Ref<UIManager>(ui)] {
            const UIManager* m = manager.Get();
            return !m || m->IsNoWindow();
        };
    BuildBlitzButton(world, canvas, ui, at(v.blitzX), v.buttonSize);
}

// The free-gem video button under the gem counter.
void BuildVideoAdButton(World& world, GameObject* canvas, UIManager* ui, const HudValues& hud) {
    // The place is taken from the gem counter, so the button moves with it. The centres are 0.72
    // apart and the half heights are 0.31 and 0.275, which leaves a gap of 0.135 between the
    // plates.
    const Vector3 at = hud.gemCounter + Vector3{0.1f, -0.72f, 0};
    GameObject* b = kit::Picture(world, canvas, "Button_VideoAd", at, {1.5f, 0.55f}, "ui/button");
    b->GetComponent<UIRect>()->raycastTarget = true;
    b->AddComponent<Button>()->onClick.AddListener([ui] { ui->OnButton_Jam_20(); });
    kit::Picture(world, b, "Gem", at + Vector3{-0.42f, 0.02f, 0}, {0.32f, 0.32f}, "ui/gem");
    // The gem count and the cooldown label have the same place and size, so only one of them
    // should hold text at a time. Both start empty and are handed to the VideoAdButton.
    GameObject* count = kit::Label(world, b, "Text_GemCount", at + Vector3{0.18f, 0.03f, 0}, {0.8f, 0.4f}, "",
                                   "latin", 0.26f, TextLabel::Alignment::Center, Color::White());
    GameObject* cool = kit::Label(world, b, "Text_CoolTime", at + Vector3{0.18f, 0.03f, 0}, {0.8f, 0.4f}, "",
                                  "latin", 0.26f, TextLabel::Alignment::Center, Color::FromRGBA(0xffe066ff));
    auto* video = b->AddComponent<VideoAdButton>();
    video->_text_GemCount = count->GetComponent<TextLabel>();
    video->_text_CoolTime = cool->GetComponent<TextLabel>();
}

// The wallet: the counters it writes, the chests it pays for, its starting gems.
Click* BuildWallet(World& world, const WalletValues& v, const HudParts& hud,
                   const std::vector<GameObject*>& chests, UIManager* ui, CollectionWindow* collection,
                   float autoTapButtonY) {
    auto* click = world.CreateObject("Click")->AddComponent<Click>();
    click->_text_GoldScore = hud.gold;
    click->_text_GemScore = hud.gem;
    click->_CoinBox = chests;
    // Copied from the UI manager, so BuildBoosts must have run before; otherwise the wallet would
    // keep a pointer that was not yet set.
    click->_coolTimeButton_Click10 = ui->_coolTimeButton_Click10;
    click->_collectionWindow = collection;
    click->_gem = v.startingGems;
    // BuildMain passes the height of the boost row here, so the value follows the data file along
    // with the buttons.
    click->_autoTapButtonY = autoTapButtonY;
    // Links the other way too: the UI manager was created before the wallet and gets its pointer
    // only here.
    ui->_click = click;
    return click;
}

}  // namespace

void BuildMain(World& world) {
    DataReader data(kMainDataFile);
    MainValues values;
    ReadMainData(data, values);
    // A problem does not stop the build. Values that were not read keep the defaults of their
    // structs, for example a potion price of 10.
    if (!data.ok()) Log::Error("[MainScene] " + data.error());
    world.camera().backgroundColor = values.field.background;

    auto* gameManager = world.CreateObject("Game Manager")->AddComponent<GameManager>();
    gameManager->gameObject().AddComponent<AutoSave>();
    gameManager->gameObject().AddComponent<StoreNotice>();
    gameManager->gameObject().AddComponent<StoreNotice>();
    GameObject* canvas = world.CreateObject("Canvas");
    // Sorting order -100 puts the map behind the slots at -10. The game manager's map is looked up
    // by the name "Background" further down, so the two names must stay the same.
    WorldSprite(world, nullptr, "Background", {0, 0, 10}, "map/map_0", {6.4f, 11.4f}, -100);
    {
        DataReader pools(kPoolDataFile);
        const std::vector<PoolValues> poolValues = ReadPoolData(pools);
        if (!pools.ok()) Log::Error("[MainScene] " + pools.error());
        BuildPools(world, canvas, poolValues);
    }

    // Tables.
    GameObject* chestDataObject = world.CreateObject("ChestData");
    auto* chestData = chestDataObject->AddComponent<ChestData>();
    auto* sprites = chestDataObject->AddComponent<ChestSpriteData>();
    sprites->FillDefault();
    DataReader tables(kChestItemDataFile);
    std::vector<std::string> artifactPictures = ReadChestItemData(tables, *chestData);
    if (!tables.ok()) Log::Error("[MainScene] " + tables.error() + "; the collection has no artifacts");
    GameObject* collectionObject = world.CreateObject("CollectionWindow");
    // The component is created before the field because each chest takes a pointer to it, while
    // its screen is filled much later by BuildCollectionScreen.
    auto* collection = collectionObject->AddComponent<CollectionWindow>();
    collection->_chestData = chestData;  // its slots come with the collection screen

    const HudParts hud = BuildHud(world, canvas, values.hud);
    const std::vector<GameObject*> chests = BuildField(world, values.field, chestData, sprites, collection);
    BuildEnemyField(world, collection, artifactPictures);
    BuildTacoField(world, chests);

    // The UI manager has to exist before the boosts and the video button, whose handlers capture
    // it and whose builders store their buttons in it.
    auto* ui = world.CreateObject("UI Manager")->AddComponent<UIManager>();
    BuildBoosts(world, canvas, ui, values.boosts);
    BuildVideoAdButton(world, canvas, ui, values.hud);
    {
        // The advert networks; the video button and the UI manager find them by name.
        DataReader ads(kAdsDataFile);
        AdsValues adsValues;
        ReadAdsData(ads, adsValues);
        if (!ads.ok()) Log::Error("[MainScene] " + ads.error() + "; the adverts run without account ids");
        auto* adMob = world.CreateObject("AdMobManager")->AddComponent<AdMobManager>();
        auto* videoAds = world.CreateObject("VideoAd")->AddComponent<VideoAdsHelper>();
        ApplyAdsValues(adsValues, *adMob, *videoAds);
    }

    // The screen builders further down take their windows from ui, such as _upgradeWindow,
    // _mapWindow and _shopWindow, so the windows have to be built before them.
    BuildMainWindows(world, canvas, ui);
    BuildSettingsContent(world, ui);
    ui->_collectionWindow = collection;

    BuildTutorial(world, canvas, ui);

    Click* click = BuildWallet(world, values.wallet, hud, chests, ui, collection, values.boosts.row);

    // The upgrade, map, shop and collection screens.
    ProgressionRefs refs;
    // Gathers what the progression screens need in one place. It is filled completely before the
    // first of them is built, so they all see the same pointers.
    refs.canvas = canvas;
    refs.click = click;
    refs.chestData = chestData;
    refs.chestSprites = sprites;
    refs.collection = collection;
    refs.ui = ui;
    refs.gameManager = gameManager;
    refs.fieldChests = chests;
    refs.chestSlots = values.field.slots;
    // The names are moved out, so artifactPictures must not be used below this line;
    // BuildEnemyField has already had its turn with them.
    refs.artifactPictures = std::move(artifactPictures);
    // Tells the screens whether the table file was read without a problem, since the list of names
    // alone does not show that.
    refs.artifactPicturesOk = tables.ok();
    const std::vector<SkillButton*> skillItems = BuildUpgradeWindow(world, ui->_upgradeWindow, refs);
    // The first upgrade entry serves as the gold skill, so the order BuildUpgradeWindow returns
    // matters. An empty list gives null instead of reading past its end.
    ui->_goldSkill = skillItems.empty() ? nullptr : skillItems[0];
    GameObject* maps = BuildMapWindow(world, ui->_mapWindow, refs);
    BuildShopWindow(world, ui->_shopWindow, refs);
    BuildCollectionScreen(world, ui->_collectionWindow_Frame, refs);
    const std::vector<MissionButton*> missions = BuildMissionWindow(world, ui->_missionWindow, refs);
    BuildGuardianWindow(world, ui->_guardianWindow, refs);
    // Runs after the upgrade, map and mission windows because it takes the entries that those
    // builders return.
    BuildNotificationDots(world, ui, skillItems, maps, missions);

    auto* autoGold = world.CreateObject("AutoGold")->AddComponent<AutoGold>();
    autoGold->_click = click;
    autoGold->_coolTimeButton_Auto10 = ui->_coolTimeButton_Auto10;
    // Copies the pointers in the order of the upgrade window; the entries themselves stay with
    // their objects in the scene.
    autoGold->_skillItems.assign(skillItems.begin(), skillItems.end());
    autoGold->_collectionWindow = collection;
    autoGold->_map_Folder = maps;
    ui->_autoGold = autoGold;
    // Enemies find it by name when they first start; it finds "ChestData" itself.
    auto* itemGenerator = world.CreateObject("Item Generator")->AddComponent<ItemGenerator>();
    itemGenerator->_click = click;
    itemGenerator->_autoGold = autoGold;
    itemGenerator->_collectionWindow = collection;
    // The game manager was created first but can be wired only now, when the wallet, the auto gold
    // and the UI manager all exist.
    gameManager->_click = click;
    gameManager->_autoGold = autoGold;
    gameManager->_uiManager = ui;
    gameManager->_chestData = chestData;
    gameManager->_map = world.Find("Background");

    // Without a settings window, or without a ConfigWindow on it, the callback stays unset. The
    // callback holds config as a plain pointer, so that component must outlive its use by the game
    // manager.
    if (auto* config = ui->_configWindow ? ui->_configWindow->GetComponent<ConfigWindow>() : nullptr)
        gameManager->_updateSettingsWindow = [config] { config->Update_UI(); };
    BuildBirdField(world, canvas, ui, gameManager);
    // Last, so that the fades and message boxes draw over everything else.
    BuildScreenServices(world, canvas);
    // Looked up after BuildScreenServices, which makes the message boxes. If the canvas has no
    // child of this name, the UI manager's pointer is left as it was.
    if (Transform* alertBox = canvas->transform().Find("MsgBox_Alert"))
        ui->_msgBox_Alert = alertBox->gameObject().GetComponent<MessageBox>();
    BuildGameServices(world, canvas, ui);
    BuildCloudSave(world, ui, canvas);
    BuildServiceScreens(world, canvas, ui);
}

}  // namespace nc
