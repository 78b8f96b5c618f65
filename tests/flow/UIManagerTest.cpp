// The UI manager's potion and blitz buttons: what they cost, how long their effects last, when
// the effects end, and the alert when a potion cannot be had.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/GameRecord.h"
#include "economy/AutoGold.h"
#include "economy/Click.h"
#include "flow/CoolTimeButton.h"
#include "flow/CoolTimeButtonBlitz.h"
#include "flow/MessageBox.h"
#include "flow/PotionBoosts.h"
#include "flow/UIManager.h"
#include "platform/GameClock.h"
#include "platform/HeadlessHost.h"
#include "platform/Log.h"
#include "platform/Widgets.h"
#include "progression/SkillButton.h"
#include "services/LocalizationManager.h"
#include "services/ObjectPoolHub.h"
#include "services/Pool.h"
#include "services/SoundManager.h"

namespace nc {
namespace {

// Put into the text table under the alert keys by Start and compared with the label, so the tests
// do not depend on the wording in the assets.
constexpr const char* kNoGemsText = "Not enough gems!";
constexpr const char* kLockedText = "Unlock the gold skill first!";

// Number of whole frames until the given time is reached, rounded up in whole microseconds to keep
// float error out. With a step of 16,667, 5.5 s gives (5,500,000 + 16,666) / 16,667 = 330 frames.
// The step must be greater than zero.
int FramesToReach(double seconds, float stepSeconds) {
    const int64_t step = SecondsToMicros(stepSeconds);
    const int64_t target = SecondsToMicros(seconds);
    return static_cast<int>((target + step - 1) / step);
}

struct UIManagerTest : ::testing::Test {
    // Owns the world and with it the objects the pointers below refer to. Those are null until
    // Start has loaded the scene.
    HeadlessHost host;
    UIManager* ui = nullptr;
    Click* click = nullptr;
    SkillButton* goldSkill = nullptr;
    SoundManager* sound = nullptr;
    ObjectPoolHub* hub = nullptr;
    MessageBox* alertBox = nullptr;
    TextLabel* alert = nullptr;
    std::vector<std::string> log;
    // The sink that was active before the test, put back in TearDown.
    Log::Sink previousSink;

    void SetUp() override {
        // The sink is shared by the whole program and captures this fixture, so it must not stay
        // in place after the test. The line is only a view and is copied into the vector.
        previousSink = Log::SetSink([this](LogLevel, std::string_view line) { log.emplace_back(line); });
    }
    void TearDown() override { Log::SetSink(previousSink); }

    // Stored values to start from, then the main screen's potion corner.
    void Start(const std::vector<std::pair<const char*, int>>& ints = {}) {
        // Written before the scene is loaded, because components take stored levels, gems and
        // fever taps at their start.
        for (auto& [key, value] : ints) host.store().SetInt(key, value);
        World& world = host.world();
        world.RegisterScene("potions", [this](World& w) {
            auto* loc = w.CreateObject("LocalizationManager")->AddComponent<LocalizationManager>();
            loc->localizedText["ALERT_MSG1"] = kNoGemsText;
            loc->localizedText["ALERT_MSG2"] = kLockedText;
            sound = w.CreateObject("SoundManager")->AddComponent<SoundManager>();

            GameObject* effect = w.CreateTemplate("Effect_Blitz02");
            hub = w.CreateObject("ObjectPoolHub")->AddComponent<ObjectPoolHub>();
            PoolInfo info;
            info.poolName = "Effect_Blitz02";
            info.templateObject = effect;
            // Two copies of the effect wait in the pool, so a blitz can take one and the change
            // can be seen in the number left.
            info.poolSize = 2;
            info.parentObject = w.CreateObject("Pool_World");
            hub->poolInfo.push_back(info);

            ui = w.CreateObject("UI Manager")->AddComponent<UIManager>();
            // Image and Button sit on the same object as the timer. Nothing here sets btn,
            // although the tests read it, so the timer has to get it from its own object.
            auto potion = [&w](const char* name) {
                GameObject* o = w.CreateObject(name);
                o->AddComponent<Image>();
                o->AddComponent<Button>();
                return o->AddComponent<CoolTimeButton>();
            };
            ui->_coolTimeButton_Click10 = potion("Button_Click10");
            ui->_coolTimeButton_Auto10 = potion("Button_Auto10");
            ui->_coolTimeButton_AutoTap = potion("Button_AutoTap");
            GameObject* blitz = w.CreateObject("Button_Blitz");
            blitz->AddComponent<Button>();
            ui->_coolTimeButton_Blitz = blitz->AddComponent<CoolTimeButtonBlitz>();
            GameObject* box = w.CreateObject("MsgBox_Alert");
            alertBox = box->AddComponent<MessageBox>();
            alert = w.CreateObject("Text", box)->AddComponent<TextLabel>();
            alertBox->_text_Msg = alert;
            // Hidden at first, so AlertShown() is true only after something has opened the box.
            box->SetActive(false);
            ui->_msgBox_Alert = alertBox;
            goldSkill = w.CreateObject("Skill_0")->AddComponent<SkillButton>();
            goldSkill->_skillID = 0;
            ui->_goldSkill = goldSkill;

            click = w.CreateObject("Click")->AddComponent<Click>();
            // Click, AutoGold and the UI manager share the same timer buttons, so a potion started
            // through the manager is seen by the parts that pay out its effect.
            click->_coolTimeButton_Click10 = ui->_coolTimeButton_Click10;
            ui->_click = click;
            auto* autoGold = w.CreateObject("AutoGold")->AddComponent<AutoGold>();
            autoGold->_click = click;
            autoGold->_coolTimeButton_Auto10 = ui->_coolTimeButton_Auto10;
            autoGold->_skillItems = {goldSkill};
            ui->_autoGold = autoGold;
        });
        world.LoadScene("potions");
        // Needed before sounds can be compared: LastSound() is matched against the file in the
        // sound manager's hitItem record.
        ASSERT_TRUE(sound->LoadRecordsFromAssets());
        // The first frame starts the components; only then are gems, levels and the blitz gauge
        // taken from the store.
        host.Step(1);
    }

    int Gems() const { return click->_gem; }
    int PotionsUsed() const { return GameRecord::Instance().Total_Use_Potion(); }
    bool AlertShown() const { return alertBox->gameObject().activeSelf(); }
    std::string LastSound() {
        // Without any play there is no first entry to read, so an empty name is returned.
        if (host.audio().playCount() == 0) return {};
        return std::string(host.audio().RecentPlays(1)[0].fileName());
    }
    int Count(const std::string& line) const {
        int n = 0;
        // Counts whole lines that are equal, not lines that contain the text.
        for (const auto& l : log) n += l == line;
        return n;
    }
};

// Describes one potion by its button handler, its timer and its running flag, so that one test
// body can go through all three. The functions take the manager as an argument because the
// constants below exist before any fixture does.
struct Potion {
    const char* name;
    std::function<void(UIManager&)> press;
    std::function<CoolTimeButton*(UIManager&)> button;
    std::function<bool(UIManager&)> flag;
};

const Potion kTap10{"x10 per tap", [](UIManager& u) { u.OnButton_ClickGold_10(); },
                    [](UIManager& u) { return u._coolTimeButton_Click10; },
                    [](UIManager& u) { return u.Potions()._isCoolTime_Click10x; }};
const Potion kIdle10{"x10 per second", [](UIManager& u) { u.OnButton_AutoGold_10(); },
                     [](UIManager& u) { return u._coolTimeButton_Auto10; },
                     [](UIManager& u) { return u.Potions()._isCoolTime_Auto10x; }};
const Potion kAutoTap{"auto tap", [](UIManager& u) { u.OnButton_AutoTap(); },
                      [](UIManager& u) { return u._coolTimeButton_AutoTap; },
                      [](UIManager& u) { return u.Potions()._isCoolTime_AutoTap; }};

// Checks the price, the use counter, the sound and the duration of each potion, then follows timer
// and flag frame by frame to the end.
TEST_F(UIManagerTest, PotionsLastByTheirSkillAndTheirFlagsClearInTheFrameAfterTheTimer) {
    struct Case {
        const Potion* potion;
        const char* skillKey;
        int skillLevel;
        float seconds;
    };
    // Within these rows the tap potion lasts 5 s plus 0.5 per level, the idle one 20 s plus 5, and
    // the auto tap 8 s plus 2: at level 3 the auto tap gets 8 + 6 = 14 s.
    const Case cases[] = {
        {&kTap10, "Skill_Level_02", 1, 5.5f},    {&kTap10, "Skill_Level_02", 2, 6.0f},
        {&kTap10, "Skill_Level_02", 3, 6.5f},    {&kIdle10, "Skill_Level_03", 1, 25.0f},
        {&kIdle10, "Skill_Level_03", 2, 30.0f},  {&kAutoTap, "Skill_Level_05", 0, 8.0f},
        {&kAutoTap, "Skill_Level_05", 3, 14.0f},
    };
    // Enough gems for all seven rows, which cost 70 together. The first skill has to be at level 1
    // or the idle gold potion would stay locked.
    Start({{"Gem", 1000}, {"Skill_Level_01", 1}});
    int gems = Gems();
    int used = PotionsUsed();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.potion->name) + " at " + c.skillKey + " = " +
                     std::to_string(c.skillLevel));
        // Changed while the scene is running, so the duration must be read from the store at the
        // press and not kept from the start.
        host.store().SetInt(c.skillKey, c.skillLevel);
        CoolTimeButton* button = c.potion->button(*ui);
        c.potion->press(*ui);
        // The expected amount goes down inside the check and carries over to the next row, so a
        // potion charged twice would show.
        EXPECT_EQ(Gems(), gems -= 10);
        EXPECT_EQ(host.store().GetInt("Gem"), gems);
        EXPECT_EQ(PotionsUsed(), ++used);
        EXPECT_EQ(LastSound(), sound->hitItem.clip.file);
        EXPECT_FALSE(AlertShown());
        EXPECT_FLOAT_EQ(button->coolTime, c.seconds);
        EXPECT_TRUE(button->IsCoolTime());
        EXPECT_TRUE(c.potion->flag(*ui));

        const int frames = FramesToReach(c.seconds, host.stepSeconds());
        // One frame short of the end: timer and flag must both still be on. The next frame ends
        // the timer, and the flag follows one frame later, when the potions notice that it has
        // stopped.
        host.Step(frames - 1);
        EXPECT_TRUE(button->IsCoolTime());
        EXPECT_TRUE(c.potion->flag(*ui));
        host.Step(1);
        EXPECT_FALSE(button->IsCoolTime());
        host.Step(1);
        EXPECT_FALSE(c.potion->flag(*ui));
    }
}

TEST_F(UIManagerTest, ThePotionEffectsRunOnlyWhileTheirTimers) {
    Start({{"Gem", 100}, {"Skill_Level_01", 1}});

    ui->OnButton_AutoGold_10();
    // Pressing the potion refreshes the gold display once. The count starts from zero, so loading
    // the scene must not have logged this line.
    EXPECT_EQ(Count("[AutoGold] Update_UI()"), 1);
    EXPECT_EQ(ui->_autoGold->GetGoldPerSec_Basic(), BigInteger(1));
    EXPECT_EQ(ui->_autoGold->GetGoldPerSec_SkillEffect(), BigInteger(10));

    ui->OnButton_AutoTap();
    EXPECT_TRUE(click->_isAutoTap);
    // Taken after the press, so only taps made without the player count below.
    const int taps = GameRecord::Instance().TotalTapCount();
    host.RunFor(1.0);
    EXPECT_GT(GameRecord::Instance().TotalTapCount(), taps) << "the wallet taps by itself";

    // With the second above this makes 31 s, past the end of both the auto tap and the idle boost,
    // so the tenfold income must be back to its base of 1.
    host.RunFor(30.0);
    EXPECT_FALSE(click->_isAutoTap);
    EXPECT_EQ(ui->_autoGold->GetGoldPerSec_SkillEffect(), BigInteger(1));
    EXPECT_EQ(Count("[AutoGold] Update_UI()"), 2) << "refreshed when the boost starts and when it ends";
}

// Nine gems are one short of the price. A refused potion must leave gems, store, use counter,
// timer, button and sound as they were.
TEST_F(UIManagerTest, WithoutTenGemsAPotionOnlyShowsTheAlert) {
    Start({{"Gem", 9}, {"Skill_Level_01", 1}});
    for (const Potion* potion : {&kTap10, &kIdle10, &kAutoTap}) {
        SCOPED_TRACE(potion->name);
        // Compared with the count after the press, since a refusal plays no sound of its own.
        const size_t plays = host.audio().playCount();
        potion->press(*ui);
        EXPECT_TRUE(AlertShown());
        EXPECT_EQ(alert->text, kNoGemsText);
        EXPECT_EQ(Gems(), 9);
        EXPECT_EQ(host.store().GetInt("Gem"), 9);
        EXPECT_EQ(PotionsUsed(), 0);
        EXPECT_FALSE(potion->button(*ui)->IsCoolTime());
        EXPECT_TRUE(potion->button(*ui)->btn->interactable);
        EXPECT_FALSE(potion->flag(*ui));
        EXPECT_EQ(host.audio().playCount(), plays);
        // Up for 2 s, then 0.2 s shrinking.
        host.RunFor(2.1);
        EXPECT_TRUE(AlertShown());
        // Now at 2.3 s, past the 2.2 s the alert needs to go. It is hidden again before the next
        // potion, so each press has to bring it up itself.
        host.RunFor(0.2);
        EXPECT_FALSE(AlertShown());
    }
    EXPECT_FALSE(click->_isAutoTap);
}

TEST_F(UIManagerTest, APotionTakesThePriceItsButtonShows) {
    Start({{"Gem", 30}, {"Skill_Level_01", 1}});
    // The price is read at the press, both for the question whether it can be paid and for the
    // amount taken: 30 - 25 leaves 5.
    ui->Potions()._priceGems = 25;
    kTap10.press(*ui);
    EXPECT_TRUE(kTap10.button(*ui)->IsCoolTime());
    EXPECT_EQ(Gems(), 5);
    EXPECT_EQ(host.store().GetInt("Gem"), 5);
    // 5 gems left: 25 is out of reach, though the design's 10 would not be.
    kAutoTap.press(*ui);
    EXPECT_FALSE(kAutoTap.button(*ui)->IsCoolTime());
    EXPECT_TRUE(AlertShown());
    EXPECT_EQ(Gems(), 5);

    ui->Potions()._priceGems = 0;
    kAutoTap.press(*ui);
    EXPECT_TRUE(kAutoTap.button(*ui)->IsCoolTime()) << "a free potion needs no gems";
    EXPECT_EQ(Gems(), 5);
}

TEST_F(UIManagerTest, TheIdleGoldPotionNeedsTheGoldSkillBeforeAnyGemIsAsked) {
    // Five gems and no gold skill, so both reasons to refuse hold at once and the order of the
    // checks decides which text appears.
    Start({{"Gem", 5}});
    ASSERT_EQ(goldSkill->_level, 0);
    EXPECT_FALSE(ui->CheckMsgBox_Unlock_AutoCoin());
    EXPECT_EQ(alert->text, kLockedText);
    // Lets the first alert run out, so the one after the button press is known to be new.
    host.RunFor(2.3);
    EXPECT_FALSE(AlertShown());

    // Locked and short of gems: the lock is what the player hears about.
    ui->OnButton_AutoGold_10();
    EXPECT_TRUE(AlertShown());
    EXPECT_EQ(alert->text, kLockedText);
    EXPECT_FALSE(ui->_coolTimeButton_Auto10->IsCoolTime());

    host.RunFor(2.3);
    // Set on the component itself: the lock looks at the skill's current level, not at the stored
    // one.
    goldSkill->_level = 1;
    // Unlocked, the check answers true and opens no box. It does not ask for gems, although there
    // are too few.
    EXPECT_TRUE(ui->CheckMsgBox_Unlock_AutoCoin());
    EXPECT_FALSE(AlertShown());
}

TEST_F(UIManagerTest, TheBlitzRunsBySkillShakesTheCameraAndStartsTheChestsBlitz) {
    // The fever taps fill the gauge, level 4 gives a blitz of 16 s, and three gems would not pay
    // for a potion, which shows that the blitz asks for none.
    Start({{"FeverTapCount", 1600}, {"Skill_Level_06", 4}, {"Gem", 3}});
    CoolTimeButtonBlitz* blitz = ui->_coolTimeButton_Blitz;
    ASSERT_TRUE(blitz->btn->interactable) << "the stored fever taps fill the gauge at start";
    Pool& effects = *hub->poolDictionary.at("Effect_Blitz02");
    // The number of effects waiting before the blitz; one is missing from the pool while it runs
    // and comes back when it ends.
    const size_t idle = effects.availableObjStack.size();

    ui->OnButton_Blitz();
    EXPECT_TRUE(blitz->IsCoolTime());
    EXPECT_FLOAT_EQ(blitz->coolTime, 16.0f);
    EXPECT_EQ(GameRecord::Instance().FeverTapCount(), 0);
    EXPECT_EQ(GameRecord::Instance().TotalBlitzCount(), 1);
    EXPECT_EQ(Gems(), 3) << "the blitz costs no gems";
    EXPECT_EQ(PotionsUsed(), 0);
    EXPECT_EQ(LastSound(), sound->hitItem.clip.file);
    EXPECT_EQ(effects.availableObjStack.size(), idle - 1);

    // The offset may be zero in a single frame, so one frame with a shift on either axis is
    // enough.
    bool shook = false;
    for (int i = 0; i < 30; ++i) {
        host.Step(1);
        const Vector3 s = host.world().camera().shakeOffset;
        shook = shook || s.x != 0 || s.y != 0;
    }
    EXPECT_TRUE(shook);
    // The shake is much shorter than the blitz: by now the camera must be exactly back in place
    // while the timer is still running.
    host.RunFor(1.0);
    EXPECT_EQ(host.world().camera().shakeOffset.x, 0.0f);
    EXPECT_EQ(host.world().camera().shakeOffset.y, 0.0f);

    const int frames = FramesToReach(16.0, host.stepSeconds());
    // Takes off the 30 frames of the loop and the 60 of the second after it, and stops one frame
    // before the end. If the blitz takes 960 frames, 869 are stepped here.
    host.Step(frames - 1 - 30 - 60);
    EXPECT_TRUE(blitz->IsCoolTime());
    EXPECT_EQ(effects.availableObjStack.size(), idle - 1) << "the effect shows for the whole blitz";
    host.Step(1);
    EXPECT_FALSE(blitz->IsCoolTime());
    EXPECT_EQ(effects.availableObjStack.size(), idle);
}

TEST_F(UIManagerTest, TheBlitzGaugeTakesItsSizeFromTheBlitzTapSkillAtStart) {
    // The stored 1590 taps are more than the 1584 the gauge holds at level 2, so the current count
    // is cut to the size and the button is ready at once.
    Start({{"Skill_Level_08", 2}, {"FeverTapCount", 1590}});
    EXPECT_EQ(ui->_coolTimeButton_Blitz->_maxTap, 1584);
    EXPECT_EQ(ui->_coolTimeButton_Blitz->_curTap, 1584);
    EXPECT_TRUE(ui->_coolTimeButton_Blitz->btn->interactable);
}

TEST_F(UIManagerTest, ResetPotionEndsEveryEffectInTheNextFrame) {
    Start({{"Gem", 100}, {"Skill_Level_01", 1}, {"FeverTapCount", 1600}});
    ui->OnButton_ClickGold_10();
    ui->OnButton_AutoGold_10();
    ui->OnButton_AutoTap();
    ui->OnButton_Blitz();
    // All four effects are now well inside their time, so what ends below ends because of the
    // reset.
    host.RunFor(1.0);
    ASSERT_TRUE(click->_isAutoTap);

    // Stops the timers at once but leaves the flags alone; those are cleared by the same check in
    // the next frame that ends a potion in normal play.
    ui->Reset_Potion();
    for (const Potion* potion : {&kTap10, &kIdle10, &kAutoTap}) {
        EXPECT_FALSE(potion->button(*ui)->IsCoolTime()) << potion->name;
        EXPECT_TRUE(potion->flag(*ui)) << potion->name << " ends with the next frame's check";
    }
    EXPECT_FALSE(ui->_coolTimeButton_Blitz->IsCoolTime());
    // The blitz spent its fever taps when it started, so the reset must not make the button ready
    // again.
    EXPECT_FALSE(ui->_coolTimeButton_Blitz->btn->interactable);

    // Taken before the next frame, so even a tap made in the very frame that clears the flags
    // would be noticed.
    const int taps = GameRecord::Instance().TotalTapCount();
    host.Step(1);
    for (const Potion* potion : {&kTap10, &kIdle10, &kAutoTap})
        EXPECT_FALSE(potion->flag(*ui)) << potion->name;
    EXPECT_FALSE(click->_isAutoTap);
    host.RunFor(1.0);
    EXPECT_EQ(GameRecord::Instance().TotalTapCount(), taps) << "no automatic tap after the reset";
}

TEST_F(UIManagerTest, TheAutoClickAndHundredFoldTogglesFlipEachPress) {
    // No gems are stored: both toggles work without any price.
    Start();
    ui->OnButton_AutoClick();
    EXPECT_TRUE(ui->_isAutoClick);
    EXPECT_EQ(LastSound(), sound->hitItem.clip.file);
    const int taps = GameRecord::Instance().TotalTapCount();
    host.RunFor(1.0);
    EXPECT_GT(GameRecord::Instance().TotalTapCount(), taps);
    ui->OnButton_AutoClick();
    EXPECT_FALSE(ui->_isAutoClick);
    // Counted again after switching off, because the first second has already added taps of its
    // own.
    const int after = GameRecord::Instance().TotalTapCount();
    host.RunFor(1.0);
    EXPECT_EQ(GameRecord::Instance().TotalTapCount(), after);

    // The hundredfold switch is separate from the automatic click and is likewise turned on by one
    // press and off by the next.
    ui->OnButton_Click100x();
    EXPECT_TRUE(ui->_isClick100x);
    ui->OnButton_Click100x();
    EXPECT_FALSE(ui->_isClick100x);
}

}  // namespace
}  // namespace nc
