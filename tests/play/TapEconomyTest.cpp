// The tap economy driven through the real main scene: taps, fever, chest openings, blitz,
// potions and idle gold, as a player would reach them.
#include <gtest/gtest.h>

#include "core/GameRecord.h"
#include "core/RebirthResets.h"
#include "economy/AutoGold.h"
#include "economy/Click.h"
#include "economy/TreasureBox.h"
#include "flow/CoolTimeButton.h"
#include "flow/CoolTimeButtonBlitz.h"
#include "flow/MessageBox.h"
#include "flow/PotionBoosts.h"
#include "flow/UIManager.h"
#include "platform/HeadlessHost.h"
#include "platform/Widgets.h"
#include "scenes/GameScenes.h"
#include "services/LocalizationManager.h"
#include "services/ObjectPoolHub.h"
#include "services/PoolObject.h"
#include "support/MainGame.h"

namespace nc {
namespace {

// Where things stand on the field (assets/data/main.json).
constexpr Vector3 kEmptyField{0.9f, 2.95f, 0};
// Field positions of the first chest and two buttons, to be passed to host.Tap; when the scene
// data moves one of them, its constant has to move too, or the tap lands elsewhere.
constexpr Vector3 kChest0{-1.75f, 1.9f, 0};
constexpr Vector3 kClick10Button{-2.0f, -3.35f, 0};
constexpr Vector3 kBlitzButton{1.9f, -3.35f, 0};

// GoogleTest builds this fixture anew for each test, so every test has its own host and store. A
// test calls Start first, because the accessors below look for objects that exist only once the
// main scene is open.
struct MainScene : ::testing::Test {
    HeadlessHost host;

    // Stored values to start from, then the game from its start scene to the main scene.
    void Start(const std::vector<std::pair<const char*, int>>& ints = {}) {
        // The values go into the store before the scene opens, because the game picks up its saved
        // state while loading; set afterwards, they would come too late for the first checks.
        for (auto& [key, value] : ints) host.store().SetInt(key, value);
        // ASSERT macros need a function that returns void, which is why Start reports a failed
        // opening this way and not through a result.
        ASSERT_TRUE(OpenMainScene(host));
    }
    Click& click() { return *host.Get<Click>("Click"); }
    // Returns a pointer, unlike click(), because a slot the player does not own has no chest
    // object and the lookup then gives null.
    TreasureBox* chest(int slot) { return host.Get<TreasureBox>("chest_" + std::to_string(slot)); }
    // Returns a copy, so an amount kept as "before" stays put while later taps pay.
    BigInteger gold() { return click()._bigInt_Gold; }
};

TEST_F(MainScene, AFreshGameHasOneChestAndATapPaysItsGold) {
    Start();
    ASSERT_NE(chest(0), nullptr);
    EXPECT_EQ(chest(0)->level(), 1);
    for (int slot = 1; slot < 9; ++slot)
        EXPECT_EQ(chest(slot), nullptr) << "slot " << slot << " is not owned yet";
    EXPECT_EQ(click()._gem, 90);
    host.Tap(kEmptyField);
    EXPECT_EQ(gold(), BigInteger(1));
    EXPECT_EQ(GameRecord::Instance().TotalTapCount(), 1);
    EXPECT_EQ(click()._text_GoldScore->plainText(), "1");
}

TEST_F(MainScene, FeverFillsAfterTheChestsTapsAndATapOnTheChestOpensIt) {
    Start();
    TreasureBox* box = chest(0);
    const int needed = box->Get_FeverTapCount_Max();
    EXPECT_EQ(needed, 300);
    // One tap short of full: with 300 needed, 299 taps must leave the chest idle and the 300th
    // alone must start the fever.
    for (int i = 0; i < needed - 1; ++i) host.Tap(kEmptyField);
    EXPECT_EQ(box->state(), TreasureBox::State::Idle);
    host.Tap(kEmptyField);
    EXPECT_EQ(box->state(), TreasureBox::State::Fever);

    // Both amounts are read after the filling taps, so the gold those 300 taps paid cannot pass
    // for the chest's reward.
    const BigInteger before = gold();
    const int gemsBefore = click()._gem;
    host.Tap(kChest0);
    EXPECT_EQ(box->state(), TreasureBox::State::Open);
    EXPECT_EQ(GameRecord::Instance().Total_Chest_Open(), 1);
    EXPECT_EQ(box->_feverTapCount, 0);
    // The chest paid something: gold, gems or an artifact.
    int artifacts = 0;
    // Artifacts are counted in the store under one key per id, so the sum over ids 0 to 199 shows
    // a drop without knowing which one fell.
    for (int i = 0; i < 200; ++i) artifacts += host.store().GetInt("Collection_Item" + std::to_string(i));
    // The kind of reward is not fixed, so any one of the three is enough.
    EXPECT_TRUE(gold() > before || click()._gem > gemsBefore || artifacts > 0);
    host.RunFor(2.7);
    EXPECT_EQ(box->state(), TreasureBox::State::Idle);
}

TEST_F(MainScene, TheBlitzButtonFillsWithTapsAndABlitzOpensTheChest) {
    // One short of the 1600 taps the button needs, so that a single tap shows both sides of the
    // limit. This count lives in GameRecord and is separate from the chest's own _feverTapCount.
    Start({{"FeverTapCount", 1599}});
    auto* blitz = host.Get<CoolTimeButtonBlitz>("Button_Blitz");
    ASSERT_NE(blitz, nullptr);
    EXPECT_FALSE(blitz->btn->interactable);
    host.Tap(kEmptyField);
    EXPECT_EQ(GameRecord::Instance().FeverTapCount(), 1600);
    EXPECT_TRUE(blitz->btn->interactable);

    host.Tap(kBlitzButton);
    EXPECT_TRUE(blitz->IsCoolTime());
    // Starting the blitz uses up the whole count, so the next one needs another 1600 taps.
    EXPECT_EQ(GameRecord::Instance().FeverTapCount(), 0);
    EXPECT_EQ(GameRecord::Instance().TotalBlitzCount(), 1);
    // Each chest opens within 0.8 s of the start.
    EXPECT_TRUE(host.RunUntil([&] { return chest(0)->state() == TreasureBox::State::Open; }, 0.9));
    // Taps during the blitz do not count toward the next one.
    host.Tap(kEmptyField);
    EXPECT_EQ(GameRecord::Instance().FeverTapCount(), 0);
    host.RunFor(10.5);
    EXPECT_FALSE(blitz->IsCoolTime());
}

TEST_F(MainScene, TheTapPotionCostsTenGemsAndMultipliesTheTapByTen) {
    Start();
    host.Tap(kClick10Button);
    EXPECT_EQ(click()._gem, 80);
    EXPECT_EQ(GameRecord::Instance().Total_Use_Potion(), 1);
    host.Tap(kEmptyField);
    // A plain tap pays 1 here, so the boosted one pays 1 x 10 = 10.
    EXPECT_EQ(gold(), BigInteger(10));
    host.RunFor(6.0);  // 5.5 s at skill level 1
    host.Tap(kEmptyField);
    // 10 from the boosted tap and 1 from a plain one; 20 would mean that the potion was still
    // running after 6 s.
    EXPECT_EQ(gold(), BigInteger(11));
}

TEST_F(MainScene, EveryPotionButtonShowsThePriceThePotionTakes) {
    // 500 gems cover all three potions, so no press can fail for lack of gems and each button is
    // judged by its price alone.
    Start({{"Gem", 500}, {"Skill_Level_01", 1}});
    auto* ui = host.Get<UIManager>("UI Manager");
    ASSERT_NE(ui, nullptr);
    const int price = ui->Potions()._priceGems;
    EXPECT_EQ(price, 10) << "the design's price";
    int gems = click()._gem;
    for (const char* name : {"Button_Click10", "Button_Auto10", "Button_AutoTap"}) {
        SCOPED_TRACE(name);
        GameObject* label = host.world().Find(std::string("Canvas/") + name + "/PriceTag/Price");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetComponent<TextLabel>()->text, std::to_string(price));
        // The press goes to the button's own position in the scene, so this test needs no constant
        // for each button.
        host.Tap(host.world().Find(std::string("Canvas/") + name)->transform().position());
        // The expected amount is lowered inside the check and carried to the next round: 490, 480,
        // then 470.
        EXPECT_EQ(click()._gem, gems -= price);
    }
}

TEST_F(MainScene, APotionWithoutTheGemsPopsTheAlertBoxWhichDriftsUpAndShrinksAway) {
    // 5 gems are below the price of 10, so the press has to be refused, with no gem taken and no
    // potion counted.
    Start({{"Gem", 5}});
    auto* ui = host.Get<UIManager>("UI Manager");
    ASSERT_NE(ui, nullptr);
    MessageBox* box = ui->_msgBox_Alert;
    ASSERT_NE(box, nullptr) << "the floating box is the alert";
    ASSERT_FALSE(box->IsShown());
    // The resting place is copied before the press, because the box itself moves; t is a reference
    // and so follows the box through the whole test.
    const Vector3 home = box->_pos;
    const Transform& t = box->transform();

    host.Tap(kClick10Button);  // the press shows the box in the frame of the release
    EXPECT_EQ(click()._gem, 5);
    EXPECT_EQ(GameRecord::Instance().Total_Use_Potion(), 0);
    ASSERT_TRUE(box->IsShown());
    EXPECT_EQ(box->_text_Msg->text, LocalizationManager::instance->GetLocalizedValue("ALERT_MSG1"));
    EXPECT_NEAR(t.localScale().x, 0.1f, 0.1f) << "it pops from small";
    EXPECT_NEAR(t.position().y, home.y, 0.02f);

    host.RunFor(0.25);
    EXPECT_FLOAT_EQ(t.localScale().x, 1.0f) << "full size after 0.2 s";
    host.RunFor(0.75);  // 1 s up: halfway through the drift of 0.5 over 2 s
    EXPECT_NEAR(t.position().y, home.y + 0.25f, 0.02f);
    EXPECT_NEAR(t.position().x, home.x, 1e-4f);
    host.RunFor(1.05);  // 2.05 s: shrinking
    EXPECT_TRUE(box->IsShown());
    // The drift ends at 2 s and the shrinking fills the next 0.2 s, so at 2.05 s the box is at its
    // full height of 0.5, still shown, but already smaller than 1.
    EXPECT_LT(t.localScale().x, 1.0f);
    EXPECT_NEAR(t.position().y, home.y + 0.5f, 0.02f);
    host.RunFor(0.1);  // 2.15 s
    EXPECT_TRUE(box->IsShown());
    host.RunFor(0.1);  // 2.25 s
    EXPECT_FALSE(box->IsShown()) << "gone 2.2 s after the press";
}

TEST_F(MainScene, TheGoldSkillPaysIdleGoldEverySecond) {
    Start({{"Skill_Level_01", 10}});
    auto* autoGold = host.Get<AutoGold>("AutoGold");
    ASSERT_NE(autoGold, nullptr);
    EXPECT_EQ(autoGold->GetGoldPerSec_Basic(), BigInteger(55));
    const BigInteger before = gold();
    host.RunFor(3.0);
    // Three payments of 55 make 165. The bounds are two and four payments, 110 and 220, because
    // the 3 s window may begin anywhere between two ticks.
    const BigInteger paid = gold() - before;
    EXPECT_GE(paid, BigInteger(110));
    EXPECT_LE(paid, BigInteger(220));
}

TEST_F(MainScene, SavedArtifactsRaiseGoldPerTapFromTheFirstTap) {
    // Artifact 0 is the first drop of the first Land grade: 5 % per tap each.
    Start({{"Collection_Item0", 40}});
    // 40 artifacts at 5 % each give the 200 %. The value is read before any tap, so the bonus must
    // already be in place when the scene has opened.
    EXPECT_EQ(click().GetGoldPerClick_Basic(), BigInteger(3));  // 1 + 1 x 200 / 100
    host.Tap(kEmptyField);
    EXPECT_EQ(gold(), BigInteger(3));
}

TEST_F(MainScene, QuittingSavesTheGold) {
    Start();
    for (int i = 0; i < 5; ++i) host.Tap(kEmptyField);
    host.Quit();
    // Read from the store and not from Click, since only what was written survives the quit. Gold
    // is a BigInteger and is kept as text, gems as an int.
    EXPECT_EQ(host.store().GetString("Coin"), "5");
    EXPECT_EQ(host.store().GetInt("Gem"), 90);
}

TEST_F(MainScene, ARebirthRunsEveryResetOfTheMainSceneInOrder) {
    // Each value lies above its starting one, so a reset that did not run shows up in the checks
    // at the end.
    Start({{"Skill_Level_01", 10}, {"Chest_Level0", 30}, {"Chest_Level1", 5}});
    // The comparison covers the order as well as the names: a step that is added, dropped or moved
    // has to be changed here too.
    EXPECT_EQ(RebirthResets::Steps().Names(),
              (std::vector<std::string>{"UIManager", "Click", "AutoGold", "ObjectPoolHub"}));
    host.Tap(kClick10Button);  // the tap potion runs
    host.Tap(kEmptyField);     // gold, and a floating text out of its pool
    auto* ui = host.Get<UIManager>("UI Manager");
    // These asserts make sure that there is something to undo; with no potion running and no text
    // lent out, the checks after the rebirth would pass without proving anything.
    ASSERT_TRUE(ui && ui->_coolTimeButton_Click10 && ui->_coolTimeButton_Click10->IsCoolTime());
    ASSERT_GT(gold(), BigInteger(0));
    size_t lent = 0;
    // What a pool has lent out is its size less what still lies on its stack: a pool of 10 with 9
    // on the stack has lent 1.
    for (auto& [name, pool] : ObjectPoolHub::instance->poolDictionary)
        lent += static_cast<size_t>(pool->poolSize) - pool->availableObjStack.size();
    ASSERT_GT(lent, 0u);

    RebirthResets::Run();
    host.Step();

    EXPECT_EQ(gold(), BigInteger(0));
    EXPECT_EQ(host.store().GetString("Coin"), "0");
    EXPECT_EQ(chest(0)->level(), 1);
    EXPECT_EQ(host.store().GetInt("Chest_Level1"), 0);
    // The skill falls back to 1, not 0, while the second chest goes to 0, which means not owned.
    EXPECT_EQ(host.store().GetInt("Skill_Level_01"), 1);
    EXPECT_FALSE(ui->_coolTimeButton_Click10->IsCoolTime());
    for (auto& [name, pool] : ObjectPoolHub::instance->poolDictionary)
        EXPECT_EQ(pool->availableObjStack.size(), static_cast<size_t>(pool->poolSize)) << name;
    const BigInteger before = gold();
    // At skill level 10 three seconds would have paid about 165 gold, so an unchanged amount shows
    // that the idle payment took the reset as well.
    host.RunFor(3.0);
    EXPECT_EQ(gold(), before) << "idle gold still paid after the rebirth";
}

}  // namespace
}  // namespace nc
