// The floating tap numbers under fast tapping: each lands a little aside from the tap, and only
// the newest few stand at once, while every tap still pays.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "economy/Click.h"
#include "flow/ClickText.h"
#include "platform/HeadlessHost.h"
#include "platform/Widgets.h"
#include "support/MainGame.h"

namespace nc {
namespace {

constexpr Vector3 kEmptyField{0.9f, 2.95f, 0};  // assets/data/main.json

struct TapTexts : ::testing::Test {
    HeadlessHost host;

    // Gathers the texts that are active under the pool, in sibling order, so the last entry is the
    // newest. Texts that are fading out are still active and are included; a caller that wants
    // only the standing ones has to check retiring(). Without a pool the list is empty.
    std::vector<ClickText*> Shown() {
        std::vector<ClickText*> out;
        GameObject* pool = host.world().Find("Pool_World");
        if (!pool) return out;
        for (const auto& child : pool->children())
            if (auto* text = child->GetComponent<ClickText>(); text && child->activeInHierarchy())
                out.push_back(text);
        return out;
    }
};

TEST_F(TapTexts, FastTapsKeepTheNewestFewStandingScatteredAndPayEveryTap) {
    ASSERT_TRUE(OpenMainScene(host));
    auto* click = host.Get<Click>("Click");
    ASSERT_NE(click, nullptr);
    const BigInteger before = click->_bigInt_Gold;
    constexpr int kTaps = 20;
    // No time is run between the taps, so the numbers pile up far beyond what may stand at once.
    for (int i = 0; i < kTaps; ++i) host.Tap(kEmptyField);
    EXPECT_EQ(click->_bigInt_Gold - before, BigInteger(kTaps));

    const std::vector<ClickText*> shown = Shown();
    ASSERT_FALSE(shown.empty());
    // The limit and the scatter are read from a text itself, so tuning them does not break this
    // test.
    const int cap = shown.front()->_maxShown;
    const Vector2 scatter = shown.front()->_scatter;
    int standing = 0;
    // A set drops equal offsets, so its size matches the number standing only when no two texts
    // share a spot.
    std::set<std::pair<float, float>> spots;
    for (ClickText* text : shown) {
        const TextLabel* label = text->gameObject().GetComponent<TextLabel>();
        ASSERT_NE(label, nullptr);
        EXPECT_LE(std::fabs(label->drawOffset.x), scatter.x);
        EXPECT_LE(std::fabs(label->drawOffset.y), scatter.y);
        // Fading texts must keep within the scatter too, but they do not count toward the limit.
        if (text->retiring()) continue;
        ++standing;
        spots.insert({label->drawOffset.x, label->drawOffset.y});
    }
    EXPECT_EQ(standing, cap);
    EXPECT_EQ(static_cast<int>(spots.size()), standing) << "two numbers share a spot";
    // The newest is the last sibling and stands; the ones retired fade out quickly.
    EXPECT_FALSE(shown.back()->retiring());
    host.RunFor(shown.front()->_retireSeconds + 0.05);
    // The list is gathered again because texts may have left the screen while time ran. Any text
    // still retiring must be invisible by now, as its fade time plus 0.05 s has passed.
    for (ClickText* text : Shown()) {
        if (!text->retiring()) continue;
        EXPECT_LE(text->gameObject().GetComponent<TextLabel>()->color.a, 0.001f);
    }
}

TEST_F(TapTexts, SlowTapsAreNeverCutShort) {
    ASSERT_TRUE(OpenMainScene(host));
    for (int i = 0; i < 6; ++i) {
        host.Tap(kEmptyField);
        // With 0.2 s between taps the numbers have time to go by themselves, so none may be pushed
        // out early by a newer one.
        host.RunFor(0.2);
    }
    for (ClickText* text : Shown()) EXPECT_FALSE(text->retiring());
}

}  // namespace
}  // namespace nc
