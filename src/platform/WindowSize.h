// Where the desktop window first opens and how big: portrait 9:16, as large as the preferred
// size (540 x 960) on ordinary screens, larger on big ones, and always inside the display's
// usable area (without panels and task bars) with room left for the title bar, so that the
// counters at the top and the menu at the bottom are on screen from the start.
#pragma once

namespace nc {

struct WindowRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const WindowRect&) const = default;
};

// Height kept free above the window's client area for the title bar and frame.
inline constexpr int kWindowDecorationAllowance = 48;
// The smallest first window (a display smaller than this gets it anyway).
inline constexpr int kSmallestWindowWidth = 90, kSmallestWindowHeight = 160;

// The client area of the first window on a display whose usable area is `usable`, in the
// display's coordinates. Where three quarters of the usable height is more than the preferred
// height (big screens), the window takes those three quarters.
WindowRect FirstWindowRect(const WindowRect& usable, int preferredWidth = 540, int preferredHeight = 960);

}  // namespace nc
