#include "platform/Log.h"

#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/Markup.h"

namespace nc {
namespace {

// Log lines may arrive from helper threads (web requests, advert callbacks), so the sink and
// the terminal are guarded; the enabled flag is read on every line and kept lock-free.
struct LogState {
    std::atomic<bool> enabled{Log::IsDebugBuild()};
    std::atomic<int> holds{0};
    std::atomic<bool> terminal{true};
    std::mutex mutex;
    std::shared_ptr<const Log::Sink> sink;
};

LogState& State() {
    static LogState state;
    return state;
}

using markup::EqualsIgnoreCase;
using markup::kCloseTag;
using markup::kOpenTag;
using markup::StartsWithIgnoreCase;

constexpr std::string_view kReset = "\x1b[0m";

// The colour names of the mark-up mapped to the nearest of the 16 terminal colours.
struct NamedColour {
    std::string_view name;
    std::string_view escape;
};
constexpr NamedColour kNamedColours[] = {
    {"red", "\x1b[91m"},   {"green", "\x1b[32m"},  {"blue", "\x1b[94m"},    {"yellow", "\x1b[93m"},
    {"cyan", "\x1b[96m"},  {"aqua", "\x1b[96m"},   {"magenta", "\x1b[95m"}, {"white", "\x1b[97m"},
    {"black", "\x1b[30m"}, {"grey", "\x1b[90m"},   {"gray", "\x1b[90m"},    {"orange", "\x1b[33m"},
    {"lime", "\x1b[92m"},  {"purple", "\x1b[35m"}, {"brown", "\x1b[31m"},
};

// The escape for a colour value, or empty when the value names no colour we know.
std::string EscapeFor(std::string_view value) {
    value = markup::Unquoted(value);
    if (!value.empty() && value.front() == '#') {
        uint32_t rgba = 0;
        if (!markup::ParseHexColour(value, rgba)) return {};
        // Terminals have no alpha; the colour itself is shown as 24-bit colour.
        return "\x1b[38;2;" + std::to_string(rgba >> 24) + ";" + std::to_string((rgba >> 16) & 0xff) + ";" +
               std::to_string((rgba >> 8) & 0xff) + "m";
    }
    for (const NamedColour& c : kNamedColours) {
        if (EqualsIgnoreCase(value, c.name)) return std::string(c.escape);
    }
    return {};
}

// Control characters in a line (from a fetched page, a stored value) would reach the terminal
// as commands or forge lines of their own; they are written as \xNN. Tabs are harmless.
void AppendEscaped(std::string& out, char c) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 0x20 && byte != 0x7f) || c == '\t') {
        out += c;
        return;
    }
    constexpr char kHex[] = "0123456789abcdef";
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xf];
}

void WriteToTerminal(LogLevel level, std::string_view line) {
    // Asked per line: stderr may be redirected while the game runs (and is, in tests).
    const bool colour = isatty(STDERR_FILENO) == 1;
    std::string out;
    if (level == LogLevel::Warning) out = "warning: ";
    if (level == LogLevel::Error) out = "error: ";
    out += Log::RenderMarkup(line, colour);
    out += '\n';
    std::fwrite(out.data(), 1, out.size(), stderr);
}

}  // namespace

void Log::Info(std::string_view line) {
    Write(LogLevel::Info, line);
}
void Log::Warning(std::string_view line) {
    Write(LogLevel::Warning, line);
}
void Log::Error(std::string_view line) {
    Write(LogLevel::Error, line);
}

void Log::Write(LogLevel level, std::string_view line) {
    LogState& state = State();
    if (level == LogLevel::Info && !InfoPasses()) return;
    std::shared_ptr<const Sink> sink;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        sink = state.sink;
        if (state.terminal.load(std::memory_order_relaxed)) WriteToTerminal(level, line);
    }
    // Called outside the lock so that a sink may itself log or swap sinks.
    if (sink) (*sink)(level, line);
}

void Log::SetEnabled(bool enabled) {
    State().enabled.store(enabled);
}
bool Log::IsEnabled() {
    return State().enabled.load();
}
bool Log::InfoPasses() {
    const LogState& state = State();
    return state.enabled.load(std::memory_order_relaxed) || state.holds.load(std::memory_order_relaxed) != 0;
}
void Log::HoldOn() {
    State().holds.fetch_add(1);
}
void Log::ReleaseHold() {
    State().holds.fetch_sub(1);
}

bool Log::IsDebugBuild() {
#ifdef NC_DEBUG_BUILD
    return true;
#else
    return false;
#endif
}

void Log::SetTerminalOutput(bool on) {
    State().terminal.store(on);
}

Log::Sink Log::SetSink(Sink sink) {
    LogState& state = State();
    std::shared_ptr<const Sink> next = sink ? std::make_shared<const Sink>(std::move(sink)) : nullptr;
    std::lock_guard<std::mutex> lock(state.mutex);
    std::shared_ptr<const Sink> previous = std::move(state.sink);
    state.sink = std::move(next);
    return previous ? *previous : Sink();
}

std::string Log::Prefix(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    size_t cut = maxBytes;
    // Back off continuation bytes so a multi-byte character is never split.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}

std::string Log::RenderMarkup(std::string_view line, bool colour) {
    std::string out;
    out.reserve(line.size() + 16);
    // Escape in force for each open tag; a tag with an unknown colour keeps the enclosing one.
    std::vector<std::string> open;
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == '<') {
            if (StartsWithIgnoreCase(line, i, kOpenTag)) {
                size_t valueStart = i + kOpenTag.size();
                size_t end = line.find_first_of("<>", valueStart);
                if (end != std::string_view::npos && line[end] == '>' && end > valueStart) {
                    std::string escape = EscapeFor(line.substr(valueStart, end - valueStart));
                    const std::string outer = open.empty() ? std::string() : open.back();
                    if (escape.empty()) escape = outer;
                    if (colour && escape != outer) out += escape;
                    open.push_back(std::move(escape));
                    i = end + 1;
                    continue;
                }
            } else if (StartsWithIgnoreCase(line, i, kCloseTag) && !open.empty()) {
                std::string closed = std::move(open.back());
                open.pop_back();
                if (colour) {
                    std::string outer = open.empty() ? std::string() : open.back();
                    if (closed != outer) {
                        out += kReset;
                        out += outer;
                    }
                }
                i += kCloseTag.size();
                continue;
            }
        }
        AppendEscaped(out, line[i]);
        ++i;
    }
    // An unclosed tag must not bleed its colour into the next line.
    if (colour) {
        for (const std::string& escape : open) {
            if (!escape.empty()) {
                out += kReset;
                break;
            }
        }
    }
    return out;
}

}  // namespace nc
