// Reward pop-ups, the coins and keys thrown out of chests, and the gauge under a chest, driven
// through pools of a headless world.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "core/CurrencyConverter.h"
#include "field/BoxOpenItem.h"
#include "field/Coin.h"
#include "field/MagicKey.h"
#include "field/ProgressBar.h"
#include "platform/HeadlessHost.h"
#include "platform/Physics2D.h"
#include "platform/Random.h"
#include "platform/UIRect.h"
#include "platform/Widgets.h"
#include "services/LocalizationManager.h"
#include "services/ObjectPoolHub.h"
#include "services/PoolObject.h"
#include "support/AllocationCounter.h"

namespace nc {
namespace {

// Drives pooled pop-ups, coins and keys, and a hand-built gauge, by stepping a headless host and
// reading back labels, colours, velocities and scales. PopupTest lends its objects from a hub that
// the first Take builds, so whatever a pop-up reads when it wakes, such as the localization
// manager, has to be in the world before that call. GaugeTest needs no pool and sets up one bar
// with its fill as a child. The label heights are checked outside both fixtures, on one host per
// language. Several tests return a copy and take it again, because leftovers of the last use are
// what they look for.
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kCyan{0, 1, 1, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kYellow{1, 0.972549f, 0, 1};

// Holds one host and a hub with four pools of two copies each: the full pop-up, the gold pop-up
// with a single text, the coin and the key. A test that needs a LocalizationManager creates it
// before its first Take.
class PopupTest : public ::testing::Test {
protected:
    // The pools are built when the first test step asks for them, so that a test can set the
    // language first.
    void BuildPools() {
        World& w = host.world();
        GameObject* container = w.CreateObject("Pool_World");
        GameObject* hubObject = w.CreateObject("ObjectPoolHub");
        // The hub's object stays inactive while poolInfo is filled, so the hub comes to life at
        // the end of this method with all four entries listed. Added to an active object, it could
        // start on an empty list.
        hubObject->SetActive(false);
        hub = hubObject->AddComponent<ObjectPoolHub>();
        auto pool = [&](std::string_view name, GameObject* t) {
            PoolInfo info;
            info.poolName = std::string(name);
            info.templateObject = t;
            info.poolSize = 2;
            info.parentObject = container;
            hub->poolInfo.push_back(std::move(info));
        };
        {
            GameObject* t = w.CreateTemplate("BoxOpen_Item");
            for (const char* name : {"Text_01", "Text_02", "Text_03", "Text_RebirthGold"}) {
                GameObject* child = w.CreateObject(name, t);
                EnsureRect(*child, {2.6f, 0.4f});
                child->AddComponent<TextLabel>()->fontSize = 0.32f;
            }
            for (const char* name : {"Image", "Image_Lucky"}) w.CreateObject(name, t)->AddComponent<Image>();
            t->AddComponent<BoxOpenItem>();
            pool("BoxOpen_Item", t);
        }
        {
            // Only the main text, as on the gold pop-up.
            GameObject* t = w.CreateTemplate("BoxOpen_Gold");
            w.CreateObject("Text_01", t)->AddComponent<TextLabel>();
            t->AddComponent<BoxOpenItem>();
            pool("BoxOpen_Gold", t);
        }
        for (const char* name : {"Coin_TypeA", "MagicKey"}) {
            GameObject* t = w.CreateTemplate(name);
            // The sprite and _materialColor get the same colour. The coin test clears the sprite's
            // alpha before Pop and expects exactly this colour back, so the two values here and
            // the one in that test have to change together.
            t->AddComponent<SpriteRenderer>()->color = Color{0.9f, 0.8f, 0.2f, 1};
            t->AddComponent<Rigidbody2D>();
            if (std::string_view(name) == "MagicKey")
                t->AddComponent<MagicKey>()->_materialColor = Color{0.9f, 0.8f, 0.2f, 1};
            else
                t->AddComponent<Coin>()->_materialColor = Color{0.9f, 0.8f, 0.2f, 1};
            pool(name, t);
        }
        hubObject->SetActive(true);
    }

    // Lends a copy from the named pool, placed at the given position without rotation. The first
    // call builds the pools, and later calls reuse the same hub, so a copy that was returned can
    // come back here.
    GameObject* Take(std::string_view pool, Vector3 at = {}) {
        if (!hub) BuildPools();
        return hub->GetObjectFromPool(pool, at, Quaternion::Identity());
    }
    // Reads the flag on the copy's PoolObject without a null check, so it is meant for objects
    // that came from Take, not for ones a test creates directly.
    static bool IsPooled(const GameObject* o) { return o->GetComponent<PoolObject>()->isPooled; }

    HeadlessHost host;
    // Null also means that the pools are not built yet, which is what Take tests for.
    ObjectPoolHub* hub = nullptr;
};

// --- pop-ups -------------------------------------------------------------------------------

TEST_F(PopupTest, APopupFindsItsOwnChildren) {
    GameObject* popup = Take("BoxOpen_Item");
    auto* box = popup->GetComponent<BoxOpenItem>();
    const struct {
        const Component* field;
        const char* child;
    } fields[] = {{box->text1, "Text_01"}, {box->text2, "Text_02"},
                  {box->text3, "Text_03"}, {box->text_RebirthGold, "Text_RebirthGold"},
                  {box->image, "Image"},   {box->image_Lucky, "Image_Lucky"}};
    // Each field is compared with the child found under this very popup. A copy still pointing at
    // the template's children would have non-null fields and fail only the second check.
    for (const auto& f : fields) {
        ASSERT_NE(f.field, nullptr) << f.child;
        EXPECT_EQ(&f.field->gameObject(), &popup->transform().Find(f.child)->gameObject()) << f.child;
    }
    auto* gold = Take("BoxOpen_Gold")->GetComponent<BoxOpenItem>();
    EXPECT_NE(gold->text1, nullptr);
    // The gold template has Text_01 alone, so the other fields stay null. Set_Lucky and FadeOut
    // are then called on it to show that they pass over missing parts and still fade the text that
    // is there.
    EXPECT_EQ(gold->text2, nullptr);
    EXPECT_EQ(gold->image_Lucky, nullptr);
    gold->Set_Lucky(3);  // nothing to show it on
    gold->FadeOut(1.0f);
    host.RunFor(1.1);
    EXPECT_EQ(gold->text1->color.a, 0.0f);
}

TEST_F(PopupTest, ATakenAgainPopupShowsItsStandardLook) {
    GameObject* popup = Take("BoxOpen_Item");
    auto* box = popup->GetComponent<BoxOpenItem>();
    // What the standard look is on a fresh copy.
    EXPECT_EQ(box->text1->color, kWhite);
    EXPECT_EQ(box->text2->color, kCyan);
    EXPECT_EQ(box->text3->color, kGreen);
    EXPECT_TRUE(box->text3->gameObject().activeSelf());
    EXPECT_EQ(box->text_RebirthGold->color, kYellow);
    EXPECT_FALSE(box->text_RebirthGold->gameObject().activeSelf());
    EXPECT_FALSE(box->image_Lucky->gameObject().activeSelf());

    // A use: tinted, counted, lucky, a rebirth bonus, then faded out.
    box->text1->color = Color{1, 0, 0, 1};
    // These changes cover what a use can leave behind: colours, a hidden label, shown extras and,
    // after the fade, zero alpha. The second Take has to undo every one of them, so a new visible
    // property of the pop-up belongs here and in the checks at the end.
    box->image->color = Color{0.2f, 0.2f, 0.2f, 1};
    box->text3->gameObject().SetActive(false);
    box->Set_Lucky(2);
    box->Set_RebirthGold_Text(BigInteger(1234));
    EXPECT_EQ(box->text3->text, "2");
    EXPECT_TRUE(box->image_Lucky->gameObject().activeSelf());
    EXPECT_EQ(box->text_RebirthGold->text, "+1,234");
    box->FadeOut(1.0f);
    // Half of the one-second fade has passed, so the alpha lies strictly between 1 and 0. The next
    // 0.6 s bring the total to 1.1 s, past the end.
    host.RunFor(0.5);
    EXPECT_GT(box->text2->color.a, 0.0f);
    EXPECT_LT(box->text2->color.a, 1.0f);
    host.RunFor(0.6);
    for (const TextLabel* label : {box->text1, box->text2, box->text3, box->text_RebirthGold})
        EXPECT_EQ(label->color.a, 0.0f);
    EXPECT_EQ(box->image->color.a, 0.0f);
    EXPECT_EQ(box->image_Lucky->color.a, 0.0f);

    hub->ReturnObjectToPool(popup);
    GameObject* again = Take("BoxOpen_Item");
    ASSERT_EQ(again, popup);  // the pool lends the last returned copy first
    EXPECT_EQ(box->text1->color, kWhite);
    EXPECT_EQ(box->text2->color, kCyan);
    EXPECT_EQ(box->text3->color, kGreen);
    EXPECT_TRUE(box->text3->gameObject().activeSelf());
    EXPECT_EQ(box->text_RebirthGold->color, kYellow);
    EXPECT_FALSE(box->text_RebirthGold->gameObject().activeSelf());
    EXPECT_EQ(box->image->color, kWhite);
    EXPECT_EQ(box->image_Lucky->color, kWhite);
    EXPECT_FALSE(box->image_Lucky->gameObject().activeSelf());
}

TEST_F(PopupTest, AFadeCutShortDoesNotReachTheNextUse) {
    GameObject* popup = Take("BoxOpen_Item");
    auto* box = popup->GetComponent<BoxOpenItem>();
    box->FadeOut(1.0f);
    host.RunFor(0.3);
    hub->ReturnObjectToPool(popup);  // the field was cleared meanwhile
    ASSERT_EQ(Take("BoxOpen_Item"), popup);
    // The old fade had 0.7 s left when the copy went back. Were it still running, it would finish
    // within this second and leave the alphas at 0 instead of 1.
    host.RunFor(1.0);
    EXPECT_EQ(box->text1->color.a, 1.0f);
    EXPECT_EQ(box->image->color.a, 1.0f);
}

TEST_F(PopupTest, GoldTextsUseTheShortUnitFormat) {
    auto* loc = host.world().CreateObject("LocalizationManager")->AddComponent<LocalizationManager>();
    // Set before the pop-up is taken. No language is stored in this test, and the labels are
    // expected to end up with the English font.
    loc->_font_English = "latin";
    auto* box = Take("BoxOpen_Item")->GetComponent<BoxOpenItem>();
    // The label is hidden first to show that Set_Gold_Text switches it on again as well as filling
    // it.
    box->text1->gameObject().SetActive(false);
    box->Set_Gold_Text(BigInteger(9876543));
    EXPECT_TRUE(box->text1->gameObject().activeSelf());
    EXPECT_EQ(box->text1->text, "+9,876,543");
    EXPECT_EQ(box->text1->fontId, "latin");
    // Seven digits were written out in full above, but this value is cut to millions: 123456789012
    // / 1000000 is 123456.789, shown as 123,456 with the rest dropped and not rounded up.
    box->Set_Gold_Text(BigInteger(int64_t{123456789012}));
    EXPECT_EQ(box->text1->text, "+123,456 M");

    box->Set_RebirthGold_Text(BigInteger(50));
    EXPECT_TRUE(box->text_RebirthGold->gameObject().activeSelf());
    EXPECT_EQ(box->text_RebirthGold->text, "+50");
    EXPECT_EQ(box->text_RebirthGold->fontId, "latin");
    // A bonus of zero hides the label instead of showing "+0".
    box->Set_RebirthGold_Text(BigInteger(0));
    EXPECT_FALSE(box->text_RebirthGold->gameObject().activeSelf());
}

// Chests and enemies fill pop-ups many times a minute: a pop-up lent out again rebuilds every
// text in its own labels, word for word as before, and allocates nothing doing it.
TEST_F(PopupTest, ALentAgainPopupFillsItsTextsWithoutAllocating) {
    auto* loc = host.world().CreateObject("LocalizationManager")->AddComponent<LocalizationManager>();
    // The chest text holds a backslash followed by an n, two characters, as the escaping in the
    // literal shows. SetMainTextOf has to turn them into one real line break, which the check on
    // text1 below expects.
    loc->localizedText = {{"UNIT_GEM", " gems"},
                          {"PER_TAP", "Gold per tap"},
                          {"PER_SEC", "Gold per second"},
                          {"CHEST_ITEM_07", "Lantern of the\\nsunken lighthouse"}};
    auto* box = Take("BoxOpen_Item")->GetComponent<BoxOpenItem>();
    const BigInteger gold = BigInteger::Parse("98765432109876543210987654321");
    // The long number and the long sentences matter: a short text can sit inside a std::string's
    // own buffer, where a needless copy would allocate nothing and go unnoticed.
    const std::string noBonus = "no bonus for this artifact at all";
    // Several calls write the same label, so only the last one shows: text1 ends with the chest
    // text and text2 with the 75 per-tap bonus. The earlier calls are there to run each text
    // builder inside the counted stretch.
    auto fill = [&] {
        box->Set_Gold_Text(gold);
        box->Set_RebirthGold_Text(gold);
        box->SetGemText(123456);
        box->SetBonusText(0, 250, noBonus);
        box->SetBonusText(0, 0, noBonus);
        box->SetBonusText(75, 0, noBonus);
        box->SetMainTextOf("CHEST_ITEM_07");
    };
    // The first round may allocate while the label strings grow to the size they need. The counter
    // is read after it, so only the second round, which can reuse that room, has to be free of
    // allocations.
    fill();
    const size_t before = test::AllocationCount();
    fill();
    EXPECT_EQ(test::AllocationCount(), before);
    EXPECT_EQ(box->text1->text, "Lantern of the\nsunken lighthouse");
    EXPECT_EQ(box->text2->text, "Gold per tap +75%");
    EXPECT_EQ(box->text_RebirthGold->text,
              "+" + CurrencyConverter::Instance().GetCurrencyString_UI_B(gold.ToString()));
    box->SetGemText(7);
    EXPECT_EQ(box->text1->text, "+7 gems");
    // The first number is the per-tap bonus, the second the per-second bonus, and the sentence is
    // the fallback when both are 0: (75, 0) gave "Gold per tap +75%", (0, 250) gives the
    // per-second text and (0, 0) the sentence.
    box->SetBonusText(0, 250, noBonus);
    EXPECT_EQ(box->text2->text, "Gold per second +250%");
    box->SetBonusText(0, 0, noBonus);
    EXPECT_EQ(box->text2->text, noBonus);
    // A key without an entry in localizedText gives the fixed missing-text marker, not an empty
    // label.
    box->SetMainTextOf("CHEST_ITEM_99");
    EXPECT_EQ(box->text1->text, LocalizationManager::MISSING_TEXT);
}

// Outside the fixture: each language runs on a host of its own, and only one host may be alive.
TEST(PopupLabels, LongerLanguagesGetTallerLabels) {
    struct Case {
        const char* language;
        float factor;
    };
    // The factor applies to font size and label height alike. For German, 38 / 32 is 1.1875, so
    // the font goes from 0.32 to 0.38 and the height from 0.4 to 0.475; for Russian, 42 / 32 gives
    // 0.42 and 0.525. The width stays at 2.6.
    const Case cases[] = {{"English", 1.0f},       {"German", 38.0f / 32},
                          {"Spanish", 38.0f / 32}, {"Portuguese", 38.0f / 32},
                          {"Russian", 42.0f / 32}, {"Vietnamese", 42.0f / 32},
                          {"Korean", 1.0f}};
    for (const Case& c : cases) {
        HeadlessHost fresh;
        // The language has to be stored before the pop-up is switched on, since that is when its
        // labels get their heights.
        fresh.store().SetString("System_Language", c.language);
        GameObject* o = fresh.world().CreateObject("Popup");
        // Kept inactive until all four labels and the BoxOpenItem are in place, so the component
        // finds its children when it wakes.
        o->SetActive(false);
        std::vector<TextLabel*> labels;
        for (const char* name : {"Text_01", "Text_02", "Text_03", "Text_RebirthGold"}) {
            GameObject* child = fresh.world().CreateObject(name, o);
            EnsureRect(*child, {2.6f, 0.4f});
            labels.push_back(child->AddComponent<TextLabel>());
            labels.back()->fontSize = 0.32f;
        }
        o->AddComponent<BoxOpenItem>();
        o->SetActive(true);
        for (TextLabel* label : labels) {
            EXPECT_FLOAT_EQ(label->fontSize, 0.32f * c.factor) << c.language;
            const Vector2 size = label->gameObject().GetComponent<UIRect>()->size;
            EXPECT_FLOAT_EQ(size.y, 0.4f * c.factor) << c.language;
            EXPECT_FLOAT_EQ(size.x, 2.6f) << c.language;
        }
        // Shown again: the heights are set once, not compounded.
        o->SetActive(false);
        o->SetActive(true);
        // Applied twice, the German factor would give 0.32 * 1.1875 * 1.1875, about 0.451, instead
        // of 0.38.
        EXPECT_FLOAT_EQ(labels[0]->fontSize, 0.32f * c.factor) << c.language;
    }
}

// --- coins and keys ------------------------------------------------------------------------

TEST_F(PopupTest, CoinsArcFadeAndGoBackWithinTheirLife) {
    // A fixed seed makes the twelve random throws the same on every run. Twelve coins fit a pool
    // of two because each one is back before the next is taken.
    Random::InitState(7);
    for (int i = 0; i < 12; ++i) {
        GameObject* coin = Take("Coin_TypeA", {1, 2, 0});
        auto* sprite = coin->GetComponent<SpriteRenderer>();
        auto* body = coin->GetComponent<Rigidbody2D>();
        // What the last use left behind.
        sprite->color.a = 0;
        body->velocity = {3, -12};

        const double start = host.world().clock().TimeSeconds();
        coin->GetComponent<Coin>()->Pop();
        EXPECT_EQ(sprite->color, (Color{0.9f, 0.8f, 0.2f, 1}));
        // The leftover velocity was (3, -12). Had Pop added to it instead of replacing it, the
        // upward speed would be at most -12 + 4.8 = -7.2, far below the range checked here.
        const Vector2 launch = body->velocity;
        EXPECT_GE(launch.x, -1.6f);
        EXPECT_LE(launch.x, 1.6f);
        EXPECT_GE(launch.y, 3.2f);
        EXPECT_LE(launch.y, 4.8f);

        float highest = 2;
        float lastAlpha = 1;
        double fadeStarted = -1;
        // The 1.5 s limit ends the loop for a coin that does not go back, so the assertion below
        // fails instead of the test hanging.
        while (!IsPooled(coin) && host.world().clock().TimeSeconds() - start < 1.5) {
            host.Step();
            highest = std::max(highest, coin->transform().position().y);
            if (fadeStarted < 0 && sprite->color.a < 1)
                fadeStarted = host.world().clock().TimeSeconds() - start;
            // The alpha is compared only while the coin is still out, because going back to the
            // pool may change it. Until then it may stay level or fall, but not rise.
            if (!IsPooled(coin)) {
                EXPECT_LE(sprite->color.a, lastAlpha);
                lastAlpha = sprite->color.a;
            }
        }
        const double life = host.world().clock().TimeSeconds() - start;
        ASSERT_TRUE(IsPooled(coin)) << "coin " << i;
        EXPECT_GE(life, 0.8 - 1e-6) << "coin " << i;
        // A coin goes back on a frame, not between frames, so its life may run up to one step past
        // 1.0 s. The 1e-6 absorbs rounding in the clock's seconds.
        EXPECT_LE(life, 1.0 + host.stepSeconds() + 1e-6) << "coin " << i;
        // Visible until the last tenth of a second, and it rose before it fell.
        EXPECT_GE(fadeStarted, life - 0.1 - host.stepSeconds() - 1e-6) << "coin " << i;
        EXPECT_GT(highest, 2.4f) << "coin " << i;
        EXPECT_LT(lastAlpha, 0.5f) << "coin " << i;
    }
}

TEST_F(PopupTest, KeysFlyLeftAndGoBackOnTime) {
    struct Case {
        bool second;
        float xMin, xMax, yMin, yMax;
        double fadeFrom, life;
    };
    // Both throws fade for 0.4 s at the end of their life: Pop from 0.1 to 0.5 s, Pop2 from 0.4 to
    // 0.8 s. Each horizontal range is negative throughout, which is why the key must end left of
    // 0.
    const Case cases[] = {{false, -1.6f, -0.4f, 2.8f, 3.6f, 0.1, 0.5},
                          {true, -1.6f, -1.2f, 3.2f, 4.4f, 0.4, 0.8}};
    for (const Case& c : cases)
        for (int i = 0; i < 5; ++i) {
            GameObject* key = Take("MagicKey", {0, 0, 0});
            auto* sprite = key->GetComponent<SpriteRenderer>();
            auto* body = key->GetComponent<Rigidbody2D>();
            const double start = host.world().clock().TimeSeconds();
            if (c.second)
                key->GetComponent<MagicKey>()->Pop2();
            else
                key->GetComponent<MagicKey>()->Pop();
            EXPECT_GE(body->velocity.x, c.xMin);
            EXPECT_LE(body->velocity.x, c.xMax);
            EXPECT_GE(body->velocity.y, c.yMin);
            EXPECT_LE(body->velocity.y, c.yMax);
            double fadeStarted = -1;
            while (!IsPooled(key) && host.world().clock().TimeSeconds() - start < 1.5) {
                host.Step();
                if (fadeStarted < 0 && sprite->color.a < 1)
                    fadeStarted = host.world().clock().TimeSeconds() - start;
            }
            const double life = host.world().clock().TimeSeconds() - start;
            ASSERT_TRUE(IsPooled(key));
            EXPECT_NEAR(life, c.life, host.stepSeconds() + 1e-6) << c.second;
            EXPECT_NEAR(fadeStarted, c.fadeFrom, host.stepSeconds() + 1e-6) << c.second;
            EXPECT_LT(key->transform().position().x, 0) << c.second;
        }
}

// Take is not called here, so no hub exists. The coin has nowhere to go back to and is expected to
// stay in the world, fully faded; 1.2 s is longer than the longest life of 1.0 s.
TEST_F(PopupTest, WithoutAPoolHubAPickupStillFlies) {
    GameObject* coin = host.world().CreateObject("Coin");
    coin->AddComponent<SpriteRenderer>();
    auto* body = coin->AddComponent<Rigidbody2D>();
    coin->AddComponent<Coin>()->Pop();
    EXPECT_GT(body->velocity.y, 0);
    host.RunFor(1.2);
    EXPECT_EQ(coin->GetComponent<SpriteRenderer>()->color.a, 0.0f);
}

// --- the gauge -----------------------------------------------------------------------------

// A gauge as the field builds one: the bar object at the left end, its fill a child half a
// length to the right.
class GaugeTest : public ::testing::Test {
protected:
    void SetUp() override {
        World& w = host.world();
        GameObject* back = w.CreateObject("Gauge");
        back->transform().SetPosition({1, -2, 0});
        barObject = w.CreateObject("Bar", back);
        // The bar's origin is the gauge's left end, 1 - 0.6 = 0.4, and the fill's centre is at 1,
        // so the fill spans 0.4 to 1.6. Scaling the bar therefore shrinks the fill toward 0.4.
        barObject->transform().SetPosition({1 - kWidth / 2, -2, 0});
        GameObject* fillObject = w.CreateObject("Fill", barObject);
        fillObject->transform().SetPosition({1, -2, 0});
        fill = fillObject->AddComponent<SpriteRenderer>();
        fill->size = {kWidth, 0.13f};
        bar = barObject->AddComponent<ProgressBar>();
        host.Step();
    }
    // The fill's ends on the field.
    float LeftEdge() const {
        const Transform& t = fill->transform();
        // The fill's own scale is untouched; its width changes through the parent bar, so the
        // edges need lossyScale, the scale with all parents applied.
        return t.position().x - kWidth * t.lossyScale().x / 2;
    }
    float RightEdge() const {
        const Transform& t = fill->transform();
        return t.position().x + kWidth * t.lossyScale().x / 2;
    }

    static constexpr float kWidth = 1.2f;
    HeadlessHost host;
    GameObject* barObject = nullptr;
    SpriteRenderer* fill = nullptr;
    ProgressBar* bar = nullptr;
};

TEST_F(GaugeTest, TheBarScalesAlongItsDirectionAndTheFillKeepsItsLeftEnd) {
    struct Case {
        float set, value;
    };
    // Values outside 0 to 1 are clamped, and NAN counts as 0. For 0.25 the right edge is at 0.4 +
    // 1.2 * 0.25 = 0.7, while the left edge stays at 0.4 in every case.
    const Case cases[] = {{0.0f, 0.0f},  {0.25f, 0.25f}, {0.5f, 0.5f}, {1.0f, 1.0f},
                          {-3.0f, 0.0f}, {7.0f, 1.0f},   {NAN, 0.0f}};
    for (const Case& c : cases) {
        bar->SetValue(c.set);
        EXPECT_FLOAT_EQ(bar->GetValue(), c.value) << c.set;
        EXPECT_EQ(barObject->transform().localScale(), (Vector3{c.value, 1, 1})) << c.set;
        EXPECT_NEAR(LeftEdge(), 1 - kWidth / 2, 1e-5f) << c.set;
        EXPECT_NEAR(RightEdge(), 1 - kWidth / 2 + kWidth * c.value, 1e-5f) << c.set;
    }

    // Changing direction also puts the other axis back to full size: x returns to 1 although the
    // last horizontal value was 0.
    bar->_progressDir = ProgressBar::kVertical;
    bar->SetValue(0.25f);
    EXPECT_EQ(barObject->transform().localScale(), (Vector3{1, 0.25f, 1}));
    // For a direction that is neither of the two, the value is still stored, but the scale keeps
    // what the vertical step left.
    bar->_progressDir = 2;
    bar->SetValue(0.5f);
    EXPECT_FLOAT_EQ(bar->GetValue(), 0.5f);
    EXPECT_EQ(barObject->transform().localScale(), (Vector3{1, 0.25f, 1}))
        << "another direction scales nothing";
}

TEST_F(GaugeTest, TheFullSizeIsOneWhenTheBarIsSwitchedOnAgain) {
    bar->defaultScale = {2, 3, 1};
    bar->SetValue(0.5f);
    // The value scales x from the full size, 2 * 0.5 = 1, and y keeps its full size of 3. After
    // the switch off and on, the full size is 1 again and the same value gives 0.5.
    EXPECT_EQ(barObject->transform().localScale(), (Vector3{1, 3, 1}));
    barObject->SetActive(false);
    barObject->SetActive(true);
    EXPECT_EQ(bar->defaultScale, (Vector3{1, 1, 1}));
    bar->SetValue(0.5f);
    EXPECT_EQ(barObject->transform().localScale(), (Vector3{0.5f, 1, 1}));
}

TEST_F(GaugeTest, TheColourTintsTheFill) {
    bar->SetColor(Color{0.2f, 0.9f, 0.3f, 1});
    EXPECT_EQ(fill->color, (Color{0.2f, 0.9f, 0.3f, 1}));
}

TEST_F(GaugeTest, ACopyDrivesItsOwnFill) {
    World& w = host.world();
    GameObject* t = w.CreateTemplate("Bar");
    auto* templateFill = w.CreateObject("Fill", t)->AddComponent<SpriteRenderer>();
    auto* templateBar = t->AddComponent<ProgressBar>();
    templateBar->_fill = templateFill;  // a pointer the copy inherits
    GameObject* copy = w.Instantiate(*t);
    auto* copyBar = copy->GetComponent<ProgressBar>();
    copyBar->SetValue(0.5f);
    copyBar->SetColor(Color{1, 0, 0, 1});
    // Looked up under the copy, not read from copyBar, so the check shows which sprite was really
    // tinted. The template's scale and colour are then checked to be unchanged.
    auto* copyFill = copy->transform().Find("Fill")->gameObject().GetComponent<SpriteRenderer>();
    EXPECT_FLOAT_EQ(copy->transform().localScale().x, 0.5f);
    EXPECT_EQ(copyFill->color, (Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(t->transform().localScale().x, 1.0f);
    EXPECT_EQ(templateFill->color, kWhite);
}

}  // namespace
}  // namespace nc
