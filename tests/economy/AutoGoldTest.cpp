// Idle income: the gold per second of the skills with the collection and map bonuses, paid once a
// second with its floating text, the ten-fold boost and its particle, and the loading of the
// skill and map entries it sums.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/GameRecord.h"
#include "economy/AutoGold.h"
#include "economy/ChestData.h"
#include "economy/Click.h"
#include "flow/CoolTimeButton.h"
#include "platform/HeadlessHost.h"
#include "platform/Log.h"
#include "platform/Widgets.h"
#include "progression/BackImageButton.h"
#include "progression/CollectionWindow.h"
#include "progression/SkillButton.h"
#include "services/ObjectPoolHub.h"
#include "services/Pool.h"

namespace nc {
namespace {

// One map button as a test wants it in the scene: percent becomes its _goldPerSec and level its
// _level. Level 0 means not owned, so such a map adds nothing to the income.
struct MapEntry {
    int percent;
    int level;
};

// Start builds the whole scene, and the plain pointers here point into the host's world without
// owning anything. They are null until Start has run, and each further Start points them at the
// new scene's objects, so a pointer a test took before a second Start must not be used after it.
struct AutoGoldTest : ::testing::Test {
    HeadlessHost host;
    AutoGold* autoGold = nullptr;
    Click* click = nullptr;
    CoolTimeButton* boost = nullptr;
    ChestData* chestData = nullptr;
    CollectionWindow* collection = nullptr;
    GameObject* mapFolder = nullptr;
    GameObject* textContainer = nullptr;
    ObjectPoolHub* hub = nullptr;
    std::vector<SkillButton*> skills;
    // The idle income keeps its map entries as income sources; these are map buttons.
    BackImageButton* MapButton(size_t i) const {
        // Neither the cast nor the index is checked, so a test compares the size of mapItems
        // before it asks for an entry.
        return static_cast<BackImageButton*>(autoGold->mapItems[i]);
    }
    std::vector<std::string> log;
    Log::Sink previousSink;

    void SetUp() override {
        // The sink writes into this fixture's log, so TearDown has to put the previous one back; a
        // line logged after the fixture is gone would otherwise reach a dead object.
        previousSink = Log::SetSink([this](LogLevel, std::string_view line) { log.emplace_back(line); });
        host.Step(1);  // a running game: the tweens have had their first frame
    }
    void TearDown() override { Log::SetSink(previousSink); }

    // The income over skill entries of the given ids and map entries of the given scene values,
    // on stored values; a second call loads the scene afresh.
    void Start(std::vector<int> skillIds, std::vector<MapEntry> maps,
               const std::vector<std::pair<std::string, int>>& ints = {}, bool withMapFolder = true) {
        // Values go into the store before the scene loads, because loading reads them. The store
        // belongs to the host, so whatever one Start or its loading wrote is still there for the
        // next Start of the same test.
        for (auto& [key, value] : ints) host.store().SetInt(key, value);
        skills.clear();
        World& world = host.world();
        // The parameters are captured by value because the world keeps this builder and may run it
        // after Start has returned. The members are reached through the fixture, which outlives
        // the scene's use.
        world.RegisterScene("idle", [&, skillIds, maps, withMapFolder](World& w) {
            GameObject* textTemplate = w.CreateTemplate("Prefab_Text_AutoClick");
            textTemplate->AddComponent<TextLabel>()->isWorldText = true;
            GameObject* particleTemplate = w.CreateTemplate("Effect_FeverAuto");
            hub = w.CreateObject("ObjectPoolHub")->AddComponent<ObjectPoolHub>();
            textContainer = w.CreateObject("Pool_Text");
            // Both pools hold three objects, but only the texts live under textContainer. The
            // particles get a parent of their own, so ShownTexts can count the children of the
            // container without meeting a particle.
            for (auto [name, t] : {std::pair{"Prefab_Text_AutoClick", textTemplate},
                                   std::pair{"Effect_FeverAuto", particleTemplate}}) {
                PoolInfo info;
                info.poolName = name;
                info.templateObject = t;
                info.poolSize = 3;
                info.parentObject =
                    std::string(name) == "Effect_FeverAuto" ? w.CreateObject("Pool_Fx") : textContainer;
                hub->poolInfo.push_back(info);
            }

            GameObject* b = w.CreateObject("Button_Auto10");
            b->AddComponent<Image>();
            b->AddComponent<Button>();
            boost = b->AddComponent<CoolTimeButton>();

            chestData = w.CreateObject("ChestData")->AddComponent<ChestData>();
            collection = w.CreateObject("CollectionWindow")->AddComponent<CollectionWindow>();
            collection->_chestData = chestData;

            click = w.CreateObject("Click")->AddComponent<Click>();
            click->_collectionWindow = collection;

            GameObject* skillFolder = w.CreateObject("SkillItems");
            for (size_t i = 0; i < skillIds.size(); ++i) {
                auto* s =
                    w.CreateObject("Skill_" + std::to_string(i), skillFolder)->AddComponent<SkillButton>();
                s->_skillID = skillIds[i];
                skills.push_back(s);
            }
            mapFolder = w.CreateObject("MapItems");
            for (size_t i = 0; i < maps.size(); ++i) {
                auto* m =
                    w.CreateObject("Map_" + std::to_string(i), mapFolder)->AddComponent<BackImageButton>();
                // The index doubles as the map's ID and so picks its stored key: the second entry
                // reads and writes Map_Level1.
                m->_mapID = static_cast<int>(i);
                m->_goldPerSec = maps[i].percent;
                m->_level = maps[i].level;
            }

            autoGold = w.CreateObject("AutoGold")->AddComponent<AutoGold>();
            // The references are all set inside the builder, since the income loads its entries
            // and makes its first payment before Start returns.
            autoGold->_click = click;
            autoGold->_coolTimeButton_Auto10 = boost;
            autoGold->_skillItems.assign(skills.begin(), skills.end());
            autoGold->_collectionWindow = collection;
            autoGold->_map_Folder = withMapFolder ? mapFolder : nullptr;
        });
        world.LoadScene("idle");
        host.Step(1);
    }

    // One artifact held whose GPS percent is the wanted one (set after the tables were built).
    void SetCollectionPercent(int percent) {
        // Artifact 0 has to be in use, because one out of use reports no bonus whatever its values
        // are, and it has to be counted as held. A percent of 0 sets the count to 0 as well. The
        // check at the end makes sure that nothing else adds to the total.
        chestData->_itemParam[0].IsUse = true;
        chestData->_itemParam[0].GPS_Per = percent;
        collection->_collectionCounts[0] = percent > 0 ? 1 : 0;
        ASSERT_EQ(collection->GetTotalGPS_Per(), percent);
    }

    BigInteger gold() const { return click->_bigInt_Gold; }
    Pool& pool(const char* name) const { return *hub->poolDictionary.at(name); }
    // Objects now out of the pool: its full size less what still lies on its stack. With one text
    // shown, 3 - 2 = 1.
    size_t handedOut(const char* name) const {
        const Pool& p = pool(name);
        return static_cast<size_t>(p.poolSize) - p.availableObjStack.size();
    }
    // A text that went back to its pool stays a child of the container but is inactive, so the
    // active ones are those still on screen, including one that has already faded to nothing.
    std::vector<GameObject*> ShownTexts() const {
        std::vector<GameObject*> out;
        for (const auto& c : textContainer->children())
            if (c->activeSelf()) out.push_back(c.get());
        return out;
    }
};

// Each bonus is applied to the result of the one before and cut to a whole number. Levels 44 and 4
// give 990 + 10 = 1000, the collection makes it 1500, and the owned maps' 5 + 15 = 20 % make it
// 1800. Map percents are summed, not compounded: 10 and 25 on 1000 give 1350, where compounding
// would give 1375.
TEST_F(AutoGoldTest, GoldPerSecondAddsTheCollectionAndThenTheOwnedMaps) {
    struct Case {
        const char* name;
        std::vector<int> goldSkillLevels;  // GPS L(L+1)/2 each
        int collectionPercent;
        std::vector<MapEntry> maps;
        int expected;
    };
    // Levels 13, 3, 1 and 1 give 91 + 6 + 1 + 1 = 99, and 1 % of that is 0.99, cut to 0. The case
    // with both bonuses shows that the cut comes at each step: a single cut at the end would turn
    // 100.98 into 100.
    const Case cases[] = {
        {"nothing owned", {0, 0}, 50, {{20, 1}}, 0},
        {"1000, +50 %, +20 %", {44, 4}, 50, {{5, 1}, {15, 1}, {40, 0}}, 1800},
        {"maps of 10 and 25 on 1000", {44, 4}, 0, {{10, 1}, {25, 1}}, 1350},
        {"the percent truncates", {13, 3, 1, 1}, 1, {}, 99},
        {"both bonuses truncate", {13, 3, 1, 1}, 1, {{1, 1}}, 99},
        {"levels 1, 2 and 10", {1, 2, 10}, 0, {}, 59},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(std::vector<int>(c.goldSkillLevels.size(), 0), c.maps);
        // Levels are set after loading, since loading replaces the scene's levels with stored
        // ones. The maps need the same below: the second map of a case would otherwise stand at 0,
        // and the first at whatever an earlier case left in the store.
        for (size_t i = 0; i < skills.size(); ++i) skills[i]->_level = c.goldSkillLevels[i];
        SetCollectionPercent(c.collectionPercent);
        ASSERT_EQ(autoGold->mapItems.size(), c.maps.size());
        for (size_t i = 0; i < c.maps.size(); ++i) MapButton(i)->_level = c.maps[i].level;
        EXPECT_EQ(autoGold->GetGoldPerSec_Basic(), BigInteger(c.expected));
    }
}

TEST_F(AutoGoldTest, GemSkillsAddNoGoldPerSecond) {
    Start({0, 1, 5, 7}, {});
    for (int level : {0, 1, 4}) {
        // Level 2 of the gold skill is worth 1 + 2 = 3, so a sum other than 3 could only come from
        // the gem skills, whose levels vary here.
        skills[0]->_level = 2;
        for (size_t i = 1; i < skills.size(); ++i) skills[i]->_level = level;
        EXPECT_EQ(autoGold->GetGoldPerSec_Basic(), BigInteger(3)) << "gem skills at level " << level;
    }
}

TEST_F(AutoGoldTest, LoadingSeedsTheGemSkillsAndTheFirstMapAndReadsEveryEntry) {
    Start({0, 1, 2, 3, 4, 5, 6, 7}, {{10, 1}, {25, 1}, {5, 0}}, {{"Skill_Level_03", 4}, {"Map_Level1", 1}});
    // A fresh game: the gold skill is locked, every gem skill stands at 1 unless stored otherwise.
    const int expectedLevels[] = {0, 1, 4, 1, 1, 1, 1, 1};
    for (int id = 0; id < 8; ++id) {
        SCOPED_TRACE(id);
        // Keys count from one while skill IDs count from zero, so the stored Skill_Level_03
        // belongs to ID 2, the one entry expected at level 4.
        const std::string key = "Skill_Level_0" + std::to_string(id + 1);
        EXPECT_EQ(skills[static_cast<size_t>(id)]->_level, expectedLevels[id]);
        EXPECT_EQ(host.store().HasKey(key), id > 0);
        if (id > 0) {
            EXPECT_EQ(host.store().GetInt(key), expectedLevels[id]);
        }
    }
    // Only the first background seeds its scene level; the others read what is stored.
    ASSERT_EQ(autoGold->mapItems.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(autoGold->mapItems[i], mapFolder->children()[i]->GetComponent<BackImageButton>());
    EXPECT_EQ(MapButton(0)->_level, 1);
    EXPECT_EQ(host.store().GetInt("Map_Level0"), 1);
    EXPECT_EQ(MapButton(1)->_level, 1);
    EXPECT_EQ(MapButton(2)->_level, 0);
    EXPECT_FALSE(host.store().HasKey("Map_Level2"));

    // Saved levels come back at the next load; a stored "not owned" beats the scene's level.
    skills[0]->_level = 7;
    skills[0]->SaveData();
    MapButton(2)->_level = 1;
    MapButton(2)->SaveData();
    // Only the store is changed, not the map button, so the level 0 checked below can come from
    // nowhere but the load.
    host.store().SetInt("Map_Level0", 0);
    autoGold->LoadData();
    EXPECT_EQ(host.store().GetInt("Skill_Level_01"), 7);
    EXPECT_EQ(skills[0]->_level, 7);
    EXPECT_EQ(MapButton(0)->_level, 0);
    EXPECT_EQ(MapButton(2)->_level, 1);
    // Level 7 gives 28. The first map is now not owned, so 25 + 5 = 30 % remain, and 8.4 is cut to
    // 8, for 36 in all.
    EXPECT_EQ(autoGold->GetGoldPerSec_Basic(), BigInteger(28 + 28 * 30 / 100));
}

TEST_F(AutoGoldTest, TheMapListFollowsTheFolderAndIsEmptyWithoutOne) {
    Start({0}, {{10, 1}, {20, 1}}, {{"Skill_Level_01", 44}});
    // A child without a BackImageButton, placed between the map entries, so the list has to skip
    // it and still reach the one after it.
    host.world().CreateObject("Label", mapFolder);
    auto* late = host.world().CreateObject("Map_late", mapFolder)->AddComponent<BackImageButton>();
    late->_mapID = 2;
    late->_goldPerSec = 50;
    // The levels have to go through the store, because LoadData overwrites what the buttons hold.
    // Map 0 needs no line here: the first load has already stored its level 1.
    host.store().SetInt("Map_Level1", 1);
    host.store().SetInt("Map_Level2", 1);
    autoGold->LoadData();
    ASSERT_EQ(autoGold->mapItems.size(), 3u) << "a child that is no map entry is left out";
    // The three maps add 10 + 20 + 50 = 80 %, so 990 grows by 792 to 1782.
    EXPECT_EQ(autoGold->GetGoldPerSec_Basic(), BigInteger(990 + 990 * 80 / 100));

    // The stored map levels are still 1 from the first half, yet without a folder there is no
    // entry to read them, so the plain 990 remains.
    Start({0}, {{10, 1}}, {{"Skill_Level_01", 44}}, false);
    EXPECT_TRUE(autoGold->mapItems.empty());
    EXPECT_EQ(autoGold->GetGoldPerSec_Basic(), BigInteger(990));
}

TEST_F(AutoGoldTest, WithoutGoldPerSecondNothingIsPaidOrShown) {
    // The gold skill stays locked at 0 while the gem skills and the map stand at level 1. Bonuses
    // and the boost have nothing to multiply, and a payment of zero takes neither a text nor a
    // particle from the pools.
    Start({0, 1, 2}, {{20, 1}});
    host.RunFor(3.0);
    EXPECT_EQ(gold(), BigInteger(0));
    EXPECT_EQ(handedOut("Prefab_Text_AutoClick"), 0u);
    boost->StartCoolTime();
    host.RunFor(3.0);
    EXPECT_EQ(gold(), BigInteger(0));
    EXPECT_EQ(handedOut("Effect_FeverAuto"), 0u) << "no particle without income";
}

TEST_F(AutoGoldTest, PaysOnceASecondOfGameTimeWithAFloatingText) {
    Start({0}, {}, {{"Skill_Level_01", 49}});  // 1225 per second
    // The first payment comes as the income starts.
    EXPECT_EQ(gold(), BigInteger(1225));
    std::vector<GameObject*> texts = ShownTexts();
    ASSERT_EQ(texts.size(), 1u);
    GameObject* text = texts[0];
    auto* label = text->GetComponent<TextLabel>();
    EXPECT_EQ(label->text, "+1,225");
    EXPECT_FLOAT_EQ(text->transform().position().y, 3.6f);
    EXPECT_FLOAT_EQ(label->color.a, 1.0f);

    // A second is 60 steps. The text climbs evenly from 3.6 to 4.2 in the first second, while its
    // alpha holds at 1 for the first half and falls to 0 in the second half.
    host.Step(30);  // 0.5 s
    EXPECT_NEAR(text->transform().position().y, 3.9f, 1e-3f);
    EXPECT_NEAR(label->color.a, 1.0f, 1e-3f);
    host.Step(29);
    EXPECT_EQ(gold(), BigInteger(1225));
    host.Step(1);  // 1 s after the start
    EXPECT_EQ(gold(), BigInteger(2450));
    EXPECT_NEAR(text->transform().position().y, 4.2f, 1e-4f);
    EXPECT_FLOAT_EQ(label->color.a, 0.0f);
    // The first text is invisible by now but still out of the pool, so it counts beside the one of
    // the second payment.
    EXPECT_EQ(ShownTexts().size(), 2u);
    // Back in the pool 1.5 s after it appeared, once it has faded.
    host.Step(29);
    EXPECT_TRUE(text->activeSelf());
    host.Step(1);
    EXPECT_FALSE(text->activeSelf());

    // This ends 59.5 s after the start, half a second clear of any payment. Payments fell at 0, 1,
    // ... 59 s, which makes 60 of them.
    host.RunFor(58.0);
    EXPECT_EQ(gold(), BigInteger(1225 * 60));
}

TEST_F(AutoGoldTest, TheBoostPaysTenfoldAndShowsItsParticleOnce) {
    Start({0}, {}, {{"Skill_Level_01", 1}});
    ASSERT_EQ(gold(), BigInteger(1));
    // Times below count from this start. The boost runs to 25 s; the particle appears with the
    // payment at 1 s and lasts 25 + 1 = 26 s, so it goes back at 27 s.
    boost->SetCoolTime(25.0f);
    boost->StartCoolTime();
    EXPECT_EQ(autoGold->GetGoldPerSec_SkillEffect(), BigInteger(10));
    EXPECT_EQ(handedOut("Effect_FeverAuto"), 0u) << "shown with the next payment";

    host.RunFor(1.0);
    EXPECT_EQ(gold(), BigInteger(11));
    EXPECT_TRUE(autoGold->_isParticle);
    ASSERT_EQ(handedOut("Effect_FeverAuto"), 1u);
    GameObject* particle = autoGold->_autoParticle.Get();
    ASSERT_NE(particle, nullptr);
    EXPECT_TRUE(particle->activeSelf());
    EXPECT_FLOAT_EQ(particle->transform().position().y, 3.6f);

    // Every boosted payment passes the place that shows the particle, and _isParticle keeps it
    // from taking another. The loop ends at 24 s, after 24 payments of 10 on top of the first 1.
    for (int second = 0; second < 23; ++second) {
        host.RunFor(1.0);
        EXPECT_EQ(handedOut("Effect_FeverAuto"), 1u) << "after " << second + 2 << " s";
    }
    EXPECT_EQ(gold(), BigInteger(1 + 24 * 10));
    host.RunFor(1.0);  // the boost has ended
    EXPECT_FALSE(boost->IsCoolTime());
    EXPECT_EQ(autoGold->GetGoldPerSec_SkillEffect(), BigInteger(1));
    // It appeared a second into the boost and lasts the boost's length and one second more.
    host.RunFor(1.9);
    EXPECT_TRUE(particle->activeSelf());
    // The flag and the particle end separately: at 26.9 s the boost is over and the flag is clear,
    // while the particle is still on screen.
    EXPECT_FALSE(autoGold->_isParticle);
    host.RunFor(0.2);
    EXPECT_FALSE(particle->activeSelf());
    EXPECT_FALSE(autoGold->_autoParticle) << "still holds a particle that went back";

    // A second boost shows it again, once.
    boost->StartCoolTime();
    // A flag left set by the first boost would keep the count at 0 here, and a particle not
    // returned would make it 2.
    host.RunFor(5.0);
    EXPECT_EQ(handedOut("Effect_FeverAuto"), 1u);
    EXPECT_TRUE(autoGold->_isParticle);
}

TEST_F(AutoGoldTest, StoppingAndStartingTheTick) {
    Start({0}, {}, {{"Skill_Level_01", 2}});  // 3 per second
    ASSERT_EQ(gold(), BigInteger(3));
    autoGold->StopAutoTick();
    host.RunFor(3.0);
    EXPECT_EQ(gold(), BigInteger(3));
    autoGold->StartAutoTick();
    // The second start in a row must neither pay again, which would give 9, nor leave two ticks
    // running, which would give 18 after two seconds instead of 12.
    autoGold->StartAutoTick();
    EXPECT_EQ(gold(), BigInteger(6)) << "a start pays at once";
    host.RunFor(2.0);
    EXPECT_EQ(gold(), BigInteger(12)) << "and once a second, however often it was started";
}

TEST_F(AutoGoldTest, RebirthPutsTheGoldSkillBackToLevelOne) {
    Start({0, 1}, {}, {{"Skill_Level_01", 30}, {"Skill_Level_02", 6}});
    // Set by hand, without a boost, to show that the reset clears the flag itself. The gem skill
    // keeps its level 6, both in memory and in the store.
    autoGold->_isParticle = true;
    autoGold->RebirthReset();
    EXPECT_EQ(skills[0]->_level, 1);
    EXPECT_EQ(host.store().GetInt("Skill_Level_01"), 1);
    EXPECT_EQ(skills[1]->_level, 6);
    EXPECT_EQ(host.store().GetInt("Skill_Level_02"), 6);
    EXPECT_FALSE(autoGold->_isParticle);
    EXPECT_EQ(autoGold->GetGoldPerSec_Basic(), BigInteger(1));
}

TEST_F(AutoGoldTest, ABoostOfTheNewRunKeepsItsParticleFlagPastTheEndOfTheOldRunsBoost) {
    Start({0}, {}, {{"Skill_Level_01", 1}});
    boost->SetCoolTime(25.0f);
    boost->StartCoolTime();
    host.RunFor(1.0);
    ASSERT_TRUE(autoGold->_isParticle);

    // A rebirth: the boost ends, the particle goes back, then a new boost starts.
    autoGold->RebirthReset();
    ObjectPoolHub::instance->ReturnObjectToPoolAll();
    boost->ResetCoolTime();
    // The old boost started at 0 s and would have ended at 25 s. The new one starts at 3 s and
    // ends at 28 s, so the check at 27 s falls after the old end and before the new one. Whatever
    // the old boost left waiting to clear the flag must not act on the new run.
    host.RunFor(2.0);
    boost->StartCoolTime();
    host.RunFor(1.0);
    ASSERT_TRUE(autoGold->_isParticle);
    host.RunFor(23.0);  // past the old boost's end, inside the new one's
    ASSERT_TRUE(boost->IsCoolTime());
    EXPECT_TRUE(autoGold->_isParticle) << "the old boost's end cleared the new boost's flag";
    // The old particle was returned at the rebirth, so the one counted here is the new boost's.
    EXPECT_EQ(handedOut("Effect_FeverAuto"), 1u);
}

TEST_F(AutoGoldTest, UpdateUiOnlyLogs) {
    Start({0}, {});
    // Building the scene may log too, so the list is emptied first. Comparing the whole list then
    // fixes both lines, their order and that nothing else is logged.
    log.clear();
    autoGold->Update_UI();
    EXPECT_EQ(log, (std::vector<std::string>{"[AutoGold] Update_UI()", "[AutoGold] Update_GPS_Text()"}));
}

}  // namespace
}  // namespace nc
