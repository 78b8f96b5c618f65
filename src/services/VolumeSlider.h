// A volume slider of the settings window: dragging it sets the player's music or effect volume
// through the sound manager, and each time it is shown it takes the stored volume. The bar's
// fill and the knob follow the value.
#pragma once

#include "platform/Component.h"
#include "platform/Widgets.h"

namespace nc {

class VolumeSlider : public ComponentOf<VolumeSlider> {
public:
    enum class Channel { Music, Sound };

    // Scene values: the slider (on this object), the bar's fill and the knob, which moves in
    // local x from knobLeftX (volume 0) to knobRightX (full).
    Channel channel = Channel::Music;
    Slider* slider = nullptr;
    Image* fill = nullptr;
    GameObject* knob = nullptr;
    float knobLeftX = 0;
    float knobRightX = 0;

    // Hooks the slider up; call once the fields are set.
    void Connect();
    void OnEnable() override;

    // The volume the sound manager holds for the channel (full without a manager).
    float StoredVolume() const;

private:
    void OnValueChanged(float value);
    void Show();
};

}  // namespace nc
