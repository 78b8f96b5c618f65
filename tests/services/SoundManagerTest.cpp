/*
 * Runs SoundManager on a headless host whose audio channel records plays and whose world clock
 * moves when the host steps, so volumes, limits and release times can be checked exactly. Tests
 * build a manager through the fixture, call it, advance the host, then read the recorded plays,
 * the stored preferences or the captured log. Preferences, the log sink, the manager instance and
 * the mute event are static and outlive a single manager, so the tests reset or restore what they
 * touch. Table-driven tests reuse one host across their cases, which makes the cleanup at the end
 * of a round part of the test.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/PrefKeys.h"
#include "platform/HeadlessHost.h"
#include "platform/Log.h"
#include "services/SoundManager.h"

namespace nc {
namespace {

// One captured log line. The text is an owned string because the sink receives a string_view,
// which does not keep its characters alive.
struct Logged {
    LogLevel level;
    std::string text;
};

// Shared setup for the manager tests. Everything hooked into static state here, the log sink and
// the mute listeners, is unhooked in TearDown, while the members those hooks refer to still exist.
class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SetSink hands back the sink it replaces, which is kept for TearDown. The lambda captures
        // this, so it must not stay installed once the fixture is gone.
        _previousSink = Log::SetSink([this](LogLevel level, std::string_view line) {
            log.push_back({level, std::string(line)});
        });
    }
    void TearDown() override {
        // Listeners capture locals of the test body by reference, and those are already gone here,
        // so none may stay on the static event. An id the test removed itself is harmless: Remove
        // just returns false.
        for (auto id : _listenerIds) SoundManager::MuteStatusChanged.Remove(id);
        Log::SetSink(_previousSink);
    }

    // Adds a manager to a new object and fills its records from the shipped table. Stored mute and
    // volume choices take effect during this call, so a test that depends on them must write the
    // preferences first. The object is ended through host.world().Destroy, not by deleting the
    // pointer.
    SoundManager* MakeManager(const char* name = "SoundManager") {
        auto* m = host.world().CreateObject(name)->AddComponent<SoundManager>();
        EXPECT_TRUE(m->LoadRecordsFromAssets());
        return m;
    }

    // Game time from the world's clock, not wall time; it moves as the host is stepped.
    double Now() { return host.world().clock().TimeSeconds(); }

    // Counts captured lines of this level that contain the piece. The whole comparison yields 0 or
    // 1, so a line holding the piece twice still counts once.
    int CountLines(LogLevel level, const std::string& piece) const {
        int n = 0;
        for (const Logged& l : log) n += l.level == level && l.text.find(piece) != std::string::npos;
        return n;
    }

    // Subscribes and remembers the id for TearDown. Tests should add listeners through this rather
    // than directly on the event, or they would leak into later tests.
    SoundManager::MuteEvent::Id Listen(SoundManager::MuteEvent::Listener l) {
        auto id = SoundManager::MuteStatusChanged.Add(std::move(l));
        _listenerIds.push_back(id);
        return id;
    }

    HeadlessHost host;
    // Lines at all levels since the test began or last called clear(), oldest first.
    std::vector<Logged> log;

private:
    Log::Sink _previousSink;
    std::vector<SoundManager::MuteEvent::Id> _listenerIds;
};

// --- overlapping plays ----------------------------------------------------------------

TEST_F(SoundManagerTest, OverlappingPlaysAreScaledAndCappedPerRecord) {
    struct Case {
        const char* name;
        // Written to the manager's public limit before the plays; 0 means that nothing sounds.
        int maxSimultaneous;
        bool autoScale;
        float maxVolumeScale;
        std::vector<float> expected;  // one per play that sounds; the rest of 6 are dropped
    };
    // With scaling on, a play gets maxVolumeScale divided by the number of plays of that record
    // now counted, itself included. From 0.5 the third play is 0.5 / 3 and the fifth 0.5 / 5 =
    // 0.1. With scaling off it gets maxVolumeScale unchanged.
    const Case cases[] = {
        {"auto scale", 5, true, 1.0f, {1.0f, 1.0f / 2, 1.0f / 3, 1.0f / 4, 1.0f / 5}},
        {"auto scale from half", 5, true, 0.5f, {0.5f, 0.25f, 0.5f / 3, 0.125f, 0.1f}},
        {"no scaling", 5, false, 0.8f, {0.8f, 0.8f, 0.8f, 0.8f, 0.8f}},
        {"limit of two", 2, true, 1.0f, {1.0f, 0.5f}},
        {"limit of zero", 0, true, 1.0f, {}},
    };
    SoundManager* m = MakeManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m->maxSimultaneousSounds = c.maxSimultaneous;
        // One manager and one host serve all cases, so plays recorded by the previous case must go
        // before counting.
        host.audio().ClearPlays();
        for (int i = 0; i < 6; ++i) m->PlaySound(m->coin, c.autoScale, c.maxVolumeScale);
        // A fatal check, because the loop below indexes the recorded plays by the expected size.
        ASSERT_EQ(host.audio().playCount(), c.expected.size());
        // Recent plays come oldest first, so index i matches the i-th play that sounded.
        const auto plays = host.audio().RecentPlays(6);
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_FLOAT_EQ(plays[i].volumeScale, c.expected[i]) << "play " << i;
            EXPECT_EQ(plays[i].fileName(), "coin.ogg");
        }
        // Dropped plays do not raise the count: with a limit of two, six calls leave it at 2.
        EXPECT_EQ(m->coin.simultaneousPlayCount, static_cast<int>(c.expected.size()));
        // Lets the counts fall to zero before the next case. A leftover count would lower that
        // case's first scale and use up part of its limit.
        host.RunFor(1.0);
        EXPECT_EQ(m->coin.simultaneousPlayCount, 0);
    }
}

TEST_F(SoundManagerTest, CountsFallAfterSeventyPercentOfTheClipInGameTime) {
    SoundManager* m = MakeManager();
    const float length = m->coin.clip.lengthSeconds;
    // A zero length would make the release time zero and the timing checks below meaningless.
    ASSERT_GT(length, 0.0f);
    const double release = 0.7 * length;

    const double start = Now();
    for (int i = 0; i < 5; ++i) m->PlaySound(m->coin, true, 1.0f);
    ASSERT_EQ(m->coin.simultaneousPlayCount, 5);
    // Steps until the count changes. The five second bound turns a count that never falls into a
    // failed check instead of an endless loop.
    while (m->coin.simultaneousPlayCount == 5 && Now() - start < 5.0) {
        // A new play within the window is dropped.
        const size_t before = host.audio().playCount();
        m->PlaySound(m->coin, true, 1.0f);
        EXPECT_EQ(host.audio().playCount(), before);
        host.Step();
    }
    const double elapsed = Now() - start;
    EXPECT_GE(elapsed, release - 1e-6);
    // The count is looked at once per step, so its fall may be seen up to one step after the exact
    // release time. The 1e-6 absorbs floating point rounding in the clock.
    EXPECT_LT(elapsed, release + host.stepSeconds() + 1e-6);
    EXPECT_EQ(m->coin.simultaneousPlayCount, 0) << "all five were started together";

    m->PlaySound(m->coin, true, 1.0f);
    ASSERT_EQ(host.audio().RecentPlays(1).size(), 1u);
    EXPECT_FLOAT_EQ(host.audio().RecentPlays(1)[0].volumeScale, 1.0f) << "a fresh play sounds at full scale";
}

TEST_F(SoundManagerTest, StaggeredPlaysReleaseOneByOne) {
    SoundManager* m = MakeManager();
    // A round length of one second makes the timeline easy to follow: plays at 0, 0.5 and 0.8 s
    // are released at 0.7, 1.2 and 1.5 s.
    m->openChest.clip = {"openChest.ogg", 1.0f};  // released after 0.7 s
    m->PlaySound(m->openChest, true, 1.0f);
    host.RunFor(0.5);
    m->PlaySound(m->openChest, true, 1.0f);
    EXPECT_FLOAT_EQ(host.audio().RecentPlays(1)[0].volumeScale, 0.5f);
    EXPECT_EQ(m->openChest.simultaneousPlayCount, 2);
    host.RunFor(0.3);  // the first is released, the second still counts
    EXPECT_EQ(m->openChest.simultaneousPlayCount, 1);
    // At 0.8 s only the second play is still counted, so this one is number two and gets 1 / 2.
    // Had the first not been released it would get 1 / 3.
    m->PlaySound(m->openChest, true, 1.0f);
    EXPECT_FLOAT_EQ(host.audio().RecentPlays(1)[0].volumeScale, 0.5f);
    // Reaches 1.8 s, past the last release at 1.5 s.
    host.RunFor(1.0);
    EXPECT_EQ(m->openChest.simultaneousPlayCount, 0);
}

TEST_F(SoundManagerTest, TheLimitIsPerRecord) {
    SoundManager* m = MakeManager();
    // Fills the coin record up to the limit, so the next coin play is dropped while damage, with
    // its own count of zero, sounds at full scale.
    for (int i = 0; i < 5; ++i) m->PlaySound(m->coin, true, 1.0f);
    host.audio().ClearPlays();
    m->PlaySound(m->coin, true, 1.0f);
    m->PlaySound(m->damage, true, 1.0f);
    ASSERT_EQ(host.audio().playCount(), 1u);
    EXPECT_EQ(host.audio().RecentPlays(1)[0].fileName(), "damage.ogg");
    EXPECT_FLOAT_EQ(host.audio().RecentPlays(1)[0].volumeScale, 1.0f);
}

TEST_F(SoundManagerTest, MutedEffectsAreStillCounted) {
    SoundManager* m = MakeManager();
    // Muting changes what is heard, not the bookkeeping: plays are still recorded, flagged as
    // muted, and scaled as usual, so the second gets 0.5.
    m->SetMute_Sound(true);
    m->PlaySound(m->coin, true, 1.0f);
    m->PlaySound(m->coin, true, 1.0f);
    ASSERT_EQ(host.audio().playCount(), 2u);
    EXPECT_TRUE(host.audio().RecentPlays(1)[0].muted);
    EXPECT_FLOAT_EQ(host.audio().RecentPlays(1)[0].volumeScale, 0.5f);
    EXPECT_EQ(m->coin.simultaneousPlayCount, 2);
    host.RunFor(1.0);
    EXPECT_EQ(m->coin.simultaneousPlayCount, 0);
}

TEST_F(SoundManagerTest, AStoppedPlayStillGivesItsCountBack) {
    SoundManager* m = MakeManager();
    for (int i = 0; i < 5; ++i) m->PlaySound(m->coin, true, 1.0f);
    m->gameObject().SetActive(false);  // stops the manager's routines mid-wait
    // No time has passed since the plays, so the counts were given back by stopping the routines
    // and not by their waits running out. Counts kept here would block the record for good, since
    // nothing would be left to lower them.
    EXPECT_EQ(m->coin.simultaneousPlayCount, 0);
    m->gameObject().SetActive(true);
    host.audio().ClearPlays();
    m->PlaySound(m->coin, true, 1.0f);
    ASSERT_EQ(host.audio().playCount(), 1u);
    EXPECT_FLOAT_EQ(host.audio().RecentPlays(1)[0].volumeScale, 1.0f);
}

// --- music ---------------------------------------------------------------------------

TEST_F(SoundManagerTest, MusicPlaysPausesResumesAndStops) {
    using State = RecordingAudio::MusicState;
    SoundManager* m = MakeManager();
    m->PlayMusic(m->bgm07, 0.6f, true);
    EXPECT_EQ(host.audio().musicFile, "bgm07.ogg");
    EXPECT_FLOAT_EQ(host.audio().musicVolume, 0.6f);
    EXPECT_TRUE(host.audio().musicLoop);
    EXPECT_EQ(host.audio().musicState, State::Playing);
    // The manager's own music source must name the same clip as the audio channel.
    EXPECT_EQ(m->bgmSource.clip.file, "bgm07.ogg");
    m->PauseMusic();
    EXPECT_EQ(host.audio().musicState, State::Paused);
    m->ResumeMusic();
    EXPECT_EQ(host.audio().musicState, State::Playing);
    m->Stop();
    EXPECT_EQ(host.audio().musicState, State::Stopped);
    // Starting after a stop replaces the file, and the loop flag too: the earlier true must not
    // carry over.
    m->PlayMusic(m->bgm02, 0.3f, false);
    EXPECT_EQ(host.audio().musicFile, "bgm02.ogg");
    EXPECT_FALSE(host.audio().musicLoop);

    // A record without a clip leaves the channel silent rather than playing the last one on.
    Sound empty;
    // bgm02 was started just above and not stopped, so the Stopped state can only come from this
    // call.
    m->PlayMusic(empty, 1.0f, true);
    EXPECT_EQ(host.audio().musicState, State::Stopped);
}

// --- mute settings -------------------------------------------------------------------

TEST_F(SoundManagerTest, SavedChoicesApplyWhenTheManagerWakes) {
    struct Case {
        // An absent value means the key is not stored at all, which is different from storing 0 or
        // -1.
        std::optional<int> sound, music;
        bool soundMuted, musicMuted;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, false, false},
        {1, std::nullopt, true, false},
        {std::nullopt, 1, false, true},
        {1, 1, true, true},
        {-1, 7, false, false},  // only 1 means muted
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sound.value_or(0)) + "/" + std::to_string(c.music.value_or(0)));
        Prefs::DeleteAll();
        if (c.sound) Prefs::SetInt(PrefKeys::MUTE_SOUND, *c.sound);
        if (c.music) Prefs::SetInt(PrefKeys::MUTE_MUSIC, *c.music);
        // Both channels start opposite to the expected result, so a manager that fails to apply
        // the setting cannot pass by accident.
        host.audio().SetEffectsMuted(!c.soundMuted);
        host.audio().SetMusicMuted(!c.musicMuted);
        SoundManager* m = MakeManager();
        EXPECT_EQ(host.audio().EffectsMuted(), c.soundMuted);
        EXPECT_EQ(host.audio().MusicMuted(), c.musicMuted);
        // Both keys are rewritten as 1 or -1.
        EXPECT_EQ(Prefs::GetInt(PrefKeys::MUTE_SOUND, 0), c.soundMuted ? 1 : -1);
        EXPECT_EQ(Prefs::GetInt(PrefKeys::MUTE_MUSIC, 0), c.musicMuted ? 1 : -1);
        // Only the per-channel keys are read and rewritten on waking; the global key must not
        // appear as a side effect.
        EXPECT_FALSE(Prefs::HasKey(PrefKeys::MutePreference)) << "the global mute is not applied at start";
        // The manager has to be gone before the next round, because a new one removes itself while
        // another is alive.
        host.world().Destroy(&m->gameObject());
        host.Step();
    }
}

// --- volumes -------------------------------------------------------------------------------

TEST_F(SoundManagerTest, SavedVolumesApplyWhenTheManagerWakesWithoutWritingKeys) {
    struct Case {
        const char* name;
        std::optional<float> sound, music;
        float soundHeard, musicHeard;
    };
    // Stored values are limited to 0..1 when read: 3.0 is heard as 1.0 and -1.0 as 0.0. NaN falls
    // back to full volume, the same as a missing key.
    const Case cases[] = {
        {"never set: full", std::nullopt, std::nullopt, 1.0f, 1.0f},
        {"both set", 0.25f, 0.6f, 0.25f, 0.6f},
        {"silent effects", 0.0f, std::nullopt, 0.0f, 1.0f},
        {"out of range is kept within", 3.0f, -1.0f, 1.0f, 0.0f},
        {"not a number reads as full", std::nanf(""), std::nanf(""), 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs::DeleteAll();
        if (c.sound) Prefs::SetFloat(PrefKeys::VOLUME_SOUND, *c.sound);
        if (c.music) Prefs::SetFloat(PrefKeys::VOLUME_MUSIC, *c.music);
        // 0.5 is not an expected result of any case, so a match below shows that the manager set
        // the channel.
        host.audio().SetEffectsVolume(0.5f);
        host.audio().SetMusicVolume(0.5f);
        SoundManager* m = MakeManager();
        EXPECT_FLOAT_EQ(host.audio().EffectsVolume(), c.soundHeard);
        EXPECT_FLOAT_EQ(host.audio().MusicVolume(), c.musicHeard);
        EXPECT_FLOAT_EQ(m->GetVolume_Sound(), c.soundHeard);
        EXPECT_FLOAT_EQ(m->GetVolume_Music(), c.musicHeard);
        // Waking reads the volumes but stores nothing, unlike the mute keys: a key exists
        // afterwards only if the case wrote it.
        EXPECT_EQ(Prefs::HasKey(PrefKeys::VOLUME_SOUND), c.sound.has_value());
        EXPECT_EQ(Prefs::HasKey(PrefKeys::VOLUME_MUSIC), c.music.has_value());
        host.world().Destroy(&m->gameObject());
        host.Step();
    }
}

TEST_F(SoundManagerTest, VolumesScaleEveryPlayAndLeaveTheMutesAlone) {
    SoundManager* m = MakeManager();
    m->SetVolume_Sound(0.5f);
    // Above the range on purpose: the limited value 1.0 must reach both the stored key and the
    // channel.
    m->SetVolume_Music(1.75f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat(PrefKeys::VOLUME_SOUND, -1), 0.5f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat(PrefKeys::VOLUME_MUSIC, -1), 1.0f) << "written as kept";
    EXPECT_FLOAT_EQ(host.audio().MusicVolume(), 1.0f);

    // Two overlapping plays: the automatic scaling and the player's volume multiply.
    m->PlaySound(m->coin, true, 1.0f);
    m->PlaySound(m->coin, true, 1.0f);
    auto plays = host.audio().RecentPlays(2);
    // The first play is 1.0 x 0.5 = 0.5. The second is scaled to 1 / 2 for overlapping, so it is
    // heard at 0.5 x 0.5 = 0.25.
    EXPECT_FLOAT_EQ(plays[0].heardVolume, 0.5f);
    EXPECT_FLOAT_EQ(plays[1].heardVolume, 0.25f);
    EXPECT_FLOAT_EQ(plays[1].volumeScale, 0.5f) << "the play's own scale is unchanged";

    // A muted channel stays silent at any volume, and a volume change does not unmute it.
    m->SetMute_Sound(true);
    m->SetVolume_Sound(0.9f);
    EXPECT_TRUE(host.audio().EffectsMuted());
    EXPECT_TRUE(m->IsMuted_Sound());
    // Releases the two coin plays, so the next one has full scale and its silence comes from the
    // mute alone.
    host.RunFor(1.0);
    m->PlaySound(m->coin, true, 1.0f);
    EXPECT_FLOAT_EQ(host.audio().RecentPlays(1)[0].heardVolume, 0.0f);
    m->SetMute_Sound(false);
    // Uses another record because the muted coin play is still counted; a coin here would be
    // halved to 0.45. The 0.9 set during the mute takes effect once it is lifted.
    m->PlaySound(m->hitItem, true, 1.0f);
    EXPECT_FLOAT_EQ(host.audio().RecentPlays(1)[0].heardVolume, 0.9f);
}

// Needs no fixture, as HeardVolume is called here with plain values and no manager.
TEST(AudioVolume, HeardVolumeMultipliesKeptVolumesAndMuteSilences) {
    struct Case {
        float play, channel;
        bool muted;
        float heard;
    };
    // Factors are limited to 0..1 before multiplying: a play volume of 2 over a channel at 0.5
    // gives 1 x 0.5 = 0.5, and -1 gives 0. A NaN channel counts as 1.
    const Case cases[] = {
        {1, 1, false, 1},
        {0.5f, 0.5f, false, 0.25f},
        {1, 0, false, 0},
        {0.8f, 1, true, 0},
        {2, 0.5f, false, 0.5f},
        {-1, 1, false, 0},
        {1, std::nanf(""), false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.play) + " x " + std::to_string(c.channel));
        EXPECT_FLOAT_EQ(HeardVolume(c.play, c.channel, c.muted), c.heard);
    }
}

TEST_F(SoundManagerTest, SetAndToggleMuteWriteTheKeysAndSwitchTheChannel) {
    SoundManager* m = MakeManager();
    // The manager wrote this key when it woke, so it must be deleted to reach the missing case.
    Prefs::DeleteKey(PrefKeys::MUTE_MUSIC);
    EXPECT_FALSE(m->IsMuted_Music()) << "a missing key reads as on";

    struct Case {
        std::optional<int> stored;
        int flipped;
    };
    // Only a stored 1 counts as muted and flips to -1. Everything else, including a missing key, 0
    // and 7, counts as on and flips to 1.
    const Case cases[] = {{std::nullopt, 1}, {1, -1}, {-1, 1}, {0, 1}, {7, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "missing");
        for (bool music : {true, false}) {
            const std::string_view key = music ? PrefKeys::MUTE_MUSIC : PrefKeys::MUTE_SOUND;
            if (c.stored)
                Prefs::SetInt(key, *c.stored);
            else
                Prefs::DeleteKey(key);
            // Leaves only what the toggle itself logs, so that exactly one line can be demanded
            // below.
            log.clear();
            if (music)
                m->ToggleMute_Music();
            else
                m->ToggleMute_Sound();
            // The fallback 0 is never a value the toggle writes, so a key left missing fails the
            // check.
            EXPECT_EQ(Prefs::GetInt(key, 0), c.flipped);
            EXPECT_EQ(music ? host.audio().MusicMuted() : host.audio().EffectsMuted(), c.flipped == 1);
            EXPECT_EQ(music ? m->IsMuted_Music() : m->IsMuted_Sound(), c.flipped == 1);
            ASSERT_EQ(log.size(), 1u);
            EXPECT_EQ(log[0].text,
                      music ? "[SoundManager] ToggleMute_Music()" : "[SoundManager] ToggleMute_Sound()");
        }
    }

    // The settings toggles go through SetMute_*; each touches only its own channel and key.
    host.audio().SetMusicMuted(false);
    // The last round above started from a stored 7 and left both channels muted, so music had to
    // be switched on first to show that muting the effects leaves it alone.
    m->SetMute_Sound(true);
    EXPECT_TRUE(host.audio().EffectsMuted());
    EXPECT_FALSE(host.audio().MusicMuted());
    EXPECT_EQ(Prefs::GetInt(PrefKeys::MUTE_SOUND, 0), 1);
    m->SetMute_Music(true);
    m->SetMute_Sound(false);
    EXPECT_FALSE(host.audio().EffectsMuted());
    EXPECT_TRUE(host.audio().MusicMuted());
    EXPECT_EQ(Prefs::GetInt(PrefKeys::MUTE_SOUND, 0), -1);
    EXPECT_EQ(Prefs::GetInt(PrefKeys::MUTE_MUSIC, 0), 1);
}

TEST_F(SoundManagerTest, GlobalToggleRaisesMuteStatusChangedAndMutesBothChannels) {
    SoundManager* m = MakeManager();
    std::vector<bool> heard, heardOnce;
    Listen([&](bool muted) { heard.push_back(muted); });
    // Declared before the listener so the lambda can capture it by reference; the real id is
    // filled in when Listen returns, before the event is raised. 0 is not an id in use: Add
    // returns it for a null listener.
    SoundManager::MuteEvent::Id onceId = 0;
    onceId = Listen([&](bool muted) {
        heardOnce.push_back(muted);
        EXPECT_TRUE(SoundManager::MuteStatusChanged.Remove(onceId));  // unsubscribes while being raised
    });
    // A throwing listener must not stop the later ones or the mute itself; the exception ends up
    // as one error line in the log.
    Listen([](bool) { throw std::runtime_error("listener failure"); });
    // Listeners receive the new state while the channel still has the old one, hence the negation.
    Listen([&](bool muted) {
        // Runs after the failing one; the channels are switched only after every listener ran.
        EXPECT_EQ(host.audio().EffectsMuted(), !muted);
    });

    EXPECT_FALSE(m->IsMuted());
    m->ToggleMute();
    EXPECT_EQ(Prefs::GetInt(PrefKeys::MutePreference, 0), 1);
    EXPECT_TRUE(m->IsMuted());
    EXPECT_TRUE(host.audio().EffectsMuted());
    EXPECT_TRUE(host.audio().MusicMuted());
    // Both keys hold the -1 written when the manager woke. The global mute switches the channels
    // without changing them, so the player's separate choices are kept.
    EXPECT_EQ(Prefs::GetInt(PrefKeys::MUTE_SOUND, 0), -1) << "the per-channel keys stay";
    EXPECT_EQ(Prefs::GetInt(PrefKeys::MUTE_MUSIC, 0), -1);
    EXPECT_EQ(CountLines(LogLevel::Error, "listener failure"), 1);

    m->ToggleMute();
    EXPECT_EQ(Prefs::GetInt(PrefKeys::MutePreference, 0), -1);
    EXPECT_FALSE(host.audio().EffectsMuted());
    EXPECT_FALSE(host.audio().MusicMuted());

    // The ordinary listener hears both toggles, while the one that removed itself during the first
    // hears only that one.
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    EXPECT_EQ(heardOnce, (std::vector<bool>{true}));
    EXPECT_FALSE(SoundManager::MuteStatusChanged.Remove(onceId)) << "already removed";
    EXPECT_EQ(SoundManager::MuteStatusChanged.Add(nullptr), 0u);
}

// --- one manager -----------------------------------------------------------------------

TEST_F(SoundManagerTest, ASecondManagerRemovesItselfAndTheFirstKeepsPlaying) {
    // Gives host.Load a scene to switch to later. It holds no manager, so the one found after the
    // load must be the first.
    host.world().RegisterScene("main", [](World& w) { w.CreateObject("Main"); });
    SoundManager* first = MakeManager();
    ASSERT_EQ(SoundManager::Instance, first);
    first->PlaySound(first->coin, true, 1.0f);

    // The second must not apply the stored choices either.
    Prefs::SetInt(PrefKeys::MUTE_SOUND, 1);
    GameObject* secondObject = host.world().CreateObject("SoundManager (2)");
    // Taken before the component is added, because the object is destroyed soon after. The handle
    // turns false once the object is gone, whereas the raw pointer would dangle.
    const ObjectHandle second = secondObject->handle();
    secondObject->AddComponent<SoundManager>();
    host.Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(SoundManager::Instance, first);
    EXPECT_FALSE(host.audio().EffectsMuted());

    host.Load("main");
    host.Step();
    ASSERT_EQ(SoundManager::Instance, first) << "the manager survives the scene load";
    // Relies on the load and the steps so far taking less than 0.7 times the coin's length, about
    // 0.154 s at 0.22 s. The first play is then still counted, which gives 1 / 2.
    SoundManager::Instance->PlaySound(SoundManager::Instance->coin, true, 1.0f);
    EXPECT_FLOAT_EQ(host.audio().RecentPlays(1)[0].volumeScale, 0.5f) << "the first play still counts";
    host.RunFor(1.0);
    EXPECT_EQ(first->coin.simultaneousPlayCount, 0);

    // Destroying the live manager must also clear the static pointer, or later users would follow
    // a dangling one.
    host.world().Destroy(&first->gameObject());
    host.Step();
    EXPECT_EQ(SoundManager::Instance, nullptr);
}

// --- records from data -----------------------------------------------------------------

TEST_F(SoundManagerTest, ShippedTableFillsEveryRecord) {
    SoundManager* m = MakeManager();
    // A complete table loads without a single line at any level.
    EXPECT_TRUE(log.empty());
    const auto& names = SoundManager::RecordNames();
    ASSERT_EQ(names.size(), 34u);
    EXPECT_EQ(names.front(), "coin");
    EXPECT_EQ(names.back(), "bgm16");
    // Collects the record addresses, so two names that lead to the same record would make the set
    // smaller than the name list.
    std::set<const Sound*> distinct;
    for (std::string_view name : names) {
        Sound* s = m->Record(name);
        ASSERT_NE(s, nullptr) << name;
        distinct.insert(s);
        EXPECT_EQ(s->clip.file, std::string(name) + ".ogg");
        EXPECT_GT(s->clip.lengthSeconds, 0.0f) << name;
    }
    EXPECT_EQ(distinct.size(), names.size());
    EXPECT_EQ(m->Record("bgm07"), &m->bgm07);
    EXPECT_EQ(m->Record("hitButton_02"), &m->hitButton_02);
    EXPECT_FLOAT_EQ(m->coin.clip.lengthSeconds, 0.22f);

    // Names are matched with case. An unknown one returns null and logs a warning, so callers must
    // check the result.
    EXPECT_EQ(m->Record("Coin"), nullptr);
    EXPECT_EQ(CountLines(LogLevel::Warning, "Coin"), 1);
}

TEST_F(SoundManagerTest, MalformedTablesLeaveRecordsSilentAndSayWhy) {
    // Starts with the shipped table loaded, and the cases then reuse this manager. Records
    // expected to be silent may therefore have held a clip before, so a failed load must clear
    // them and not leave the old one in place.
    SoundManager* m = MakeManager();
    struct Case {
        const char* name;
        const char* json;
        std::vector<std::string> logPieces;  // each in its own error line, with the file name
        std::vector<std::string> silent;     // records left empty
        std::vector<std::string> filled;
    };
    // The texts are valid JSON with the wrong shape, since parse would throw on broken syntax. A
    // length of 0 is accepted, as click shows, while -1 or a string empties the record.
    const Case cases[] = {
        {"no music section",
         R"({"effects": {"coin": {"file": "coin.ogg", "seconds": 0.2}}})",
         {"\"music\" is missing", "effects.hitButton is missing"},
         {"bgm01", "bgm16", "hitButton"},
         {"coin"}},
        {"bad fields",
         R"({"effects": {"coin": {"file": "coin.ogg", "seconds": "long"}, "damage": {"file": ""},
             "die": "die.ogg", "blitz": {"file": "blitz.ogg", "seconds": -1},
             "click": {"file": "click.ogg", "seconds": 0}}, "music": {"bgm01": {"file": "bgm01.ogg", "seconds": 9}}})",
         {"effects.coin.seconds", "effects.damage.file", "effects.die is not an object",
          "effects.blitz.seconds", "music.bgm02 is missing"},
         {"coin", "damage", "die", "blitz", "bgm02"},
         {"click", "bgm01"}},
        {"top level not an object", "[1, 2]", {"top level is not an object"}, {"coin", "bgm01"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // One bad or missing entry is enough for false, yet the good entries are still filled, so
        // false does not mean that nothing was loaded.
        EXPECT_FALSE(m->LoadRecords(nlohmann::json::parse(c.json), "audio/test.json"));
        for (const std::string& piece : c.logPieces) {
            int n = 0;
            for (const Logged& l : log)
                n += l.level == LogLevel::Error && l.text.find("audio/test.json") != std::string::npos &&
                     l.text.find(piece) != std::string::npos;
            // Exactly one line per problem: neither swallowed nor reported twice.
            EXPECT_EQ(n, 1) << piece;
        }
        for (const std::string& name : c.silent) EXPECT_FALSE(m->Record(name)->clip) << name;
        for (const std::string& name : c.filled) EXPECT_TRUE(m->Record(name)->clip) << name;
    }

    // A silent record plays nothing and counts nothing.
    host.audio().ClearPlays();
    // The coin is silent because the last case cleared it; a case added after that one must keep
    // it so.
    m->PlaySound(m->coin, true, 1.0f);
    EXPECT_EQ(host.audio().playCount(), 0u);
    EXPECT_EQ(m->coin.simultaneousPlayCount, 0);
}

}  // namespace
}  // namespace nc
