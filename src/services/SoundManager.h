// The game's sound effects and music, and the player's mute choices.
//
// One manager lives across scene loads (a second copy removes itself); components reach it
// through Instance and play one of its named records. Effects are one-shot plays on one effect
// channel, music loops on a separate channel, so each can be muted apart. Each record counts
// its plays that are still sounding: a play beyond maxSimultaneousSounds is dropped, and with
// automatic scaling each new play is quieter by the number now sounding, so a burst of taps
// does not grow louder and louder. On top of the mutes, the player sets a volume for effects and
// one for music (0..1, kept in the store, full when never set).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "core/PrefKeys.h"
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Routine.h"

namespace nc {

// A named clip of the sound manager and the count of its plays still sounding.
struct Sound {
    AudioClip clip;  // empty: the record plays nothing
    int simultaneousPlayCount = 0;
};

class SoundManager : public ComponentOf<SoundManager> {
public:
    static constexpr std::string_view MUTE_PREF_KEY = PrefKeys::MutePreference;
    static constexpr std::string_view MUTE_MUSIC_PREF_KEY = PrefKeys::MUTE_MUSIC;
    static constexpr std::string_view MUTE_SOUND_PREF_KEY = PrefKeys::MUTE_SOUND;
    static constexpr std::string_view VOLUME_MUSIC_PREF_KEY = PrefKeys::VOLUME_MUSIC;
    static constexpr std::string_view VOLUME_SOUND_PREF_KEY = PrefKeys::VOLUME_SOUND;
    static constexpr int MUTED = 1;
    static constexpr int UN_MUTED = -1;
    // Where the records' clips are listed, inside the asset folder.
    static constexpr std::string_view SOUNDS_FILE = "audio/sounds.json";
    // The share of a clip's length after which a play no longer counts as sounding.
    static constexpr float PLAY_COUNT_RELEASE_SHARE = 0.7f;

    // The listeners of the global mute toggle. Raising calls the listeners subscribed when the
    // raise began, so a listener may unsubscribe itself (or another) while it runs.
    class MuteEvent {
    public:
        using Listener = std::function<void(bool isMuted)>;
        using Id = uint64_t;

        // Returns the id to remove the listener with; 0 (and nothing added) for an empty one.
        Id Add(Listener listener);
        // False when no listener has that id.
        bool Remove(Id id);
        void Raise(bool isMuted) const;
        size_t size() const { return _listeners ? _listeners->size() : 0; }

    private:
        struct Entry {
            Id id;
            Listener call;
        };
        // Replaced on every change, never changed in place: a raise keeps the list it started
        // with alive while listeners change the current one.
        std::shared_ptr<const std::vector<Entry>> _listeners;
        Id _nextId = 1;
    };

    // The effect channel: every effect is a one-shot play that overlaps the others.
    class EffectChannel {
    public:
        void PlayOneShot(const AudioClip& clip, float volumeScale) const;
        bool mute() const;
        void SetMute(bool muted) const;
        // The player's volume, which scales every play.
        float playerVolume() const;
        void SetPlayerVolume(float volume) const;
    };

    // The music channel: one clip at a time.
    class MusicChannel {
    public:
        AudioClip clip;
        bool loop = false;
        float volume = 1.0f;

        // Plays clip from the beginning; with no clip the channel falls silent.
        void Play() const;
        void Pause() const;
        void UnPause() const;
        void Stop() const;
        bool mute() const;
        void SetMute(bool muted) const;
        // The player's volume, which scales the clip's own volume.
        float playerVolume() const;
        void SetPlayerVolume(float volume) const;
    };

    static inline SoundManager* Instance = nullptr;
    static MuteEvent MuteStatusChanged;

    int maxSimultaneousSounds = 5;

    Sound coin;
    Sound hitButton;
    Sound hitButton_02;
    Sound hitItem;
    Sound getItem;
    Sound openChest;
    Sound openChest_02;
    Sound levelUp_01;
    Sound levelUp_02;
    Sound die;
    Sound die_02;
    Sound damage;
    Sound damage_02;
    Sound click;
    Sound gameOver;
    Sound rebirth;
    Sound blitz;
    Sound bird_cry;
    Sound bgm01;
    Sound bgm02;
    Sound bgm03;
    Sound bgm04;
    Sound bgm05;
    Sound bgm06;
    Sound bgm07;
    Sound bgm08;
    Sound bgm09;
    Sound bgm10;
    Sound bgm11;
    Sound bgm12;
    Sound bgm13;
    Sound bgm14;
    Sound bgm15;
    Sound bgm16;

    EffectChannel audioSource;
    MusicChannel bgmSource;

    void Awake() override;
    void OnDestroy() override;

    // Starts CRPlaySound and returns at once. The record must outlive the play (the manager's
    // own records do).
    void PlaySound(Sound& record, bool autoScaleVolume, float maxVolumeScale);
    void PlayMusic(Sound& record, float vol, bool loop);
    void PauseMusic();
    void ResumeMusic();
    void Stop();

    bool IsMuted_Sound() const;
    bool IsMuted_Music() const;
    void SetMute_Sound(bool isMuted);
    void SetMute_Music(bool isMuted);
    void ToggleMute_Sound();
    void ToggleMute_Music();
    bool IsMuted() const;
    void ToggleMute();

    // The player's volumes as the store holds them: within 0..1, full when missing or not a number.
    float GetVolume_Sound() const;
    float GetVolume_Music() const;
    // Set the channel's volume and write its key, kept within 0..1. The mutes are left alone: a
    // muted channel stays silent at any volume.
    void SetVolume_Sound(float volume);
    void SetVolume_Music(float volume);

    // The record of that name ("coin", "bgm07", ...), or null (logged) for an unknown name.
    Sound* Record(std::string_view name);
    // The record names in declared order: the eighteen effects, then the sixteen music records.
    static const std::vector<std::string_view>& RecordNames();

    // Fills every record's clip from the sounds table ({"effects": {name: {"file", "seconds"}},
    // "music": {...}}). A record that is missing or malformed is logged, naming fileName and
    // the field, and left empty. Returns whether every record was filled.
    bool LoadRecords(const nlohmann::json& soundsJson, std::string_view fileName = SOUNDS_FILE);
    // The same from SOUNDS_FILE in the asset folder; an unreadable or unparsable file leaves
    // every record empty.
    bool LoadRecordsFromAssets();
    // The records' places in the sounds file ("effects.coin", "music.bgm01"), for the data check.
    static std::vector<std::string> RecordPaths();

private:
    Routine CRPlaySound(Sound& record, bool autoScaleVolume, float maxVolumeScale);
    void ClearRecords();
};

}  // namespace nc
