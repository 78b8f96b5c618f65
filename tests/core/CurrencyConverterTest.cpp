/*
 * Checks how an amount held as decimal text is written out for each language: cut into fours with
 * unit words for Korean, Japanese and the two Chinese scripts, or into threes with commas, and
 * optionally an M, B or T, for the others. The form tests call one rule directly with tables of
 * input and expected text. The dispatch tests instead write System_Language to the fixture's
 * memory store and see which rule the general entry points pick. The converter is one shared
 * object, so the stored language is the only state the tests vary between its calls.
 */
#include "core/CurrencyConverter.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "platform/BigInteger.h"
#include "platform/Prefs.h"
#include "support/AllocationCounter.h"

namespace nc {
namespace {

struct FormatCase {
    std::string_view input;
    std::string_view expected;
};

// Plain function pointers rather than pointers to members: GCC 12's -fsanitize=undefined
// miscompiles a member-pointer call through the fixture's reference.
using Formatter = std::string (*)(std::string_view);

// These four wrappers share one signature, so a table row can name the language's form to call.
// They go to the single instance because a plain function has no fixture to take the converter
// from.
std::string Korea(std::string_view s) {
    return CurrencyConverter::Instance().GetCurrencyString_Korea(s);
}
std::string Japan(std::string_view s) {
    return CurrencyConverter::Instance().GetCurrencyString_Japan(s);
}
std::string Chinese(std::string_view s) {
    return CurrencyConverter::Instance().GetCurrencyString_Chinese(s);
}
std::string ChineseTraditional(std::string_view s) {
    return CurrencyConverter::Instance().GetCurrencyString_Chinese_Traditional(s);
}

class CurrencyConverterTest : public ::testing::Test {
protected:
    // The language is read through Prefs, so the store has to be installed before a test asks for
    // a language-dependent form.
    void SetUp() override { Prefs::Install(&_store); }
    // The store is a member of the fixture and dies with it, so the global pointer is cleared
    // first.
    void TearDown() override { Prefs::Install(nullptr); }

    MemoryPrefStore _store;
    const CurrencyConverter& _converter = CurrencyConverter::Instance();
};

TEST_F(CurrencyConverterTest, InstanceIsTheSingleConverter) {
    EXPECT_EQ(&CurrencyConverter::Instance(), &CurrencyConverter::Instance());
}

// --- myriad rule ---------------------------------------------------------------------------

TEST_F(CurrencyConverterTest, KoreanMyriadForm) {
    // Groups of four are cut from the right, so the first group may be short: 12345678901 becomes
    // 123, 4567 and 8901. A group of zeros shows neither digits nor unit word, and the currency
    // sign closes the text even when the lowest groups are left out. The 22-digit row cuts into
    // 12, 3456, 7890, 1234, 5678 and 9012, of which the last two are not shown.
    const FormatCase cases[] = {
        {"0", "0원"},
        {"7", "7원"},
        {"1234", "1234원"},
        {"0012", "0012원"},  // four characters or fewer are kept as they are
        {"12345", "1만 2345원"},
        {"10000", "1만원"},
        {"100000000", "1억원"},
        {"100000001", "1억 1원"},
        {"12345678901", "123억 4567만 8901원"},
        {"1000000000000", "1조원"},
        {"1234567890123456789012", "12해 3456경 7890조 1234억원"},
        // Only the top four groups show; leading zeros inside a group go.
        {"12345678901234567", "1경 2345조 6789억 123만원"},
        // Empty groups still count toward the four, so 5678 is dropped.
        {"10000000012345678", "1경 1234만원"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.input));
        EXPECT_EQ(_converter.GetCurrencyString_Korea(c.input), c.expected);
    }
}

// The cutting is the same as in Korean; only the unit words and the closing sign change. The
// 100000001 row shows that an empty middle group is skipped here too, without leaving a double
// space.
TEST_F(CurrencyConverterTest, OtherMyriadLanguagesUseTheirUnitsAndSigns) {
    struct Case {
        Formatter format;
        std::string_view input;
        std::string_view expected;
    };
    const Case cases[] = {
        {Japan, "1234", "1234円"},
        {Japan, "12345678901", "123億 4567万 8901円"},
        {Japan, "100000001", "1億 1円"},
        {Chinese, "1234", "1234元"},
        {Chinese, "12345678901", "123亿 4567万 8901元"},
        {Chinese, "10000", "1万元"},
        {ChineseTraditional, "1234", "1234元"},
        {ChineseTraditional, "12345678901", "123億 4567萬 8901元"},
        {ChineseTraditional, "1234567890123456789012", "12垓 3456京 7890兆 1234億元"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.input));
        EXPECT_EQ(c.format(c.input), c.expected);
    }
}

// Each power 10^(4(i+1)) must read as "1" and the i-th unit word, for all twelve words.
TEST_F(CurrencyConverterTest, EveryUnitWordNamesItsPowerOfTenThousand) {
    using Words = std::array<std::string_view, 12>;
    struct Case {
        Formatter format;
        Words words;
        std::string_view sign;
    };
    const Case cases[] = {
        {Korea, {"만", "억", "조", "경", "해", "자", "양", "구", "간", "정", "재", "극"}, "원"},
        {Japan, {"万", "億", "兆", "京", "垓", "枾", "穰", "溝", "澗", "正", "載", "極"}, "円"},
        {Chinese, {"万", "亿", "兆", "京", "垓", "枾", "穰", "溝", "澗", "正", "載", "極"}, "元"},
        {ChineseTraditional, {"萬", "億", "兆", "京", "垓", "枾", "穰", "溝", "澗", "正", "載", "極"}, "元"},
    };
    for (const auto& c : cases) {
        for (std::size_t i = 0; i < c.words.size(); ++i) {
            // For i = 0 this is 10000, one group above the lowest, and for i = 11 it is a 1 with
            // 48 zeros. All groups below the top are empty, so the text is just the 1, the word
            // and the sign, and a word in the wrong place of its table shows at once.
            const std::string amount = "1" + std::string(4 * (i + 1), '0');
            SCOPED_TRACE(amount);
            EXPECT_EQ(c.format(amount), "1" + std::string(c.words[i]) + std::string(c.sign));
        }
    }
}

// The sixth word of the Chinese-script tables is U+67BE, a character easily swapped for a
// look-alike.
TEST_F(CurrencyConverterTest, SixthChineseScriptUnitIsU67BE) {
    // Spelled as its three UTF-8 bytes, so the expectation does not depend on which of the similar
    // characters was typed into the source.
    constexpr std::string_view kU67BE = "\xE6\x9E\xBE";
    // Index 5 is the sixth word, since the tables start at 10^4 with index 0.
    EXPECT_EQ(_converter.unit_ja[5], kU67BE);
    EXPECT_EQ(_converter.unit_ch[5], kU67BE);
    EXPECT_EQ(_converter.unit_cht[5], kU67BE);
}

// Past 10^48 there is no further unit word: the top group takes every digit above it.
TEST_F(CurrencyConverterTest, MyriadBeyondTheLastUnitCountsInTheLastUnit) {
    // Nine groups of 5678, which sit below the four groups shown for the sixty-digit amount. If
    // one of them leaked into the result, its digits would be easy to recognize.
    const std::string tail36 = "567856785678567856785678567856785678";
    const FormatCase cases[] = {
        {"1000000000000000000000000000000000000000000000000", "1극원"},          // 49 digits
        {"1000000000000000000000000000000000000000000000000000", "1000극원"},    // 52 digits
        {"10000000000000000000000000000000000000000000000000000", "10000극원"},  // 53 digits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.input));
        EXPECT_EQ(_converter.GetCurrencyString_Korea(c.input), c.expected);
    }
    // The last unit stands for 10^48, so the top group takes 60 - 48 = 12 digits. The next three
    // groups, 3456, 7890 and 1234, follow with the three units below it, and the 36 digits of the
    // tail are dropped.
    const std::string sixty =
        "123456789012"
        "345678901234" +
        tail36;
    ASSERT_EQ(sixty.size(), 60u);
    EXPECT_EQ(_converter.GetCurrencyString_Korea(sixty), "123456789012극 3456재 7890정 1234간원");
    EXPECT_EQ(_converter.GetCurrencyString_Japan(sixty), "123456789012極 3456載 7890正 1234澗円");

    // Far past the unit table the same arithmetic holds: 500 - 48 leaves 452 digits in the top
    // group, then three groups of four.
    const std::string huge(500, '9');
    EXPECT_EQ(_converter.GetCurrencyString_Chinese(huge),
              std::string(452, '9') + "極 9999載 9999正 9999澗元");
}

// --- comma rules ---------------------------------------------------------------------------

TEST_F(CurrencyConverterTest, EnglishCommaForm) {
    // Groups of three are cut from the right and, unlike in the myriad form, none is dropped. The
    // row of 28 digits starts a tenth group, one more than the 27-digit row fills.
    const FormatCase cases[] = {
        {"0", "0"},
        {"12", "12"},
        {"123", "123"},
        {"1234", "1,234"},
        {"123456", "123,456"},
        {"1000000", "1,000,000"},
        {"12345678901", "12,345,678,901"},
        {"123456789012345678901234567", "123,456,789,012,345,678,901,234,567"},  // nine groups
        // Beyond nine groups every group still shows, so the amount keeps its size.
        {"1000000000000000000000000000", "1,000,000,000,000,000,000,000,000,000"},
        {"123456789012345678901234567890", "123,456,789,012,345,678,901,234,567,890"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.input));
        EXPECT_EQ(_converter.GetCurrencyString_English(c.input), c.expected);
    }
}

TEST_F(CurrencyConverterTest, CompactCommaForm) {
    struct Case {
        int unitSize;
        std::string_view input;
        std::string_view expected;
    };
    // With unit size u, up to u digits are written with plain commas. Up to u + 3 digits the last
    // six are cut and M is added, up to u + 6 the last nine go for B, and beyond that the last
    // twelve go for T. For u = 6, 12345678901 has eleven digits, so nine are cut and 12 B remains;
    // for u = 9 the same amount is still in the M range and gives 12,345 M. The cut drops digits
    // without rounding, as 999999999 giving 999 M shows.
    const Case cases[] = {
        {6, "5", "5"},
        {6, "999", "999"},
        {6, "123456", "123,456"},
        {6, "999999", "999,999"},  // exactly u digits: commas, no suffix
        {6, "1000000", "1 M"},     // u + 1 digits
        {6, "1234567", "1 M"},
        {6, "100000000", "100 M"},
        {6, "999999999", "999 M"},
        {6, "1000000000", "1 B"},
        {6, "12345678901", "12 B"},
        {6, "999999999999", "999 B"},
        {6, "1000000000000", "1 T"},
        {6, "1234567890123456", "1,234 T"},
        {9, "12", "12"},
        {9, "100000000", "100,000,000"},
        {9, "999999999", "999,999,999"},
        {9, "1000000000", "1,000 M"},
        {9, "12345678901", "12,345 M"},
        {9, "999999999999", "999,999 M"},
        {9, "1000000000000", "1,000 B"},
        {9, "999999999999999", "999,999 B"},
        {9, "1000000000000000", "1,000 T"},
        {9, "1234567890123456789012", "1,234,567,890 T"},
        {9, "123456789012345678901234567890", "123,456,789,012,345,678 T"},
        // Ten kept groups: all of them show.
        {9, "1234567890123456789012345678901234567890", "1,234,567,890,123,456,789,012,345,678 T"},
        // No overflow in the thresholds for an absurd unit size.
        {2147483647, "1234", "1,234"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.input) + " u=" + std::to_string(c.unitSize));
        EXPECT_EQ(_converter.GetCurrencyString_English_UI(c.input, c.unitSize), c.expected);
    }
}

// --- malformed input ---------------------------------------------------------------------

TEST_F(CurrencyConverterTest, TextThatIsNotPlainDigitsIsStillCutIntoGroups) {
    // The text is cut by character position and nothing is parsed as a number. Empty text leaves
    // only the sign, and in -12345 the minus counts as a character, giving the groups -1 and 2345.
    EXPECT_EQ(_converter.GetCurrencyString_Korea(""), "원");
    EXPECT_EQ(_converter.GetCurrencyString_Korea("abcdefgh"), "abcd만 efgh원");
    EXPECT_EQ(_converter.GetCurrencyString_Korea("-12345"), "-1만 2345원");
    // Five zeros cut into 0 and 0000, and both groups lose all their zeros, so only the sign is
    // left. A single 0 is short enough to be kept as it is.
    EXPECT_EQ(_converter.GetCurrencyString_Korea("00000"), "원");
    EXPECT_EQ(_converter.GetCurrencyString_English(""), "");
    EXPECT_EQ(_converter.GetCurrencyString_English("-1234"), "-1,234");
    EXPECT_EQ(_converter.GetCurrencyString_English("abcdefg"), "a,bcd,efg");
    EXPECT_EQ(_converter.GetCurrencyString_English_UI("", 9), "");
    // Seven characters exceed the unit size of 6, so the last six are cut for M and the letter is
    // all that remains.
    EXPECT_EQ(_converter.GetCurrencyString_English_UI("x234567", 6), "x M");
}

// --- language dispatch -----------------------------------------------------------------------

TEST_F(CurrencyConverterTest, LanguagePreferenceSelectsTheForm) {
    struct Case {
        const char* language;  // nullptr: the key is missing
        std::string_view full;
        std::string_view uiA;
        std::string_view uiB;
    };
    const std::string_view amount = "12345678901";
    // The myriad languages give the same text from all three entry points. The comma form differs:
    // with this amount form A matches a unit size of 6 and form B one of 9. An unknown, empty or
    // missing language falls back to the comma form.
    const Case cases[] = {
        {"Korean", "123억 4567만 8901원", "123억 4567만 8901원", "123억 4567만 8901원"},
        {"Japanese", "123億 4567万 8901円", "123億 4567万 8901円", "123億 4567万 8901円"},
        {"ChineseSimplified", "123亿 4567万 8901元", "123亿 4567万 8901元", "123亿 4567万 8901元"},
        {"ChineseTraditional", "123億 4567萬 8901元", "123億 4567萬 8901元", "123億 4567萬 8901元"},
        {"English", "12,345,678,901", "12 B", "12,345 M"},
        {"French", "12,345,678,901", "12 B", "12,345 M"},
        {"Klingon", "12,345,678,901", "12 B", "12,345 M"},
        {"", "12,345,678,901", "12 B", "12,345 M"},
        {nullptr, "12,345,678,901", "12 B", "12,345 M"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language ? c.language : "(missing)");
        // Clears the previous row's language; without this the row with no key would still read
        // the one before it.
        _store.DeleteAll();
        if (c.language) _store.SetString("System_Language", c.language);
        EXPECT_EQ(_converter.GetCurrencyString(amount), c.full);
        EXPECT_EQ(_converter.GetCurrencyString_UI_A(amount), c.uiA);
        EXPECT_EQ(_converter.GetCurrencyString_UI_B(amount), c.uiB);
    }
}

// The appending forms are the returning forms written after what the buffer holds; what was
// there stays, spaces and all, and a buffer that has grown is not grown again.
TEST_F(CurrencyConverterTest, AppendingFormsMatchTheReturningForms) {
    const std::string_view amounts[] = {"",
                                        "7",
                                        "1234",
                                        "10000",
                                        "100000001",
                                        "12345678901",
                                        "123456789012345678901234567890",
                                        " 12 ",
                                        "  ",
                                        "98765432109876543210987654321098765432109876543210987654321"};
    for (const char* language :
         {"Korean", "Japanese", "ChineseSimplified", "ChineseTraditional", "English"}) {
        _store.SetString("System_Language", language);
        for (std::string_view amount : amounts) {
            SCOPED_TRACE(std::string(language) + " \"" + std::string(amount) + "\"");
            // Different starting texts, one of them empty, show that each form keeps what it finds
            // and needs nothing to be there.
            std::string full = "+ ", uiA = "x", uiB;
            _converter.AppendCurrencyString(full, amount);
            _converter.AppendCurrencyString_UI_A(uiA, amount);
            _converter.AppendCurrencyString_UI_B(uiB, amount);
            EXPECT_EQ(full, "+ " + _converter.GetCurrencyString(amount));
            EXPECT_EQ(uiA, "x" + _converter.GetCurrencyString_UI_A(amount));
            EXPECT_EQ(uiB, _converter.GetCurrencyString_UI_B(amount));
        }
    }

    _store.SetString("System_Language", "Korean");
    std::string label;
    // The first call grows the buffer to the length this amount needs. clear() keeps that
    // capacity, so the ten rounds below have room for the same text again.
    _converter.AppendCurrencyString(label, amounts[6]);
    const size_t before = test::AllocationCount();
    for (int i = 0; i < 10; ++i) {
        label.clear();
        _converter.AppendCurrencyString(label, amounts[6]);
    }
    EXPECT_EQ(test::AllocationCount(), before);
    // Thirty digits cut into eight groups, of which the top four show: 12, 3456, 7890 and 1234.
    EXPECT_EQ(label, "12양 3456자 7890해 1234경원");
}

// The preference is read at each call and not remembered, so switching the language needs no
// notice to the converter. Deleting the key counts as a change too and brings back the comma form.
TEST_F(CurrencyConverterTest, LanguageChangeShowsOnTheNextCall) {
    _store.SetString("System_Language", "Korean");
    EXPECT_EQ(_converter.GetCurrencyString("12345"), "1만 2345원");
    _store.SetString("System_Language", "English");
    EXPECT_EQ(_converter.GetCurrencyString("12345"), "12,345");
    _store.SetString("System_Language", "ChineseTraditional");
    EXPECT_EQ(_converter.GetCurrencyString_UI_B("12345"), "1萬 2345元");
    _store.DeleteKey("System_Language");
    EXPECT_EQ(_converter.GetCurrencyString_UI_B("12345"), "12,345");
}

// --- Make_SimpleDigit ----------------------------------------------------------------------

TEST_F(CurrencyConverterTest, MakeSimpleDigitKeepsTheLeadingDigits) {
    struct Case {
        std::string_view amount;
        int count;
        std::string_view expected;
    };
    // The first count digits stay and the rest become zeros: 1234567 with 4 gives 1234000. 19999
    // gives 19990 and not 20000, since the cut does not round. An amount with no more digits than
    // count is unchanged, and a count of 0 leaves 0.
    const Case cases[] = {
        {"1234567", 4, "1234000"},
        {"19999", 4, "19990"},
        {"1234", 4, "1234"},
        {"123", 4, "123"},
        {"0", 4, "0"},
        {"987", 2, "980"},
        {"99", 2, "99"},
        {"5", 2, "5"},
        {"0", 2, "0"},
        {"98765432109876543210987654321", 2, "98000000000000000000000000000"},
        {"98765432109876543210987654321", 4, "98760000000000000000000000000"},
        {"1234", 0, "0"},
        {"123456789012345678901234567890123456789012345678901234567890", 3,
         "123000000000000000000000000000000000000000000000000000000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.amount) + " count " + std::to_string(c.count));
        const BigInteger amount = BigInteger::Parse(c.amount);
        // Counted after Parse and checked before ToString, because those two conversions are not
        // part of the claim; only the cut itself must work without allocating.
        const size_t before = test::AllocationCount();
        const BigInteger simple = CurrencyConverter::Make_SimpleDigit(amount, c.count);
        EXPECT_EQ(test::AllocationCount(), before) << "the cut makes no text";
        EXPECT_EQ(simple.ToString(), c.expected);
        // Holds for every row because digits are only replaced by zeros, so the simplified amount
        // cannot exceed the real one.
        EXPECT_LE(simple, amount);
    }
}

}  // namespace
}  // namespace nc
