// Audio output: one effect channel of overlapping one-shot plays with a volume scale, and one
// music channel (loop, volume, pause, resume, stop), each mutable on its own. Each channel also
// has the player's volume (0..1, full by default), which scales every play on it, the music's own
// volume included; a muted channel stays silent whatever its volume.
//
// Clips are named by their file under assets/audio and carry their length (the game times its
// overlap limits by it), so the headless host needs no decoder: it only records what was asked.
// The desktop backend plays through SDL_mixer and runs silently when there is no audio device.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace nc {

struct AudioClip {
    std::string file;            // relative to assets/audio, e.g. "coin.ogg"
    float lengthSeconds = 0.0f;  // as measured when the asset was made
    explicit operator bool() const { return !file.empty(); }
};

// A channel volume as the outputs keep it: within 0..1, and full for a value that is not a number.
inline float ClampVolume(float volume) {
    return std::isnan(volume) ? 1.0f : std::clamp(volume, 0.0f, 1.0f);
}

// The loudness a play is heard at (0..1): its own volume times its channel's, or 0 when muted.
inline float HeardVolume(float playVolume, float channelVolume, bool muted) {
    return muted ? 0.0f : ClampVolume(playVolume) * ClampVolume(channelVolume);
}

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void PlayOneShot(const AudioClip& clip, float volumeScale) = 0;
    virtual void SetEffectsMuted(bool muted) = 0;
    virtual bool EffectsMuted() const = 0;
    // Kept as ClampVolume keeps it. Plays already sounding keep the volume they started with.
    virtual void SetEffectsVolume(float volume) = 0;
    virtual float EffectsVolume() const = 0;

    virtual void PlayMusic(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void PauseMusic() = 0;
    virtual void ResumeMusic() = 0;
    virtual void StopMusic() = 0;
    virtual void SetMusicMuted(bool muted) = 0;
    virtual bool MusicMuted() const = 0;
    // Kept as ClampVolume keeps it; the music playing follows at once.
    virtual void SetMusicVolume(float volume) = 0;
    virtual float MusicVolume() const = 0;
};

// Plays nothing and remembers what was asked: the headless host's audio, read by tests. It keeps
// the latest plays in a fixed ring so that hours of simulated taps use no more memory.
class RecordingAudio final : public AudioOutput {
public:
    static constexpr size_t kKept = 256;
    struct Play {
        std::array<char, 48> file{};
        float volumeScale = 0;
        float heardVolume = 0;  // with the channel's volume and mute
        bool muted = false;
        std::string_view fileName() const { return file.data(); }
    };
    enum class MusicState { Stopped, Playing, Paused };

    void PlayOneShot(const AudioClip& clip, float volumeScale) override {
        Play& p = _ring[_count % kKept];
        size_t n = std::min(clip.file.size(), p.file.size() - 1);
        std::copy_n(clip.file.data(), n, p.file.data());
        p.file[n] = '\0';
        p.volumeScale = volumeScale;
        p.heardVolume = HeardVolume(volumeScale, _effectsVolume, _effectsMuted);
        p.muted = _effectsMuted;
        ++_count;
    }
    void SetEffectsMuted(bool muted) override { _effectsMuted = muted; }
    bool EffectsMuted() const override { return _effectsMuted; }
    void SetEffectsVolume(float volume) override { _effectsVolume = ClampVolume(volume); }
    float EffectsVolume() const override { return _effectsVolume; }

    // Plays so far, and the latest ones oldest first (at most kKept).
    size_t playCount() const { return _count; }
    std::vector<Play> RecentPlays(size_t n) const {
        n = std::min({n, _count, kKept});
        std::vector<Play> out;
        for (size_t i = _count - n; i < _count; ++i) out.push_back(_ring[i % kKept]);
        return out;
    }
    void ClearPlays() { _count = 0; }

    void PlayMusic(const AudioClip& clip, float volume, bool loop) override {
        musicFile = clip.file;
        musicVolume = volume;
        musicLoop = loop;
        musicState = MusicState::Playing;
    }
    void PauseMusic() override {
        if (musicState == MusicState::Playing) musicState = MusicState::Paused;
    }
    void ResumeMusic() override {
        if (musicState == MusicState::Paused) musicState = MusicState::Playing;
    }
    void StopMusic() override { musicState = MusicState::Stopped; }
    void SetMusicMuted(bool muted) override { _musicMuted = muted; }
    bool MusicMuted() const override { return _musicMuted; }
    void SetMusicVolume(float volume) override { _musicChannelVolume = ClampVolume(volume); }
    float MusicVolume() const override { return _musicChannelVolume; }

    std::string musicFile;
    float musicVolume = 0;
    bool musicLoop = false;
    MusicState musicState = MusicState::Stopped;

private:
    std::array<Play, kKept> _ring{};
    size_t _count = 0;
    bool _effectsMuted = false;
    bool _musicMuted = false;
    float _effectsVolume = 1;
    float _musicChannelVolume = 1;
};

// The installed output (a recording one when none is installed).
class Audio {
public:
    static void Install(AudioOutput* output);  // not owned
    static AudioOutput& Output();
};

}  // namespace nc
