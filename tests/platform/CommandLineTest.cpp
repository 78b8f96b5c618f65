/*
 * Feeds literal argument lists to CommandLine::Parse and Usage and checks the fields that are
 * filled, the error text and the layout of the help. Parse takes the arguments, the extra flags of
 * the scenes, the object to fill and an error string, and returns false when it refuses something.
 * Every parse gets a new CommandLine, so no value carries over from one to the next. The language
 * checks loop over kGameLanguages and so follow that list when it changes.
 */
#include <gtest/gtest.h>

#include "platform/CommandLine.h"

#include <cctype>
#include <string_view>

#include "platform/DeviceLanguage.h"

namespace nc {
namespace {

TEST(CommandLine, ReadsEveryHostFlag) {
    CommandLine cl;
    std::string err;
    // Stops the test on failure, since the lines below dereference seconds, seed and now, which
    // would be empty.
    ASSERT_TRUE(CommandLine::Parse(
        {"--headless", "--seconds", "3600", "--seed", "42", "--data-dir", "/tmp/x", "--now",
         "2026-12-23T09:30:00", "--lang", "Korean", "--report", "--renderer", "software"},
        {}, cl, err))
        << err;
    EXPECT_TRUE(cl.headless);
    EXPECT_DOUBLE_EQ(*cl.seconds, 3600);
    EXPECT_EQ(*cl.seed, 42u);
    EXPECT_EQ(cl.dataDir, "/tmp/x");
    EXPECT_EQ(cl.now->ToIso8601(), "2026-12-23T09:30:00");
    EXPECT_EQ(cl.lang, "Korean");
    EXPECT_TRUE(cl.report);
    EXPECT_EQ(cl.renderer, "software");
}

TEST(CommandLine, ServicesNamesTheProviderAndIsEmptyWithoutIt) {
    for (const char* provider : {"local", "offline"}) {
        CommandLine cl;
        std::string err;
        ASSERT_TRUE(CommandLine::Parse({"--services", provider}, {}, cl, err)) << err;
        EXPECT_EQ(cl.services, provider);
    }
    CommandLine cl;
    std::string err;
    ASSERT_TRUE(CommandLine::Parse({"--headless"}, {}, cl, err));
    EXPECT_EQ(cl.services, "") << "the host keeps its own";
    EXPECT_NE(CommandLine::Usage({}).find("--services local|offline"), std::string::npos);
}

TEST(CommandLine, ExtraFlagsOfTheScenes) {
    CommandLine cl;
    std::string err;
    // An extra flag is given without its dashes. The bool says whether the next argument is its
    // value: 10 belongs to taps-per-second, while auto-tap stands alone and is only present as a
    // key.
    std::vector<CommandLine::ExtraFlag> extra = {{"taps-per-second", true, ""}, {"auto-tap", false, ""}};
    ASSERT_TRUE(CommandLine::Parse({"--taps-per-second", "10", "--auto-tap"}, extra, cl, err)) << err;
    EXPECT_EQ(cl.extra.at("taps-per-second"), "10");
    EXPECT_EQ(cl.extra.count("auto-tap"), 1u);
}

TEST(CommandLine, LangTakesTheFourteenNamesInAnyCase) {
    for (std::string_view name : kGameLanguages) {
        SCOPED_TRACE(name);
        std::string lower(name);
        // tolower is undefined for negative values, so the char goes through unsigned char first.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        CommandLine cl;
        std::string err;
        ASSERT_TRUE(CommandLine::Parse({"--lang", lower}, {}, cl, err)) << err;
        EXPECT_EQ(cl.lang, name) << "stored as the device names it";
    }
}

TEST(CommandLine, UsageListsTheLanguagesAndNamesEachValueAsItsTextDoes) {
    // The fourth member names the value in the left column. The long flag leaves it out and is
    // shown with V.
    const std::string usage =
        CommandLine::Usage({{"taps-per-second", true, "taps R times a second", "R"},
                            {"auto-tap", false, "keeps auto tap running"},
                            {"a-rather-long-flag-name", true, "its own line"},
                            {"wordy", false, std::string(30, 'w') + " " + std::string(40, 'x')}});
    for (std::string_view name : kGameLanguages) EXPECT_NE(usage.find(name), std::string::npos) << name;
    EXPECT_NE(usage.find("  --taps-per-second R     taps R times a second\n"), std::string::npos) << usage;
    EXPECT_NE(usage.find("  --auto-tap              keeps auto tap running\n"), std::string::npos) << usage;
    // Help texts start after 26 characters. Indent, flag and V take 29 here, so the text moves to
    // a line of its own.
    EXPECT_NE(usage.find("  --a-rather-long-flag-name V\n                          its own line\n"),
              std::string::npos)
        << usage;
    // On one line this would be 26 + 30 + 1 + 40 = 97 characters, over the 92 checked below, so it
    // breaks at the space.
    EXPECT_NE(usage.find("  --wordy                 " + std::string(30, 'w') + "\n" + std::string(26, ' ') +
                         std::string(40, 'x') + "\n"),
              std::string::npos)
        << "a long text goes on under its column";
    EXPECT_NE(usage.find("testcard"), std::string::npos);
    for (size_t start = 0, end; start < usage.size(); start = end + 1) {
        end = usage.find('\n', start);
        EXPECT_LE(end - start, 92u) << usage.substr(start, end - start);
    }
}

TEST(CommandLine, RejectsUnknownFlagsAndMalformedValues) {
    struct Case {
        std::vector<std::string> args;
        std::string errorMentions;
    };
    // Many rows are near misses: 12x starts as a number, month 13 has the right shape, and "Korean
    // " differs by one space. Service names must match in case, unlike the language names.
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"bare"}, "bare"},
        {{"--seconds"}, "needs a value"},
        {{"--seconds", "abc"}, "--seconds"},
        {{"--seconds", "-1"}, "--seconds"},
        {{"--seconds", "inf"}, "--seconds"},
        {{"--seed", "-3"}, "--seed"},
        {{"--seed", "12x"}, "--seed"},
        {{"--now", "2026-13-01T00:00:00"}, "--now"},
        {{"--now", "yesterday"}, "--now"},
        {{"--lang", ""}, "--lang"},
        {{"--lang", "Klingon"}, "Klingon"},
        {{"--lang", "Arabic"}, "ChineseTraditional"},  // the error lists the names it takes
        {{"--lang", "Korean "}, "--lang"},
        {{"--renderer", "vulkan"}, "--renderer"},
        {{"--services", "cloud"}, "local or offline"},
        {{"--services", "Local"}, "local or offline"},
        {{"--services"}, "needs a value"},
    };
    for (const Case& c : cases) {
        CommandLine cl;
        std::string err;
        EXPECT_FALSE(CommandLine::Parse(c.args, {}, cl, err)) << c.args[0];
        EXPECT_NE(err.find(c.errorMentions), std::string::npos) << err;
        EXPECT_EQ(err.find('\n'), std::string::npos) << "one line: " << err;
    }
}

}  // namespace
}  // namespace nc
