// The settings window's volume sliders, driven by a finger through the real main scene: a drag
// sets the channel's volume and its key, the bar and knob follow, the mutes stay as they were,
// and the next start plays at the saved volume and shows it.
#include <gtest/gtest.h>

#include "core/PrefKeys.h"
#include "flow/UIManager.h"
#include "platform/HeadlessHost.h"
#include "platform/Prefs.h"
#include "platform/UIRect.h"
#include "platform/Widgets.h"
#include "services/SoundManager.h"
#include "services/VolumeSlider.h"
#include "support/MainGame.h"

namespace nc {
namespace {

struct VolumeSliders : RestartableMainGame {
    void SetUp() override { Open(); }

    void OpenSettings() {
        auto* ui = host->Get<UIManager>("UI Manager");
        ASSERT_NE(ui, nullptr);
        ui->OnButton_Config();
        host->RunFor(1.0);  // the window has slid in
    }
    // The slider of a volume row ("Volume_Music", "Volume_Sound") while the settings window shows.
    GameObject* Bar(const char* row) {
        Transform* t =
            host->world().Find(row) ? host->world().Find(row)->transform().Find("Slider") : nullptr;
        return t ? &t->gameObject() : nullptr;
    }
    // The world point at share t (0 left end .. 1 right end) of a bar.
    Vector3 Along(GameObject* bar, float t) {
        Vector2 lo, hi;
        bar->GetComponent<UIRect>()->GetWorldRect(lo, hi);
        return {lo.x + (hi.x - lo.x) * t, (lo.y + hi.y) * 0.5f, 0};
    }
    void Drag(GameObject* bar, float from, float to) {
        host->TouchDown(Along(bar, from));
        host->Step(1);
        host->TouchMove(Along(bar, (from + to) * 0.5f));
        host->Step(1);
        host->TouchMove(Along(bar, to));
        host->Step(1);
        host->TouchUp(Along(bar, to));
        host->Step(1);
    }
};

TEST_F(VolumeSliders, ADragSetsTheVolumeAndTheBarFollowsWhileTheMutesStay) {
    OpenSettings();
    GameObject* music = Bar("Volume_Music");
    GameObject* sound = Bar("Volume_Sound");
    ASSERT_NE(music, nullptr);
    ASSERT_NE(sound, nullptr);
    auto* musicRow = music->GetComponent<VolumeSlider>();
    EXPECT_FLOAT_EQ(music->GetComponent<Slider>()->value(), 1.0f) << "a fresh game plays at full volume";
    EXPECT_FLOAT_EQ(musicRow->fill->fillAmount(), 1.0f);

    Drag(music, 0.9f, 0.25f);
    SoundManager* m = SoundManager::Instance;
    ASSERT_NE(m, nullptr);
    EXPECT_NEAR(m->GetVolume_Music(), 0.25f, 1e-3f);
    EXPECT_NEAR(host->audio().MusicVolume(), 0.25f, 1e-3f);
    EXPECT_NEAR(store.GetFloat(PrefKeys::VOLUME_MUSIC, -1), 0.25f, 1e-3f);
    EXPECT_NEAR(musicRow->fill->fillAmount(), 0.25f, 1e-3f);
    EXPECT_NEAR(musicRow->knob->transform().localPosition().x,
                musicRow->knobLeftX + 0.25f * (musicRow->knobRightX - musicRow->knobLeftX), 1e-3f);
    // Only the music moved, and no toggle was flipped by the drag.
    EXPECT_FLOAT_EQ(host->audio().EffectsVolume(), 1.0f);
    EXPECT_FALSE(store.HasKey(PrefKeys::VOLUME_SOUND));
    EXPECT_FALSE(host->audio().MusicMuted());
    EXPECT_EQ(store.GetInt(PrefKeys::MUTE_MUSIC, 0), -1);

    // Past the left end the effects fall silent without being muted; a play is heard at 0.
    Drag(sound, 0.5f, -0.5f);
    EXPECT_FLOAT_EQ(m->GetVolume_Sound(), 0.0f);
    EXPECT_FALSE(m->IsMuted_Sound());
    m->PlaySound(m->levelUp_01, true, 1.0f);
    EXPECT_FLOAT_EQ(host->audio().RecentPlays(1)[0].heardVolume, 0.0f);
}

TEST_F(VolumeSliders, TheNextStartPlaysAtTheSavedVolumeAndTheSliderShowsIt) {
    OpenSettings();
    Drag(Bar("Volume_Sound"), 0.2f, 0.7f);
    const float saved = SoundManager::Instance->GetVolume_Sound();
    EXPECT_NEAR(saved, 0.7f, 1e-3f);

    Restart();
    EXPECT_FLOAT_EQ(host->audio().EffectsVolume(), saved);
    EXPECT_FLOAT_EQ(host->audio().MusicVolume(), 1.0f);
    OpenSettings();
    GameObject* sound = Bar("Volume_Sound");
    ASSERT_NE(sound, nullptr);
    EXPECT_FLOAT_EQ(sound->GetComponent<Slider>()->value(), saved);
    EXPECT_FLOAT_EQ(sound->GetComponent<VolumeSlider>()->fill->fillAmount(), saved);
}

}  // namespace
}  // namespace nc
