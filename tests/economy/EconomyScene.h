// A small field for the tap-economy tests: the wallet, up to nine chests with colliders, gauges
// and sprites, the tables, the collection, the pools the taps and chests borrow from, a sound
// manager with clips to record, a localization manager with the few texts used, and the UI
// manager with the ten-fold and blitz buttons. Driven through the headless host.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/GameRecord.h"
#include "economy/ChestData.h"
#include "economy/ChestSpriteData.h"
#include "economy/Click.h"
#include "economy/TreasureBox.h"
#include "field/BoxOpenItem.h"
#include "field/Coin.h"
#include "field/MagicKey.h"
#include "field/ProgressBar.h"
#include "flow/CoolTimeButton.h"
#include "flow/CoolTimeButtonBlitz.h"
#include "flow/TutorialManager.h"
#include "flow/UIManager.h"
#include "platform/HeadlessHost.h"
#include "platform/Log.h"
#include "platform/Physics2D.h"
#include "platform/Widgets.h"
#include "progression/CollectionWindow.h"
#include "services/LocalizationManager.h"
#include "services/ObjectPoolHub.h"
#include "services/PoolObject.h"
#include "services/SoundManager.h"

namespace nc::test {

// One slot of the field. Type 0 is the human chest, 1 the angel and 2 the devil, as the sprite
// names in BuildScene() show. A level of 0 makes an empty slot whose object exists but is hidden.
struct ChestSetup {
    int type = 0;
    int level = 1;
    int feverMax = 300;
};

// The index in chests becomes the slot number, the number in the store key and the place on the
// field. ChestPosition() lays out nine places; a longer list would run on to the right in the
// second row.
struct FieldSetup {
    std::vector<ChestSetup> chests{{0, 1, 300}};
    // Write every slot's level to the store before the scene loads (the store decides a chest's
    // level; only slot 0 seeds itself from the scene when its key is missing).
    bool writeLevels = true;
    // Goes into the wallet's scene value, which is used only when the record holds no gems yet.
    int startingGems = 90;
};

// A test first puts what it needs into host.store() or record(), then calls Build(), and only then
// uses the pointers, which are null until that call. The world inside host owns the objects they
// point to, so nothing here deletes them. GoogleTest makes a new fixture for each test, so the
// host starts anew as well.
class EconomyScene : public ::testing::Test {
protected:
    static constexpr Vector3 kField{0, -1.5f, 0};  // no collider, no interface element
    // BuildScene() puts a 3 by 1 panel here, with an image that takes touches, well below kField
    // so that small offsets from the field point stay clear of it.
    static constexpr Vector3 kPanel{0, -3.4f, 0};  // an interface panel
    static constexpr Vector3 kKeyButton{-2.2f, 4.2f, 0};
    // Used for both the sprite and the collider, so a chest is touched where it is seen. Chests
    // stand 1 apart, which leaves a gap of 0.2 between neighbours.
    static constexpr Vector2 kChestSize{0.8f, 0.8f};

    HeadlessHost host;
    Click* click = nullptr;
    // Same order as the setup list and as the wallet's _CoinBox, so one index fits all three.
    std::vector<TreasureBox*> boxes;  // by slot
    UIManager* ui = nullptr;
    CoolTimeButton* click10 = nullptr;
    CoolTimeButtonBlitz* blitz = nullptr;
    CollectionWindow* collection = nullptr;
    ChestData* chestData = nullptr;
    TutorialManager* tutorial = nullptr;
    GameObject* worldPool = nullptr;
    GameObject* uiPool = nullptr;
    std::vector<std::string> log;

    // Collects each log line from before the scene is built, so lines written while loading can be
    // checked too. The sink holds a pointer to this fixture and must not outlive it.
    void SetUp() override {
        _previousSink = Log::SetSink([this](LogLevel, std::string_view line) { log.emplace_back(line); });
    }
    // Members are destroyed in reverse order, so log is gone before host. If the sink stayed in
    // place, a line written while host shuts down would go into a destroyed vector.
    void TearDown() override { Log::SetSink(_previousSink); }

    static Vector3 ChestPosition(size_t slot) {
        // Slots 0 to 4 form the upper row, x from -2 to 2. Slots 5 to 8 form the lower one, x from
        // -1.5 to 1.5: slot 7 stands at -1.5 + 2 = 0.5.
        if (slot < 5) return {-2.0f + static_cast<float>(slot), 2.0f, 0};
        return {-1.5f + static_cast<float>(slot - 5), 0.6f, 0};
    }
    Vector3 ChestAt(size_t slot) const { return ChestPosition(slot); }
    GameRecord& record() { return GameRecord::Instance(); }
    // Returns a copy, so a test can keep the amount from before a tap and subtract it later. Needs
    // a built scene, as click is null before that.
    BigInteger Gold() const { return click->_bigInt_Gold; }

    // Plays of the clip so far (the recording keeps the latest 256).
    int Plays(std::string_view file) {
        int n = 0;
        // Asks for as many plays as were made, that is, for all that are kept. A test with more
        // plays than the recording holds has to clear it in between, or the count comes out too
        // low.
        for (const auto& p : host.audio().RecentPlays(host.audio().playCount()))
            if (p.fileName() == file) ++n;
        return n;
    }
    int Artifacts() const {
        int n = 0;
        // Adds up copies and not kinds: three of one artifact and one of another give 4.
        for (int c : collection->_collectionCounts) n += c;
        return n;
    }
    // Handed-out copies of the pool, wherever they are (a copy made when its pool grows joins
    // the pool's container only on its first return).
    std::vector<GameObject*> Borrowed(std::string_view poolName) {
        std::vector<GameObject*> out;
        // Searches the whole world from its roots instead of the pool containers, and includes
        // inactive objects. The list is a snapshot; a copy in it may go back to its pool in a
        // later frame.
        for (const auto& root : host.world().roots()) CollectBorrowed(*root, poolName, out);
        return out;
    }
    bool Logged(std::string_view line) const {
        for (const auto& l : log)
            if (l == line) return true;
        return false;
    }

    void Build(const FieldSetup& setup = {}) {
        // The levels have to be in the store before the load below, because the chests read them
        // when they start.
        if (setup.writeLevels)
            for (size_t i = 0; i < setup.chests.size(); ++i)
                host.store().SetInt("Chest_Level" + std::to_string(i), setup.chests[i].level);
        // The setup is captured by value. The default argument is a temporary that ends with the
        // call to Build(), while the registered scene keeps its builder.
        host.world().RegisterScene("economy", [this, setup](World& w) { BuildScene(w, setup); });
        host.Load("economy");
        // Loading only creates and links the objects. Without this frame the wallet would not have
        // read its gold and gems, nor the UI manager have set the size of the blitz gauge.
        host.Step();  // every component starts
    }

private:
    static void CollectBorrowed(const GameObject& o, std::string_view poolName,
                                std::vector<GameObject*>& out) {
        const auto* marker = o.GetComponent<PoolObject>();
        // The marker tells which pool a copy belongs to, and isPooled whether it is at rest there.
        // Objects without a marker are passed over, but their children are still searched.
        if (marker && marker->poolName == poolName && !marker->isPooled)
            out.push_back(const_cast<GameObject*>(&o));
        for (const auto& child : o.children()) CollectBorrowed(*child, poolName, out);
    }
    static GameObject* Template(World& w, std::string_view name) { return w.CreateTemplate(name); }

    static GameObject* Popup(World& w, std::string_view name) {
        GameObject* t = w.CreateTemplate(name);
        // An opening popup can lie over the field. As a target for touches it would count as an
        // interface element and swallow the taps below it.
        EnsureRect(*t, {1.6f, 0.9f})->raycastTarget = false;
        for (const char* label : {"Text_01", "Text_02", "Text_03", "Text_RebirthGold"})
            w.CreateObject(label, t)->AddComponent<TextLabel>();
        for (const char* image : {"Image", "Image_Lucky"}) w.CreateObject(image, t)->AddComponent<Image>();
        t->AddComponent<BoxOpenItem>();
        return t;
    }

    // Builds from the bottom up: containers, services and pools, then tables, chests and screen,
    // and the wallet last, since it takes pointers to the texts, chests, button and collection
    // made before it.
    void BuildScene(World& w, const FieldSetup& setup) {
        GameObject* canvas = w.CreateObject("Canvas");
        worldPool = w.CreateObject("Pool_World");
        uiPool = w.CreateObject("Pool_UI", canvas);

        // Services.
        auto* loc = w.CreateObject("LocalizationManager")->AddComponent<LocalizationManager>();
        // The tests expect "textmesh_latin" as the font of the gold counter and the tap texts, so
        // the two names differ to show which one was used.
        loc->_font_English = "latin";
        loc->_fontSDF_English = "textmesh_latin";
        loc->localizedText = {{"UNIT_GEM", " Gems"}, {"PER_TAP", "Per tap"}, {"PER_SEC", "Per second"}};
        // Set by hand, since the few texts are put in directly above and no language file is read.
        loc->isReady = true;
        auto* sound = w.CreateObject("SoundManager")->AddComponent<SoundManager>();
        struct Clip {
            // A pointer to member lets one loop fill the sound records of the manager. The file
            // name is what Plays() compares, so it has to match the names used in the tests.
            Sound SoundManager::*record;
            const char* file;
        };
        static constexpr Clip kClips[] = {{&SoundManager::coin, "coin.ogg"},
                                          {&SoundManager::hitButton, "hit_button.ogg"},
                                          {&SoundManager::openChest, "open_chest.ogg"},
                                          {&SoundManager::openChest_02, "open_chest_02.ogg"},
                                          {&SoundManager::blitz, "blitz.ogg"}};
        for (const Clip& c : kClips) (sound->*c.record).clip = AudioClip{c.file, 0.0f};
        sound->maxSimultaneousSounds = 1 << 20;  // openings made without frames in between

        auto* hub = w.CreateObject("ObjectPoolHub")->AddComponent<ObjectPoolHub>();
        auto pool = [&](std::string_view name, GameObject* t, bool isUi) {
            PoolInfo info;
            info.poolName = std::string(name);
            info.templateObject = t;
            // Kept small so that pools have to grow in ordinary tests: with auto tap, a text lives
            // 0.75 s and a new one comes about every 0.083 s, so around nine are out at a time.
            info.poolSize = 4;
            info.isUiObject = isUi;
            // Popups are parented under the canvas and the other copies under a plain world
            // object, so each sort lives in the space it is drawn in.
            info.parentObject = isUi ? uiPool : worldPool;
            hub->poolInfo.push_back(std::move(info));
        };
        {
            GameObject* t = Template(w, "Prefab_Text_Click");
            auto* label = t->AddComponent<TextLabel>();
            label->isWorldText = true;
            label->color = Color{1, 0.95f, 0.7f, 1};
            pool("Prefab_Text_Click", t, false);
        }
        for (const char* name : {"Effect_FeverTouch", "Effect_Chest_01", "Effect_Chest_02", "Effect_Chest_03",
                                 "Effect_Chest_04", "Effect_Blitz01", "Effect_Blitz02"}) {
            GameObject* t = Template(w, name);
            t->AddComponent<SpriteRenderer>();
            pool(name, t, false);
        }
        for (const char* name : {"Coin_TypeA", "Coin_TypeB", "Coin_TypeC", "MagicKey"}) {
            GameObject* t = Template(w, name);
            t->AddComponent<SpriteRenderer>();
            t->AddComponent<Rigidbody2D>();
            // Compared as a string_view because name is a const char*; == on two of those would
            // compare addresses and not the text.
            if (std::string_view(name) == "MagicKey")
                t->AddComponent<MagicKey>();
            else
                t->AddComponent<Coin>();
            pool(name, t, false);
        }
        for (const char* name : {"BoxOpen_Gold", "BoxOpen_Gem", "BoxOpen_Item"})
            pool(name, Popup(w, name), true);

        // Tables and the collection: grade g of Land drops artifacts g and 26 + g, of Sky 52 + g and
        // 78 + g, of Devil 104 + g and 130 + g.
        GameObject* tables = w.CreateObject("ChestData");
        chestData = tables->AddComponent<ChestData>();
        auto* sprites = tables->AddComponent<ChestSpriteData>();
        // Example: grade 3 of Sky drops artifacts 55 and 81. The six runs start 26 apart, so the
        // ids stay distinct and below the 156 slots made further down as long as MAX_CHEST is not
        // above 26.
        for (int g = 0; g < ChestData::MAX_CHEST; ++g) {
            const auto at = static_cast<size_t>(g);
            chestData->_chestItem_Land[at] = {g, 26 + g};
            chestData->_chestItem_Sky[at] = {52 + g, 78 + g};
            chestData->_chestItem_Devil[at] = {104 + g, 130 + g};
            const std::string n = std::to_string(g);
            // The names carry kind, state and grade, so a test can read from a sprite's name which
            // picture was chosen.
            sprites->_chest01_Idle[at] = "human_idle_" + n;
            sprites->_chest02_Idle[at] = "angel_idle_" + n;
            sprites->_chest03_Idle[at] = "devil_idle_" + n;
            sprites->_chest01_Open[at] = "human_open_" + n;
            sprites->_chest02_Open[at] = "angel_open_" + n;
            sprites->_chest03_Open[at] = "devil_open_" + n;
        }
        collection = w.CreateObject("CollectionWindow")->AddComponent<CollectionWindow>();
        collection->_chestData = chestData;
        // Gives a slot to each id that the tables above can drop. Tests that want an artifact of
        // their own can use a higher id and create its slot themselves.
        for (int id = 0; id < 156; ++id)
            collection->_collections[static_cast<size_t>(id)] =
                CollectionWindow::CreateSlot(w, nullptr, "art_" + std::to_string(id));

        // The chests.
        std::vector<GameObject*> chests;
        // The builder runs anew with each load, and pointers from an earlier one would no longer
        // fit the new chests.
        boxes.clear();
        for (size_t i = 0; i < setup.chests.size(); ++i) {
            const Vector3 p = ChestPosition(i);
            GameObject* chest = w.CreateObject("chest_" + std::to_string(i));
            chest->transform().SetPosition(p);
            chest->AddComponent<SpriteRenderer>()->size = kChestSize;
            chest->AddComponent<BoxCollider2D>()->size = kChestSize;
            auto* box = chest->AddComponent<TreasureBox>();
            box->_chestId = static_cast<int>(i);
            box->_chestType = setup.chests[i].type;
            // The scene value is the same as the stored one, so the two agree; when they differ,
            // the store wins.
            box->_lv = setup.chests[i].level;
            box->_feverTapCount_Max = setup.chests[i].feverMax;
            box->_chestSpriteData = sprites;
            box->_collectionWindow = collection;
            GameObject* gauge = w.CreateObject("Gauge", chest);
            gauge->transform().SetPosition(p + Vector3{0, -0.5f, 0});
            w.CreateObject("Fill", gauge)->AddComponent<SpriteRenderer>();
            box->_progressBar = gauge->AddComponent<ProgressBar>();
            chestData->_chests.push_back(box);
            chests.push_back(chest);
            boxes.push_back(box);
        }

        // Screen: counters, a panel that takes touches, the boost buttons and the key button.
        GameObject* goldText = w.CreateObject("Text_Gold", canvas);
        GameObject* gemText = w.CreateObject("Text_Gem", canvas);
        goldText->AddComponent<TextLabel>();
        gemText->AddComponent<TextLabel>();
        GameObject* panel = w.CreateObject("Panel", canvas);
        panel->transform().SetPosition(kPanel);
        EnsureRect(*panel, {3.0f, 1.0f});
        panel->AddComponent<Image>();
        GameObject* keyButton = w.CreateObject("Button_MagicKey", canvas);
        keyButton->transform().SetPosition(kKeyButton);

        ui = w.CreateObject("UI Manager")->AddComponent<UIManager>();
        // Both boost buttons lie at the lower edge, away from the field point and the panel, so a
        // tap in a test does not press them by accident.
        GameObject* c10 = w.CreateObject("Button_Click10", canvas);
        c10->transform().SetPosition({-2.2f, -4.4f, 0});
        c10->AddComponent<Image>();
        c10->AddComponent<Button>();
        click10 = c10->AddComponent<CoolTimeButton>();
        GameObject* b = w.CreateObject("Button_Blitz", canvas);
        b->transform().SetPosition({2.2f, -4.4f, 0});
        b->AddComponent<Image>();
        b->AddComponent<Button>();
        blitz = b->AddComponent<CoolTimeButtonBlitz>();
        ui->_coolTimeButton_Click10 = click10;
        ui->_coolTimeButton_Blitz = blitz;

        tutorial = w.CreateObject("TutorialManager")->AddComponent<TutorialManager>();

        click = w.CreateObject("Click")->AddComponent<Click>();
        click->_text_GoldScore = goldText->GetComponent<TextLabel>();
        click->_text_GemScore = gemText->GetComponent<TextLabel>();
        click->_CoinBox = chests;
        // The same button that the UI manager holds. Starting its cool time in a test therefore
        // turns on the tenfold pay of the wallet without a press.
        click->_coolTimeButton_Click10 = click10;
        click->_collectionWindow = collection;
        click->_gem = setup.startingGems;
        // Automatic taps appear from 1.2 above this height; a test that checks the place sets its
        // own value first.
        click->_autoTapButtonY = -3.0f;
        ui->_click = click;
    }

    // The sink that was in place before the test, given back in TearDown() so that later tests do
    // not log into this fixture.
    Log::Sink _previousSink;
};

}  // namespace nc::test
