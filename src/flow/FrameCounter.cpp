/*
 * Update smooths the frame time, and LateUpdate writes it into the label and lays that out from
 * the camera's current position and size, so it keeps to the corner when the camera moves.
 */
#include "flow/FrameCounter.h"

#include <cstdio>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/UIRect.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace nc {

namespace {
// The share of the difference taken over each frame. From zero, steady 20 ms frames read 2 ms,
// then 3.8 ms, and close in on 20.
constexpr float kSmoothing = 0.1f;
constexpr Color kTextColor{0, 0, 0.5f, 1};
constexpr int kScreenHeightsPerLine = 50;
}  // namespace

std::string FrameCounter::FormatText(float smoothedDeltaSeconds) {
    const float msec = smoothedDeltaSeconds * 1000.0f;
    // Zero gives 0 fps instead of a division by zero; 0.02 gives "20.0 ms (50 fps)".
    const float fps = smoothedDeltaSeconds > 0 ? 1.0f / smoothedDeltaSeconds : 0.0f;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1f ms (%.0f fps)", static_cast<double>(msec),
                  static_cast<double>(fps));
    return buffer;
}

void FrameCounter::Awake() {
    _label = gameObject().GetComponent<TextLabel>();
    if (!_label) _label = gameObject().AddComponent<TextLabel>();
    _label->alignment = TextLabel::Alignment::Left;
    _label->color = kTextColor;
    UIRect* rect = EnsureRect(gameObject(), {3, 0.3f});
    rect->pivot = {0, 1};  // the top left corner sits on the screen's
    rect->raycastTarget = false;
}

void FrameCounter::Update(float deltaSeconds) {
    deltaTime += (deltaSeconds - deltaTime) * kSmoothing;
}

void FrameCounter::LateUpdate(float /*deltaSeconds*/) {
    if (!_label) return;
    const Camera& camera = world().camera();
    const float unitsPerPixel = 2.0f * camera.halfHeight() / static_cast<float>(camera.pixelHeight());
    // Whole pixels, rounded down: 1080 / 50 gives 21, which on a view 10 units high makes a font
    // of about 0.19 units.
    const int fontPixels = camera.pixelHeight() / kScreenHeightsPerLine;
    _label->fontSize = static_cast<float>(fontPixels) * unitsPerPixel;
    _label->text = FormatText(deltaTime);
    const Vector3 c = camera.position;
    Transform& t = gameObject().transform();
    t.SetPosition({c.x - camera.halfWidth(), c.y + camera.halfHeight(), 0});
    if (auto* rect = gameObject().GetComponent<UIRect>())
        rect->size = {camera.halfWidth(), _label->fontSize * 1.3f};
    if (!gameObject().parentObject()) t.SetAsLastSibling();
}

}  // namespace nc
