/*
 * Checks how log lines are filtered, rendered and delivered. Colour mark-up is either stripped or
 * turned into terminal escape sequences, while a replaceable sink receives the raw line and stderr
 * receives the rendered one. Debug lines pass only while the log is switched on or held, whereas
 * warnings and errors pass regardless of that switch. Sink, switch, holds and terminal output are
 * shared through static calls, so the fixture saves or resets what its tests change.
 */
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/LogCapture.h"

namespace nc {
namespace {

constexpr const char* kRed = "\x1b[91m";
constexpr const char* kBlue = "\x1b[94m";
constexpr const char* kGrey = "\x1b[90m";
constexpr const char* kReset = "\x1b[0m";

// Joins the parts at run time, since named pointers such as kRed cannot be concatenated the way
// adjacent string literals can.
std::string S(std::initializer_list<const char*> parts) {
    std::string out;
    for (const char* p : parts) out += p;
    return out;
}

struct MarkupCase {
    const char* name;
    std::string input;
    std::string plain;
    std::string coloured;
};

TEST(LogTest, RenderMarkupStripsOrColours) {
    // A reset clears the colour entirely, so closing an inner tag must emit the outer colour
    // again, as in the nested case. Tags with an unknown colour vanish without output, and so do
    // their closing tags, which leaves the outer colour running. Hex pairs become decimal, FF8000
    // giving 255;128;0, and a fourth pair is ignored. Control characters other than tab become
    // visible text, so a logged string can neither drive the terminal nor break the line.
    const MarkupCase cases[] = {
        {"named", "<color=red>[GameRecord] Save()</color>", "[GameRecord] Save()",
         S({kRed, "[GameRecord] Save()", kReset})},
        {"text around", "a <color=blue>b</color> c", "a b c", S({"a ", kBlue, "b", kReset, " c"})},
        {"nested restores outer", "<color=blue>a<color=red>b</color>c</color>d", "abcd",
         S({kBlue, "a", kRed, "b", kReset, kBlue, "c", kReset, "d"})},
        {"grey and gray", "<color=grey>a</color><color=gray>b</color>", "ab",
         S({kGrey, "a", kReset, kGrey, "b", kReset})},
        {"case-insensitive", "<COLOR=Red>x</Color>", "x", S({kRed, "x", kReset})},
        {"quoted value", "<color=\"red\">x</color>", "x", S({kRed, "x", kReset})},
        {"hex rgb", "<color=#FF8000>x</color>", "x", S({"\x1b[38;2;255;128;0m", "x", kReset})},
        {"hex rgba", "<color=#0a0B0cFF>x</color>", "x", S({"\x1b[38;2;10;11;12m", "x", kReset})},
        {"unknown name", "<color=chartreuse>x</color>", "x", "x"},
        {"bad hex", "<color=#12345>x</color><color=#GG0000>y</color>", "xy", "xy"},
        {"unknown keeps outer", "<color=red>a<color=bogus>b</color>c</color>", "abc",
         S({kRed, "abc", kReset})},
        {"unclosed is reset at end", "<color=red>x", "x", S({kRed, "x", kReset})},
        {"not mark-up", "a < b > c <b>bold</b>", "a < b > c <b>bold</b>", "a < b > c <b>bold</b>"},
        {"stray close kept", "x</color>", "x</color>", "x</color>"},
        {"empty value kept", "<color=>x", "<color=>x", "<color=>x"},
        {"unterminated tag kept", "<color=red x", "<color=red x", "<color=red x"},
        {"utf-8 passes", "<color=red>골드 獲得</color>", "골드 獲得", S({kRed, "골드 獲得", kReset})},
        {"escape sequence in text", "a\x1b[2Jb", "a\\x1b[2Jb", "a\\x1b[2Jb"},
        {"control characters in colour", "<color=red>\r\n\x07\x7f</color>", "\\x0d\\x0a\\x07\\x7f",
         S({kRed, "\\x0d\\x0a\\x07\\x7f", kReset})},
        {"tab kept", "a\tb", "a\tb", "a\tb"},
    };
    for (const MarkupCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Log::RenderMarkup(c.input, false), c.plain);
        EXPECT_EQ(Log::RenderMarkup(c.input, true), c.coloured);
    }
}

// The limit and the reported size count bytes, not characters, and the size is that of the whole
// text. The added suffix does not count towards the limit.
TEST(LogTest, PrefixCutsLongTextAtACharacterBoundary) {
    EXPECT_EQ(Log::Prefix("short", 8), "short");
    EXPECT_EQ(Log::Prefix("abcdefghij", 4), "abcd... (10 bytes)");
    // "골" is three bytes: a cut inside it backs off to before it.
    EXPECT_EQ(Log::Prefix("ab골드", 4), "ab... (8 bytes)");
}

TEST(LogTest, NamedColoursAllRender) {
    const char* names[] = {"red",  "green", "blue",   "yellow", "cyan", "magenta", "white", "black",
                           "grey", "gray",  "orange", "lime",   "aqua", "purple",  "brown"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const std::string line = std::string("<color=") + name + ">x</color>";
        const std::string out = Log::RenderMarkup(line, true);
        // Searching backwards from position 0 can match only at the start. An unknown name would
        // render as a bare x and fail both checks.
        EXPECT_EQ(out.rfind("\x1b[", 0), 0u) << "starts with an escape";
        EXPECT_NE(out.find("x\x1b[0m"), std::string::npos);
    }
}

// Collects what reaches the sink in _lines, with debug lines switched on at the start of each
// test.
class LogSinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        _wasEnabled = Log::IsEnabled();
        Log::SetEnabled(true);
        // The line is copied into a string because a view need not stay valid after the call
        // returns.
        _previous = Log::SetSink(
            [this](LogLevel level, std::string_view line) { _lines.emplace_back(level, std::string(line)); });
    }
    // The sink installed in SetUp captures this, so it must be replaced before the fixture is
    // destroyed. GoogleTest also runs this after a failed assertion, so a test that stops early
    // still leaves the log as it was for the next one.
    void TearDown() override {
        Log::SetSink(_previous);
        Log::SetEnabled(_wasEnabled);
        Log::SetTerminalOutput(false);
    }
    bool _wasEnabled = true;
    // Whatever sink was installed before the test; it may be empty.
    Log::Sink _previous;
    std::vector<std::pair<LogLevel, std::string>> _lines;
};

// The sink gets the mark-up untouched; stripping and colouring apply only to terminal output.
TEST_F(LogSinkTest, SinkReceivesLevelAndRawLine) {
    Log::Info("<color=blue>[GameManager] SaveData()</color>");
    Log::Warning("w");
    Log::Error("e");
    Log::Write(LogLevel::Warning, "direct");
    const std::vector<std::pair<LogLevel, std::string>> expected = {
        {LogLevel::Info, "<color=blue>[GameManager] SaveData()</color>"},
        {LogLevel::Warning, "w"},
        {LogLevel::Error, "e"},
        {LogLevel::Warning, "direct"},
    };
    EXPECT_EQ(_lines, expected);
}

// The switch acts ahead of both outputs: the dropped line appears neither on stderr nor in the
// sink.
TEST_F(LogSinkTest, DisabledLogDropsDebugLinesButKeepsWarningsAndErrors) {
    Log::SetEnabled(false);
    EXPECT_FALSE(Log::IsEnabled());
    Log::SetTerminalOutput(true);
    ::testing::internal::CaptureStderr();
    Log::Info("dropped");
    Log::Warning("careful");
    Log::Error("broken");
    const std::string err = ::testing::internal::GetCapturedStderr();
    Log::SetTerminalOutput(false);
    EXPECT_EQ(err, "warning: careful\nerror: broken\n");
    const std::vector<std::pair<LogLevel, std::string>> expected = {{LogLevel::Warning, "careful"},
                                                                    {LogLevel::Error, "broken"}};
    EXPECT_EQ(_lines, expected);
    Log::SetEnabled(true);
    Log::Info("kept");
    // Two lines are left from the disabled phase, so the kept line is the third, and the size must
    // be confirmed before index 2 is read.
    ASSERT_EQ(_lines.size(), 3u);
    EXPECT_EQ(_lines[2].second, "kept");
}

// Holds are counted, so two HoldOn calls need two ReleaseHold calls. An unbalanced hold would let
// debug lines through in later tests, as TearDown does not release any.
TEST_F(LogSinkTest, AHoldKeepsDebugLinesOnUntilTheLastHoldEnds) {
    Log::SetEnabled(false);
    Log::HoldOn();
    Log::HoldOn();
    Log::SetEnabled(false);  // as the game manager does in a release build
    EXPECT_FALSE(Log::IsEnabled()) << "the switch itself is reported as set";
    EXPECT_TRUE(Log::InfoPasses()) << "a held log still passes debug lines";
    Log::Info("held twice");
    Log::ReleaseHold();
    Log::Info("held once");
    Log::ReleaseHold();
    EXPECT_FALSE(Log::InfoPasses());
    Log::Info("dropped");
    ASSERT_EQ(_lines.size(), 2u);
    EXPECT_EQ(_lines[0].second, "held twice");
    EXPECT_EQ(_lines[1].second, "held once");
}

TEST_F(LogSinkTest, TheTestCaptureSeesDebugLinesWhileItLivesAndRestoresTheSink) {
    Log::SetEnabled(false);
    {
        LogCapture capture;
        // Switching off again after the capture was built shows that it keeps debug lines on by
        // more than setting the switch once.
        Log::SetEnabled(false);
        Log::Info("seen");
        EXPECT_TRUE(capture.HasInfo("seen"));
        EXPECT_TRUE(_lines.empty()) << "the capture took the sink's place";
    }
    // The switch is still off and the capture no longer keeps debug lines on, so this line is
    // dropped, while the warning below shows that the fixture's sink is back.
    Log::Info("dropped once the capture is gone");
    Log::Warning("back to the first sink");
    ASSERT_EQ(_lines.size(), 1u);
    EXPECT_EQ(_lines[0].second, "back to the first sink");
}

TEST_F(LogSinkTest, SetSinkReturnsThePreviousOne) {
    int calls = 0;
    // From here mine holds the fixture's sink, which is needed to put it back twice below.
    Log::Sink mine = Log::SetSink([&calls](LogLevel, std::string_view) { ++calls; });
    ASSERT_TRUE(mine);
    Log::Info("to the counter");
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(_lines.empty());
    Log::Sink counter = Log::SetSink(mine);
    ASSERT_TRUE(counter);
    // The returned sink still works when called directly. It captures calls by reference, so the
    // count goes from 1 to 2 without passing through the log.
    counter(LogLevel::Info, "x");
    EXPECT_EQ(calls, 2);
    Log::Info("back");
    ASSERT_EQ(_lines.size(), 1u);
    // An empty sink removes capturing altogether.
    Log::SetSink({});
    Log::Info("nobody");
    EXPECT_EQ(_lines.size(), 1u);
    // Does two things at once: the returned sink must be empty, and the fixture's own sink is
    // installed again.
    EXPECT_FALSE(Log::SetSink(mine));
}

// Captured stderr is redirected to a file, so the mark-up is stripped instead of coloured.
// Warnings and errors gain a prefix there, but info lines do not.
TEST_F(LogSinkTest, TerminalGetsPrefixedPlainLinesWhenNotATerminal) {
    Log::SetTerminalOutput(true);
    ::testing::internal::CaptureStderr();
    Log::Info("<color=red>[A] B()</color>");
    Log::Warning("<color=#FFFF00>careful</color>");
    Log::Error("broken");
    const std::string err = ::testing::internal::GetCapturedStderr();
    Log::SetTerminalOutput(false);
    EXPECT_EQ(err, "[A] B()\nwarning: careful\nerror: broken\n");
    EXPECT_EQ(_lines.size(), 3u);  // the sink still sees every line
}

TEST_F(LogSinkTest, TerminalOffWritesNothing) {
    Log::SetTerminalOutput(false);
    ::testing::internal::CaptureStderr();
    // Uses an error because the debug switch cannot drop it, so silence here can come only from
    // the terminal setting.
    Log::Error("quiet");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace nc
