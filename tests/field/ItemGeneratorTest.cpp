// The drops of defeated enemies: what is rolled, what is credited at once, what the pop-up shows
// and how long it stays, driven through a headless world with pools and stand-ins for the
// wallet, the income, the tables and the collection.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "field/BoxOpenItem.h"
#include "field/FieldLinks.h"
#include "field/ItemGenerator.h"
#include "platform/HeadlessHost.h"
#include "platform/Random.h"
#include "platform/Widgets.h"
#include "services/LocalizationManager.h"
#include "services/ObjectPoolHub.h"
#include "services/PoolObject.h"
#include "support/LogCapture.h"

namespace nc {
namespace {

// Rolls drops for defeated enemies and compares what was credited with what the pop-ups show. The
// fakes return values set by a test and record each credit as a separate entry, so a list's length
// is the number of drops of that kind. The fixture builds the pop-up pools, links the fakes to the
// generator and steps once before the first drop. Random is one shared state: tests seed it either
// to repeat a particular draw or to measure shares over thousands of draws. Several expectations
// rest on the order in which the generator draws its numbers, so a change to that order means
// choosing seeds anew.
class FakeWallet : public ComponentOf<FakeWallet, FieldWallet> {
public:
    BigInteger perTap = 0;
    bool keysActive = false;
    std::vector<BigInteger> gold;
    std::vector<int> gems, keys;

    BigInteger GetGoldPerClick_Basic() const override { return perTap; }
    void AddGold(const BigInteger& count) override { gold.push_back(count); }
    void AddGem(int count) override { gems.push_back(count); }
    void AddMagicKey(int count) override { keys.push_back(count); }
    bool IsActive_MagicKey() const override { return keysActive; }
    void OnClick_Gold() override {}
};

class FakeIncome : public ComponentOf<FakeIncome, FieldIncome> {
public:
    BigInteger perSec = 0;
    BigInteger GetGoldPerSec_Basic() const override { return perSec; }
};

class FakeTables : public ComponentOf<FakeTables, FieldTables> {
public:
    // An id without an entry yields 0 for both percentages, which is how a test gets the pop-up's
    // error text.
    std::map<int, std::pair<int, int>> bonus;  // id: gold per tap %, gold per second %
    std::string GetItemName(int itemID) const override { return "Artifact " + std::to_string(itemID); }
    int GetItemParam(int itemID, int paramIndex) const override {
        auto it = bonus.find(itemID);
        if (it == bonus.end()) return 0;
        // Parameter 2 is the gold per tap percentage and parameter 3 the gold per second; other
        // indexes give 0.
        return paramIndex == 2 ? it->second.first : paramIndex == 3 ? it->second.second : 0;
    }
    int FieldChestCount() const override { return 0; }
    int FieldChestLevel(int) const override { return 0; }
    int FieldChestType(int) const override { return 0; }
};

class FakeCollection : public ComponentOf<FakeCollection, DropCollection> {
public:
    // Ids listed here count as complete, so the generator has to pay something else instead of the
    // artifact.
    std::set<int> full;
    std::vector<std::pair<int, int>> added;  // id, count
    // Built in advance because GetSprite returns a reference, which needs a string that outlives
    // the call. Only ids 0 to 199 have an entry, and the lookup doesn't check the range.
    std::vector<std::string> sprites = [] {
        std::vector<std::string> s;
        for (int id = 0; id < 200; ++id) s.push_back("item/item_" + std::to_string(id));
        return s;
    }();
    void AddCollection(int id, int count) override { added.emplace_back(id, count); }
    bool IsMaxItem(int itemID) const override { return full.count(itemID) > 0; }
    const std::string& GetSprite(int id) const override { return sprites[static_cast<size_t>(id)]; }
};

// The colours a freshly shown pop-up must have at full opacity: white for the first text and the
// picture, cyan for the second text.
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kCyan{0, 1, 1, 1};

class ItemGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        World& w = host.world();
        auto* loc = w.CreateObject("LocalizationManager")->AddComponent<LocalizationManager>();
        loc->_font_English = "latin";
        // The gem unit carries its own leading space, so a count of 3 reads "+3 gems".
        loc->localizedText = {{"UNIT_GEM", " gems"}, {"PER_TAP", "Per tap"}, {"PER_SEC", "Per second"}};

        GameObject* container = w.CreateObject("Pool_World");
        GameObject* hubObject = w.CreateObject("ObjectPoolHub");
        // Inactive until the loop below has listed the four pools, so that the hub doesn't start
        // with a partial list.
        hubObject->SetActive(false);
        hub = hubObject->AddComponent<ObjectPoolHub>();
        for (const char* name : {"BoxOpen_Gold", "BoxOpen_Gem", "BoxOpen_Key", "BoxOpen_Item"}) {
            GameObject* t = w.CreateTemplate(name);
            const bool item = std::string(name) == "BoxOpen_Item";
            // The artifact pop-up gets three texts and a picture, the other kinds only Text_01.
            // Nothing here links them to the BoxOpenItem, which has to find them itself, so these
            // names matter.
            for (const char* label : {"Text_01", "Text_02", "Text_03"})
                if (item || std::string(label) == "Text_01")
                    w.CreateObject(label, t)->AddComponent<TextLabel>();
            if (item) w.CreateObject("Image", t)->AddComponent<Image>();
            t->AddComponent<BoxOpenItem>();
            PoolInfo info;
            info.poolName = name;
            info.templateObject = t;
            info.poolSize = 2;
            // Many draws in a row would otherwise fill the scene with pop-ups; an empty pool
            // hands out none and the drop is still credited.
            info.fixedSize = true;
            info.isUiObject = true;
            info.parentObject = container;
            hub->poolInfo.push_back(std::move(info));
        }
        hubObject->SetActive(true);

        // The generator looks this object up by name, while the other three fakes are assigned to
        // its fields below.
        tables = w.CreateObject("ChestData")->AddComponent<FakeTables>();
        wallet = w.CreateObject("Click")->AddComponent<FakeWallet>();
        income = w.CreateObject("AutoGold")->AddComponent<FakeIncome>();
        collection = w.CreateObject("CollectionWindow")->AddComponent<FakeCollection>();
        generator = w.CreateObject("Item Generator")->AddComponent<ItemGenerator>();
        generator->_click = wallet;
        generator->_autoGold = income;
        generator->_collectionWindow = collection;
        host.Step();  // the generator starts and finds "ChestData"
    }

    // Lent-out pop-ups of a pool.
    std::vector<GameObject*> Shown(const std::string& pool) {
        std::vector<GameObject*> out;
        Transform& container = host.world().Find("Pool_World")->transform();
        for (int i = 0; i < container.childCount(); ++i) {
            GameObject& o = container.GetChild(i)->gameObject();
            const PoolObject* p = o.GetComponent<PoolObject>();
            if (p && p->poolName == pool && !p->isPooled) out.push_back(&o);
        }
        return out;
    }

    // A seed whose first drop, for an enemy of level 1 without magic keys, is gold with the
    // multiplier a.
    static uint64_t SeedForGold(int a) {
        for (uint64_t seed = 1; seed < 100000; ++seed) {
            Random::InitState(seed);
            if (Random::Range(0, 100) < 30 && Random::Range(2, 8) == a) return seed;
        }
        ADD_FAILURE() << "no seed draws gold with a = " << a;
        return 1;
    }

    HeadlessHost host;
    ObjectPoolHub* hub = nullptr;
    FakeTables* tables = nullptr;
    FakeWallet* wallet = nullptr;
    FakeIncome* income = nullptr;
    FakeCollection* collection = nullptr;
    ItemGenerator* generator = nullptr;
};

TEST_F(ItemGeneratorTest, GoldAndGemsGrowWithTheEnemyLevel) {
    // Gold per tap and per second chosen so that a multiplier a pays a * 10432, cut to four
    // digits; the cut values below are the only ones each level can pay.
    wallet->perTap = 1234;
    income->perSec = 56;
    struct Case {
        int level;
        std::set<std::string> gold;
        int gemMin, gemMax;
    };
    // One multiplier pays 8 * 1234 + 10 * 56 = 10432. Level 1 uses 2 to 7: twice that is 20864,
    // cut to 20860. Level 18 uses 11 to 24: 11 * 10432 = 114752, cut to 114700.
    const Case cases[] = {
        {1, {"20860", "31290", "41720", "52160", "62590", "73020"}, 1, 3},
        {18,
         {"114700", "125100", "135600", "146000", "156400", "166900", "177300", "187700", "198200", "208600",
          "219000", "229500", "239900", "250300"},
         5,
         12},
    };
    for (const Case& c : cases) {
        Random::InitState(11);
        wallet->gold.clear();
        wallet->gems.clear();
        // About 900 of the 3000 drops are gold and 600 gems, enough for each multiplier and both
        // ends of the gem range to turn up.
        for (int i = 0; i < 3000; ++i) generator->Create_NpcItem({0, 0, 0}, c.level, 3, -1);
        std::set<std::string> paid;
        for (const BigInteger& g : wallet->gold) paid.insert(g.ToString());
        // Comparing whole sets catches both a value that shouldn't be paid and one that never
        // came.
        EXPECT_EQ(paid, c.gold) << "level " << c.level;
        ASSERT_FALSE(wallet->gems.empty());
        EXPECT_EQ(*std::min_element(wallet->gems.begin(), wallet->gems.end()), c.gemMin) << c.level;
        EXPECT_EQ(*std::max_element(wallet->gems.begin(), wallet->gems.end()), c.gemMax) << c.level;
    }
}

TEST_F(ItemGeneratorTest, TheGoldDropIsCutToItsFirstFourDigitsAndShownShort) {
    struct Case {
        int perTap, perSec;  // with a = 2: amount = 16 * perTap + 20 * perSec
        const char* credited;
        const char* shown;
    };
    // The amounts before the cut are 9996, 10000, 123456 and 1234568. The first has only four
    // digits and stays whole; in the others the digits after the fourth become zeros.
    const Case cases[] = {
        {1, 499, "9996", "+9,996"},
        {0, 500, "10000", "+10,000"},
        {7716, 0, "123400", "+123,400"},
        {77158, 2, "1234000", "+1,234,000"},
    };
    const uint64_t seed = SeedForGold(2);
    for (const Case& c : cases) {
        wallet->perTap = c.perTap;
        income->perSec = c.perSec;
        wallet->gold.clear();
        // Seeded again for each case, since the search and the previous drop both moved Random on.
        Random::InitState(seed);
        generator->Create_NpcItem({1, 2, 0}, 1, 3, -1);
        ASSERT_EQ(wallet->gold.size(), 1u);
        EXPECT_EQ(wallet->gold[0].ToString(), c.credited);
        const std::vector<GameObject*> shown = Shown("BoxOpen_Gold");
        ASSERT_FALSE(shown.empty());
        const TextLabel* text = shown.back()->GetComponent<BoxOpenItem>()->text1;
        EXPECT_EQ(text->text, c.shown);
        EXPECT_EQ(text->fontId, "latin");
        host.RunFor(5);  // back in its pool for the next case
    }
}

TEST_F(ItemGeneratorTest, TheShareOfEachKindDependsOnWhetherKeysAreActive) {
    struct Case {
        bool keysActive;
        double gold, gem, key, item;
    };
    // With keys active, gold and gems drop to half their shares and the freed 25 % goes to keys;
    // artifacts stay at 50 %.
    const Case cases[] = {{false, 0.30, 0.20, 0.0, 0.50}, {true, 0.15, 0.10, 0.25, 0.50}};
    for (const Case& c : cases) {
        wallet->keysActive = c.keysActive;
        wallet->gold.clear();
        wallet->gems.clear();
        wallet->keys.clear();
        collection->added.clear();
        Random::InitState(5);
        constexpr int kDraws = 6000;
        // With 6000 draws the statistical spread of a share is at most about 0.0065, so the
        // tolerance of 0.02 leaves roughly three times that.
        for (int i = 0; i < kDraws; ++i) generator->Create_NpcItem({0, 0, 0}, 4, 3, 9);
        EXPECT_NEAR(wallet->gold.size() / double(kDraws), c.gold, 0.02) << c.keysActive;
        EXPECT_NEAR(wallet->gems.size() / double(kDraws), c.gem, 0.02) << c.keysActive;
        EXPECT_NEAR(wallet->keys.size() / double(kDraws), c.key, 0.02) << c.keysActive;
        EXPECT_NEAR(collection->added.size() / double(kDraws), c.item, 0.02) << c.keysActive;
        if (!c.keysActive) {
            EXPECT_TRUE(wallet->keys.empty());
            continue;
        }
        // 1, 3 or 9 keys, 70 / 25 / 5 %.
        std::map<int, int> byCount;
        for (int k : wallet->keys) ++byCount[k];
        EXPECT_EQ(byCount.size(), 3u);
        const double n = double(wallet->keys.size());
        EXPECT_NEAR(byCount[1] / n, 0.70, 0.04);
        EXPECT_NEAR(byCount[3] / n, 0.25, 0.04);
        EXPECT_NEAR(byCount[9] / n, 0.05, 0.02);
    }
    const ItemGenerator::DropCounts& d = generator->drops();
    // The generator's counters run on through both cases, hence 2 * 6000. The wallet's lists are
    // cleared per case, but the first case gives no keys, so the key counts still agree.
    EXPECT_EQ(d.gold + d.gem + d.key + d.item, 12000u);
    EXPECT_EQ(d.key, wallet->keys.size());
    EXPECT_EQ(d.itemFull, 0u);
}

TEST_F(ItemGeneratorTest, TheArtifactComesFromTheEnemysTwoIds) {
    struct Case {
        int itemID1, itemID2;
        std::map<int, double> share;  // id: expected share of the artifacts
    };
    // A first id of -1 gives artifact 0 whatever the second id is. A second id of -1 leaves only
    // the first; with both set, the first takes 60 % and the second 40 %.
    const Case cases[] = {
        {-1, 7, {{0, 1.0}}},
        {-1, -1, {{0, 1.0}}},
        {12, -1, {{12, 1.0}}},
        {12, 30, {{12, 0.6}, {30, 0.4}}},
    };
    for (const Case& c : cases) {
        collection->added.clear();
        Random::InitState(3);
        for (int i = 0; i < 4000; ++i) generator->Create_NpcItem({0, 0, 0}, 2, c.itemID1, c.itemID2);
        std::map<int, int> byId;
        std::map<int, int> byCount;
        for (auto [id, count] : collection->added) {
            ++byId[id];
            ++byCount[count];
        }
        // Checked before the lookups below, because operator[] on the map would insert an id that
        // was never drawn.
        ASSERT_EQ(byId.size(), c.share.size()) << c.itemID1 << " " << c.itemID2;
        const double n = double(collection->added.size());
        for (auto [id, share] : c.share) EXPECT_NEAR(byId[id] / n, share, 0.03) << id;
        // One, two or three copies, 60 / 30 / 10 %.
        EXPECT_NEAR(byCount[1] / n, 0.6, 0.04);
        EXPECT_NEAR(byCount[2] / n, 0.3, 0.04);
        EXPECT_NEAR(byCount[3] / n, 0.1, 0.03);
    }
}

TEST_F(ItemGeneratorTest, TheArtifactPopupShowsPictureNameCountAndBonus) {
    tables->bonus = {{4, {2, 0}}, {5, {0, 3}}, {6, {1, 7}}};
    struct Case {
        int id;
        const char* bonus;
    };
    // Artifact 6 has both bonuses and shows only the one per tap, so that one takes precedence.
    // Artifact 8 has no entry, both percentages are 0, and the error text appears.
    const Case cases[] = {
        {4, "Per tap +2%"}, {5, "Per second +3%"}, {6, "Per tap +1%"}, {8, "error npc itemID = 8"}};
    for (const Case& c : cases) {
        // The first artifact draw of a fresh seed.
        for (uint64_t seed = 1;; ++seed) {
            Random::InitState(seed);
            // Without active keys, 0 to 29 is gold, 30 to 49 gems and 50 upwards an artifact. The
            // seed is then set again because this trial roll used up the number the generator must
            // see.
            if (Random::Range(0, 100) >= 50) {
                Random::InitState(seed);
                break;
            }
        }
        collection->added.clear();
        generator->Create_NpcItem({0.5f, -1, 0}, 3, c.id, -1);
        ASSERT_EQ(collection->added.size(), 1u);
        const std::vector<GameObject*> shown = Shown("BoxOpen_Item");
        ASSERT_EQ(shown.size(), 1u);
        const BoxOpenItem* box = shown[0]->GetComponent<BoxOpenItem>();
        EXPECT_EQ(box->image->sprite, "item/item_" + std::to_string(c.id));
        EXPECT_EQ(box->text1->text, "Artifact " + std::to_string(c.id));
        EXPECT_EQ(box->text1->fontId, "latin");
        EXPECT_EQ(box->text3->text, std::to_string(collection->added[0].second));
        EXPECT_EQ(box->text3->fontId, "latin");
        EXPECT_EQ(box->text2->text, c.bonus);
        if (c.id != 8) {
            EXPECT_EQ(box->text2->fontId, "latin");
        }
        // Longer than a pop-up's 4.5 s, so the next case finds exactly one shown.
        host.RunFor(5);
    }
}

TEST_F(ItemGeneratorTest, GemsAndKeysShowTheirCounts) {
    wallet->keysActive = true;
    Random::InitState(21);
    for (int i = 0; i < 40; ++i) {
        // Emptied before each drop so that index 0 is the amount just credited, to be compared
        // with the pop-up of the same drop.
        wallet->gems.clear();
        wallet->keys.clear();
        generator->Create_NpcItem({0, 0, 0}, 8, 3, -1);
        if (!wallet->gems.empty()) {
            const std::vector<GameObject*> shown = Shown("BoxOpen_Gem");
            ASSERT_FALSE(shown.empty());
            EXPECT_EQ(shown.back()->GetComponent<BoxOpenItem>()->text1->text,
                      "+" + std::to_string(wallet->gems[0]) + " gems");
        }
        if (!wallet->keys.empty()) {
            const std::vector<GameObject*> shown = Shown("BoxOpen_Key");
            ASSERT_FALSE(shown.empty());
            EXPECT_EQ(shown.back()->GetComponent<BoxOpenItem>()->text1->text,
                      "+" + std::to_string(wallet->keys[0]));
        }
        host.RunFor(5);
    }
    // The checks in the loop run only when a gem or key drop comes up. These two make sure that
    // each kind did, since otherwise the test could pass without comparing anything.
    EXPECT_GT(generator->drops().gem, 0u);
    EXPECT_GT(generator->drops().key, 0u);
}

TEST_F(ItemGeneratorTest, AFullArtifactTurnsIntoGoldGemsOrKeys) {
    LogCapture log;
    // With -1 as the second id below, each artifact roll gives 12, so each one meets a full
    // collection.
    collection->full = {12};
    wallet->perTap = 10;
    Random::InitState(8);
    constexpr int kDraws = 4000;
    for (int i = 0; i < kDraws; ++i) generator->Create_NpcItem({0, 0, 0}, 5, 12, -1);
    EXPECT_TRUE(collection->added.empty());
    EXPECT_TRUE(log.Has("<color=red>[ItemGenerator] Item Full !!</color>", LogLevel::Info));
    const ItemGenerator::DropCounts& d = generator->drops();
    EXPECT_EQ(d.item, 0u);
    // Half the draws are artifact rolls, and all of them are replaced, about 2000 in number.
    EXPECT_NEAR(d.itemFull / double(kDraws), 0.5, 0.03);
    // Without magic keys, keys come only from here: 40 % of the replacements, as gold 30 % and
    // gems 30 % (on top of the ordinary gold and gems).
    EXPECT_NEAR(wallet->keys.size() / double(d.itemFull), 0.40, 0.04);
    // Ordinary gold is 30 % of the draws, and the replaced half adds 0.5 * 30 % = 15 %, together
    // 45 %. Gems come to 20 % + 15 % = 35 %, and keys make up the remaining 20 %.
    EXPECT_NEAR(wallet->gold.size() / double(kDraws), 0.30 + 0.5 * 0.30, 0.03);
    EXPECT_NEAR(wallet->gems.size() / double(kDraws), 0.20 + 0.5 * 0.30, 0.03);
    // A replaced artifact is also counted under the kind it became, so these three add up to the
    // number of draws without itemFull.
    EXPECT_EQ(d.gold + d.gem + d.key, static_cast<uint64_t>(kDraws));
    EXPECT_EQ(d.key, wallet->keys.size());
}

TEST_F(ItemGeneratorTest, APopupRisesFadesAndGoesBackAfterFourAndAHalfSeconds) {
    tables->bonus = {{4, {2, 0}}};
    // The first artifact draw of a fresh seed.
    uint64_t seed = 1;
    for (;; ++seed) {
        Random::InitState(seed);
        if (Random::Range(0, 100) >= 50) break;
    }
    // The second round shows whether the faded colours and the raised position of an earlier use
    // are reset.
    for (int use = 0; use < 2; ++use) {
        Random::InitState(seed);
        generator->Create_NpcItem({1, -1, 0}, 3, 4, -1);
        // Credited at the roll, before any frame.
        ASSERT_EQ(collection->added.size(), static_cast<size_t>(use + 1));
        const std::vector<GameObject*> shown = Shown("BoxOpen_Item");
        ASSERT_EQ(shown.size(), 1u);
        GameObject* popup = shown[0];
        auto* box = popup->GetComponent<BoxOpenItem>();
        // Fully opaque in its standard colours, the second time too.
        EXPECT_EQ(box->text1->color, kWhite) << use;
        EXPECT_EQ(box->text2->color, kCyan) << use;
        EXPECT_EQ(box->image->color, kWhite) << use;
        EXPECT_FLOAT_EQ(popup->transform().position().y, -1.0f);
        EXPECT_FLOAT_EQ(popup->transform().position().x, 1.0f);

        // Times are measured from the moment of this drop, because the world's clock keeps running
        // from one round to the next.
        const double start = host.world().clock().TimeSeconds();
        auto elapsed = [&] { return host.world().clock().TimeSeconds() - start; };
        host.RunUntil([&] { return elapsed() >= 2.0; }, 3);
        // Two seconds after the drop it is 0.6 above its starting height of -1.
        EXPECT_NEAR(popup->transform().position().y, -0.4f, 1e-4f);
        // The next three looks bracket the fade: still opaque at 2.95 s, partly transparent at 3.5
        // s and fully transparent at 4.05 s.
        host.RunUntil([&] { return elapsed() >= 2.95; }, 3);
        EXPECT_EQ(box->text1->color.a, 1.0f);
        host.RunUntil([&] { return elapsed() >= 3.5; }, 3);
        EXPECT_GT(box->text1->color.a, 0.0f);
        EXPECT_LT(box->text1->color.a, 1.0f);
        host.RunUntil([&] { return elapsed() >= 4.05; }, 3);
        EXPECT_EQ(box->text1->color.a, 0.0f);
        EXPECT_EQ(box->image->color.a, 0.0f);
        // Already invisible, yet not back in its pool for almost another half second.
        EXPECT_FALSE(popup->GetComponent<PoolObject>()->isPooled);
        ASSERT_TRUE(host.RunUntil([&] { return popup->GetComponent<PoolObject>()->isPooled; }, 1));
        // The return can only be seen at the end of a step, so one step of lateness is allowed,
        // plus a little for rounding.
        EXPECT_NEAR(elapsed(), 4.5, host.stepSeconds() + 1e-6);
    }
}

}  // namespace
}  // namespace nc
