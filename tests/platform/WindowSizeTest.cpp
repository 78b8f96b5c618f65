#include "platform/WindowSize.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace nc {
namespace {

TEST(FirstWindowRect, FitsTheUsableAreaInPortraitBelowTheTitleBar) {
    struct Case {
        const char* name;
        WindowRect usable;
        WindowRect expected;
    };
    const Case cases[] = {
        // The laptop screen where a fixed 960 started at y = -96: 720 high now, fully on screen.
        {"1366x768", {0, 0, 1366, 768}, {480, 48, 405, 720}},
        {"1366x768 under a top panel", {0, 27, 1366, 741}, {488, 75, 389, 693}},
        {"1920x1080 with a task bar", {0, 0, 1920, 1040}, {690, 64, 540, 960}},
        {"800x600", {0, 0, 800, 600}, {245, 48, 310, 552}},
        // Big screens get three quarters of their height rather than a small 960.
        {"4K", {0, 0, 3840, 2160}, {1464, 294, 911, 1620}},
        {"second display to the right", {1920, 0, 2560, 1440}, {2896, 204, 607, 1080}},
        {"portrait narrower than 9:16", {0, 0, 400, 1280}, {0, 308, 400, 711}},
        {"tiny", {0, 0, 320, 240}, {106, 48, 108, 192}},
        {"smaller than the smallest window", {0, 0, 120, 150}, {15, 48, 90, 160}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowRect r = FirstWindowRect(c.usable);
        EXPECT_EQ(r, c.expected) << r.x << "," << r.y << " " << r.width << "x" << r.height;
        if (r.height > kSmallestWindowHeight) {
            // Inside the usable area, with the title bar's room above it.
            EXPECT_GE(r.x, c.usable.x);
            EXPECT_LE(r.x + r.width, c.usable.x + c.usable.width);
            EXPECT_GE(r.y - kWindowDecorationAllowance, c.usable.y);
            EXPECT_LE(r.y + r.height, c.usable.y + c.usable.height);
            // 9:16 to the pixel.
            EXPECT_LE(std::abs(r.width * 16 - r.height * 9), 16);
        }
    }
}

}  // namespace
}  // namespace nc
