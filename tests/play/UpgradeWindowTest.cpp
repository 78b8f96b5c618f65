// The upgrade window in the real main scene: buying chest levels and skills by tapping and by
// holding the buy buttons, what a purchase changes on the field at once, the unlock that
// presents magic keys, the highest level, and the effects and sounds of level-ups.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/GameRecord.h"
#include "economy/Click.h"
#include "economy/TreasureBox.h"
#include "flow/CoolTimeButtonBlitz.h"
#include "flow/TutorialManager.h"
#include "flow/UIManager.h"
#include "platform/HeadlessHost.h"
#include "platform/Widgets.h"
#include "progression/SkillButton.h"
#include "progression/UpgradeChest.h"
#include "scenes/GameScenes.h"
#include "services/ObjectPoolHub.h"
#include "services/Pool.h"
#include "support/MainGame.h"
#include "support/SceneProbes.h"

namespace nc {
namespace {

struct UpgradeWindowTest : ::testing::Test {
    HeadlessHost host;

    // Stored values to start from, then the game up to its main scene.
    void Start(const std::vector<std::pair<const char*, int>>& ints = {}) {
        for (auto& [key, value] : ints) host.store().SetInt(key, value);
        ASSERT_TRUE(OpenMainScene(host));
    }
    // Opens the window on a tab and lets it slide in.
    void Open(bool skills = false) {
        host.Get<UIManager>("UI Manager")->OnButton_Upgrade();
        host.RunFor(0.5);
        if (skills) {
            host.Tap(host.world().Find("Tab_Skills")->transform().position());
            host.Step();
        }
    }

    Click& click() { return *host.Get<Click>("Click"); }
    void SetGold(const BigInteger& gold) { click()._bigInt_Gold = gold; }
    BigInteger gold() { return click()._bigInt_Gold; }
    UpgradeChest& chestEntry(int id) {
        return *host.Get<UpgradeChest>("Upgrade_Chest_" + std::to_string(id));
    }
    SkillButton& skill(int id) { return *host.Get<SkillButton>("Skill_" + std::to_string(id)); }
    static Vector3 BuyButton(const Component& entry) {
        return entry.transform().Find("Button_Buy")->position();
    }
    static Button& BuyButtonOf(const Component& entry) {
        return *entry.transform().Find("Button_Buy")->gameObject().GetComponent<Button>();
    }
    // Scrolls a list to its end, so that its last entries take touches.
    void ScrollToEnd(const char* list) {
        auto* scroll = host.Get<ScrollView>(list);
        ASSERT_NE(scroll, nullptr);
        scroll->SetOffset(scroll->maxOffset());
    }
    int ChestLevel(int id) { return host.store().GetInt("Chest_Level" + std::to_string(id)); }
    // Gold for exactly these level-ups of a human chest from a level.
    static BigInteger PriceOfLevels(int from, int count) {
        BigInteger sum;
        for (int i = 0; i < count; ++i) sum += UpgradeChest::LevelUpPrice(0, from + i);
        return sum;
    }
    // Holds a finger on a point for that long, then lifts it.
    void Hold(Vector3 at, double seconds) {
        host.TouchDown(at);
        host.RunFor(seconds);
        host.TouchUp(at);
        host.Step();
    }
    static size_t HandedOut(const char* pool) { return test::HandedOut(pool); }
    int Plays(std::string_view file) { return test::Plays(host, file); }
};

TEST_F(UpgradeWindowTest, ATapBuysOneLevelOnReleaseAndRaisesGoldPerTapAtOnce) {
    Start();
    Open();
    SetGold(1000);
    EXPECT_EQ(click().GetGoldPerClick_Basic(), BigInteger(1));
    const Vector3 button = BuyButton(chestEntry(0));
    host.TouchDown(button);
    host.Step(3);
    EXPECT_EQ(ChestLevel(0), 1) << "nothing is bought while the finger is down";
    host.TouchUp(button);
    host.Step();
    EXPECT_EQ(ChestLevel(0), 2);
    EXPECT_EQ(gold(), BigInteger(1000 - 120));
    // The field chest took the level: the next tap pays its new gold at once.
    EXPECT_EQ(chestEntry(0)._chestObject_Field->GetComponent<TreasureBox>()->level(), 2);
    EXPECT_EQ(click().GetGoldPerClick_Basic(), BigInteger(3));
}

TEST_F(UpgradeWindowTest, HoldingBuysAfterHalfASecondThenFewerThanTenASecond) {
    Start();
    Open();
    const Vector3 button = BuyButton(chestEntry(0));

    // 0.55 s: one level at 0.5 s, and the release adds none.
    SetGold(PriceOfLevels(1, 50));
    Hold(button, 0.45);
    EXPECT_EQ(ChestLevel(0), 2) << "a press shorter than 0.5 s is a tap";
    Hold(button, 0.55);
    EXPECT_EQ(ChestLevel(0), 3);

    // A long hold: one level every 0.1 s plus one frame after the first.
    const int before = ChestLevel(0);
    Hold(button, 3.0);
    const int bought = ChestLevel(0) - before;
    const double perStep = 0.1 + host.stepSeconds();
    const int expected = 1 + static_cast<int>((3.0 - 0.5) / perStep);
    EXPECT_NEAR(bought, expected, 1);
    EXPECT_LT(bought, 1 + 25) << "ten a second would be 26 in 3 s";
}

TEST_F(UpgradeWindowTest, HoldingStopsBuyingWhenTheGoldRunsOut) {
    Start();
    Open();
    const BigInteger fourth = UpgradeChest::LevelUpPrice(0, 4);
    SetGold(PriceOfLevels(1, 3) + fourth - 1);
    Hold(BuyButton(chestEntry(0)), 2.5);
    EXPECT_EQ(ChestLevel(0), 4);
    EXPECT_EQ(gold(), fourth - 1);
    EXPECT_FALSE(BuyButtonOf(chestEntry(0)).interactable);
}

TEST_F(UpgradeWindowTest, ScrollingTheListFromABuyButtonBuysNothing) {
    Start();
    Open();
    SetGold(PriceOfLevels(1, 30));
    const Vector3 button = BuyButton(chestEntry(1));
    // A quick drag, and one that stays down long after the drag.
    for (double hold : {0.2, 1.5}) {
        SCOPED_TRACE(hold);
        const BigInteger before = gold();
        host.TouchDown(button);
        host.Step();
        host.TouchMove(button + Vector3{0, 0.6f, 0});
        host.Step();
        host.RunFor(hold);
        host.TouchUp(button + Vector3{0, 0.6f, 0});
        host.Step(2);
        EXPECT_EQ(ChestLevel(1), 0);
        EXPECT_EQ(ChestLevel(0), 1);
        EXPECT_EQ(gold(), before);
    }
}

TEST_F(UpgradeWindowTest, UnlockingShowsTheFieldChestAndTheSixthOfAFirstRunPresentsMagicKeys) {
    Start({{"Chest_Level1", 1}, {"Chest_Level2", 1}, {"Chest_Level3", 1}, {"Chest_Level4", 1}});
    Open();
    auto* tutorial = host.Get<TutorialManager>("TutorialManager");
    ASSERT_NE(tutorial, nullptr);
    UpgradeChest& sixth = chestEntry(5);
    EXPECT_EQ(host.Get<TreasureBox>("chest_5"), nullptr) << "not on the field before its unlock";
    SetGold(BigInteger(sixth._unlockCost) - 1);
    sixth.OnButton_Upgrade();
    EXPECT_EQ(ChestLevel(5), 0) << "one gold short";
    EXPECT_FALSE(tutorial->IsUnlockMagicKey);

    SetGold(BigInteger(sixth._unlockCost) + UpgradeChest::LevelUpPrice(1, 1));
    sixth.OnButton_Upgrade();
    EXPECT_EQ(ChestLevel(5), 1);
    ASSERT_NE(host.Get<TreasureBox>("chest_5"), nullptr);
    EXPECT_EQ(host.Get<TreasureBox>("chest_5")->level(), 1);
    EXPECT_TRUE(tutorial->IsUnlockMagicKey);

    // A level-up never presents them again.
    tutorial->IsUnlockMagicKey = false;
    sixth.OnButton_Upgrade();
    EXPECT_EQ(ChestLevel(5), 2);
    EXPECT_FALSE(tutorial->IsUnlockMagicKey);
}

TEST_F(UpgradeWindowTest, AfterARebirthTheSixthUnlockPresentsNothing) {
    Start({{"Chest_Level1", 1},
           {"Chest_Level2", 1},
           {"Chest_Level3", 1},
           {"Chest_Level4", 1},
           {"TotalRebirthCount", 1}});
    Open();
    SetGold(BigInteger(chestEntry(5)._unlockCost));
    chestEntry(5).OnButton_Upgrade();
    EXPECT_EQ(ChestLevel(5), 1);
    EXPECT_FALSE(host.Get<TutorialManager>("TutorialManager")->IsUnlockMagicKey);
}

TEST_F(UpgradeWindowTest, TheHighestLevelEndsTheEntry) {
    Start({{"Chest_Level0", 398}});
    Open();
    SetGold(BigInteger::Parse("1000000000000000000000"));
    UpgradeChest& entry = chestEntry(0);
    host.Tap(BuyButton(entry));
    host.Step();
    EXPECT_EQ(ChestLevel(0), 399);
    host.RunFor(0.15);
    EXPECT_EQ(entry._text_itemLevel->text, "<color=blue>Lv.399/ MAX</color>");
    EXPECT_FALSE(BuyButtonOf(entry).interactable);
    const BigInteger left = gold();
    entry.OnButton_Upgrade();
    Hold(BuyButton(entry), 1.0);
    EXPECT_EQ(ChestLevel(0), 399);
    EXPECT_EQ(gold(), left);
}

TEST_F(UpgradeWindowTest, MilestoneLevelsPlayTheSpecialEffectOverTheWindow) {
    Start({{"Chest_Level0", 9}});
    Open();
    SetGold(PriceOfLevels(9, 2));
    UpgradeChest& entry = chestEntry(0);
    const int fanfares = Plays("levelUp_02.ogg"), dings = Plays("levelUp_01.ogg");
    entry.OnButton_Upgrade();  // to 10: a milestone
    EXPECT_EQ(HandedOut("Upgrade_Effect_01"), 1u);
    EXPECT_EQ(HandedOut("Upgrade_Effect_02"), 0u);
    host.Step();
    EXPECT_EQ(Plays("levelUp_02.ogg"), fanfares + 1);
    entry.OnButton_Upgrade();  // to 11
    EXPECT_EQ(HandedOut("Upgrade_Effect_02"), 1u);
    host.Step();
    EXPECT_EQ(Plays("levelUp_01.ogg"), dings + 1);
    // The sparkles draw over the window, and go back to their pool after a second.
    GameObject* effects = host.world().Find("Effects");
    ASSERT_NE(effects, nullptr);
    int shown = 0;
    for (const auto& child : effects->children()) shown += child->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 2);
    host.RunFor(1.1);
    EXPECT_EQ(HandedOut("Upgrade_Effect_01"), 0u);
    EXPECT_EQ(HandedOut("Upgrade_Effect_02"), 0u);
    EXPECT_EQ(ChestLevel(0), 11);
}

TEST_F(UpgradeWindowTest, TheGoldSkillUnlocksOnATapAndHoldsLikeTheChests) {
    Start();
    Open(true);
    SkillButton& gold0 = skill(0);
    EXPECT_EQ(gold0._level, 0);
    SetGold(BigInteger(gold0._unlockCost) + SkillButton::GoldPrice(1) + SkillButton::GoldPrice(2));
    host.Tap(BuyButton(gold0));
    host.Step();
    EXPECT_EQ(host.store().GetInt("Skill_Level_01"), 1);
    // Holding buys the two levels there is gold for, then nothing more.
    Hold(BuyButton(gold0), 2.0);
    EXPECT_EQ(host.store().GetInt("Skill_Level_01"), 3);
    // The idle income it now pays trickles in, far short of the next level.
    EXPECT_LT(gold(), BigInteger(20));
    host.RunFor(0.15);
    EXPECT_EQ(gold0._text_itemDesc->text, "+4 /sec");
}

TEST_F(UpgradeWindowTest, BuyingBlitzTapShrinksTheBlitzGaugeAtOnce) {
    Start({{"Gem", 500}});
    Open(true);
    auto* blitz = host.Get<CoolTimeButtonBlitz>("Button_Blitz");
    ASSERT_NE(blitz, nullptr);
    EXPECT_EQ(blitz->_maxTap, 1600);
    ScrollToEnd("List_Skills");
    host.Tap(BuyButton(skill(7)));
    EXPECT_EQ(host.store().GetInt("Skill_Level_08"), 2);
    EXPECT_EQ(blitz->_maxTap, 1584);
    EXPECT_EQ(click()._gem, 500 - 40);
}

TEST_F(UpgradeWindowTest, AGemSkillAtItsMaximumShowsItAndSellsNoMore) {
    Start({{"Gem", 100000}, {"Skill_Level_02", 30}});
    Open(true);
    SkillButton& tapPotion = skill(1);
    ASSERT_EQ(tapPotion._maxLevel, 30);
    host.RunFor(0.15);
    EXPECT_EQ(tapPotion._text_itemDesc->plainText(), "+20sec, MAX");
    EXPECT_FALSE(BuyButtonOf(tapPotion).interactable);
    tapPotion.OnClick_Upgrade_TapPotion();
    host.Tap(BuyButton(tapPotion));
    EXPECT_EQ(host.store().GetInt("Skill_Level_02"), 30);
    EXPECT_EQ(click()._gem, 100000);

    // One below the maximum, a tap buys the last level for its price.
    host.store().SetInt("Skill_Level_03", 29);
    SkillButton& goldPotion = skill(2);
    goldPotion.LoadData();
    host.RunFor(0.15);
    EXPECT_TRUE(BuyButtonOf(goldPotion).interactable);
    host.Tap(BuyButton(goldPotion));
    EXPECT_EQ(host.store().GetInt("Skill_Level_03"), 30);
    EXPECT_EQ(click()._gem, 100000 - SkillButton::GemPrice(29, 20));
}

}  // namespace
}  // namespace nc
