// The executable's command line, shared by every host.
//
//   --headless            no window, no audio; fixed 60 fps steps
//   --seconds S           run S seconds of game time, then quit as a player closing the game
//   --seed N              seed of the one random generator
//   --data-dir DIR        where the preference store lives
//   --now YYYY-MM-DDTHH:MM:SS   the device's local time at start (advances with game time)
//   --lang NAME           the device language the host reports: one of the game's fourteen
//                         ("Korean", "English", ...; DeviceLanguage.h), any case
//   --report              print one JSON object describing the game state at exit
//   --scene NAME          start in another scene (developer scenes)
//   --screenshot FILE     render, write the last frame as PNG, exit (with --seconds)
//   --frame-stats         draw the frame-time overlay
//   --renderer R          auto (the default: software drawing when the machine has no GPU),
//                         software or gpu
//   --restore-backup      put the newest good store backup in place, then exit
//   --export-save FILE    write the saved game's cloud record, then exit ("-": stdout)
//   --import-save FILE    apply a cloud record to the saved game, then exit ("-": stdin)
//   --services local|offline   the game services: the profile on this machine, or one that
//                         never reaches them (the headless default is the tests' stand-in)
//   --help
//
// Scenes may add flags of their own through Extra (name, takes a value); parsing rejects
// unknown flags and malformed values with a one-line message.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/LocalTime.h"

namespace nc {

struct CommandLine {
    bool headless = false;
    std::optional<double> seconds;
    std::optional<uint64_t> seed;
    std::string dataDir;
    std::optional<LocalDateTime> now;
    std::string lang;
    bool report = false;
    std::string scene;
    std::string screenshot;
    bool frameStats = false;
    std::string renderer = "auto";  // auto, software or gpu
    bool help = false;
    bool restoreBackup = false;
    std::string exportSave;  // the file the record goes to ("-": standard output)
    std::string importSave;  // the file a record comes from ("-": standard input)
    std::string services;    // "local", "offline", or "" for the host's own
    // Values of extra flags, by flag name without dashes ("" for switches).
    std::map<std::string, std::string> extra;

    struct ExtraFlag {
        std::string name;  // without the leading dashes
        bool takesValue;
        std::string help;
        std::string valueName = "V";  // the value's name in the help, which the help text uses
    };

    // Returns false with a one-line error for unknown flags and malformed values.
    static bool Parse(const std::vector<std::string>& args, const std::vector<ExtraFlag>& extraFlags,
                      CommandLine& out, std::string& error);
    static std::string Usage(const std::vector<ExtraFlag>& extraFlags);
};

}  // namespace nc
