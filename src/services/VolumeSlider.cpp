/*
 * Keeps a slider, its fill and its knob in step with one of the sound manager's two player
 * volumes. The stored value comes in through Connect and OnEnable without notifying, so loading it
 * does not write it back. A drag goes out through OnValueChanged, and every path ends in Show.
 */
#include "services/VolumeSlider.h"

#include "platform/GameObject.h"
#include "services/SoundManager.h"

namespace nc {

void VolumeSlider::Connect() {
    if (!slider) return;
    slider->SetRange(0, 1);
    // Each call adds another listener, so Connect belongs once per slider.
    slider->onValueChanged.AddListener([this](float value) { OnValueChanged(value); });
    slider->SetValueWithoutNotify(StoredVolume());
    Show();
}

void VolumeSlider::OnEnable() {
    if (!slider) return;
    slider->SetValueWithoutNotify(StoredVolume());
    Show();
}

float VolumeSlider::StoredVolume() const {
    const SoundManager* sound = SoundManager::Instance;
    if (!sound) return 1.0f;
    return channel == Channel::Music ? sound->GetVolume_Music() : sound->GetVolume_Sound();
}

void VolumeSlider::OnValueChanged(float value) {
    if (SoundManager* sound = SoundManager::Instance) {
        if (channel == Channel::Music)
            sound->SetVolume_Music(value);
        else
            sound->SetVolume_Sound(value);
    }
    Show();
}

void VolumeSlider::Show() {
    const float t = slider->normalizedValue();
    if (fill) fill->SetFillAmount(t);
    if (knob) {
        Vector3 p = knob->transform().localPosition();
        // Linear between the ends: from -100 to 100, a t of 0.25 gives -50.
        p.x = knobLeftX + (knobRightX - knobLeftX) * t;
        knob->transform().SetLocalPosition(p);
    }
}

}  // namespace nc
