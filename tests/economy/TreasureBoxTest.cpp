// One chest: its gold per tap, its fever gauge and states, openings by tap, by magic key, by
// press-and-hold and by blitz, and the rewards an opening pays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/CurrencyConverter.h"
#include "economy/EconomyScene.h"
#include "platform/Random.h"
#include "support/LogCapture.h"

namespace nc::test {
namespace {

using TreasureBoxTest = EconomyScene;
using State = TreasureBox::State;

// Each entry is {type, level, taps to fill the gauge}, and its place in the list becomes the
// chest's slot. Where the third value is left out the chest needs 300 taps, as the loading test's
// 7 / 300 gauge shows.
FieldSetup Chests(std::vector<ChestSetup> chests) {
    FieldSetup setup;
    setup.chests = std::move(chests);
    return setup;
}

// Six owned chests: magic keys are active without a rebirth.
FieldSetup SixChests(int feverMax = 300) {
    FieldSetup setup;
    setup.chests.assign(6, ChestSetup{0, 1, feverMax});
    return setup;
}

// What one opening paid, and the last sound it played.
struct Outcome {
    BigInteger gold;
    int gems = 0;
    int artifacts = 0;
    std::string sound;
};

TEST(TreasureBoxTable, GoldPerTapByTypeAndLevel) {
    struct Case {
        int type;
        int lv;
        int64_t gpc;
        int64_t next;
    };
    // A chest's gold is the sum of what its levels added, and the next gain grows by a fixed step.
    // Type 0 adds 1, 2, 3 and so on, so level 10 gives 55 and then 11 more. Type 1 starts at 50
    // and steps by 2: 10 * 50 + 90 = 590. Type 2 starts at 150 and steps by 4: 10 * 150 + 180 =
    // 1680. A type outside 0 to 2 gives 0 for both values.
    const Case cases[] = {
        {0, 0, 0, 1},         {0, 1, 1, 2},       {0, 10, 55, 11},      {0, 100, 5050, 101},
        {0, 399, 79800, 400}, {1, 1, 50, 52},     {1, 10, 590, 70},     {1, 100, 14900, 250},
        {2, 1, 150, 154},     {2, 10, 1680, 190}, {2, 100, 34800, 550}, {3, 10, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " level " + std::to_string(c.lv));
        TreasureBox box;
        box._chestType = c.type;
        box._lv = c.lv;
        // The order matters: GetGPC(lv) and GetGPC() both run before the field is read, because
        // the field holds the result of the latest call.
        EXPECT_EQ(box.GetGPC(c.lv), BigInteger(c.gpc));
        EXPECT_EQ(box.GetGPC(), BigInteger(c.gpc));
        EXPECT_EQ(box._bigInteger_GPC, BigInteger(c.gpc)) << "the last value is remembered";
        EXPECT_EQ(box.GetNextGPC(), BigInteger(c.next));
    }
}

TEST_F(TreasureBoxTest, FeverTapsNeededFollowLevelSkillAndRebirths) {
    struct Case {
        int base;
        int lv;
        int skill;
        int rebirths;
        int needed;
    };
    // From level 100 the base grows by 40 %, so 300 becomes 420. Each skill level above the first
    // takes off 1 %, and so does each rebirth, up to 35 %. Skill 11 with 35 rebirths leaves 55 %
    // of 420 = 231, while 50 rebirths still leave 65 % = 273. A fraction rounds up in the last
    // case: 99 % of 250 is 247.5 and gives 248.
    const Case cases[] = {
        {300, 1, 1, 0, 300},    {300, 99, 1, 0, 300}, {300, 100, 1, 0, 420}, {300, 100, 11, 35, 231},
        {300, 100, 1, 50, 273}, {300, 1, 2, 0, 297},  {250, 1, 1, 1, 248},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("base " + std::to_string(c.base) + " level " + std::to_string(c.lv) + " skill " +
                     std::to_string(c.skill) + " rebirths " + std::to_string(c.rebirths));
        record().SetSkill_Level_04(c.skill);
        record().SetTotalRebirthCount(c.rebirths);
        TreasureBox box;
        box._feverTapCount_Max = c.base;
        box._lv = c.lv;
        EXPECT_EQ(box.Get_FeverTapCount_Max(), c.needed);
    }
}

TEST_F(TreasureBoxTest, AFullGaugeWaitsForItsTapWhichOpensItUntil2_6SecondsLater) {
    Build(Chests({{0, 1, 10}}));
    TreasureBox& box = *boxes[0];
    ProgressBar& gauge = *box._progressBar;
    // Taps on the open field feed the gauge without touching the chest, so nine of ten leave it
    // idle at 0.9 and the tenth turns it to fever.
    for (int i = 0; i < 9; ++i) host.Tap(kField);
    EXPECT_EQ(box.state(), State::Idle);
    EXPECT_NEAR(gauge.value(), 0.9f, 1e-6);
    EXPECT_FALSE(tutorial->IsChestActive);
    host.Tap(kField);
    EXPECT_EQ(box.state(), State::Fever);
    EXPECT_STREQ(box._animatorTrigger, "Fever");
    EXPECT_FLOAT_EQ(gauge.value(), 1.0f);
    EXPECT_TRUE(tutorial->IsChestActive);
    host.Tap(kField);
    EXPECT_EQ(box._feverTapCount, 10) << "a chest in fever counts no taps";

    // The kind of reward is random here, so gold and gems are noted before the tap and the check
    // below accepts a rise in either, or one artifact.
    const BigInteger gold = Gold();
    const int gems = click->_gem;
    host.Tap(ChestAt(0));
    EXPECT_EQ(box.state(), State::Open);
    EXPECT_STREQ(box._animatorTrigger, "Open");
    EXPECT_EQ(box._spriteRenderer->sprite, "human_open_0");
    EXPECT_EQ(box._feverTapCount, 0);
    EXPECT_EQ(gauge.value(), 0.0f);
    EXPECT_EQ(record().Total_Chest_Open(), 1);
    EXPECT_TRUE(tutorial->IsQuillon);
    EXPECT_TRUE(Gold() > gold || click->_gem > gems || Artifacts() == 1) << "it paid a reward";

    // A fever opening lasts 2.6 s, so the two runs stop on either side of it: about 2.52 s and
    // then 2.67 s after the press.
    host.RunFor(2.5);  // pressed 2.52 s ago
    EXPECT_EQ(box.state(), State::Open);
    host.RunFor(0.15);
    EXPECT_EQ(box.state(), State::Idle);
    EXPECT_STREQ(box._animatorTrigger, "Idle");
    EXPECT_EQ(box._spriteRenderer->sprite, "human_idle_0");
    const Vector3 scale = box.transform().localScale();
    EXPECT_EQ(scale, Vector3(1, 1, 1)) << "the opening bounce leaves the chest at its size";
}

TEST_F(TreasureBoxTest, AMagicKeyOpeningKeepsTheTapsAndReturnsAfter0_6SecondsStraightIntoFever) {
    record().SetMagicKey(3);
    // Six chests with a gauge of 10 let one scene cover both paths: chest 0 is opened by key while
    // chest 1 fills in the ordinary way and shows what the same taps do to a closed chest.
    Build(SixChests(10));
    TreasureBox& box = *boxes[0];
    for (int i = 0; i < 9; ++i) host.Tap(kField);
    ASSERT_EQ(box.state(), State::Idle);

    host.Tap(ChestAt(0));
    EXPECT_EQ(box.state(), State::Open);
    EXPECT_EQ(record().MagicKey(), 2) << "one key, though the press and the touch both reached the chest";
    EXPECT_EQ(record().Total_Chest_Open(), 1);
    EXPECT_EQ(box._feverTapCount, 9) << "a key opening keeps the taps";
    EXPECT_EQ(Borrowed("MagicKey").size(), 2u) << "one key at the key button, one at the chest";
    EXPECT_TRUE(Logged("<Color=blue>[TreasureBox] OnMouseDown()</Color>"));

    // Unlike a chest in fever, an open chest goes on counting. The full gauge can't change its
    // state yet; it is looked at when the opening ends, which is why the chest skips Idle below.
    host.Tap(kField);  // counted while open: the gauge is full now
    EXPECT_EQ(box._feverTapCount, 10);
    EXPECT_EQ(box.state(), State::Open);
    EXPECT_EQ(boxes[1]->state(), State::Fever);

    // The key opening lasts 0.6 s, much shorter than the 2.6 s of a fever opening. The checks fall
    // at about 0.52 s and 0.67 s.
    host.RunFor(0.45);  // 0.52 s after the press
    EXPECT_EQ(box.state(), State::Open);
    host.RunFor(0.15);
    EXPECT_EQ(box.state(), State::Fever);
    EXPECT_EQ(record().MagicKey(), 2);
}

TEST_F(TreasureBoxTest, AMagicKeyOpensAnIdleChestOnlyWhenKeysAreActiveOwnedAndSwitchedOn) {
    Build(SixChests());
    TreasureBox& box = *boxes[0];
    struct Case {
        const char* what;
        int ownedChests;
        int rebirths;
        int keys;
        int keysOn;
        bool opens;
    };
    // Each refusing case lacks just one condition of the six-chest case that opens. The third case
    // shows that a single rebirth stands in for the sixth chest.
    const Case cases[] = {
        {"five chests", 5, 0, 3, 1, false},
        {"six chests", 6, 0, 3, 1, true},
        {"five chests after a rebirth", 5, 1, 3, 1, true},
        {"no key left", 6, 0, 0, 1, false},
        {"keys switched off", 6, 0, 3, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The scene is built once with six chests and only the stored levels change between cases,
        // so whether keys are active has to follow the store at the time of the tap.
        for (int slot = 0; slot < 6; ++slot)
            host.store().SetInt("Chest_Level" + std::to_string(slot), slot < c.ownedChests ? 1 : 0);
        record().SetTotalRebirthCount(c.rebirths);
        record().SetMagicKey(c.keys);
        record().SetMagicKey_On(c.keysOn);
        // The opening counter runs on through the cases, so each one compares with its own
        // starting value.
        const int opened = record().Total_Chest_Open();
        host.Tap(ChestAt(0));
        EXPECT_EQ(box.state(), c.opens ? State::Open : State::Idle);
        EXPECT_EQ(record().MagicKey(), c.opens ? c.keys - 1 : c.keys);
        EXPECT_EQ(record().Total_Chest_Open() - opened, c.opens ? 1 : 0);
        if (c.opens) {
            host.Tap(ChestAt(0));
            EXPECT_EQ(record().MagicKey(), c.keys - 1) << "tapping an open chest spends no key";
            EXPECT_EQ(record().Total_Chest_Open() - opened, 1);
        }
        // This outlasts the 0.6 s of a key opening, so that the next case starts from an idle
        // chest.
        host.RunFor(0.7);
        ASSERT_EQ(box.state(), State::Idle);
    }
}

TEST_F(TreasureBoxTest, HoldingAnIdleChestWithKeysOpensItAboutOnceASecond) {
    record().SetMagicKey(10);
    // With 300 taps to fill the gauge, no chest comes near fever here, so each opening counted
    // below was paid for with a key.
    Build(SixChests());
    host.TouchDown(ChestAt(0));
    // The half second past the third repeat keeps the count clear of a frame's rounding. Each
    // opening is over after 0.6 s, so the chest is idle again when the next repeat comes: 10 keys
    // less 4 leaves 6.
    host.RunFor(3.5);
    host.TouchUp(ChestAt(0));
    host.Step();
    EXPECT_EQ(record().MagicKey(), 6) << "at the press, then after 1, 2 and 3 s";
    EXPECT_EQ(record().Total_Chest_Open(), 4);
    EXPECT_EQ(
        std::count(log.begin(), log.end(), "<Color=purple>[TreasureBox] Update_MagicKey_LongTap()</Color>"),
        3);
    host.RunFor(2.0);
    EXPECT_EQ(record().MagicKey(), 6) << "the release ends the repeat";

    // Sliding off the chest ends it too.
    host.TouchDown(ChestAt(0));
    // The press itself spends one key, 6 to 5. The finger then stays down on the field for 2.5 s,
    // long enough for two repeats, so a count still at 5 shows that leaving the chest ended them.
    host.Step();
    host.TouchMove(kField);
    host.RunFor(2.5);
    host.TouchUp(kField);
    host.Step();
    EXPECT_EQ(record().MagicKey(), 5);
}

TEST_F(TreasureBoxTest, DuringABlitzAChestNeeding300TapsOpensByItselfAfter75Taps) {
    Build();
    TreasureBox& box = *boxes[0];
    ASSERT_EQ(box.Get_FeverTapCount_Max(), 300);
    // The blitz must still be running at the last of the 75 taps, hence the long time.
    blitz->SetCoolTime(30);
    blitz->StartCoolTime();
    // A tap counts four times during a blitz: 74 * 4 = 296 falls just short of 300, and the 75th
    // reaches it. The chest then goes straight to Open instead of waiting in Fever for a tap.
    for (int i = 0; i < 74; ++i) host.Tap(kField);
    EXPECT_EQ(box.state(), State::Idle);
    EXPECT_EQ(box._feverTapCount, 296);
    host.Tap(kField);
    EXPECT_EQ(box.state(), State::Open) << "opened without a tap on it";
    EXPECT_EQ(box._feverTapCount, 0);
    EXPECT_EQ(record().Total_Chest_Open(), 1);
    EXPECT_EQ(record().FeverTapCount(), 0);
    // A chest opened by the blitz is back as soon as one opened by a key, not after the 2.6 s of a
    // fever opening.
    host.RunFor(0.65);
    EXPECT_EQ(box.state(), State::Idle);
}

TEST_F(TreasureBoxTest, StartingABlitzOpensEveryChestInTurn) {
    // The fourth chest has level 0, which means not owned. It is there to show that the blitz
    // passes over it and neither counts nor decorates it.
    Build(Chests({{0, 1}, {1, 1}, {2, 1}, {0, 0}}));
    blitz->SetCoolTime(10);
    blitz->StartCoolTime();
    click->StartBlitz();
    EXPECT_TRUE(Logged("<color=blue>[Click] StartBlitz()</color>"));
    EXPECT_EQ(record().TotalBlitzCount(), 1);
    // The chests open one after another, so the check waits until the last has opened while the
    // first is still open. The later 0.7 s lets all three close.
    host.RunFor(0.85);
    for (size_t slot = 0; slot < 3; ++slot) EXPECT_EQ(boxes[slot]->state(), State::Open) << "slot " << slot;
    EXPECT_EQ(boxes[3]->state(), State::Idle) << "a chest not owned stays out of it";
    EXPECT_EQ(record().Total_Chest_Open(), 3);
    EXPECT_EQ(Plays("blitz.ogg"), 3);
    std::vector<GameObject*> effects = Borrowed("Effect_Blitz01");
    ASSERT_EQ(effects.size(), 3u);
    // The order in which the effects were borrowed is not relied on: each one has to lie 0.2 below
    // any one of the three opened chests.
    for (GameObject* fx : effects) {
        const Vector3 p = fx->transform().position();
        bool underAChest = false;
        for (size_t slot = 0; slot < 3; ++slot)
            underAChest |=
                std::abs(p.x - ChestAt(slot).x) < 1e-4f && std::abs(p.y - (ChestAt(slot).y - 0.2f)) < 1e-4f;
        EXPECT_TRUE(underAChest);
    }
    host.RunFor(0.7);
    for (size_t slot = 0; slot < 3; ++slot) EXPECT_EQ(boxes[slot]->state(), State::Idle) << "slot " << slot;
}

// Opens the chest n times, as a tap on a full chest (or, with a key, on an idle one) would, and
// tells what each opening paid. No frame runs in between, except that with settleEvery the field
// runs for 4.5 s after that many openings so that what they borrowed goes back to the pools.
std::vector<Outcome> OpenRepeatedly(HeadlessHost& host, Click& click, CollectionWindow& collection,
                                    TreasureBox& box, int n, bool withKey, int settleEvery = 0) {
    RecordingAudio& audio = host.audio();
    std::vector<Outcome> out;
    // Artifacts are counted as the sum over the whole collection, so a lucky opening that adds two
    // or three copies of one id shows up as 2 or 3.
    auto artifacts = [&] {
        int sum = 0;
        for (int c : collection._collectionCounts) sum += c;
        return sum;
    };
    for (int i = 0; i < n; ++i) {
        const BigInteger gold = click._bigInt_Gold;
        const int gems = click._gem;
        const int held = artifacts();
        // Open() leaves the chest open, and without frames nothing closes it, so the state is
        // forced before each call. It also picks the path: Idle makes Open() a key opening, Fever
        // an ordinary one. The keys are topped up to 5 each time so that a long series can't run
        // out.
        if (withKey) {
            box._state = State::Idle;
            GameRecord::Instance().SetMagicKey(5);
        } else {
            box._state = State::Fever;
        }
        const size_t plays = audio.playCount();
        box.Open();
        std::string sound;
        // The sound is read only if the play count rose; otherwise the last play would belong to
        // an earlier opening. An opening without a sound leaves the string empty.
        if (audio.playCount() > plays) sound = std::string(audio.RecentPlays(1).front().fileName());
        // The payout is taken before the field runs on, so nothing that happens in those 4.5 s can
        // slip into the difference.
        out.push_back({click._bigInt_Gold - gold, click._gem - gems, artifacts() - held, sound});
        if (settleEvery > 0 && (i + 1) % settleEvery == 0) host.RunFor(4.5);
    }
    return out;
}

TEST_F(TreasureBoxTest, AnOpeningPaysGoldHalfTheTimeAndGemsOrAnArtifactAQuarterEach) {
    Build();
    // A fixed seed makes the draws repeatable, so the bounds below give the same verdict in each
    // run.
    Random::InitState(20240601);
    const int n = 240;
    std::vector<Outcome> outcomes = OpenRepeatedly(host, *click, *collection, *boxes[0], n, false);
    int gold = 0, gems = 0, artifacts = 0;
    std::set<int> gemCounts;
    for (const Outcome& o : outcomes) {
        // Each comparison adds 0 or 1, so the sum is the number of different kinds paid, however
        // large the amounts.
        const int kinds = (o.gold > BigInteger(0)) + (o.gems > 0) + (o.artifacts > 0);
        ASSERT_EQ(kinds, 1) << "one reward per opening";
        gold += o.gold > BigInteger(0);
        artifacts += o.artifacts;
        if (o.gems > 0) {
            ++gems;
            gemCounts.insert(o.gems);
        }
        if (o.artifacts > 0) {
            EXPECT_EQ(o.artifacts, 1) << "only a key opening can be lucky";
            EXPECT_EQ(o.sound, "open_chest_02.ogg");
        } else {
            EXPECT_EQ(o.sound, "hit_button.ogg");
        }
    }
    // Of 240 openings about 120 should pay gold and 60 each gems and artifacts. The bounds are
    // wide enough for chance but keep the half and the quarters apart.
    EXPECT_GT(gold, 95);
    EXPECT_LT(gold, 145);
    EXPECT_GT(gems, 40);
    EXPECT_LT(gems, 80);
    EXPECT_GT(artifacts, 40);
    EXPECT_LT(artifacts, 80);
    EXPECT_EQ(gemCounts, (std::set<int>{1, 2, 3})) << "a Human chest below level 26 pays 1 to 3 gems";
    EXPECT_GT(collection->_collectionCounts[0], 0) << "grade 0's first artifact";
    EXPECT_GT(collection->_collectionCounts[26], 0) << "and its second";
    EXPECT_EQ(collection->_collectionCounts[0] + collection->_collectionCounts[26], artifacts);
    // No frame has run since the first opening, so no effect has gone back to its pool and the
    // borrowed ones can be matched one to one with the openings: one pool for gold and gems, the
    // other for artifacts.
    EXPECT_EQ(static_cast<int>(Borrowed("Effect_Chest_01").size()), gold + gems);
    EXPECT_EQ(static_cast<int>(Borrowed("Effect_Chest_02").size()), artifacts);
}

TEST_F(TreasureBoxTest, GemRewardsStayWithinTheCapOfTypeAndLevelAndLargeHandfulsAreCut) {
    struct Case {
        int type;
        int lv;
        int cap;      // lv / 26 + 1, 4 or 7, + 2: the plain draw runs from 1 to it
        int highest;  // a draw of 6 or more above half the cap becomes draw / 2 + 3, or less
    };
    // Worked for {2, 1}: the cap is 0 + 7 + 2 = 9, and a draw of 9 is above half of it, so it
    // becomes 9 / 2 + 3 = 7 in whole numbers. For {0, 260} the cap is 10 + 1 + 2 = 13, and 13
    // becomes 6 + 3 = 9. Caps below 6 are never cut, so there both columns agree.
    const std::vector<Case> cases = {{0, 1, 3, 3}, {0, 26, 4, 4},   {1, 1, 6, 6},
                                     {2, 1, 9, 7}, {0, 260, 13, 9}, {2, 399, 24, 15}};
    FieldSetup setup;
    // The list is emptied first so that a case's index is also its slot in boxes.
    setup.chests.clear();
    for (const Case& c : cases) setup.chests.push_back({c.type, c.lv, 300});
    Build(setup);
    Random::InitState(7);
    for (size_t slot = 0; slot < cases.size(); ++slot) {
        const Case& c = cases[slot];
        SCOPED_TRACE("type " + std::to_string(c.type) + " level " + std::to_string(c.lv));
        ASSERT_EQ(boxes[slot]->level(), c.lv);
        int paid = 0, most = 0;
        // Settling after each 60 openings returns pop-ups and effects during the 240, so the pools
        // needn't hold them all at once.
        for (const Outcome& o : OpenRepeatedly(host, *click, *collection, *boxes[slot], 240, false, 60)) {
            if (o.gems == 0) continue;
            ++paid;
            EXPECT_GE(o.gems, 1);
            EXPECT_LE(o.gems, c.cap);
            most = std::max(most, o.gems);
        }
        // About a quarter of the 240 openings pay gems. The limits checked above would hold for no
        // gems at all, so enough of them must have been seen.
        EXPECT_GT(paid, 20);
        EXPECT_LE(most, c.highest);
        if (c.cap <= 5) {
            EXPECT_EQ(most, c.cap) << "small caps are reached";
        }
    }
    // The pop-up of a gem reward reads "+" and the count with the gem unit.
    OpenRepeatedly(host, *click, *collection, *boxes[0], 20, false);
    // The pop-ups borrowed by the 20 openings just above are still out, as no frame has run since.
    std::vector<GameObject*> popups = Borrowed("BoxOpen_Gem");
    ASSERT_FALSE(popups.empty());
    const std::string text =
        popups.front()->transform().Find("Text_01")->gameObject().GetComponent<TextLabel>()->text;
    EXPECT_EQ(text.substr(0, 1), "+");
    EXPECT_NE(text.find(" Gems"), std::string::npos) << text;
}

TEST_F(TreasureBoxTest, GoldRewardsFollowTheTapGoldTheTypeAndTheRebirths) {
    record().SetTotalRebirthCount(2);
    Build(Chests({{0, 1}, {1, 1}, {2, 1}}));
    // Artifacts won on the way must not raise the gold per tap the rewards are made of.
    for (int id : {0, 26, 52, 78, 104, 130})
        chestData->_itemParam[static_cast<size_t>(id)] = ItemParam{true, 0, 0, 0, 0};
    // The three chests at level 1 give 1 + 50 + 150 = 201, and the two rebirths don't enter this
    // figure. All the amounts expected below are built on it.
    ASSERT_EQ(click->GetGoldPerClick_Basic(), BigInteger(201));
    Random::InitState(99);
    const int raise[] = {0, 30, 60};
    for (size_t slot = 0; slot < 3; ++slot) {
        SCOPED_TRACE("type " + std::to_string(slot));
        std::set<std::string> allowed;
        for (int k = 2; k <= 8; ++k) {
            // With k = 2 the amount starts at 201 * 2 * 8 = 3216. A type 1 chest adds 30 %, 964 in
            // whole numbers, which makes 4180, and a type 2 chest adds 60 %.
            BigInteger amount = BigInteger(201) * k * 8;  // no gold per second on this field
            amount += amount * raise[slot] / 100;
            amount = CurrencyConverter::Make_SimpleDigit(amount, 4);
            // The 2 is the rebirth count set at the top: each rebirth adds a tenth. The tenth is
            // taken after the digits are simplified and its remainder is dropped before doubling,
            // so changing the order would give other sums.
            allowed.insert((amount + (amount / 10) * 2).ToString());
        }
        std::set<std::string> seen;
        for (const Outcome& o : OpenRepeatedly(host, *click, *collection, *boxes[slot], 120, false)) {
            if (o.gold == BigInteger(0)) continue;
            EXPECT_EQ(allowed.count(o.gold.ToString()), 1u) << o.gold.ToString();
            seen.insert(o.gold.ToString());
        }
        // Seven values of k are possible. Five distinct sums are enough to show a real spread
        // without asking a random series to hit them all.
        EXPECT_GE(seen.size(), 5u) << "k runs from 2 to 8";
    }
}

TEST_F(TreasureBoxTest, APopUpTakenBackEarlyIsLeftToWhoeverHasItNow) {
    // The field is cleared 1 s after the opening; the pop-up's own rise-and-fade must then leave
    // it alone, idle or lent to someone else.
    const bool wasEnabled = Log::IsEnabled();
    Log::SetEnabled(true);
    for (const bool lentAgain : {false, true}) {
        SCOPED_TRACE(lentAgain ? "lent again" : "idle");
        // The scene is built anew for each round, so the second doesn't inherit a pop-up or a
        // running animation from the first. A gauge of 1 makes a single field tap enough for
        // fever.
        Build(SixChests(1));
        TreasureBox& box = *boxes[0];
        host.Tap(kField);
        ASSERT_EQ(box.state(), State::Fever);
        box.Open();
        std::string poolName;
        GameObject* popup = nullptr;
        // The reward is random, so the pop-up may come from any of the three pools. The pool's
        // name is kept for borrowing from it again.
        for (const char* pool : {"BoxOpen_Gold", "BoxOpen_Gem", "BoxOpen_Item"})
            for (GameObject* p : Borrowed(pool)) popup = p, poolName = pool;
        ASSERT_NE(popup, nullptr);
        host.RunFor(1.0);
        ObjectPoolHub::instance->ReturnObjectToPoolAll();
        ASSERT_FALSE(popup->activeSelf());
        if (lentAgain) {
            // The round only means something if the pool hands out the very same object, now with
            // a new borrower while the old animation could still be under way.
            ASSERT_EQ(ObjectPoolHub::instance->GetObjectFromPool(poolName, kField, Quaternion::Identity()),
                      popup);
        }
        auto* item = popup->GetComponent<BoxOpenItem>();
        // Started only now and hiding the fixture's own log, it holds just the messages that come
        // after the pop-up was taken back.
        LogCapture log;
        // A fever opening's pop-up would go back 4.2 s after the opening. One second has passed,
        // so five more reach well beyond its planned return.
        host.RunFor(5.0);
        EXPECT_EQ(popup->activeSelf(), lentAgain) << "taken back from its new borrower";
        // Only a pop-up with this component and its first text can show a fade, so the others are
        // checked by their active state and the log alone.
        if (lentAgain && item && item->text1) {
            EXPECT_EQ(item->text1->color.a, 1.0f) << "faded for the old loan";
        }
        // (The chest's burst effect, taken back too, may warn of its own late return.)
        EXPECT_EQ(log.Count(LogLevel::Warning, {popup->name(), "already in pool"}), 0);
    }
    Log::SetEnabled(wasEnabled);
}

TEST_F(TreasureBoxTest, AnArtifactAlreadyAtTheMaximumTurnsIntoGoldOrGems) {
    Build();
    // Both artifacts this chest can draw are filled to the maximum. If one had room left, some
    // openings would still pay an artifact.
    collection->_collectionCounts[0] = 99;
    collection->_collectionCounts[26] = 99;
    ASSERT_TRUE(collection->IsMaxItem(0));
    Random::InitState(3);
    int gold = 0, gems = 0;
    for (const Outcome& o : OpenRepeatedly(host, *click, *collection, *boxes[0], 400, false)) {
        ASSERT_EQ(o.artifacts, 0);
        ASSERT_EQ((o.gold > BigInteger(0)) + (o.gems > 0), 1);
        gold += o.gold > BigInteger(0);
        gems += o.gems > 0;
    }
    // Half pay gold, a quarter gems, and the quarter that would be an artifact splits evenly.
    EXPECT_GT(gold, 215);
    EXPECT_LT(gold, 285);
    EXPECT_EQ(gold + gems, 400);
    EXPECT_TRUE(Borrowed("BoxOpen_Item").empty());
}

TEST_F(TreasureBoxTest, KeyOpeningsMayDoubleOrTripleAnArtifactMoreOftenWithRebirths) {
    Build(SixChests());
    record().SetInven_Level(190);  // room for every copy won
    struct Case {
        int rebirths;
        double lowShare, highShare;  // of artifact openings that pay more than one
    };
    // The two ranges lie well apart, so the second can only be met if rebirths really raise the
    // chance.
    for (const Case& c : {Case{0, 0.02, 0.2}, Case{50, 0.55, 0.85}}) {
        SCOPED_TRACE("rebirths " + std::to_string(c.rebirths));
        record().SetTotalRebirthCount(c.rebirths);
        Random::InitState(11 + static_cast<uint64_t>(c.rebirths));
        int artifactOpenings = 0, lucky = 0;
        for (const Outcome& o : OpenRepeatedly(host, *click, *collection, *boxes[0], 600, true, 60)) {
            if (o.artifacts == 0) {
                EXPECT_EQ(o.sound, "open_chest.ogg") << "a key opening's gold and gems sound apart";
                continue;
            }
            EXPECT_EQ(o.sound, "open_chest_02.ogg");
            ++artifactOpenings;
            EXPECT_GE(o.artifacts, 1);
            EXPECT_LE(o.artifacts, 3);
            lucky += o.artifacts > 1;
        }
        // About 150 of the 600 openings should give an artifact. Fewer than about 100 would make
        // the share below too rough to judge, and none would divide by zero.
        ASSERT_GT(artifactOpenings, 100);
        const double share = static_cast<double>(lucky) / artifactOpenings;
        EXPECT_GT(share, c.lowShare);
        EXPECT_LT(share, c.highShare);
    }
}

TEST_F(TreasureBoxTest, APopUpRisesAtTheChestAndGoesBackSoonerAfterAKeyOpening) {
    struct Case {
        const char* what;
        bool withKey;
        double gone;  // seconds after the opening
    };
    record().SetMagicKey(5);
    Build(SixChests(1));
    // The order counts: the fever opening resets the gauge to 0 and is long over when the key case
    // starts, so the chest is idle for it. The key opening's pop-up stays 2 s instead of 3 before
    // the same last 1.2 s.
    for (const Case& c :
         {Case{"fever opening", false, 3.0 + 1.0 + 0.2}, Case{"key opening", true, 2.0 + 1.0 + 0.2}}) {
        SCOPED_TRACE(c.what);
        TreasureBox& box = *boxes[0];
        ASSERT_EQ(box.state(), State::Idle);
        if (!c.withKey) {
            host.Tap(kField);  // one tap fills it
            ASSERT_EQ(box.state(), State::Fever);
        }
        box.Open();
        ASSERT_EQ(box.state(), State::Open);
        // Only the opening from Idle spends a key; the one from Fever leaves all 5 although keys
        // are active.
        ASSERT_EQ(record().MagicKey(), c.withKey ? 4 : 5);
        std::vector<GameObject*> popups;
        for (const char* pool : {"BoxOpen_Gold", "BoxOpen_Gem", "BoxOpen_Item"})
            for (GameObject* p : Borrowed(pool)) popups.push_back(p);
        ASSERT_EQ(popups.size(), 1u);
        GameObject* popup = popups[0];
        EXPECT_NEAR(popup->transform().position().x, ChestAt(0).x, 1e-4);
        EXPECT_NEAR(popup->transform().position().y, ChestAt(0).y, 1e-4);
        // Being the last child of its parent puts the pop-up after its siblings, and so in front
        // of them where drawing follows that order.
        EXPECT_EQ(popup->transform().GetSiblingIndex(), popup->transform().parent()->childCount() - 1);
        host.RunFor(2.05);
        EXPECT_NEAR(popup->transform().position().y, ChestAt(0).y + 0.6f, 1e-4);
        // This brings the clock to 0.1 s before the expected return, and the last run to 0.1 s
        // after it: 4.1 and 4.3 s for fever, 3.1 and 3.3 s for a key.
        host.RunFor(c.gone - 2.05 - 0.1);
        EXPECT_TRUE(popup->activeSelf()) << "still up just before";
        host.RunFor(0.2);
        EXPECT_FALSE(popup->activeSelf()) << "back in its pool";
    }
}

TEST_F(TreasureBoxTest, TheSpriteAndTheGaugeColourFollowTheLevel) {
    // Levels 99 and 100 stand on either side of the change of gauge colour; 399 is the highest
    // level.
    Build(Chests({{0, 99}, {1, 100}, {2, 399}}));
    EXPECT_EQ(boxes[0]->_spriteRenderer->sprite, "human_idle_9");
    EXPECT_EQ(boxes[1]->_spriteRenderer->sprite, "angel_idle_10");
    EXPECT_EQ(boxes[2]->_spriteRenderer->sprite, "devil_idle_25");
    ASSERT_NE(boxes[0]->_progressBar->_fill, nullptr);
    EXPECT_EQ(boxes[0]->_progressBar->_fill->color, boxes[0]->_gageColorA);
    EXPECT_EQ(boxes[1]->_progressBar->_fill->color, boxes[1]->_gageColorB);

    boxes[0]->Upgrade(100);
    EXPECT_EQ(boxes[0]->_spriteRenderer->sprite, "human_idle_10");
    EXPECT_EQ(boxes[0]->_progressBar->_fill->color, boxes[0]->_gageColorB);
    // Upgrade() takes the new level itself, not a number of levels to add. The picture doesn't go
    // by tens all the way: 99 shows 9 and 100 shows 10, but 250 shows 22 and 399 shows 25.
    boxes[0]->Upgrade(250);
    EXPECT_EQ(boxes[0]->_spriteRenderer->sprite, "human_idle_22");
    boxes[0]->Upgrade(1000);
    EXPECT_EQ(boxes[0]->level(), 399);
}

TEST_F(TreasureBoxTest, LoadingSeedsSlotZeroFromTheSceneAndHidesChestsNotOwned) {
    FieldSetup setup = Chests({{0, 3}, {0, 5}, {0, 1}, {0, 1}});
    // With this off the setup leaves the stored levels unwritten, so the chests meet an empty or
    // odd store. Slot 1 has no stored level at all, slot 2 a negative one, and slot 3 a level too
    // high along with a negative tap count, which are brought to 399 and 0.
    setup.writeLevels = false;
    host.store().SetInt("Chest_FeverTapCount0", 7);
    host.store().SetInt("Chest_Level2", -4);
    host.store().SetInt("Chest_Level3", 1000);
    host.store().SetInt("Chest_FeverTapCount3", -2);
    Build(setup);
    EXPECT_EQ(host.store().GetInt("Chest_Level0"), 3) << "slot 0 seeds its key from the scene";
    EXPECT_EQ(boxes[0]->level(), 3);
    EXPECT_EQ(boxes[0]->_feverTapCount, 7);
    EXPECT_NEAR(boxes[0]->_progressBar->value(), 7.0f / 300.0f, 1e-6);
    EXPECT_EQ(boxes[1]->level(), 0) << "other slots read the store only";
    EXPECT_FALSE(boxes[1]->gameObject().activeSelf());
    EXPECT_EQ(boxes[2]->level(), 0) << "a negative level is read as not owned";
    EXPECT_FALSE(boxes[2]->gameObject().activeSelf());
    EXPECT_EQ(boxes[3]->level(), 399);
    EXPECT_EQ(boxes[3]->_feverTapCount, 0);

    boxes[1]->Upgrade(1);
    EXPECT_TRUE(boxes[1]->gameObject().activeSelf()) << "a bought chest shows";
}

TEST_F(TreasureBoxTest, ResetReloadsTheChestAndRebirthResetsItToItsFirstLevel) {
    Build(Chests({{0, 12, 10}, {1, 7, 10}}));
    for (int i = 0; i < 10; ++i) host.Tap(kField);
    ASSERT_EQ(boxes[0]->state(), State::Fever);
    // The tap count reaches the store with this call, and the full gauge is saved as it stands, 10
    // of 10.
    click->SaveData_FeverGage();
    EXPECT_EQ(host.store().GetInt("Chest_FeverTapCount0"), 10);

    // A value different from the one in memory shows that Reset() reads the store again. It also
    // drops the fever, since 4 of 10 is not full.
    host.store().SetInt("Chest_FeverTapCount0", 4);
    boxes[0]->Reset();
    EXPECT_EQ(boxes[0]->state(), State::Idle);
    EXPECT_EQ(boxes[0]->_feverTapCount, 4);
    EXPECT_NEAR(boxes[0]->_progressBar->value(), 0.4f, 1e-6);

    // Slot 0 falls back to level 1 and stays on the field, while the other slot goes to 0 and is
    // hidden. The saved tap count is cleared as well, so a later load can't bring the old gauge
    // back.
    boxes[0]->RebirthReset();
    boxes[1]->RebirthReset();
    EXPECT_EQ(boxes[0]->level(), 1);
    EXPECT_EQ(boxes[0]->_feverTapCount, 0);
    EXPECT_EQ(boxes[0]->state(), State::Idle);
    EXPECT_EQ(boxes[0]->_spriteRenderer->sprite, "human_idle_0");
    EXPECT_EQ(host.store().GetInt("Chest_FeverTapCount0"), 0);
    EXPECT_EQ(boxes[1]->level(), 0);
    EXPECT_FALSE(boxes[1]->gameObject().activeSelf());
    EXPECT_EQ(boxes[1]->state(), State::Idle);
}

TEST_F(TreasureBoxTest, EveryTapThrowsACoinFromEachIdleChestWhileCoinsAreOn) {
    // The third chest fills after two taps, so it can show the change from throwing to not
    // throwing within three taps; the fourth is not owned.
    Build(Chests({{0, 1}, {1, 1}, {2, 1, 2}, {0, 0}}));
    host.Tap(kField);
    EXPECT_EQ(Borrowed("Coin_TypeA").size(), 1u) << "the chest at level 0 throws none";
    EXPECT_EQ(Borrowed("Coin_TypeB").size(), 1u);
    EXPECT_EQ(Borrowed("Coin_TypeC").size(), 1u);
    // The coin is thrown although this same tap fills the gauge, so two taps give two coins. The
    // third finds the chest in fever and adds a coin only to the other two.
    host.Tap(kField);  // the Devil chest is full after this tap's coin
    ASSERT_EQ(boxes[2]->state(), State::Fever);
    host.Tap(kField);
    EXPECT_EQ(Borrowed("Coin_TypeA").size(), 3u);
    EXPECT_EQ(Borrowed("Coin_TypeC").size(), 2u) << "a chest in fever throws none";

    // The coins of the first three taps must be back in their pools before the setting is tested,
    // or the empty check would count them.
    host.RunFor(1.2);
    record().SetIsCoinEffect(0);
    host.Tap(kField);
    EXPECT_TRUE(Borrowed("Coin_TypeA").empty()) << "coins switched off in the settings";
}

}  // namespace
}  // namespace nc::test
