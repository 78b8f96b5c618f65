/*
 * Opens the audio device through SDL_mixer and plays effects and music by file name, loading a
 * file at its first use and keeping it until destruction. The constructor sets _open only after
 * the device has opened, and the public calls that reach the mixer test that flag first. Volume
 * and mute settings are stored either way, and ApplyMusicVolume folds the three that concern music
 * into the mixer's single music volume.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include "platform/Assets.h"
#include "platform/Log.h"

namespace nc {

SdlAudio::SdlAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("[SdlAudio] no audio device, the game runs silently: ") + SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning(std::string("[SdlAudio] cannot open audio, the game runs silently: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(32);
    _open = true;
}

SdlAudio::~SdlAudio() {
    if (!_open) return;
    // Playback stops before the chunks and music are freed, and both are freed while the mixer is
    // still open.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [file, chunk] : _chunks) Mix_FreeChunk(chunk);
    for (auto& [file, music] : _music) Mix_FreeMusic(music);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::Chunk(const std::string& file) {
    auto it = _chunks.find(file);
    if (it != _chunks.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(Assets::Path("audio/" + file).c_str());
    if (!chunk) Log::Warning("[SdlAudio] cannot load audio/" + file + ": " + Mix_GetError());
    _chunks.emplace(file, chunk);  // a failed load is remembered too: logged once
    return chunk;
}

void SdlAudio::PlayOneShot(const AudioClip& clip, float volumeScale) {
    if (!_open || _effectsMuted || !clip) return;
    Mix_Chunk* chunk = Chunk(clip.file);
    if (!chunk) return;
    int channel = Mix_PlayChannel(-1, chunk, 0);
    // The volume belongs to the channel and outlasts the sound, so each play sets it anew. A
    // negative channel means nothing started, as when all 32 are busy, and the effect is dropped.
    if (channel >= 0)
        Mix_Volume(channel,
                   static_cast<int>(HeardVolume(volumeScale, _effectsVolume, false) * MIX_MAX_VOLUME));
}

void SdlAudio::ApplyMusicVolume() {
    if (_open)
        Mix_VolumeMusic(
            static_cast<int>(HeardVolume(_musicVolume, _musicChannelVolume, _musicMuted) * MIX_MAX_VOLUME));
}

void SdlAudio::PlayMusic(const AudioClip& clip, float volume, bool loop) {
    _musicVolume = volume;
    if (!_open || !clip) return;
    auto it = _music.find(clip.file);
    if (it == _music.end()) {
        Mix_Music* m = Mix_LoadMUS(Assets::Path("audio/" + clip.file).c_str());
        if (!m) Log::Warning("[SdlAudio] cannot load audio/" + clip.file + ": " + Mix_GetError());
        it = _music.emplace(clip.file, m).first;
    }
    if (!it->second) return;
    ApplyMusicVolume();
    // A loop count of -1 repeats without end, 1 plays the music once.
    Mix_PlayMusic(it->second, loop ? -1 : 1);
}

void SdlAudio::PauseMusic() {
    if (_open) Mix_PauseMusic();
}

void SdlAudio::ResumeMusic() {
    if (_open) Mix_ResumeMusic();
}

void SdlAudio::StopMusic() {
    if (_open) Mix_HaltMusic();
}

void SdlAudio::SetMusicVolume(float volume) {
    _musicChannelVolume = ClampVolume(volume);
    ApplyMusicVolume();
}

void SdlAudio::SetMusicMuted(bool muted) {
    _musicMuted = muted;
    ApplyMusicVolume();
}

}  // namespace nc
