// Collects the log lines written while it is alive, for tests that check what the game logs.
// It keeps debug lines on meanwhile: release builds switch them off, and so does the game
// manager when a main scene is made.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Log.h"

namespace nc {

class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture() {
        Log::HoldOn();
        _previous = Log::SetSink([this](LogLevel level, std::string_view text) {
            lines.push_back({level, std::string(text)});
        });
    }
    ~LogCapture() {
        Log::SetSink(std::move(_previous));
        Log::ReleaseHold();
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // A line of that level reading exactly `text`.
    bool Has(std::string_view text, LogLevel level) const {
        for (const Line& l : lines)
            if (l.level == level && l.text == text) return true;
        return false;
    }
    bool HasInfo(std::string_view text) const { return Has(text, LogLevel::Info); }
    bool HasWarning(std::string_view text) const { return Has(text, LogLevel::Warning); }
    bool HasError(std::string_view text) const { return Has(text, LogLevel::Error); }

    // Lines of that level holding every one of the pieces.
    int Count(LogLevel level, std::initializer_list<std::string_view> pieces) const {
        int n = 0;
        for (const Line& l : lines) {
            if (l.level != level) continue;
            bool all = true;
            for (std::string_view p : pieces) all = all && l.text.find(p) != std::string::npos;
            n += all ? 1 : 0;
        }
        return n;
    }
    // The texts of the lines of one level, in order.
    std::vector<std::string> Texts(LogLevel level) const {
        std::vector<std::string> out;
        for (const Line& l : lines)
            if (l.level == level) out.push_back(l.text);
        return out;
    }

    // The texts of all lines, in order.
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const Line& l : lines) out.push_back(l.text);
        return out;
    }

    std::vector<Line> lines;

private:
    Log::Sink _previous;
};

}  // namespace nc
