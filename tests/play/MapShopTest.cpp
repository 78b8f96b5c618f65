// The map window, the gem shop and the magic-key button, driven through the real main scene.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/GameRecord.h"
#include "core/PrefKeys.h"
#include "core/TimeManager.h"
#include "economy/AutoGold.h"
#include "economy/Click.h"
#include "flow/GameManager.h"
#include "flow/MessageBox.h"
#include "flow/UIManager.h"
#include "platform/HeadlessHost.h"
#include "platform/Widgets.h"
#include "progression/BackImageButton.h"
#include "progression/MagicKeyButton.h"
#include "progression/ShopButton.h"
#include "scenes/GameScenes.h"
#include "services/LocalizationManager.h"
#include "support/MainGame.h"

namespace nc {
namespace {

// Taps meant for the field itself land here, clear of the main screen's widgets. On a new game a
// tap at this point pays 1 gold, and the tap tests count on that.
constexpr Vector3 kEmptyField{0.9f, 2.95f, 0};

// A test fills the store through Start, opens a window with OpenMap or OpenShop, then taps or
// calls the handlers and compares the live wallet with what was saved. The accessors look objects
// up by name in the running scene, so they are of use only after Start.
struct MapShop : ::testing::Test {
    HeadlessHost host;

    void Start(const std::vector<std::pair<std::string, int>>& ints = {}, const char* gold = nullptr) {
        // The values go in before the scene is opened, so its objects find them when they load.
        for (auto& [key, value] : ints) host.store().SetInt(key, value);
        // Gold is kept as a string because the wallet is a BigInteger and can outgrow an int. A
        // null leaves the key unset, as in a new game.
        if (gold) host.store().SetString(PrefKeys::Coin, gold);
        // ASSERT_TRUE returns from the function it stands in, which is why this helper must return
        // void.
        ASSERT_TRUE(OpenMainScene(host));
    }
    Click& click() { return *host.Get<Click>("Click"); }
    UIManager& ui() { return *host.Get<UIManager>("UI Manager"); }
    GameManager& game() { return *host.Get<GameManager>("Game Manager"); }
    GameObject& Object(std::string_view name) {
        GameObject* o = host.world().Find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    BackImageButton& MapEntry(int id) {
        return *Object("Map_" + std::to_string(id)).GetComponent<BackImageButton>();
    }
    void OpenMap() {
        ui().OnButton_Map();
        host.RunFor(0.5);
    }
    void OpenShop() {
        ui().OnButton_Shop();
        host.RunFor(0.5);
    }
    // A tap on an entry's button, where the window shows it.
    void TapButton(Button* button) {
        ASSERT_NE(button, nullptr);
        // The position is read at the moment of the tap, so the window must be open and in place
        // by then.
        host.Tap(button->transform().position());
        host.Step(1);
    }
    std::string Caption(BackImageButton& entry) { return entry._text_Button->plainText(); }
    static std::string MaxText() {
        return LocalizationManager::instance->GetLocalizedValue("SKILL_MAX_LEVEL");
    }
};

// The button's state answers for the price alone. The missing skill is noticed on the press, which
// raises the alert and leaves the level, the gold and the saved level as they were.
TEST_F(MapShop, AMapCannotBeBoughtBeforeTheGoldSkill) {
    // 1,000,000 gold is far above this map's 60,000, so the refusal can come from nothing but
    // skill level 0.
    Start({{"Skill_Level_01", 0}}, "1000000");
    OpenMap();
    BackImageButton& dusk = MapEntry(1);
    ASSERT_TRUE(dusk._button_Click->interactable) << "the price can be paid";
    TapButton(dusk._button_Click);
    EXPECT_EQ(dusk._level, 0);
    EXPECT_EQ(click()._bigInt_Gold, BigInteger(1000000));
    EXPECT_FALSE(host.store().GetInt("Map_Level1") > 0);
    ASSERT_NE(ui()._msgBox_Alert, nullptr);
    EXPECT_TRUE(ui()._msgBox_Alert->IsShown());
    EXPECT_EQ(ui()._msgBox_Alert->_text_Msg->plainText(), "Unlock the Gold Mine skill first!");
}

TEST_F(MapShop, AGemMapIsBoughtOnceThenSelectedForFree) {
    Start({{"Skill_Level_01", 1}, {"Gem", 1000}});
    OpenMap();
    BackImageButton& desert = MapEntry(2);
    BackImageButton& meadow = MapEntry(0);
    EXPECT_EQ(desert._text_itemPrice->plainText(), "300 Gems");
    EXPECT_TRUE(desert._gem_Image->gameObject().activeSelf());
    EXPECT_EQ(desert._text_itemDesc->plainText(), "+10% /sec");
    EXPECT_EQ(Caption(desert), "Buy");
    EXPECT_EQ(Caption(meadow), "Selected") << "the starting field is owned and shown";
    EXPECT_FALSE(meadow._button_Click->interactable);

    // One press buys and selects: 1000 - 300 leaves 700 gems, level 1 is saved, and the map id,
    // its saved copy and the background change without a second tap.
    TapButton(desert._button_Click);
    EXPECT_EQ(click()._gem, 700);
    EXPECT_EQ(host.store().GetInt("Map_Level2"), 1);
    EXPECT_EQ(game()._mapID, 2);
    EXPECT_EQ(host.store().GetInt("Selected_MapId"), 2);
    EXPECT_EQ(Object("Background").GetComponent<SpriteRenderer>()->sprite, "map/map_2");
    // The wallet, the store and the background are right straight after the tap; the entries'
    // captions are given a few more frames to follow.
    host.RunFor(0.2);
    EXPECT_EQ(desert._text_itemPrice->plainText(), "");
    EXPECT_FALSE(desert._gem_Image->gameObject().activeSelf());
    EXPECT_EQ(Caption(desert), "Selected");
    EXPECT_FALSE(desert._button_Click->interactable);
    EXPECT_EQ(desert._button_Image->color, desert._color_Button_Green);
    EXPECT_EQ(Caption(meadow), "Select");
    EXPECT_TRUE(meadow._button_Click->interactable);

    // The same button now takes its other path: the entry is owned, so the press changes the
    // selection and leaves the 700 gems alone.
    TapButton(meadow._button_Click);
    EXPECT_EQ(click()._gem, 700) << "selecting a bought map costs nothing";
    EXPECT_EQ(game()._mapID, 0);
    EXPECT_EQ(Object("Background").GetComponent<SpriteRenderer>()->sprite, "map/map_0");
    host.RunFor(0.2);
    EXPECT_EQ(Caption(desert), "Select");
    // Losing the selection does not undo the purchase; the level is what marks a map as owned.
    EXPECT_EQ(desert._level, 1);
}

TEST_F(MapShop, AGoldMapTakesItsPriceAndNothingWhenGoldIsShort) {
    // The gold skill pays 1 a second meanwhile, so the amounts stay well apart from the price.
    Start({{"Skill_Level_01", 1}}, "50000");
    OpenMap();
    BackImageButton& dusk = MapEntry(1);
    EXPECT_EQ(dusk._text_itemPrice->plainText(), "60,000");
    EXPECT_FALSE(dusk._button_Click->interactable);
    // Income has been running since the scene opened, so the amount is read here instead of being
    // taken as 50,000.
    const BigInteger before = click()._bigInt_Gold;
    dusk.OnClick_Upgrade();  // even a press that comes through pays nothing
    EXPECT_EQ(dusk._level, 0);
    EXPECT_EQ(click()._bigInt_Gold, before);

    // About 50,000 plus 20,000 passes the price of 60,000 with some 10,000 to spare, so a few
    // seconds of income cannot decide the result.
    click().AddGold(BigInteger(20000));
    host.RunFor(0.2);
    EXPECT_TRUE(dusk._button_Click->interactable);
    // No frame runs between this reading and the press, so no income slips in and the difference
    // is exactly the price.
    const BigInteger rich = click()._bigInt_Gold;
    dusk.OnClick_Upgrade();
    EXPECT_EQ(dusk._level, 1);
    EXPECT_EQ(click()._bigInt_Gold, rich - BigInteger(60000));
    EXPECT_EQ(game()._mapID, 1);
}

// The bonus comes from owning maps. The window is not opened here, so the income has to find the
// bought levels without it.
TEST_F(MapShop, BoughtMapsAddTheirPercentWhicheverIsSelected) {
    // Gold skill level 44 pays 990 a second; maps 2 and 8 add 10 % and 25 %.
    Start({{"Skill_Level_01", 44}, {"Map_Level2", 1}, {"Map_Level8", 1}});
    auto* autoGold = host.Get<AutoGold>("AutoGold");
    ASSERT_NE(autoGold, nullptr);
    // The two percentages make 35, and 990 * 35 / 100 is 346 with the half dropped, so the total
    // is 990 + 346 = 1336.
    EXPECT_EQ(autoGold->GetGoldPerSec_Basic(), BigInteger(990 + 990 * 35 / 100));
    // Map 0 is the starting field, and 2 and 8 are the bought ones. If the bonus followed the
    // selection, these three rounds would give different sums.
    for (int selected : {0, 2, 8}) {
        game().ChangeMap(selected);
        EXPECT_EQ(autoGold->GetGoldPerSec_Basic(), BigInteger(1336)) << "selected " << selected;
    }
}

TEST_F(MapShop, ATapOnTheFieldBackgroundPaysOnceAndNotUnderAWindow) {
    Start();
    host.Tap(kEmptyField);
    EXPECT_EQ(click()._bigInt_Gold, BigInteger(1)) << "the background's press and the wallet's road pay once";
    // The counter is checked beside the gold, so a tap handled twice shows up even if it is paid
    // once.
    EXPECT_EQ(GameRecord::Instance().TotalTapCount(), 1);

    OpenShop();
    host.Tap(kEmptyField);
    EXPECT_EQ(click()._bigInt_Gold, BigInteger(1)) << "under the shop";
    ui().OnButton_Shop_Close();
    // The closing window gets time to go away before the next one opens; otherwise the tap below
    // could be stopped by the shop and not by the map window.
    host.RunFor(0.6);
    OpenMap();
    host.Tap(kEmptyField);
    EXPECT_EQ(click()._bigInt_Gold, BigInteger(1)) << "under the map window";
    ui().OnButton_Map_Close();
    host.RunFor(0.6);
    // With both windows closed the same point pays again, 1 to 2, which shows that the windows
    // held the earlier taps back and the field had not simply stopped working.
    host.Tap(kEmptyField);
    EXPECT_EQ(click()._bigInt_Gold, BigInteger(2));
}

TEST_F(MapShop, ASecondFingerOnTheBackgroundPaysNothing) {
    Start();
    host.TouchDown(kEmptyField, 0);
    // A frame passes between the two touches, so the first finger is already down when the second
    // one lands.
    host.Step(1);
    // The mirrored point is on the field as well; what sets this touch apart is that finger 0 is
    // still held.
    host.TouchDown({-0.9f, 2.95f, 0}, 1);
    host.Step(1);
    host.TouchUp({-0.9f, 2.95f, 0}, 1);
    host.TouchUp(kEmptyField, 0);
    host.Step(2);
    EXPECT_EQ(click()._bigInt_Gold, BigInteger(1));
}

TEST_F(MapShop, TheLastKeysOfTheStockShowTheCountdownUntilTheNextRefill) {
    // The six chests take the lock note off the offer. 250 gems would pay for two packs at 100,
    // but a stock of 10 holds just one, so after one sale the stock is what stops the next.
    Start({{"Chest_Level0", 1},
           {"Chest_Level1", 1},
           {"Chest_Level2", 1},
           {"Chest_Level3", 1},
           {"Chest_Level4", 1},
           {"Chest_Level5", 1},
           {"Gem", 250},
           {"MagicKey_LimitedSale", 10}});
    OpenShop();
    ShopButton& keys = *Object("Shop_MagicKey").GetComponent<ShopButton>();
    EXPECT_FALSE(keys._unLock_Desc->activeSelf());
    EXPECT_EQ(keys._text_MagicKeyDesc1->plainText(), "In stock: 10/180");
    EXPECT_EQ(keys._text_MagicKeyCount->plainText(), "0 → 10");
    ASSERT_TRUE(keys._button_Normal->interactable);

    TapButton(keys._button_Normal);
    EXPECT_EQ(GameRecord::Instance().MagicKey(), 10);
    EXPECT_EQ(click()._gem, 150);
    EXPECT_EQ(GameRecord::Instance().MagicKey_LimitedSale(), 0);
    EXPECT_FALSE(keys._button_Normal->interactable) << "gems are left but the stock is empty";
    EXPECT_FALSE(keys._text_MagicKeyDesc1->gameObject().activeSelf());
    ASSERT_TRUE(keys._text_MagicKeyDesc2->gameObject().activeSelf());
    // 2.5 seconds into a wait of five minutes the clock stands near 04:57. The check takes 04:50
    // to 04:59, so the exact second does not matter.
    host.RunFor(2.5);
    const std::string countdown = keys._text_MagicKeyDesc2->plainText();
    // rfind with position 0 looks at the very start of the string and returns 0 when the text
    // begins with the prefix.
    EXPECT_EQ(countdown.rfind("Restock in 04:5", 0), 0u) << countdown;
    EXPECT_EQ(keys._text_MagicKeyCount->plainText(), "10 → 20");
    // The main screen's count follows the keys.
    EXPECT_EQ(Object("Button_MagicKey").GetComponent<MagicKeyButton>()->_text_MagicKey_Count->plainText(),
              "x10");

    // With the 2.5 seconds above this makes about 302 since the sale: past one refill of 10 at 300
    // seconds and well short of a second one at 600.
    host.RunFor(300);
    EXPECT_EQ(GameRecord::Instance().MagicKey_LimitedSale(), 10);
    EXPECT_TRUE(keys._text_MagicKeyDesc1->gameObject().activeSelf());
    EXPECT_TRUE(keys._button_Normal->interactable);
}

// A full stock has nothing to refill, so an old stamp may lie unused for long. The sale that takes
// the stock below 180 has to start the five minutes afresh.
TEST_F(MapShop, BuyingFromAFullStockStartsItsRefillClock) {
    Start({{"TotalRebirthCount", 1}, {"Gem", 100}, {"MagicKey_LimitedSale", 180}});
    // The stamp is written with the clock as it is now and grows old by moving the clock on. An
    // hour is twelve refill periods, so a sale that kept this stamp would be refilled at once.
    TimeManager::Instance().SaveCurrentTime(PrefKeys::Shop_MagicKey_LastUpdateTime);
    host.AdvanceDeviceClock(3600);  // a stamp an hour old from an earlier sale
    OpenShop();
    ShopButton& keys = *Object("Shop_MagicKey").GetComponent<ShopButton>();
    TapButton(keys._button_Normal);
    EXPECT_EQ(GameRecord::Instance().MagicKey_LimitedSale(), 170);
    // 290 seconds is just short of the 300 a refill takes; the 15 more below bring it to 305.
    host.RunFor(290);
    EXPECT_EQ(GameRecord::Instance().MagicKey_LimitedSale(), 170) << "the old stamp must not refill at once";
    host.RunFor(15);
    EXPECT_EQ(GameRecord::Instance().MagicKey_LimitedSale(), 180);
}

TEST_F(MapShop, InventoryLevelsOpenAtChestLevel99AndStopAtTheCeiling) {
    // The saved ceiling is 1, so a single purchase reaches it, while 5000 gems would pay for ten.
    Start({{"Gem", 5000}, {"Max_Inven_Level", 1}});
    OpenShop();
    ShopButton& bag = *Object("Shop_Inven").GetComponent<ShopButton>();
    EXPECT_TRUE(bag._unLock_Desc->activeSelf());
    EXPECT_FALSE(bag._button_Normal->interactable);
    ui().OnButton_Shop_Close();
    host.RunFor(0.6);

    // The level is changed in the store while the shop is closed, and the entry takes it up when
    // the shop opens again. One chest at 99 is enough.
    host.store().SetInt("Chest_Level0", 99);
    OpenShop();
    EXPECT_FALSE(bag._unLock_Desc->activeSelf());
    // One inventory level raises the limit by ten, from 99 to 109.
    EXPECT_EQ(bag._text_InvenLv->plainText(), "99 → 109");
    EXPECT_EQ(bag._text_ButtonNormal->plainText(), "500");
    TapButton(bag._button_Normal);
    EXPECT_EQ(GameRecord::Instance().Inven_Level(), 1);
    EXPECT_EQ(click()._gem, 4500);
    EXPECT_EQ(bag._text_InvenMaxLv->plainText(), "Lv.1/1");
    EXPECT_EQ(bag._text_InvenLv->plainText(), "109, " + MaxText());
    EXPECT_FALSE(bag._button_Normal->interactable);
    // The direct call goes past the greyed button, so BuyInven has to refuse at the ceiling
    // itself. A second sale would leave 4000 gems.
    bag.BuyInven();
    EXPECT_EQ(GameRecord::Instance().Inven_Level(), 1) << "the ceiling holds";
    EXPECT_EQ(click()._gem, 4500);
}

TEST_F(MapShop, TheMagicKeyButtonOpensTheShopWhileLockedAndStaysUnlocked) {
    Start();
    auto* key = Object("Button_MagicKey").GetComponent<MagicKeyButton>();
    ASSERT_NE(key, nullptr);
    EXPECT_FALSE(key->_isUnlock);
    EXPECT_TRUE(key->_image_Lock->activeSelf());
    EXPECT_EQ(key->_image->color, key->_inactiveColor);
    // While locked, the press leads to the shop, where the keys are sold, and leaves the on/off
    // switch at its starting 1.
    TapButton(host.world().Find("Button_MagicKey")->GetComponent<Button>());
    host.RunFor(0.5);
    EXPECT_TRUE(ui()._shopWindow->activeSelf());
    EXPECT_EQ(GameRecord::Instance().MagicKey_On(), 1) << "a locked press does not switch";
    ui().OnButton_Shop_Close();
    host.RunFor(0.6);

    for (int slot = 0; slot < 6; ++slot) host.store().SetInt("Chest_Level" + std::to_string(slot), 1);
    // Nothing tells the button about the new levels; it has to notice the six chests by itself
    // while these frames run.
    host.RunFor(1.2);
    EXPECT_TRUE(key->_isUnlock);
    EXPECT_FALSE(key->_image_Lock->activeSelf());
    EXPECT_TRUE(key->_text_On->gameObject().activeSelf());
    EXPECT_TRUE(key->_effect->activeSelf());

    // The same tap that opened the shop before now works the switch, 1 to 0. The texts and the
    // effect must follow within the one frame TapButton runs.
    TapButton(host.world().Find("Button_MagicKey")->GetComponent<Button>());
    EXPECT_EQ(GameRecord::Instance().MagicKey_On(), 0);
    EXPECT_TRUE(key->_text_Off->gameObject().activeSelf());
    EXPECT_FALSE(key->_text_On->gameObject().activeSelf());
    EXPECT_FALSE(key->_effect->activeSelf());

    // Fewer chests later (as after a rebirth) leave it unlocked.
    for (int slot = 1; slot < 9; ++slot) host.store().SetInt("Chest_Level" + std::to_string(slot), 0);
    // Slot 0 alone keeps its level, far from the six that unlocked the button. The wait is longer
    // than the 1.2 seconds in which the unlock was noticed, so a return of the lock would show.
    host.RunFor(2.2);
    EXPECT_TRUE(key->_isUnlock);
    EXPECT_FALSE(key->_image_Lock->activeSelf());
    EXPECT_TRUE(key->_text_MagicKey_Count->gameObject().activeSelf());
}

}  // namespace
}  // namespace nc
