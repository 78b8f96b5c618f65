/*
 * Plays sound effects and one music track through Audio::Output() and keeps the player's mute and
 * volume choices in Prefs. The kRecords table ties each record name to its Sound field;
 * LoadRecords fills the clips of those fields from JSON, and lookup, clearing and listing walk the
 * same table. PlaySound runs a coroutine that counts overlapping plays of a record to limit and
 * soften them, while PlayMusic hands the record to the music channel. Clips have to be loaded
 * before a play can make a sound.
 */
#include "services/SoundManager.h"

#include <exception>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/Assets.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/World.h"

namespace nc {

namespace {

using Json = nlohmann::json;

struct RecordEntry {
    std::string_view name;
    Sound SoundManager::*field;
    bool isMusic;
};

using S = SoundManager;
// Loading, clearing, lookup and listing all go by this table, so a Sound field without a row here
// is skipped by them. The name is both the JSON key inside its section and the name Record()
// accepts.
const RecordEntry kRecords[] = {
    {"coin", &S::coin, false},
    {"hitButton", &S::hitButton, false},
    {"hitButton_02", &S::hitButton_02, false},
    {"hitItem", &S::hitItem, false},
    {"getItem", &S::getItem, false},
    {"openChest", &S::openChest, false},
    {"openChest_02", &S::openChest_02, false},
    {"levelUp_01", &S::levelUp_01, false},
    {"levelUp_02", &S::levelUp_02, false},
    {"die", &S::die, false},
    {"die_02", &S::die_02, false},
    {"damage", &S::damage, false},
    {"damage_02", &S::damage_02, false},
    {"click", &S::click, false},
    {"gameOver", &S::gameOver, false},
    {"rebirth", &S::rebirth, false},
    {"blitz", &S::blitz, false},
    {"bird_cry", &S::bird_cry, false},
    {"bgm01", &S::bgm01, true},
    {"bgm02", &S::bgm02, true},
    {"bgm03", &S::bgm03, true},
    {"bgm04", &S::bgm04, true},
    {"bgm05", &S::bgm05, true},
    {"bgm06", &S::bgm06, true},
    {"bgm07", &S::bgm07, true},
    {"bgm08", &S::bgm08, true},
    {"bgm09", &S::bgm09, true},
    {"bgm10", &S::bgm10, true},
    {"bgm11", &S::bgm11, true},
    {"bgm12", &S::bgm12, true},
    {"bgm13", &S::bgm13, true},
    {"bgm14", &S::bgm14, true},
    {"bgm15", &S::bgm15, true},
    {"bgm16", &S::bgm16, true},
};

constexpr std::string_view kEffectsSection = "effects";
constexpr std::string_view kMusicSection = "music";

void LogRecordProblem(std::string_view fileName, const std::string& problem) {
    Log::Error("[SoundManager] LoadRecords() " + std::string(fileName) + ": " + problem);
}

// The clip of one record's entry, or nullopt after logging what is wrong with it.
std::optional<AudioClip> ReadClip(const Json& entry, const std::string& field, std::string_view fileName) {
    if (!entry.is_object()) {
        LogRecordProblem(fileName, field + " is not an object");
        return std::nullopt;
    }
    auto file = entry.find("file");
    // The order of the tests matters: get_ref throws when the value is not a string, so
    // is_string() must come first.
    if (file == entry.end() || !file->is_string() || file->get_ref<const std::string&>().empty()) {
        LogRecordProblem(fileName, field + ".file is missing or not a non-empty string");
        return std::nullopt;
    }
    auto seconds = entry.find("seconds");
    // Zero is accepted but a negative length is refused, because CRPlaySound derives its waiting
    // time from it.
    if (seconds == entry.end() || !seconds->is_number() || seconds->get<double>() < 0) {
        LogRecordProblem(fileName, field + ".seconds is missing or not a number of seconds >= 0");
        return std::nullopt;
    }
    return AudioClip{file->get<std::string>(), seconds->get<float>()};
}

// Gives a play's count back when the play routine ends, also when it is stopped early (its
// object switched off), so a record can never be left counting plays that no longer sound.
struct PlayCountRelease {
    Sound* record;
    ~PlayCountRelease() { --record->simultaneousPlayCount; }
};

}  // namespace

// --- the mute event ------------------------------------------------------------------

SoundManager::MuteEvent SoundManager::MuteStatusChanged;

// Copy on write: the new list replaces the old one instead of changing it, so a Raise in progress
// keeps walking its own list. A listener added from inside a listener is first called by the next
// Raise.
SoundManager::MuteEvent::Id SoundManager::MuteEvent::Add(Listener listener) {
    if (!listener) return 0;
    auto next = _listeners ? std::make_shared<std::vector<Entry>>(*_listeners)
                           : std::make_shared<std::vector<Entry>>();
    const Id id = _nextId++;
    next->push_back({id, std::move(listener)});
    _listeners = std::move(next);
    return id;
}

// Publishes the shortened list only if the id was found. A listener removed while a Raise is
// running may still be called by that Raise, so what it captures must last that long.
bool SoundManager::MuteEvent::Remove(Id id) {
    if (!_listeners) return false;
    auto next = std::make_shared<std::vector<Entry>>();
    next->reserve(_listeners->size());
    bool found = false;
    for (const Entry& e : *_listeners) {
        if (e.id == id)
            found = true;
        else
            next->push_back(e);
    }
    if (found) _listeners = std::move(next);
    return found;
}

void SoundManager::MuteEvent::Raise(bool isMuted) const {
    std::shared_ptr<const std::vector<Entry>> snapshot = _listeners;
    if (!snapshot) return;
    for (const Entry& e : *snapshot) {
        // Caught per listener, so one that throws neither cuts off those after it nor keeps
        // ToggleMute from going on to the channels.
        try {
            e.call(isMuted);
        } catch (const std::exception& ex) {
            Log::Error(std::string("[SoundManager] MuteStatusChanged a listener failed: ") + ex.what());
        } catch (...) {
            Log::Error("[SoundManager] MuteStatusChanged a listener failed");
        }
    }
}

// --- channels ----------------------------------------------------------------------------

void SoundManager::EffectChannel::PlayOneShot(const AudioClip& clip, float volumeScale) const {
    Audio::Output().PlayOneShot(clip, volumeScale);
}
bool SoundManager::EffectChannel::mute() const {
    return Audio::Output().EffectsMuted();
}
void SoundManager::EffectChannel::SetMute(bool muted) const {
    Audio::Output().SetEffectsMuted(muted);
}
float SoundManager::EffectChannel::playerVolume() const {
    return Audio::Output().EffectsVolume();
}
void SoundManager::EffectChannel::SetPlayerVolume(float volume) const {
    Audio::Output().SetEffectsVolume(volume);
}

// Sends the clip, volume and loop stored in the channel, so they must be set before the call. An
// empty clip stops the music; choosing a silent record therefore does not leave the previous track
// running.
void SoundManager::MusicChannel::Play() const {
    if (clip)
        Audio::Output().PlayMusic(clip, volume, loop);
    else
        Audio::Output().StopMusic();
}
void SoundManager::MusicChannel::Pause() const {
    Audio::Output().PauseMusic();
}
void SoundManager::MusicChannel::UnPause() const {
    Audio::Output().ResumeMusic();
}
void SoundManager::MusicChannel::Stop() const {
    Audio::Output().StopMusic();
}
bool SoundManager::MusicChannel::mute() const {
    return Audio::Output().MusicMuted();
}
void SoundManager::MusicChannel::SetMute(bool muted) const {
    Audio::Output().SetMusicMuted(muted);
}
float SoundManager::MusicChannel::playerVolume() const {
    return Audio::Output().MusicVolume();
}
void SoundManager::MusicChannel::SetPlayerVolume(float volume) const {
    Audio::Output().SetMusicVolume(volume);
}

// --- the manager ----------------------------------------------------------------------

void SoundManager::Awake() {
    // A manager that is not kept as the single instance leaves here, before it touches the saved
    // choices or the output.
    if (!KeepSingleInstance(Instance, *this)) return;

    // The saved choices; this also rewrites both keys as 1 or -1.
    SetMute_Sound(IsMuted_Sound());
    SetMute_Music(IsMuted_Music());
    // The volumes are applied without rewriting their keys: a game that never moved a slider
    // keeps none.
    audioSource.SetPlayerVolume(GetVolume_Sound());
    bgmSource.SetPlayerVolume(GetVolume_Music());
}

void SoundManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// The routine holds a reference to the record, not a copy, so the record must outlive the wait; a
// local Sound would dangle.
void SoundManager::PlaySound(Sound& record, bool autoScaleVolume, float maxVolumeScale) {
    StartCoroutine(CRPlaySound(record, autoScaleVolume, maxVolumeScale));
}

// Overlapping plays of one record get quieter. With autoScaleVolume and maxVolumeScale 1, the
// first play has n = 0 and scale 1, a second begun while the first is still counted has n = 1 and
// scale 0.5, a third 1/3. At maxSimultaneousSounds a new play is dropped, not queued.
Routine SoundManager::CRPlaySound(Sound& record, bool autoScaleVolume, float maxVolumeScale) {
    if (!record.clip) co_return;  // a record without a clip (missing from the data) plays nothing
    const int n = record.simultaneousPlayCount;
    if (n >= maxSimultaneousSounds) co_return;
    record.simultaneousPlayCount = n + 1;
    // Lives in the coroutine's frame and is destroyed with it. It must follow the increment: on
    // the early exits above it would take away a count that was never added.
    PlayCountRelease release{&record};

    float volumeScale = maxVolumeScale;
    if (autoScaleVolume && n + 1 > 0) volumeScale /= static_cast<float>(n + 1);
    audioSource.PlayOneShot(record.clip, volumeScale);

    // The count is held for a share of the clip's length. The wait is computed before the routine
    // suspends, so reloading the clip meanwhile does not change it.
    co_await WaitSeconds(PLAY_COUNT_RELEASE_SHARE * record.clip.lengthSeconds);
}

void SoundManager::PlayMusic(Sound& record, float vol, bool loop) {
    bgmSource.clip = record.clip;
    bgmSource.loop = loop;
    bgmSource.volume = vol;
    bgmSource.Play();
}

void SoundManager::PauseMusic() {
    bgmSource.Pause();
}

void SoundManager::ResumeMusic() {
    bgmSource.UnPause();
}

void SoundManager::Stop() {
    bgmSource.Stop();
}

// A missing key, like any stored value other than MUTED, reads as not muted.
bool SoundManager::IsMuted_Sound() const {
    return Prefs::GetInt(MUTE_SOUND_PREF_KEY, UN_MUTED) == MUTED;
}

bool SoundManager::IsMuted_Music() const {
    return Prefs::GetInt(MUTE_MUSIC_PREF_KEY, UN_MUTED) == MUTED;
}

void SoundManager::SetMute_Sound(bool isMuted) {
    audioSource.SetMute(isMuted);
    Prefs::SetInt(MUTE_SOUND_PREF_KEY, isMuted ? MUTED : UN_MUTED);
}

void SoundManager::SetMute_Music(bool isMuted) {
    bgmSource.SetMute(isMuted);
    Prefs::SetInt(MUTE_MUSIC_PREF_KEY, isMuted ? MUTED : UN_MUTED);
}

// Flips the stored choice, not the channel's current state; the two can differ after ToggleMute,
// which sets the channels without writing this key.
void SoundManager::ToggleMute_Sound() {
    Log::Info("[SoundManager] ToggleMute_Sound()");
    const int now = Prefs::GetInt(MUTE_SOUND_PREF_KEY, UN_MUTED) == MUTED ? UN_MUTED : MUTED;
    Prefs::SetInt(MUTE_SOUND_PREF_KEY, now);
    audioSource.SetMute(now == MUTED);
}

void SoundManager::ToggleMute_Music() {
    Log::Info("[SoundManager] ToggleMute_Music()");
    const int now = Prefs::GetInt(MUTE_MUSIC_PREF_KEY, UN_MUTED) == MUTED ? UN_MUTED : MUTED;
    Prefs::SetInt(MUTE_MUSIC_PREF_KEY, now);
    bgmSource.SetMute(now == MUTED);
}

bool SoundManager::IsMuted() const {
    return Prefs::GetInt(MUTE_PREF_KEY, UN_MUTED) == MUTED;
}

void SoundManager::ToggleMute() {
    const bool wasMuted = IsMuted();
    const bool isMuted = !wasMuted;
    Prefs::SetInt(MUTE_PREF_KEY, wasMuted ? UN_MUTED : MUTED);
    // Listeners run after the new value is stored but before the channels change: IsMuted()
    // already gives the new answer, while a channel's mute() can still give the old one.
    MuteStatusChanged.Raise(isMuted);
    audioSource.SetMute(isMuted);
    bgmSource.SetMute(isMuted);
}

namespace {
float StoredVolume(std::string_view key, float fallback) {
    return ClampVolume(Prefs::GetFloat(key, fallback));
}
}  // namespace

float SoundManager::GetVolume_Sound() const {
    return StoredVolume(VOLUME_SOUND_PREF_KEY, PrefDefaults::VOLUME_SOUND);
}

float SoundManager::GetVolume_Music() const {
    return StoredVolume(VOLUME_MUSIC_PREF_KEY, PrefDefaults::VOLUME_MUSIC);
}

void SoundManager::SetVolume_Sound(float volume) {
    // Clamped once and used for both, so the output and the saved value agree.
    const float v = ClampVolume(volume);
    audioSource.SetPlayerVolume(v);
    Prefs::SetFloat(VOLUME_SOUND_PREF_KEY, v);
}

void SoundManager::SetVolume_Music(float volume) {
    const float v = ClampVolume(volume);
    bgmSource.SetPlayerVolume(v);
    Prefs::SetFloat(VOLUME_MUSIC_PREF_KEY, v);
}

// Finds an exact, case-sensitive match. The pointer leads into this manager and is valid only
// while the manager lives; an unknown name gives null.
Sound* SoundManager::Record(std::string_view name) {
    for (const RecordEntry& r : kRecords)
        if (r.name == name) return &(this->*r.field);
    Log::Warning("[SoundManager] Record() no sound record named " + std::string(name));
    return nullptr;
}

const std::vector<std::string_view>& SoundManager::RecordNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const RecordEntry& r : kRecords) out.push_back(r.name);
        return out;
    }();
    return names;
}

// Empties the clips only. simultaneousPlayCount stays, since each routine still waiting will
// subtract one, and a count reset to 0 would then fall below zero.
void SoundManager::ClearRecords() {
    for (const RecordEntry& r : kRecords) (this->*r.field).clip = AudioClip{};
}

// Goes on through the table after a bad entry: that entry silences its own record and the others
// still load. The result is true only when every record got a clip. JSON entries the table does
// not name are ignored without a log line.
bool SoundManager::LoadRecords(const Json& soundsJson, std::string_view fileName) {
    if (!soundsJson.is_object()) {
        LogRecordProblem(fileName, "the top level is not an object; every sound stays silent");
        ClearRecords();
        return false;
    }
    bool complete = true;
    // Indexed by isMusic: 0 is effects, 1 is music. With "effects" absent, one line is logged,
    // every effect stays silent and the music records still load.
    bool sectionReported[2] = {false, false};
    for (const RecordEntry& r : kRecords) {
        Sound& record = this->*r.field;
        // Cleared before any check, so a reload cannot leave an old clip behind for an entry that
        // is now missing or faulty.
        record.clip = AudioClip{};
        const std::string_view sectionName = r.isMusic ? kMusicSection : kEffectsSection;
        const std::string section(sectionName);
        auto sectionIt = soundsJson.find(section);
        if (sectionIt == soundsJson.end() || !sectionIt->is_object()) {
            // One line for the section rather than one per record in it.
            if (!sectionReported[r.isMusic]) {
                LogRecordProblem(fileName, "\"" + section + "\" is missing or not an object");
                sectionReported[r.isMusic] = true;
            }
            complete = false;
            continue;
        }
        const std::string field = section + "." + std::string(r.name);
        auto entry = sectionIt->find(std::string(r.name));
        if (entry == sectionIt->end()) {
            LogRecordProblem(fileName, field + " is missing");
            complete = false;
            continue;
        }
        if (std::optional<AudioClip> clip = ReadClip(*entry, field, fileName))
            record.clip = std::move(*clip);
        else
            complete = false;
    }
    return complete;
}

bool SoundManager::LoadRecordsFromAssets() {
    std::optional<std::string> text = Assets::ReadText(SOUNDS_FILE);
    if (!text) {
        LogRecordProblem(SOUNDS_FILE, "cannot be read; every sound stays silent");
        ClearRecords();
        return false;
    }
    Json doc;
    try {
        // parse throws on malformed text; catching it here turns bad data into silence and a false
        // result instead of an exception in the caller.
        doc = Json::parse(*text);
    } catch (const std::exception& e) {
        LogRecordProblem(SOUNDS_FILE,
                         std::string("not valid JSON (") + e.what() + "); every sound stays silent");
        ClearRecords();
        return false;
    }
    return LoadRecords(doc, SOUNDS_FILE);
}

// Gives the paths in the form LoadRecords uses in its messages, such as "effects.coin" or
// "music.bgm01", in table order.
std::vector<std::string> SoundManager::RecordPaths() {
    std::vector<std::string> paths;
    for (const RecordEntry& r : kRecords)
        paths.push_back(std::string(r.isMusic ? kMusicSection : kEffectsSection) + "." + std::string(r.name));
    return paths;
}

}  // namespace nc
