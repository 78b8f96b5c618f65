/*
 * Turns the program's arguments into a CommandLine record and builds the help text that describes
 * them. Parse walks the arguments once, left to right, matching the built-in options first and
 * then the caller's ExtraFlag list, and stops at the first error with a message for the user. It
 * only records what was asked for: nothing here opens a file or starts a scene. Usage takes the
 * same ExtraFlag list, so giving both the same one keeps the help in step with what is accepted.
 * The small helpers above them do the strict number parsing and the line wrapping.
 */
#include "platform/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "platform/DeviceLanguage.h"

namespace nc {

namespace {

// Accepts the text only if strtod consumes it to the end, so "5s" fails. errno is cleared first
// because strtod sets it on a range error but never resets it, and an old error would reject a
// good number. The isfinite test is needed because strtod also reads "inf" and "nan". `out` may be
// overwritten even when the result is false.
bool ParseDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    return errno == 0 && end && *end == '\0' && std::isfinite(out);
}

// Wrapped help texts get kHelpWidth - kHelpColumn = 66 characters a line, as the indent takes the
// first 26.
constexpr size_t kHelpColumn = 26;  // where the help texts start
constexpr size_t kHelpWidth = 92;   // the longest help line

// Text broken at spaces into lines of at most `width` characters, each line after the first
// starting with `indent`.
std::string Wrap(std::string_view text, size_t width, const std::string& indent) {
    // `width` doesn't count the indent, and the first line gets none, so the caller must already
    // stand at the right column.
    std::string out, line;
    while (!text.empty()) {
        const size_t space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        text = space == std::string_view::npos ? std::string_view{} : text.substr(space + 1);
        // The 1 is the joining space. With width 7, "aa bbb cc" first gives "aa bbb" (2 + 1 + 3 =
        // 6), then "cc" would make 9 and starts a new line. A word longer than the width is never
        // split: it gets a line to itself and overruns.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            out += line + "\n" + indent;
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += word;
    }
    // The last line is still pending when the loop ends; empty text gives an empty result.
    return out + line;
}

// "Korean, Japanese, ..., Thai".
std::string LanguageList() {
    // Both the --lang error and the help text use this, so a change to kGameLanguages shows up in
    // both.
    std::string out;
    for (std::string_view name : kGameLanguages) out += (out.empty() ? "" : ", ") + std::string(name);
    return out;
}

// The digits are checked by hand because strtoull would skip leading spaces and accept a minus
// sign, wrapping "-1" to a huge value. What remains for errno to catch is overflow, such as a
// 21-digit number with no leading zeros.
bool ParseUnsigned(const std::string& s, uint64_t& out) {
    if (s.empty() || s[0] == '-' || s[0] == '+') return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoull(s.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0';
}

}  // namespace

// Returns false with `error` set at the first bad argument; `out` then still holds the options
// read before it. On success `error` is left as it was. A repeated option takes its last value.
bool CommandLine::Parse(const std::vector<std::string>& args, const std::vector<ExtraFlag>& extraFlags,
                        CommandLine& out, std::string& error) {
    out = CommandLine{};
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the option's value and moves the loop index past it, so it
        // isn't read as an option itself. The value is taken even if it starts with "--". `a`
        // stays bound to the option, so messages written afterwards still name it.
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
        // Names are compared whole: "--seed=5" isn't split at the equals sign, so a value has to
        // be a separate argument.
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--report") {
            out.report = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad option later on still fails the call.
            out.help = true;
        } else if (a == "--restore-backup") {
            out.restoreBackup = true;
        } else if (a == "--export-save" || a == "--import-save") {
            if (!value(v)) return false;
            if (v.empty()) {
                error = a + " expects a file (\"-\" for standard " +
                        (a == "--export-save" ? "output" : "input") + ")";
                return false;
            }
            (a == "--export-save" ? out.exportSave : out.importSave) = v;
        } else if (a == "--services") {
            if (!value(v)) return false;
            if (v != "local" && v != "offline") {
                error = "--services expects local or offline, got '" + v + "'";
                return false;
            }
            out.services = v;
        } else if (a == "--frame-stats") {
            out.frameStats = true;
        } else if (a == "--renderer") {
            if (!value(v)) return false;
            if (v != "auto" && v != "software" && v != "gpu") {
                error = "--renderer expects auto, software or gpu, got '" + v + "'";
                return false;
            }
            out.renderer = v;
        } else if (a == "--seconds") {
            if (!value(v)) return false;
            double d;
            if (!ParseDouble(v, d) || d < 0) {
                error = "--seconds expects a number of seconds of zero or more, got '" + v + "'";
                return false;
            }
            out.seconds = d;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            uint64_t n;
            if (!ParseUnsigned(v, n)) {
                error = "--seed expects a non-negative integer, got '" + v + "'";
                return false;
            }
            out.seed = n;
        } else if (a == "--data-dir") {
            if (!value(v)) return false;
            if (v.empty()) {
                error = "--data-dir expects a folder";
                return false;
            }
            out.dataDir = v;
        } else if (a == "--now") {
            if (!value(v)) return false;
            auto t = LocalDateTime::ParseIso8601(v);
            if (!t) {
                error = "--now expects a local time as YYYY-MM-DDTHH:MM:SS, got '" + v + "'";
                return false;
            }
            out.now = *t;
        } else if (a == "--lang") {
            if (!value(v)) return false;
            const auto name = GameLanguageNamed(v);
            if (!name) {
                error = "--lang expects one of " + LanguageList() + "; got '" + v + "'";
                return false;
            }
            // Stores the name the lookup returned, not the text as typed.
            out.lang = std::string(*name);
        } else if (a == "--scene") {
            if (!value(v)) return false;
            // Any text is accepted here; the name isn't checked against a list of scenes.
            out.scene = v;
        } else if (a == "--screenshot") {
            if (!value(v)) return false;
            if (v.empty()) {
                error = "--screenshot expects a file name";
                return false;
            }
            out.screenshot = v;
        } else {
            // Reached only when no built-in option matched, so an extra flag can't replace a
            // built-in of the same name. Extra names are listed without the leading "--".
            bool known = false;
            if (a.rfind("--", 0) == 0) {
                std::string name = a.substr(2);
                for (const ExtraFlag& f : extraFlags) {
                    if (f.name != name) continue;
                    known = true;
                    if (f.takesValue) {
                        if (!value(v)) return false;
                        out.extra[name] = v;
                    } else {
                        // A flag without a value is marked by its key being present in the map.
                        out.extra[name] = "";
                    }
                }
            }
            if (!known) {
                error = "unknown option '" + a + "' (see --help)";
                return false;
            }
        }
    }
    return true;
}

std::string CommandLine::Usage(const std::vector<ExtraFlag>& extraFlags) {
    // The literal before the wrapped language list ends in the spaces of the help column, since
    // Wrap leaves its first line unindented. These literals are laid out by hand and don't follow
    // kHelpColumn if it changes.
    std::string u =
        "usage: ninechests [options]\n"
        "  --headless              run without a window or audio, at a fixed 60 fps step\n"
        "  --seconds S             run S seconds of game time, then quit (the game saves)\n"
        "  --seed N                seed of the random generator\n"
        "  --data-dir DIR          where the saved game lives (default $NINECHESTS_DATA_DIR, else\n"
        "                          $XDG_DATA_HOME/ninechests, else ~/.local/share/ninechests; an\n"
        "                          empty folder starts a fresh game; headless runs without it keep\n"
        "                          everything in memory and start a fresh game)\n"
        "  --now YYYY-MM-DDTHH:MM:SS   the device's local time at start\n"
        "  --lang NAME             the device language, one of:\n"
        "                          " +
        Wrap(LanguageList(), kHelpWidth - kHelpColumn, std::string(kHelpColumn, ' ')) +
        "\n"
        "  --report                print the game state as one JSON object at exit\n"
        "  --restore-backup        put the newest good backup of the data folder in place of the\n"
        "                          store (the store is kept beside it) and exit\n"
        "  --export-save FILE      write the saved game as its cloud text record to FILE (\"-\" for\n"
        "                          standard output) and exit\n"
        "  --import-save FILE      apply a cloud text record from FILE (\"-\" for standard input)\n"
        "                          to the saved game, keeping the current one as a backup record\n"
        "                          first, and exit\n"
        "  --services local|offline   the game services: local keeps the player's name, saved\n"
        "                          games and scores on this machine (under the data folder;\n"
        "                          headless runs need --data-dir for it), offline fails every\n"
        "                          request; a window uses local unless told\n"
        "  --scene NAME            start in another scene: \"testcard\" shows a line of every\n"
        "                          language and the drawing (with --screenshot to check a setup)\n"
        "  --screenshot FILE       write the last frame as a PNG and exit\n"
        "  --frame-stats           show frame times in the window\n"
        "  --renderer R            how the window draws: auto (the default: the GPU when the\n"
        "                          machine has one, else software drawing), software or gpu\n"
        "  --help                  this text\n";
    for (const ExtraFlag& f : extraFlags) {
        // A left part of up to 25 characters is padded to column 26, which leaves at least one
        // space before the text: "  --x N" is 7 characters and gets 19 spaces.
        std::string left = "  --" + f.name + (f.takesValue ? " " + f.valueName : "");
        // A long left column puts the text on a line of its own.
        if (left.size() < kHelpColumn)
            left.resize(kHelpColumn, ' ');
        else
            left += "\n" + std::string(kHelpColumn, ' ');
        u += left + Wrap(f.help, kHelpWidth - kHelpColumn, std::string(kHelpColumn, ' ')) + "\n";
    }
    return u;
}

}  // namespace nc
