// What the field and the windows show the player, driven through the real main scene: the full
// chest's fever look, the running potion's shade and seconds, the chosen language and map, and
// the settings grid without holes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "economy/Click.h"
#include "economy/TreasureBox.h"
#include "flow/ConfigWindow.h"
#include "flow/CoolTimeButton.h"
#include "flow/GameManager.h"
#include "flow/LanguageWindow.h"
#include "flow/PotionBoosts.h"
#include "flow/UIManager.h"
#include "platform/Animator.h"
#include "platform/HeadlessHost.h"
#include "platform/Widgets.h"
#include "progression/BackImageButton.h"
#include "support/MainGame.h"

namespace nc {
namespace {

// Where things stand (assets/data/main.json).
constexpr Vector3 kEmptyField{0.9f, 2.95f, 0};
constexpr Vector3 kChest0{-1.75f, 1.9f, 0};

// The test framework builds a new fixture, and so a new host, for each test. No scene is opened
// until Start, which leaves a test free to choose the saved values first.
struct FieldLook : ::testing::Test {
    HeadlessHost host;

    // Both lists go into the store before the scene opens, so the scene comes up as it would for a
    // player who already had those values saved. With no arguments the store is left as the host
    // made it.
    void Start(const std::vector<std::pair<const char*, int>>& ints = {},
               const std::vector<std::pair<const char*, const char*>>& strings = {}) {
        for (auto& [key, value] : ints) host.store().SetInt(key, value);
        for (auto& [key, value] : strings) host.store().SetString(key, value);
        ASSERT_TRUE(OpenMainScene(host));
    }
    GameObject& Object(std::string_view path) {
        GameObject* o = host.world().Find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    UIManager& ui() { return *host.Get<UIManager>("UI Manager"); }
};

// --- the full chest ----------------------------------------------------------------------

struct ChestLook {
    // All four are borrowed from the scene in the host, and nothing here frees them. The default
    // is null throughout, which is what LookOf returns when it can't find the chest or one of its
    // two child objects.
    TreasureBox* box;
    Animator* animator;
    SpriteRenderer* glow;
    SpriteRenderer* ring;
};

// Slot 0 is looked up as "chest_0". A function that returns a value can't use ASSERT, so a missing
// object is recorded with EXPECT and an empty look comes back; callers check the box for null
// before they use the rest.
ChestLook LookOf(HeadlessHost& host, int slot) {
    GameObject* chest = host.world().Find("chest_" + std::to_string(slot));
    EXPECT_NE(chest, nullptr);
    if (!chest) return {};
    Transform* glow = chest->transform().Find("FeverGlow");
    Transform* ring = chest->transform().Find("FeverRing");
    EXPECT_NE(glow, nullptr);
    EXPECT_NE(ring, nullptr);
    if (!glow || !ring) return {};
    return {chest->GetComponent<TreasureBox>(), chest->GetComponent<Animator>(),
            glow->gameObject().GetComponent<SpriteRenderer>(),
            ring->gameObject().GetComponent<SpriteRenderer>()};
}

// Over one beat of the look: the lowest glow alpha and the highest hop of the chest.
struct Beat {
    // The extremes start at the wrong ends, so the first frame watched replaces them: alpha can't
    // lie above 1 or below 0. A maxHop of 0 means the chest never rose above its resting height,
    // even if it dipped below it.
    float minGlow = 1, maxGlow = 0, maxHop = 0;
};
// Watching moves the scene on by 60 frames, and the values are read after each one, so a look that
// flickers for a single frame still shows in the result. The resting height is passed in because a
// chest in fever may be in mid-hop when the watch begins.
Beat WatchBeat(HeadlessHost& host, const ChestLook& look, float restY) {
    Beat b;
    for (int frame = 0; frame < 60; ++frame) {
        host.Step(1);
        b.minGlow = std::min(b.minGlow, look.glow->color.a);
        b.maxGlow = std::max(b.maxGlow, look.glow->color.a);
        b.maxHop = std::max(b.maxHop, look.box->transform().position().y - restY);
    }
    return b;
}

TEST_F(FieldLook, AFullChestHopsAndGlowsUntilItIsTappedAndAgainWhenItFillsAgain) {
    Start();
    const ChestLook look = LookOf(host, 0);
    ASSERT_NE(look.box, nullptr);
    ASSERT_NE(look.animator, nullptr);
    // Read while the chest is still idle; once the fever starts, its position no longer tells
    // where it rests.
    const float restY = look.box->transform().position().y;
    EXPECT_FLOAT_EQ(restY, kChest0.y);

    Beat idle = WatchBeat(host, look, restY);
    EXPECT_EQ(look.animator->currentState(), "Idle");
    EXPECT_EQ(idle.maxGlow, 0.0f) << "an idle chest shows no glow";
    EXPECT_EQ(look.ring->color.a, 0.0f);
    EXPECT_EQ(idle.maxHop, 0.0f) << "an idle chest stands still";

    // The number of taps comes from the box itself, so a change of balance doesn't break the test.
    // The taps land on the empty field because a tap on a chest that is already full opens it, as
    // the later tap on kChest0 does.
    const int needed = look.box->Get_FeverTapCount_Max();
    for (int i = 0; i < needed; ++i) host.Tap(kEmptyField);
    ASSERT_EQ(look.box->state(), TreasureBox::State::Fever);
    const Beat fever = WatchBeat(host, look, restY);
    EXPECT_EQ(look.animator->currentState(), "Fever");
    // The lowest alpha of all 60 frames must pass, so the glow may not go dark even once. The next
    // check asks for a real swing: with a low of 0.5, the high has to exceed 0.7.
    EXPECT_GT(fever.minGlow, 0.4f) << "the glow stays lit through the beat";
    EXPECT_GT(fever.maxGlow, fever.minGlow + 0.2f) << "and breathes";
    EXPECT_GT(fever.maxHop, 0.05f) << "the chest hops";

    host.Tap(kChest0);
    ASSERT_EQ(look.box->state(), TreasureBox::State::Open);
    // The box changes its state within the tap, but the animator and the sprites are checked only
    // after a frame has run.
    host.Step(1);
    EXPECT_EQ(look.animator->currentState(), "Open");
    EXPECT_EQ(look.glow->color.a, 0.0f);
    EXPECT_EQ(look.ring->color.a, 0.0f);
    // The tap can catch the chest at any point of its hop, so the opening has to put it back at
    // its resting height.
    EXPECT_FLOAT_EQ(look.box->transform().position().y, restY) << "it lands where it stands";

    // Long enough for the opening to finish and the box to return to Idle by itself.
    host.RunFor(2.7);
    ASSERT_EQ(look.box->state(), TreasureBox::State::Idle);
    EXPECT_EQ(WatchBeat(host, look, restY).maxGlow, 0.0f) << "emptied by the opening, it rests";

    // The same number of taps as before must be enough, so the second filling may not need more
    // than the first.
    for (int i = 0; i < needed; ++i) host.Tap(kEmptyField);
    ASSERT_EQ(look.box->state(), TreasureBox::State::Fever);
    EXPECT_GT(WatchBeat(host, look, restY).minGlow, 0.4f);
}

TEST_F(FieldLook, AChestThatStartsFullShowsItsFeverAtOnce) {
    // The saved count has to reach the chest's maximum, since the state is expected to be Fever
    // without a single tap in this test.
    Start({{"Chest_FeverTapCount0", 300}});
    const ChestLook look = LookOf(host, 0);
    ASSERT_NE(look.box, nullptr);
    EXPECT_EQ(look.box->state(), TreasureBox::State::Fever);
    // The known height of the chest is used here rather than its current position, which may
    // already be part of a hop.
    EXPECT_GT(WatchBeat(host, look, kChest0.y).minGlow, 0.4f);
}

// --- the running potion -----------------------------------------------------------------

constexpr Vector3 kClick10Button{-2.0f, -3.35f, 0};

TEST_F(FieldLook, ARunningPotionKeepsItsIconWholeUnderAShadeAndCountsItsSecondsDown) {
    Start();
    auto* potion = host.Get<CoolTimeButton>("Canvas/Button_Click10");
    ASSERT_NE(potion, nullptr);
    ASSERT_NE(potion->shade, nullptr);
    ASSERT_NE(potion->secondsLabel, nullptr);
    const Image& icon = *potion->gameObject().GetComponent<Image>();
    GameObject& seconds = potion->secondsLabel->gameObject();
    EXPECT_FALSE(seconds.activeSelf()) << "no count while the potion waits";
    EXPECT_EQ(potion->shade->fillAmount(), 0.0f);

    host.Tap(kClick10Button);
    ASSERT_TRUE(potion->IsCoolTime());
    const float length = potion->coolTime;  // 5.5 s at skill level 1
    // The test lets two seconds pass and then still expects a running count, so a shorter potion
    // would make the checks below meaningless.
    ASSERT_GT(length, 3.0f);
    EXPECT_TRUE(seconds.activeSelf());
    // Seconds are rounded up: 5.5 shows as "6s", and 0.2 would show as "1s", so the label doesn't
    // reach zero while time is left.
    EXPECT_EQ(potion->secondsLabel->text, std::to_string(static_cast<int>(std::ceil(length))) + "s");
    EXPECT_NEAR(potion->shade->fillAmount(), 1.0f, 0.01f);

    host.RunFor(1.0);
    EXPECT_EQ(potion->secondsLabel->text,
              std::to_string(static_cast<int>(std::ceil(potion->leftTime))) + "s");
    host.RunFor(1.0);
    const float left = potion->leftTime;
    EXPECT_EQ(potion->secondsLabel->text, std::to_string(static_cast<int>(std::ceil(left))) + "s");
    // With a length of 5.5 and about 3.5 seconds left, the shade should fill about 0.64 of the
    // icon.
    EXPECT_NEAR(potion->shade->fillAmount(), left / length, 0.01f) << "the shade covers the time left";
    // The icon is neither cut nor faded while the button cannot be pressed.
    EXPECT_EQ(icon.fillMethod, Image::FillMethod::None);
    EXPECT_FALSE(potion->btn->interactable);
    EXPECT_EQ(potion->btn->currentColor().a, 1.0f);

    // Two seconds have already gone by, so another full length runs well past the end of the
    // potion.
    host.RunFor(length);
    EXPECT_FALSE(potion->IsCoolTime());
    EXPECT_FALSE(seconds.activeSelf());
    EXPECT_EQ(potion->shade->fillAmount(), 0.0f);
}

TEST_F(FieldLook, APotionsPriceTagHidesWhileAWindowCoversItAndShowsTheChargedPrice) {
    Start();
    auto* potion = host.Get<CoolTimeButton>("Canvas/Button_Click10");
    ASSERT_NE(potion, nullptr);
    ASSERT_NE(potion->priceTag, nullptr);
    GameObject& tag = *potion->priceTag;
    host.Step();
    // activeInHierarchy also counts parents that are switched off, so the tag may be hidden by
    // itself or through an object above it.
    EXPECT_TRUE(tag.activeInHierarchy());
    const TextLabel* price = tag.transform().Find("Price")->gameObject().GetComponent<TextLabel>();
    EXPECT_EQ(price->text, std::to_string(ui().Potions()._priceGems)) << "the price shown is the price taken";

    ui().OnButton_Upgrade();
    host.Step(2);
    EXPECT_FALSE(tag.activeInHierarchy()) << "it would peek out under the window's edge";
    ui().OnButton_Upgrade_Close();
    host.RunFor(1.0);
    EXPECT_TRUE(tag.activeInHierarchy());
}

// --- the chosen language and map ---------------------------------------------------------

TEST_F(FieldLook, TheChosenLanguageLightsItsWholeButtonAndOnlyIt) {
    Start({}, {{"System_Language", "English"}});
    ui().OnButton_LanguageWindow();
    host.RunFor(0.5);
    auto* window = host.Get<LanguageWindow>("Window_Language");
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->_item_Holder, nullptr);
    const auto& entries = window->_item_Holder->children();
    ASSERT_EQ(entries.size(), 4u);
    auto lit = [&](size_t i) {
        return entries[i]->GetComponent<Image>()->sprite == LanguageWindow::kSelectedSprite;
    };
    // English is the first entry, so the second one is unlit and supplies the plain picture. The
    // later comparison with it relies on the first two entries sharing that picture when unlit.
    const std::string plain = entries[1]->GetComponent<Image>()->sprite;
    EXPECT_TRUE(lit(0));
    EXPECT_FALSE(lit(1) || lit(2) || lit(3));

    // No frame runs between this call and the checks, so the pictures must change within the call
    // itself.
    window->OnButton_SelectLanguage(3);
    EXPECT_TRUE(lit(3));
    EXPECT_FALSE(lit(0) || lit(1) || lit(2));
    EXPECT_EQ(entries[0]->GetComponent<Image>()->sprite, plain) << "the old choice gets its own picture back";
    EXPECT_EQ(entries[3]->GetComponentInChildren<TextLabel>()->color, LanguageWindow::kSelectedColor);
}

TEST_F(FieldLook, TheSelectedMapsEntryIsLitAndItsButtonNotFaded) {
    // This gives three different entries: map 0 is selected, map 1 is owned but not selected, and
    // map 2 is neither owned nor affordable.
    Start({{"Map_Level1", 1}});
    ui().OnButton_Map();
    host.RunFor(0.5);
    auto entry = [&](int id) { return host.Get<BackImageButton>("Map_" + std::to_string(id)); };
    BackImageButton* first = entry(0);
    BackImageButton* second = entry(1);
    BackImageButton* unbought = entry(2);
    ASSERT_TRUE(first && second && unbought);
    ASSERT_TRUE(first->_selectedMark && second->_selectedMark && unbought->_selectedMark);
    EXPECT_TRUE(first->_selectedMark->activeSelf());
    EXPECT_FALSE(second->_selectedMark->activeSelf());
    EXPECT_FALSE(unbought->_selectedMark->activeSelf());
    EXPECT_FALSE(first->_button_Click->interactable) << "the selected map is not pressed again";
    // The selected map and the unaffordable one both have a button that can't be pressed; only the
    // alpha tells them apart, full for the first and lower for the second.
    EXPECT_EQ(first->_button_Click->currentColor().a, 1.0f);
    ASSERT_FALSE(unbought->_button_Click->interactable) << "no gold for it";
    EXPECT_LT(unbought->_button_Click->currentColor().a, 1.0f) << "what cannot be paid still looks so";

    second->_button_Click->Click();
    host.RunFor(0.2);
    EXPECT_FALSE(first->_selectedMark->activeSelf());
    EXPECT_TRUE(second->_selectedMark->activeSelf());
    EXPECT_TRUE(first->_button_Click->interactable);
    EXPECT_EQ(second->_button_Click->currentColor().a, 1.0f);
}

// --- the settings grid -------------------------------------------------------------------

// The slot a grid button stands in, or -1.
int SlotOf(const ConfigWindow& config, const GameObject& button) {
    const Vector3 at = button.transform().localPosition();
    for (size_t slot = 0; slot < config._gridSlots.size(); ++slot) {
        const Vector3 s = config._gridSlots[slot];
        if (std::abs(s.x - at.x) < 1e-4f && std::abs(s.y - at.y) < 1e-4f) return static_cast<int>(slot);
    }
    return -1;
}

// Null entries are skipped and hidden buttons are found too, which is why the caller checks
// separately that the button is active.
GameObject* GridButton(const ConfigWindow& config, std::string_view name) {
    for (GameObject* b : config._gridButtons)
        if (b && b->name() == name) return b;
    return nullptr;
}

TEST(SettingsGrid, RateUsIsHiddenWithoutAStorePageAndTheShownButtonsCloseEveryGap) {
    struct Case {
        const char* language;
        const char* storePage;
        // The index in this list is the slot expected. In the Korean case the language button is
        // left out, so Button_Rebirth moves up from slot 4 to slot 3; where Button_Rate is shown
        // in slot 2, it moves down to slot 5.
        std::vector<const char*> shown;  // in slot order
    };
    const Case cases[] = {
        {"English",
         "",
         {"Button_Rank", "Button_Achievement", "Button_Stat", "Button_Language", "Button_Rebirth",
          "Button_CloudSave", "Button_CloudLoad", "Button_CopySave", "Button_PasteSave"}},
        {"Korean",
         "",
         {"Button_Rank", "Button_Achievement", "Button_Stat", "Button_Rebirth", "Button_CloudSave",
          "Button_CloudLoad", "Button_CopySave", "Button_PasteSave"}},
        {"English",
         "https://store.example/ninechests",
         {"Button_Rank", "Button_Achievement", "Button_Rate", "Button_Stat", "Button_Language",
          "Button_Rebirth", "Button_CloudSave", "Button_CloudLoad", "Button_CopySave", "Button_PasteSave"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " store page '" + c.storePage + "'");
        // Each case gets its own host, so no saved language or moved button carries over from the
        // one before.
        HeadlessHost game;
        game.store().SetString("System_Language", c.language);
        ASSERT_TRUE(OpenMainScene(game));
        UIManager& ui = *game.Get<UIManager>("UI Manager");
        ASSERT_NE(ui._configWindow, nullptr);
        auto* config = ui._configWindow->GetComponent<ConfigWindow>();
        ASSERT_NE(config, nullptr);
        // Set while the window is still closed, so that the page is known when the window opens
        // and its buttons are laid out.
        config->_storePageUrl = c.storePage;
        ASSERT_EQ(config->_gridSlots.size(), 12u);
        Transform* descT = config->_button_Rebirth->transform().Find("Desc");
        ASSERT_NE(descT, nullptr);
        GameObject* content = config->_button_Rebirth->parentObject();
        ASSERT_NE(content, nullptr);
        // Desc hangs under the rebirth button, which changes slots from case to case. Measuring it
        // from the button's parent shows whether it stays put while the button moves, and leaves
        // out any movement of the window itself.
        auto descInContent = [&] { return descT->position() - content->transform().position(); };
        const Vector3 descAt = descInContent();
        ui.OnButton_Config();
        game.RunFor(0.5);
        ASSERT_NE(config->_button_Rate, nullptr);
        EXPECT_EQ(config->_button_Rate->activeSelf(), *c.storePage != 0);
        int shown = 0;
        // Counting the active buttons catches one that is shown but missing from the expected
        // list, which the loop over the names below would not notice.
        for (GameObject* b : config->_gridButtons) shown += b && b->activeSelf();
        EXPECT_EQ(shown, static_cast<int>(c.shown.size()));
        for (size_t slot = 0; slot < c.shown.size(); ++slot) {
            GameObject* button = GridButton(*config, c.shown[slot]);
            ASSERT_NE(button, nullptr) << c.shown[slot];
            EXPECT_TRUE(button->activeSelf()) << c.shown[slot];
            EXPECT_EQ(SlotOf(*config, *button), static_cast<int>(slot)) << c.shown[slot];
        }
        const Vector3 descNow = descInContent();
        EXPECT_FLOAT_EQ(descNow.x, descAt.x) << "the rebirth condition stays under the grid";
        EXPECT_FLOAT_EQ(descNow.y, descAt.y);
    }
}

}  // namespace
}  // namespace nc
