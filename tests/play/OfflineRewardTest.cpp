// The offline reward through the real scenes: a run that quits, a later run on the same store
// with the device clock moved on, and a game sent to the background and brought back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/CurrencyConverter.h"
#include "economy/AutoGold.h"
#include "economy/Click.h"
#include "flow/UIManager.h"
#include "platform/HeadlessHost.h"
#include "platform/LocalTime.h"
#include "platform/Prefs.h"
#include "platform/Widgets.h"
#include "scenes/GameScenes.h"
#include "scenes/MainScene.h"

namespace nc {
namespace {

constexpr LocalDateTime kFirstRun{2026, 5, 1, 8, 0, 0};

// What the reward should be, worked out apart from the game: a fifth of the gold per tap and
// per second for each whole second away, each part rounded down, the seconds capped at nine
// hours; one gem per three minutes, at most 180.
struct Expected {
    BigInteger gold;
    int gems = 0;
};
Expected ExpectedReward(int64_t secondsAway, const BigInteger& perTap, const BigInteger& perSec) {
    if (secondsAway < 180) return {};
    const int64_t counted = std::min<int64_t>(secondsAway, 9 * 3600);
    const BigInteger gold = BigInteger(counted) * perTap * BigInteger(20) / BigInteger(100) +
                            BigInteger(counted) * perSec * BigInteger(20) / BigInteger(100);
    if (gold <= BigInteger(0)) return {};
    return {gold, static_cast<int>(std::min<int64_t>(secondsAway / 180, 180))};
}

// The game's scenes; the main scene gets a bare log-in box if it has none of its own, so that
// what the reward asks the box to show can be read.
void RegisterScenes(World& world) {
    RegisterGameScenes(world);
    world.RegisterScene("main", [](World& w) {
        BuildMain(w);
        GameObject* uiObject = w.Find("UI Manager");
        UIManager* ui = uiObject ? uiObject->GetComponent<UIManager>() : nullptr;
        if (!ui || ui->_msgBox_LogIn) return;
        GameObject* box = w.CreateObject("MsgBox_LogIn");
        box->SetActive(false);
        ui->_msgBox_LogIn = box;
        ui->_text_LogInGold = w.CreateObject("Text_Gold", box)->AddComponent<TextLabel>();
        ui->_text_LogInGem = w.CreateObject("Text_Gem", box)->AddComponent<TextLabel>();
    });
}

struct OfflineReward : ::testing::Test {
    MemoryPrefStore store;
    std::unique_ptr<HeadlessHost> host;

    ~OfflineReward() override { host.reset(); }

    // A run of the game from its start scene up to the main scene, before its first frame.
    void Open(LocalDateTime now) {
        host.reset();
        HeadlessHost::Config config;
        config.now = now;
        config.store = &store;
        host = std::make_unique<HeadlessHost>(config);
        RegisterScenes(host->world());
        host->Load("start");
        ASSERT_TRUE(host->RunUntil([&] { return host->world().activeSceneName() == "main"; }, 2.0));
    }
    // A first run that plays a little and quits; returns the stamp the quit left.
    std::string FirstRunThenQuit(const std::vector<std::pair<const char*, int>>& progress = {}) {
        for (auto& [key, value] : progress) store.SetInt(key, value);
        Open(kFirstRun);
        host->RunFor(5);
        host->Quit();
        std::string stamp = store.GetString("LastConnectTime");
        host.reset();
        return stamp;
    }
    static LocalDateTime Later(const std::string& stamp, int64_t seconds) {
        auto t = LocalDateTime::ParseIso8601(stamp);
        EXPECT_TRUE(t.has_value()) << stamp;
        return LocalDateTime::FromMicros((t ? t->ToMicros() : 0) + seconds * 1000000);
    }
    Click& click() { return *host->Get<Click>("Click"); }
    AutoGold& autoGold() { return *host->Get<AutoGold>("AutoGold"); }
    UIManager& ui() { return *host->Get<UIManager>("UI Manager"); }

    void ExpectBox(const Expected& e) {
        UIManager& u = ui();
        ASSERT_NE(u._msgBox_LogIn, nullptr);
        if (e.gems == 0) {
            EXPECT_FALSE(u._msgBox_LogIn->activeSelf());
            return;
        }
        EXPECT_TRUE(u._msgBox_LogIn->activeSelf());
        ASSERT_NE(u._text_LogInGold, nullptr);
        ASSERT_NE(u._text_LogInGem, nullptr);
        EXPECT_EQ(u._text_LogInGold->text,
                  CurrencyConverter::Instance().GetCurrencyString(e.gold.ToString()));
        EXPECT_EQ(u._text_LogInGem->text, "x" + std::to_string(e.gems));
    }
};

TEST_F(OfflineReward, TimeAwayFromAFreshGameIsPaidFromThreeMinutesAndCappedAtNineHours) {
    struct Case {
        int64_t away;
        int gold;
        int gems;
    };
    // A fresh game taps for 1 gold and earns nothing per second.
    const Case cases[] = {{179, 0, 0}, {180, 36, 1}, {3599, 719, 19}, {10 * 3600, 6480, 180}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.away);
        store.DeleteAll();
        const std::string stamp = FirstRunThenQuit();
        ASSERT_FALSE(stamp.empty()) << "quitting saves the time";
        const BigInteger goldBefore = BigInteger::Parse(store.GetString("Coin", "0"));
        const int gemsBefore = store.GetInt("Gem", 90);

        Open(Later(stamp, c.away));
        host->Step();  // the main scene's first frame; the reward comes at its end
        ASSERT_EQ(click().GetGoldPerClick_Basic(), BigInteger(1));
        ASSERT_EQ(autoGold().GetGoldPerSec_Basic(), BigInteger(0));
        EXPECT_EQ(click()._bigInt_Gold, goldBefore + BigInteger(c.gold));
        EXPECT_EQ(click()._gem, gemsBefore + c.gems);
        ExpectBox({BigInteger(c.gold), c.gems});
    }
}

TEST_F(OfflineReward, BothTapAndIdleGoldCountAndTheCapHolds) {
    const std::vector<std::pair<const char*, int>> progress = {
        {"Chest_Level0", 40}, {"Chest_Level1", 12}, {"Skill_Level_01", 6}};
    for (int64_t away : {int64_t{180}, int64_t{2 * 3600 + 17}, int64_t{10 * 3600}, int64_t{30 * 24 * 3600}}) {
        SCOPED_TRACE(away);
        store.DeleteAll();
        const std::string stamp = FirstRunThenQuit(progress);
        const BigInteger goldBefore = BigInteger::Parse(store.GetString("Coin", "0"));
        const int gemsBefore = store.GetInt("Gem", 90);

        Open(Later(stamp, away));
        host->Step();
        const BigInteger c = click().GetGoldPerClick_Basic();
        const BigInteger s = autoGold().GetGoldPerSec_Basic();
        ASSERT_GT(c, BigInteger(1));
        ASSERT_GT(s, BigInteger(0));
        const Expected e = ExpectedReward(away, c, s);
        // The idle income pays its first second as it starts, in the same frame.
        EXPECT_EQ(click()._bigInt_Gold, goldBefore + s + e.gold);
        EXPECT_EQ(click()._gem, gemsBefore + e.gems);
        if (away > 9 * 3600) {
            EXPECT_EQ(e.gold, ExpectedReward(9 * 3600, c, s).gold) << "capped";
        }
        ExpectBox(e);
    }
}

TEST_F(OfflineReward, APauseSavesAndTheResumePaysForTheTimeInTheBackground) {
    Open(kFirstRun);
    host->Step();
    host->RunFor(3);
    struct Case {
        int64_t away;
        int gold;
        int gems;
    };
    const Case cases[] = {{100, 0, 0}, {600, 120, 3}, {179, 0, 0}, {20 * 3600, 6480, 180}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.away);
        const BigInteger gold = click()._bigInt_Gold;
        const int gems = click()._gem;
        host->Pause();
        const std::string stamp = store.GetString("LastConnectTime");
        EXPECT_EQ(stamp, LocalTime::Now().ToIso8601()) << "the pause saved with the device time";
        EXPECT_EQ(BigInteger::Parse(store.GetString("Coin", "0")), gold) << "and the wallet";
        host->AdvanceDeviceClock(static_cast<double>(c.away));
        host->Resume();
        EXPECT_EQ(click()._bigInt_Gold, gold + BigInteger(c.gold));
        EXPECT_EQ(click()._gem, gems + c.gems);
        host->RunFor(0.5);
    }
}

TEST_F(OfflineReward, TenCyclesOfClockForwardNineHoursAndBackPayOnce) {
    // The player sets the clock nine hours on, starts, quits, sets it back and starts and quits
    // again, ten times, in a minute of real time.
    store.DeleteAll();
    FirstRunThenQuit();
    int64_t real = kFirstRun.ToMicros() + 10 * 1000000;
    const auto at = [](int64_t micros) { return LocalDateTime::FromMicros(micros); };
    const int gemsBefore = store.GetInt("Gem", 90);
    int gems = gemsBefore;
    std::vector<int> paid;
    for (int cycle = 0; cycle < 10; ++cycle) {
        Open(at(real + int64_t{9} * 3600 * 1000000));
        host->Step();
        paid.push_back(click()._gem - gems);
        host->RunFor(1);
        host->Quit();
        gems = store.GetInt("Gem", 90);
        real += 2 * 1000000;
        Open(at(real));  // the clock set back to the real time
        host->Step();
        EXPECT_EQ(click()._gem, gems) << "cycle " << cycle << ": a clock set back pays nothing";
        host->RunFor(1);
        host->Quit();
        gems = store.GetInt("Gem", 90);
        real += 2 * 1000000;
    }
    host.reset();
    EXPECT_EQ(paid, (std::vector<int>{180, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(store.GetInt("Gem", 90), gemsBefore + 180);
}

TEST_F(OfflineReward, TimePaidIsNotPaidAgainAfterAQuitWithoutSave) {
    // The reward marks the time it paid for: a game killed right after it (no save, so the
    // quit stamp is the old one) pays nothing more on the next start.
    store.DeleteAll();
    const std::string stamp = FirstRunThenQuit();
    Open(Later(stamp, 3 * 3600));
    host->Step();
    const int gems = click()._gem;
    ASSERT_EQ(gems, store.GetInt("Gem", 90)) << "the reward is in the store";
    host.reset();  // gone without a save: LastConnectTime still holds the first run's quit
    Open(Later(stamp, 3 * 3600 + 5));
    host->Step();
    EXPECT_EQ(click()._gem, gems);
}

}  // namespace
}  // namespace nc
