#include "platform/WindowSize.h"

#include <algorithm>

namespace nc {

WindowRect FirstWindowRect(const WindowRect& usable, int preferredWidth, int preferredHeight) {
    const int roomHeight = usable.height - kWindowDecorationAllowance;
    int height = std::max(preferredHeight, usable.height * 3 / 4);
    height = std::min(height, roomHeight);
    int width = height * preferredWidth / preferredHeight;
    if (width > usable.width) {  // a display narrower than it is tall
        width = usable.width;
        height = width * preferredHeight / preferredWidth;
    }
    if (height < kSmallestWindowHeight || width < kSmallestWindowWidth) {
        width = kSmallestWindowWidth;
        height = kSmallestWindowHeight;
    }
    WindowRect r;
    r.width = width;
    r.height = height;
    r.x = usable.x + (usable.width - width) / 2;
    // Centred in the room below the title bar; never above the usable area's top.
    r.y = usable.y + kWindowDecorationAllowance + std::max(0, roomHeight - height) / 2;
    return r;
}

}  // namespace nc
