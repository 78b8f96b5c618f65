// Audio output through SDL_mixer: effects as one-shot plays on free mixer channels, music on
// the mixer's music stream. Without an audio device the game runs silently.
#pragma once

#include <map>
#include <string>

#include "platform/Audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace nc {

class SdlAudio final : public AudioOutput {
public:
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool available() const { return _open; }

    void PlayOneShot(const AudioClip& clip, float volumeScale) override;
    void SetEffectsMuted(bool muted) override { _effectsMuted = muted; }
    bool EffectsMuted() const override { return _effectsMuted; }
    void SetEffectsVolume(float volume) override { _effectsVolume = ClampVolume(volume); }
    float EffectsVolume() const override { return _effectsVolume; }

    void PlayMusic(const AudioClip& clip, float volume, bool loop) override;
    void PauseMusic() override;
    void ResumeMusic() override;
    void StopMusic() override;
    void SetMusicMuted(bool muted) override;
    bool MusicMuted() const override { return _musicMuted; }
    void SetMusicVolume(float volume) override;
    float MusicVolume() const override { return _musicChannelVolume; }

private:
    Mix_Chunk* Chunk(const std::string& file);
    void ApplyMusicVolume();

    bool _open = false;
    bool _effectsMuted = false;
    bool _musicMuted = false;
    float _musicVolume = 1;  // the playing music's own
    float _effectsVolume = 1;
    float _musicChannelVolume = 1;
    std::map<std::string, Mix_Chunk*, std::less<>> _chunks;
    std::map<std::string, Mix_Music*, std::less<>> _music;
};

}  // namespace nc
