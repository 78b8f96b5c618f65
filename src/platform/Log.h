// The game's log.
//
// Lines carry the game's colour mark-up ("<color=red>[GameRecord] Save()</color>"); on a
// terminal the mark-up is rendered as ANSI colours, on other output it is stripped, control
// characters of the text are escaped, and sinks always receive the line as written. Debug lines (Info) are on
// in debug builds and off otherwise (the game manager switches them at start-up); warnings and errors are
// always written, so a player of a release build still sees what went wrong. A sink can be installed to
// capture lines, which the tests use to check the exact texts.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace nc {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view line)>;

    static void Info(std::string_view line);
    static void Warning(std::string_view line);
    static void Error(std::string_view line);
    static void Write(LogLevel level, std::string_view line);

    // Debug lines are dropped while disabled (sinks see none either); warnings and errors pass.
    static void SetEnabled(bool enabled);
    static bool IsEnabled();
    // While held (the holds nest), debug lines pass whatever SetEnabled says: a test that reads
    // the log holds it, because the game switches the log off in the middle of a scene build.
    // IsEnabled still reports the switch.
    static void HoldOn();
    static void ReleaseHold();
    // Whether a debug line would be written now (enabled or held): a caller that builds a line
    // at every hit checks this first, so a release build does not allocate lines nobody reads.
    static bool InfoPasses();
    // Debug builds start enabled, others disabled.
    static bool IsDebugBuild();

    // Whether enabled lines also go to stderr (with colours when stderr is a terminal).
    static void SetTerminalOutput(bool on);

    // Installs a capturing sink (empty function removes it). Returns the previous one.
    static Sink SetSink(Sink sink);

    // At most maxBytes of text (cut at a character boundary) for a line that quotes outside
    // input, with the full length noted when it was cut: "abc... (4096 bytes)".
    static std::string Prefix(std::string_view text, size_t maxBytes);

    // "<color=red>x</color>" -> ANSI escapes when colour is true, or plain "x" when false.
    // Control characters of the line itself (escapes, newlines; not tabs) come out as \xNN.
    static std::string RenderMarkup(std::string_view line, bool colour);
};

}  // namespace nc
