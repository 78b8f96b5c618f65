/*
 * Keeps one player's name, saved games, scores and achievement progress as files in a folder, and
 * hands results back through callbacks posted to the main thread queue. The file work is done
 * before the callback is posted, so only the answer waits for a later frame. Requests for saves,
 * scores and achievements depend on _signedIn: signed out, they answer with a failure or an empty
 * list. Opening or selecting a save stores an entry in _open under a new id; reads and commits
 * must present that id with the same filename, and a successful commit removes it. The second
 * provider keeps no state and posts failures.
 */
#include "platform/LocalGameServices.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/AtomicFile.h"
#include "platform/LocalTime.h"
#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "platform/ServiceScreens.h"
#include "platform/World.h"

namespace nc {

namespace {

using nlohmann::json;

constexpr const char* kProfileFile = "profile.json";
constexpr const char* kScoresFile = "scores.json";
constexpr const char* kAchievementsFile = "achievements.json";
constexpr const char* kSaveSuffix = ".save";
// The read limit for the JSON files that go through ReadObject; saved games have their own, larger
// one.
constexpr size_t kMaxSmallFileBytes = 1024 * 1024;

// The queue of the world current at the call; null (said) when there is none.
std::shared_ptr<MainThreadQueue> AnswerQueue(std::string_view who) {
    // The result is a shared pointer, so a caller that holds on to it, as Authenticate does across
    // the name dialogue, keeps the queue itself alive.
    if (World* world = World::Current()) return world->mainThreadQueue();
    Log::Warning("[" + std::string(who) + "] no frame loop to answer on: the answer is dropped");
    return nullptr;
}

// The queue is looked up now, not when the answer runs. Without a world the callback is destroyed
// unrun, so a requester gets no answer at all rather than a late one.
void Answer(std::string_view who, std::function<void()> answer) {
    if (auto queue = AnswerQueue(who)) queue->Post(std::move(answer));
}

// JSON text that never throws: a string that is not UTF-8 is written with replacement characters.
std::string Dump(const json& j) {
    // An indent of -1 puts the whole value on one line, and JSON escapes a newline inside a
    // string. CommitSavedGame relies on both: the first raw newline of a saved game must be the
    // end of its header.
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The code points of UTF-8 text, or nullopt when it is not UTF-8 (overlong forms and
// surrogates included).
std::optional<std::vector<char32_t>> DecodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra;
        char32_t cp;
        // The high bits of the lead byte give the number of continuation bytes; the remaining bits
        // begin the code point. A stray continuation byte matches none of the patterns and ends in
        // nullopt.
        if (lead < 0x80) {
            extra = 0, cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, cp = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, cp = lead & 0x07;
        } else {
            return std::nullopt;
        }
        // The last byte of the sequence must lie inside the text. A lone 0xC3 at the end has i + 1
        // equal to the size and is refused before anything past the end is read.
        if (i + extra >= text.size()) return std::nullopt;
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0) != 0x80) return std::nullopt;
            // Each continuation byte adds six bits: 0xC3 0xA9 starts as 3 and becomes 3 * 64 +
            // 0x29 = 233, which is U+00E9.
            cp = (cp << 6) | (c & 0x3F);
        }
        // The smallest code point that needs this many extra bytes, indexed by extra. 0xC0 0x80
        // decodes to 0, below the 0x80 that a two-byte form must reach, so it is refused as
        // overlong.
        static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kLeast[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

}  // namespace

// --- the local provider ------------------------------------------------------------------------

LocalGameServices::LocalGameServices(std::string folder) : _folder(std::move(folder)) {
    // Needs _folder, which is already set here. A stored name makes the player signed in before
    // Initialize is called.
    LoadProfile();
}

// Releasing _alive expires the weak pointers held by posted sign-in answers and by the name
// dialogue; that is how they learn not to touch the provider.
LocalGameServices::~LocalGameServices() = default;

// Typed names and the one read back from the profile both pass through here, so a name edited in
// the file meets the same rules as one from the dialogue.
std::optional<std::string> LocalGameServices::CleanDisplayName(std::string_view typed) {
    constexpr std::string_view kSpace = " \t\r\n";
    const size_t first = typed.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return std::nullopt;
    // Both ends are trimmed at once: for two spaces, "Ann" and a space, first is 2 and the last
    // kept index is 4, so 4 - 2 + 1 = 3 bytes remain. Spaces inside the name stay.
    typed = typed.substr(first, typed.find_last_not_of(kSpace) - first + 1);
    const auto points = DecodeUtf8(typed);
    // The limit counts code points, not bytes: sixteen characters of three bytes each pass
    // although they take 48 bytes.
    if (!points || points->empty() || points->size() > kMaxNameCharacters) return std::nullopt;
    // Refuses the ASCII controls, DEL and the range 0x80 to 0x9F. A tab between two words is
    // caught here, since trimming removes whitespace at the ends alone.
    for (char32_t cp : *points)
        if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return std::nullopt;
    return std::string(typed);
}

// The dot is excluded as well as path separators, because VersionsOf splits a file name into game
// and tag at the first dot. An empty name is refused too; there it would mean every game.
bool LocalGameServices::IsPlainName(std::string_view name) {
    if (name.empty()) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-';
    });
}

// The error code is tested rather than the return value, because create_directories also returns
// false when the folder already exists.
bool LocalGameServices::MakeFolder(std::string& error) const {
    std::error_code ec;
    std::filesystem::create_directories(_folder, ec);
    if (!ec) return true;
    error = "cannot make the folder \"" + _folder + "\": " + ec.message();
    return false;
}

// Renames the file so that later reads find it missing and start afresh. The new ending also hides
// a saved game from VersionsOf, which looks for names that end in the save suffix.
void LocalGameServices::SetAside(const std::string& path, std::string_view why) {
    std::error_code ec;
    std::string aside = path + ".damaged";
    // Looks for a free name, ".damaged", then ".damaged-2", ".damaged-3" and so on, so a file kept
    // earlier is not replaced by the rename. If exists itself fails it returns false and the
    // search stops.
    for (int n = 2; std::filesystem::exists(aside, ec); ++n) aside = path + ".damaged-" + std::to_string(n);
    std::filesystem::rename(path, aside, ec);
    if (ec)
        Log::Warning("[LocalGameServices] \"" + path + "\" " + std::string(why) + "; it is skipped");
    else
        Log::Warning("[LocalGameServices] \"" + path + "\" " + std::string(why) + "; it is kept as \"" +
                     aside + "\" and skipped");
}

// Returns an object in every case, so callers can search and index it directly; they cannot tell a
// missing file from an unreadable or damaged one. A failed read leaves the file in place, while
// content that was read but is no object is set aside.
json LocalGameServices::ReadObject(std::string_view file) {
    const std::string path = PathOf(file);
    std::string text, error;
    switch (ReadWholeFile(path, kMaxSmallFileBytes, text, error)) {
        case FileRead::Missing:
            return json::object();
        case FileRead::Failed:
            Log::Warning("[LocalGameServices] " + error);
            return json::object();
        case FileRead::Read:
            break;
    }
    // With exceptions off, a syntax error gives a discarded value, which is not an object. The one
    // test below therefore covers broken text as well as valid JSON of another kind, such as an
    // array.
    json j = json::parse(text, nullptr, false);
    if (!j.is_object()) {
        SetAside(path, "is not a JSON object");
        return json::object();
    }
    return j;
}

// The folder comes first because the write needs it. If it cannot be made, the write is not tried
// and error tells about the folder.
bool LocalGameServices::WriteObject(std::string_view file, const json& object, std::string& error) const {
    return MakeFolder(error) && WriteFileAtomically(PathOf(file), Dump(object), error);
}

// --- the player --------------------------------------------------------------------------------

void LocalGameServices::LoadProfile() {
    json profile = ReadObject(kProfileFile);
    // Covers a missing file, one already dealt with by ReadObject, and a plain "{}", which stays
    // where it is. The player is then signed out with no name, and the first Authenticate asks for
    // one.
    if (profile.empty()) return;
    const auto name = profile.find("name");
    std::optional<std::string> clean;
    // A missing name, a value that is not a string and a name that breaks the rules all leave
    // clean empty and share the path below.
    if (name != profile.end() && name->is_string()) clean = CleanDisplayName(name->get<std::string>());
    if (!clean) {
        SetAside(PathOf(kProfileFile), "holds no display name");
        return;
    }
    // A returning player is signed in silently, as a platform that remembers the account.
    _name = *clean;
    _signedIn = true;
}

// Reads no file and leaves the sign-in as the constructor set it. Of the stored config,
// OpenSavedGame consults enableSavedGames.
void LocalGameServices::Initialize(const GameServicesConfig& config) {
    _config = config;
    Log::Info("[LocalGameServices] Initialize() in \"" + _folder + "\"" +
              (_signedIn ? ", signed in as \"" + _name + "\"" : ", signed out"));
}

// There are three ways through: a known name succeeds without a dialogue, no installed screen
// fails, and otherwise the player is asked. IsAuthenticated does not turn true inside this call
// but when the posted answer runs.
void LocalGameServices::Authenticate(Done done) {
    // Taken before anything else, so that no dialogue opens when its answer would have nowhere to
    // go.
    auto queue = AnswerQueue("LocalGameServices");
    if (!queue) return;
    std::weak_ptr<bool> alive = _alive;
    if (!_name.empty()) {
        queue->Post([this, alive, done = std::move(done)] {
            // The callback runs even if the provider is gone by then; only the write to its member
            // depends on alive.
            if (alive.lock()) _signedIn = true;
            if (done) done(true);
        });
        return;
    }
    IServiceScreens* screens = ServiceScreens::Get();
    if (!screens) {
        Log::Warning("[LocalGameServices] Authenticate() no sign-in screen to ask for a name: not signed in");
        queue->Post([done = std::move(done)] {
            if (done) done(false);
        });
        return;
    }
    // Every sign-in asked for while the dialogue is open waits for its one answer.
    _waitingForName.push_back(std::move(done));
    // The callback is queued before this test, so a second request made during the dialogue joins
    // the list instead of opening another one.
    if (_asking) return;
    // Set before the screen is called: the handler clears it, and if the screen answered at once,
    // setting it afterwards would leave it true with no dialogue open.
    _asking = true;
    // The queue captured is that of the request that opened the dialogue; everyone who joined
    // later is answered through it too.
    screens->AskDisplayName([this, alive, queue](std::optional<std::string> typed) {
        if (!alive.lock()) return;
        std::vector<Done> waiting;
        // Empties the member list and clears _asking together, so a request made from now on
        // starts a new round and is not mixed with the callbacks being answered.
        waiting.swap(_waitingForName);
        _asking = false;
        bool ok = false;
        // A cancelled dialogue and an unusable name both end with ok false for everyone waiting;
        // the player is not asked again until the next Authenticate.
        if (!typed) {
            Log::Info("[LocalGameServices] Authenticate() the player cancelled the sign-in");
        } else if (auto name = CleanDisplayName(*typed); !name) {
            Log::Warning("[LocalGameServices] Authenticate() \"" + Log::Prefix(*typed, 64) +
                         "\" is not a display name (1 to 16 characters, no control characters)");
        } else {
            ok = true;
            // From here Authenticate takes its known-name path. A failed write does not undo the
            // sign-in; it just means that the next start finds no stored name.
            _name = *name;
            std::string error;
            if (!WriteObject(kProfileFile, json{{"name", _name}}, error))
                Log::Error("[LocalGameServices] Authenticate() the name is kept for this run only: " + error);
        }
        // The flag turns first and the callbacks follow in the order of the requests, so code
        // inside them already sees IsAuthenticated as true.
        queue->Post([this, alive, ok, waiting = std::move(waiting)] {
            if (alive.lock() && ok) _signedIn = true;
            for (const Done& d : waiting)
                if (d) d(ok);
        });
    });
}

// The name stays in memory, hidden by LocalPlayerName while signed out. Games already open keep
// their entries in _open, but reads and commits on them fail until the player signs in again.
void LocalGameServices::SignOut() {
    // For this run only: the profile stays, so the next sign-in does not ask again.
    _signedIn = false;
}

// --- saved games -------------------------------------------------------------------------------

std::optional<LocalGameServices::Version> LocalGameServices::ReadVersionHeader(const std::string& path,
                                                                               std::string* bytes) {
    // Reads the whole file even when just the header is wanted, because the header's size is
    // checked against the bytes behind it. The caller passes null for bytes to get the header
    // alone; on failure bytes is left untouched.
    std::string text, error;
    switch (ReadWholeFile(path, kMaxSavedGameBytes, text, error)) {
        case FileRead::Missing:
            Log::Warning("[LocalGameServices] \"" + path + "\" is gone");
            return std::nullopt;
        case FileRead::Failed:
            Log::Warning("[LocalGameServices] " + error + "; it is skipped");
            return std::nullopt;
        case FileRead::Read:
            break;
    }
    const size_t end = text.find('\n');
    // Without a newline the header becomes a null value, every field lookup gives null, and the
    // test below fails before it reaches the arithmetic on end.
    json header = end == std::string::npos ? json() : json::parse(text.substr(0, end), nullptr, false);
    // Every field present and of its type; anything else is a torn or foreign file.
    const auto field = [&](const char* key) {
        // The contains test must come first: indexing a non-const JSON object with an absent key
        // would insert it.
        return header.is_object() && header.contains(key) ? &header[key] : nullptr;
    };
    const json *played = field("playedTimeSeconds"), *modified = field("lastModifiedMicros"),
               *size = field("bytes"), *description = field("description");
    // The stored size must equal what follows the newline: with the newline at 20 and 24 bytes in
    // all, 24 - 20 - 1 = 3 bytes belong to the game. A file cut short fails here. The type tests
    // come first so that the size can be read as a number.
    if (!played || !played->is_number() || !modified || !modified->is_number_integer() || !size ||
        !size->is_number_unsigned() || !description || !description->is_string() ||
        size->get<uint64_t>() != text.size() - end - 1) {
        SetAside(path, "is not a whole saved game");
        return std::nullopt;
    }
    Version v;
    v.path = path;
    // The name comes from the file, not from the header, and ends at the first dot:
    // "slot1.laptop.save" gives "slot1". The paths come from VersionsOf, so there is a dot to
    // find.
    v.meta.filename = std::filesystem::path(path).filename().string();
    v.meta.filename.resize(v.meta.filename.find('.'));
    v.meta.playedTimeSeconds = played->get<double>();
    v.meta.lastModifiedMicros = modified->get<int64_t>();
    v.meta.description = description->get<std::string>();
    if (bytes) *bytes = text.substr(end + 1);
    return v;
}

// An empty filename stands for every game in the folder. Each matching file is read and checked,
// and damaged ones are set aside on the way, so this lookup can rename files.
std::vector<LocalGameServices::Version> LocalGameServices::VersionsOf(std::string_view filename) {
    std::vector<Version> versions;
    std::error_code ec;
    // Paths are gathered first and read afterwards, because reading may rename a file and that
    // should not happen in the middle of the directory walk.
    std::vector<std::string> paths;
    // With the error code overload a folder that does not exist yet gives an empty walk instead of
    // an exception, hence no versions.
    for (const auto& entry : std::filesystem::directory_iterator(_folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() <= std::string_view(kSaveSuffix).size() || !name.ends_with(kSaveSuffix)) continue;
        const std::string stem = name.substr(0, name.size() - std::string_view(kSaveSuffix).size());
        // "slot1.laptop.save" has the stem "slot1.laptop", split into game "slot1" and tag
        // "laptop". "slot1.save" has no dot in its stem, and substr with npos then takes all of it
        // as the game.
        const size_t dot = stem.find('.');
        const std::string game = stem.substr(0, dot);
        if (!IsPlainName(game) || (!filename.empty() && game != filename)) continue;
        // The tag must be a plain name too, so a stem with two dots, such as "a.b.c", is passed
        // over.
        if (dot != std::string::npos && !IsPlainName(std::string_view(stem).substr(dot + 1))) continue;
        paths.push_back(entry.path().string());
    }
    std::sort(paths.begin(), paths.end());  // the directory's order is no order
    for (const std::string& path : paths)
        if (auto v = ReadVersionHeader(path, nullptr)) versions.push_back(std::move(*v));
    return versions;
}

void LocalGameServices::OpenSavedGame(std::string_view filename, SavedGameDataSource,
                                      SavedGameConflictStrategy strategy, Opened done) {
    // Moves done into the answer, so it can be used once; each use returns at once. The path that
    // succeeds moves done itself at the end.
    auto fail = [&](SavedGameStatus status) {
        Answer("LocalGameServices", [status, done = std::move(done)] {
            if (done) done(status, SavedGame{});
        });
    };
    // The order of these checks decides the status: a signed-out player gets AuthenticationError
    // even for a bad name, and a bad name is reported before disabled saved games.
    if (!_signedIn) return fail(SavedGameStatus::AuthenticationError);
    if (!IsPlainName(filename)) {
        Log::Warning("[LocalGameServices] OpenSavedGame() \"" + Log::Prefix(filename, 64) +
                     "\" is not a plain name (A-Z, a-z, 0-9, _ and - only)");
        return fail(SavedGameStatus::BadInputError);
    }
    if (!_config.enableSavedGames) {
        Log::Warning("[LocalGameServices] OpenSavedGame() saved games were not enabled");
        return fail(SavedGameStatus::InternalError);
    }
    std::vector<Version> versions = VersionsOf(filename);
    // A game with no file yet opens successfully with no version, and a first commit can then
    // create it.
    Opening opening{std::string(filename), std::nullopt};
    if (!versions.empty()) {
        // Play time first, the later save among equals; or the later save, the longer play among equals.
        auto before = [strategy](const Version& a, const Version& b) {
            // Each pair holds one field of both versions, not two fields of one. With a at 100
            // seconds and stamp 5, and b at 90 seconds and stamp 9, UseLongestPlaytime picks a;
            // any other strategy picks b.
            const auto time = std::pair(a.meta.lastModifiedMicros, b.meta.lastModifiedMicros);
            const auto play = std::pair(a.meta.playedTimeSeconds, b.meta.playedTimeSeconds);
            if (strategy == SavedGameConflictStrategy::UseLongestPlaytime)
                return play.first != play.second ? play.first < play.second : time.first < time.second;
            return time.first != time.second ? time.first < time.second : play.first < play.second;
        };
        // Among complete equals max_element keeps the first, and VersionsOf sorts by path, so the
        // choice does not depend on directory order.
        opening.version = *std::max_element(versions.begin(), versions.end(), before);
        if (versions.size() > 1)
            Log::Info("[LocalGameServices] OpenSavedGame() " + std::to_string(versions.size()) +
                      " versions of \"" + opening.filename + "\": \"" + opening.version->path + "\" is kept");
    }
    SavedGame meta = opening.version ? opening.version->meta : SavedGame{};
    // Fills in the name for a game without a version. Ids start at 1, which leaves 0 for a game
    // that is not open, and each open gets its own even for the same name. The metadata is copied
    // out before opening is moved into the map.
    meta.filename = opening.filename;
    meta.openId = _nextOpenId++;
    _open[meta.openId] = std::move(opening);
    Answer("LocalGameServices", [meta, done = std::move(done)] {
        if (done) done(SavedGameStatus::Success, meta);
    });
}

// Reads the picked version from the disk again rather than from memory, with the same checks as at
// the open. A game that was never written gives Success and no bytes. The game stays open
// afterwards.
void LocalGameServices::ReadSavedGame(const SavedGame& game, Read done) {
    SavedGameStatus status = SavedGameStatus::Success;
    std::string bytes;
    // An id that was closed by a commit or never handed out is not found; the filename must also
    // match the one recorded at the open.
    const auto open = _open.find(game.openId);
    if (!_signedIn) {
        status = SavedGameStatus::AuthenticationError;
    } else if (open == _open.end() || open->second.filename != game.filename) {
        Log::Warning("[LocalGameServices] ReadSavedGame() \"" + Log::Prefix(game.filename, 64) +
                     "\" is not open");
        status = SavedGameStatus::BadInputError;
    } else if (open->second.version && !ReadVersionHeader(open->second.version->path, &bytes)) {
        status = SavedGameStatus::InternalError;  // it changed under the open game (said)
    }
    Answer("LocalGameServices",
           [status, bytes = std::vector<uint8_t>(bytes.begin(), bytes.end()), done = std::move(done)] {
               if (done) done(status, bytes);
           });
}

// Writes the game under its untagged name, then removes the other versions and closes the open
// entry. When the write fails the entry stays and the caller gets its game back with the id
// intact, so the commit can be tried again.
void LocalGameServices::CommitSavedGame(const SavedGame& game, const SavedGameUpdate& update,
                                        std::vector<uint8_t> bytes, Committed done) {
    auto answer = [&](SavedGameStatus status, SavedGame meta) {
        Answer("LocalGameServices", [status, meta = std::move(meta), done = std::move(done)] {
            if (done) done(status, meta);
        });
    };
    const auto open = _open.find(game.openId);
    if (!_signedIn) return answer(SavedGameStatus::AuthenticationError, game);
    if (open == _open.end() || open->second.filename != game.filename) {
        Log::Warning("[LocalGameServices] CommitSavedGame() \"" + Log::Prefix(game.filename, 64) +
                     "\" is not open");
        return answer(SavedGameStatus::BadInputError, SavedGame{});
    }
    // Starts from the version that was opened, so a description or play time that the update does
    // not set keeps its stored value.
    SavedGame meta = open->second.version ? open->second.version->meta : SavedGame{};
    meta.filename = open->second.filename;
    if (update.setDescription) meta.description = update.description;
    if (update.setPlayedTime) meta.playedTimeSeconds = update.playedTimeSeconds;
    meta.lastModifiedMicros = LocalTime::Now().ToMicros();
    meta.openId = 0;  // a commit closes the game
    // These are the four fields that ReadVersionHeader demands, with the same names and types. The
    // size is unsigned, as its check requires.
    const json header = {{"playedTimeSeconds", meta.playedTimeSeconds},
                         {"lastModifiedMicros", meta.lastModifiedMicros},
                         {"description", meta.description},
                         {"bytes", bytes.size()}};
    std::string text = Dump(header) + "\n";
    text.append(bytes.begin(), bytes.end());
    const std::string path = PathOf(meta.filename + kSaveSuffix);
    std::string error;
    if (!MakeFolder(error) || !WriteFileAtomically(path, text, error)) {
        Log::Warning("[LocalGameServices] CommitSavedGame() " + error);
        return answer(SavedGameStatus::InternalError, game);
    }
    // Only now that the new version is on the disk do the others go.
    for (const Version& v : VersionsOf(meta.filename)) {
        // Compares file names rather than paths, so the file just written is recognised however
        // the directory walk spells the folder.
        if (std::filesystem::path(v.path).filename() == meta.filename + kSaveSuffix) continue;
        std::error_code ec;
        // A failed removal is ignored; that file remains a further version, weighed again at the
        // next open.
        std::filesystem::remove(v.path, ec);
    }
    // Done last, because the metadata came from this entry and the failure paths above must leave
    // it open.
    _open.erase(open);
    answer(SavedGameStatus::Success, meta);
}

void LocalGameServices::ShowSelectSavedGameUI(std::string_view, int, bool, bool, Opened done) {
    // No picker on the desktop: the newest saved game of the folder is the choice.
    SavedGameStatus status = SavedGameStatus::Success;
    // Stays empty, with no open id, when the player is signed out or there is nothing to choose.
    SavedGame meta;
    if (!_signedIn) {
        status = SavedGameStatus::AuthenticationError;
    } else {
        std::vector<Version> versions = VersionsOf("");
        // Compares versions of all games by their last change alone; play time and the conflict
        // strategies have no part here.
        auto newest =
            std::max_element(versions.begin(), versions.end(), [](const Version& a, const Version& b) {
                return a.meta.lastModifiedMicros < b.meta.lastModifiedMicros;
            });
        if (newest == versions.end()) {
            Log::Info("[LocalGameServices] ShowSelectSavedGameUI() there is no saved game to choose");
            status = SavedGameStatus::InternalError;
        } else {
            meta = newest->meta;
            // The choice is registered just as OpenSavedGame does it, so the caller can read or
            // commit the result without opening it again.
            meta.openId = _nextOpenId++;
            _open[meta.openId] = Opening{meta.filename, *newest};
            Log::Info("[LocalGameServices] ShowSelectSavedGameUI() chose \"" + newest->path + "\"");
        }
    }
    Answer("LocalGameServices", [status, meta, done = std::move(done)] {
        if (done) done(status, meta);
    });
}

// --- leaderboards and achievements --------------------------------------------------------------

void LocalGameServices::ReportScore(std::string_view leaderboardId, int64_t score, Done done) {
    bool ok = _signedIn;
    if (ok) {
        json scores = ReadObject(kScoresFile);
        const std::string id(leaderboardId);
        const auto best = scores.find(id);
        // With 500 stored, another 500 writes nothing and 501 replaces it. A first score is kept
        // whatever its sign, and an entry that is not an integer is replaced.
        if (best == scores.end() || !best->is_number_integer() || best->get<int64_t>() < score) {
            scores[id] = score;
            std::string error;
            ok = WriteObject(kScoresFile, scores, error);
            if (!ok) Log::Warning("[LocalGameServices] ReportScore() " + error);
        }
    }
    Answer("LocalGameServices", [ok, done = std::move(done)] {
        if (done) done(ok);
    });
}

void LocalGameServices::LoadScores(std::string_view leaderboardId, LeaderboardStart, int rowCount,
                                   LeaderboardCollection, LeaderboardTimeSpan, Scores done) {
    // The desktop knows one player: a board has the local player's best or nothing.
    std::vector<LeaderboardScore> rows;
    // A signed-out player, a row count of zero or less and a board without an integer score all
    // give the same empty list.
    if (_signedIn && rowCount > 0) {
        json scores = ReadObject(kScoresFile);
        const auto best = scores.find(std::string(leaderboardId));
        if (best != scores.end() && best->is_number_integer()) {
            LeaderboardScore row;
            row.rank = 1;
            row.userId = kUserId;
            row.leaderboardId = leaderboardId;
            row.value = best->get<int64_t>();
            row.formattedValue = std::to_string(row.value);
            row.userName = _name;
            rows.push_back(std::move(row));
        }
    }
    Answer("LocalGameServices", [rows = std::move(rows), done = std::move(done)] {
        if (done) done(rows);
    });
}

void LocalGameServices::ReportProgress(std::string_view achievementId, double percent, Done done) {
    bool ok = _signedIn && std::isfinite(percent);
    if (_signedIn && !ok) Log::Warning("[LocalGameServices] ReportProgress() the progress is not a number");
    // Zero or negative progress is accepted and answered with true, but no entry is made for it.
    if (ok && percent > 0) {
        json achievements = ReadObject(kAchievementsFile);
        // Indexing creates a null entry for a new id, turned into an object below. This changes
        // the copy in memory; the file stays as it was unless progress has risen.
        json& entry = achievements[std::string(achievementId)];
        if (!entry.is_object()) entry = json::object();
        const auto stored = entry.find("percent");
        const double before = stored != entry.end() && stored->is_number() ? stored->get<double>() : 0.0;
        // Progress never falls and stops at 100: with 40 stored, a report of 25 gives 40 and
        // writes nothing, while 130 gives 100. Once 100 is stored nothing can exceed it, so the
        // unlock time is not written again.
        const double now = std::max(before, std::min(percent, 100.0));
        if (now > before) {
            entry["percent"] = now;
            // When it was unlocked is the wall clock's time, kept from the first report of 100.
            if (now >= 100) entry["unlockedMicros"] = LocalTime::Now().ToMicros();
            std::string error;
            ok = WriteObject(kAchievementsFile, achievements, error);
            if (!ok) Log::Warning("[LocalGameServices] ReportProgress() " + error);
        }
    }
    Answer("LocalGameServices", [ok, done = std::move(done)] {
        if (done) done(ok);
    });
}

void LocalGameServices::LoadAchievements(Achievements done) {
    std::vector<AchievementState> states;
    if (_signedIn) {
        const json achievements = ReadObject(kAchievementsFile);
        for (const auto& [id, entry] : achievements.items()) {
            // Entries of another shape are left out of the answer, but the file is not changed or
            // set aside for them.
            if (!entry.is_object()) continue;
            const auto percent = entry.find("percent");
            if (percent == entry.end() || !percent->is_number()) continue;
            AchievementState state;
            state.id = id;
            state.percent = std::clamp(percent->get<double>(), 0.0, 100.0);
            // Derived from the progress rather than from the presence of an unlock time, so an
            // entry at 100 without a valid time still counts as unlocked.
            state.unlocked = state.percent >= 100;
            const auto when = entry.find("unlockedMicros");
            if (state.unlocked && when != entry.end() && when->is_number_integer())
                state.unlockedMicros = when->get<int64_t>();
            states.push_back(std::move(state));
        }
    }
    Answer("LocalGameServices", [states = std::move(states), done = std::move(done)] {
        if (done) done(states);
    });
}

// Calls the screen directly, without the queue, and does not look at the sign-in; the same goes
// for the achievements below.
void LocalGameServices::ShowLeaderboardUI() {
    if (IServiceScreens* screens = ServiceScreens::Get())
        screens->ShowLeaderboards();
    else
        Log::Warning("[LocalGameServices] ShowLeaderboardUI() no leaderboard screen is installed");
}

void LocalGameServices::ShowAchievementsUI() {
    if (IServiceScreens* screens = ServiceScreens::Get())
        screens->ShowAchievements();
    else
        Log::Warning("[LocalGameServices] ShowAchievementsUI() no achievement screen is installed");
}

// --- offline -----------------------------------------------------------------------------------

void OfflineGameServices::Authenticate(Done done) {
    Log::Info("[OfflineGameServices] Authenticate() the game services are out of reach");
    Answer("OfflineGameServices", [done = std::move(done)] {
        if (done) done(false);
    });
}

// The game handed out has no open id. TimeoutError is the status of all saved game requests here.
void OfflineGameServices::OpenSavedGame(std::string_view, SavedGameDataSource, SavedGameConflictStrategy,
                                        Opened done) {
    Answer("OfflineGameServices", [done = std::move(done)] {
        if (done) done(SavedGameStatus::TimeoutError, SavedGame{});
    });
}

void OfflineGameServices::ReadSavedGame(const SavedGame&, Read done) {
    Answer("OfflineGameServices", [done = std::move(done)] {
        if (done) done(SavedGameStatus::TimeoutError, {});
    });
}

// Hands the caller's own game back; it is copied into the answer because the reference may be gone
// when the callback runs.
void OfflineGameServices::CommitSavedGame(const SavedGame& game, const SavedGameUpdate&, std::vector<uint8_t>,
                                          Committed done) {
    Answer("OfflineGameServices", [game, done = std::move(done)] {
        if (done) done(SavedGameStatus::TimeoutError, game);
    });
}

// Forwards to OpenSavedGame for its failure answer. The arguments are placeholders which that
// method ignores.
void OfflineGameServices::ShowSelectSavedGameUI(std::string_view, int, bool, bool, Opened done) {
    OpenSavedGame({}, SavedGameDataSource::ReadNetworkOnly, SavedGameConflictStrategy::UseMostRecentlySaved,
                  std::move(done));
}

void OfflineGameServices::ReportScore(std::string_view, int64_t, Done done) {
    Answer("OfflineGameServices", [done = std::move(done)] {
        if (done) done(false);
    });
}

// Shares the false answer of ReportScore; the empty board id and zero score are not used there.
void OfflineGameServices::ReportProgress(std::string_view, double, Done done) {
    ReportScore({}, 0, std::move(done));
}

void OfflineGameServices::ShowLeaderboardUI() {
    Log::Warning("[OfflineGameServices] ShowLeaderboardUI() the game services are out of reach");
}

void OfflineGameServices::ShowAchievementsUI() {
    Log::Warning("[OfflineGameServices] ShowAchievementsUI() the game services are out of reach");
}

}  // namespace nc
