/*
 * Checks BigInteger's parsing, printing, arithmetic, comparison and conversions, first against
 * written-out results and then against boost's cpp_int over many lengths and limb edges. Values
 * mostly enter through Parse and are compared as text from ToString, so a fault in either of those
 * can surface in an arithmetic test. The fixture collects error lines from the log, which lets a
 * test require exactly one line for bad input or none for good input. The last test counts heap
 * allocations instead.
 */
#include "platform/BigInteger.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/Log.h"
#include "support/AllocationCounter.h"

namespace nc {
namespace {

// Redirects the log into _errors for the length of one test. gtest builds a new fixture object for
// each test, so the list starts out empty.
class BigIntegerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures this, so TearDown has to put the previous one back before the fixture
        // is destroyed; a later log line would otherwise write into a dead object.
        _previous = Log::SetSink([this](LogLevel level, std::string_view line) {
            // The line arrives as a view, so it is copied into a string of its own. Other levels
            // are dropped and do not disturb the counts.
            if (level == LogLevel::Error) _errors.emplace_back(line);
        });
    }
    void TearDown() override { Log::SetSink(_previous); }
    Log::Sink _previous;
    std::vector<std::string> _errors;
};

TEST_F(BigIntegerTest, ParsesWellFormedDigits) {
    const std::pair<const char*, const char*> cases[] = {
        {"0", "0"},
        {"-0", "0"},
        {"000", "0"},
        {"7", "7"},
        {"007", "7"},  // leading zeros are decimal, not an octal prefix
        {"0100", "100"},
        {"-0089", "-89"},
        {"2147483648", "2147483648"},
        {"-9223372036854775808", "-9223372036854775808"},
        {"18446744073709551616", "18446744073709551616"},
        {"123456789012345678901234567890123456789012345678901234567890",
         "123456789012345678901234567890123456789012345678901234567890"},
        {"-99999999999999999999999999999999999999999", "-99999999999999999999999999999999999999999"},
    };
    // Both entry points get the same text. The expected column is the canonical form, without
    // leading zeros or a negative zero, so it can differ from the input.
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        BigInteger parsed;
        EXPECT_TRUE(BigInteger::TryParse(text, parsed));
        EXPECT_EQ(parsed.ToString(), expected);
        EXPECT_EQ(BigInteger::Parse(text).ToString(), expected);
    }
    EXPECT_TRUE(_errors.empty());
}

TEST_F(BigIntegerTest, MalformedTextGivesZeroAndALogLine) {
    // A leading plus, blanks, separators, exponents and hex prefixes are all refused: the accepted
    // form is an optional minus followed by ASCII digits. The last two entries hold bytes outside
    // ASCII, which must not pass as digits.
    const char* cases[] = {"",    "-",  "+5",    " 5",  "5 ",   "1.5",      "1e5",          "0x10",
                           "--5", "5-", "1,000", "abc", "12a3", "\xd9\xa1", "-\xef\xbc\x91"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        _errors.clear();
        // Starting from 5 makes the zero check meaningful: TryParse has to overwrite its output
        // even when it fails.
        BigInteger parsed = 5;
        EXPECT_FALSE(BigInteger::TryParse(text, parsed));
        EXPECT_TRUE(parsed.IsZero());
        EXPECT_TRUE(_errors.empty()) << "TryParse does not log";
        EXPECT_TRUE(BigInteger::Parse(text).IsZero());
        ASSERT_EQ(_errors.size(), 1u);
        EXPECT_EQ(_errors[0], std::string("[BigInteger] Parse() malformed digits: \"") + text + "\"");
    }
    // Embedded NUL counts as a stray character, not as the end of the text.
    BigInteger withNul;
    // The length of 3 is given because a view built from the bare literal would end at the NUL and
    // hold the valid text "12".
    EXPECT_FALSE(BigInteger::TryParse(std::string_view("12\0", 3), withNul));
}

TEST_F(BigIntegerTest, LongMalformedInputIsShortenedInTheLogLine) {
    // The one stray character comes last, after 5000 good digits, so the text is known to be
    // malformed only at its very end.
    const std::string text = std::string(5000, '9') + "x";
    EXPECT_TRUE(BigInteger::Parse(text).IsZero());
    ASSERT_EQ(_errors.size(), 1u);
    // Searching backwards from position 0 can match only at the start, which makes this a test for
    // a prefix.
    EXPECT_EQ(_errors[0].rfind("[BigInteger] Parse() malformed digits: \"999", 0), 0u);
    EXPECT_LT(_errors[0].size(), 120u);
    EXPECT_NE(_errors[0].find("...\""), std::string::npos);
}

TEST_F(BigIntegerTest, ADigitLimitStopsLongDigitsBeforeTheyAreConverted) {
    // With a limit of 1000, a longer number becomes the largest one of 1000 digits and keeps its
    // sign: 1001 ones after a minus give minus 1000 nines. Exactly 1000 digits pass unchanged, and
    // this clamping logs nothing.
    const std::string nines(1000, '9');
    const std::pair<std::string, std::string> cases[] = {
        {std::string(300000, '7'), nines},
        {"-" + std::string(1001, '1'), "-" + nines},
        {std::string(5000, '0') + "42", "42"},  // leading zeros are no digits of the value
        {nines, nines},
        {"123", "123"},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text.size());
        EXPECT_EQ(BigInteger::Parse(text, 1000).ToString(), expected);
    }
    EXPECT_TRUE(_errors.empty());
    // This text is over the limit as well as malformed. The stray character must win, giving zero
    // and a log line and not the clamped nines.
    EXPECT_TRUE(BigInteger::Parse(std::string(2000, '9') + "x", 1000).IsZero())
        << "malformed stays malformed";
    EXPECT_EQ(_errors.size(), 1u);
}

TEST_F(BigIntegerTest, TheKeptTextFollowsEveryChangeOfTheValue) {
    // ToString keeps its text in the object. Printing after each step puts a text in place before
    // the next change, so an operator that forgot to drop it would return the previous number
    // here.
    BigInteger a = BigInteger::Parse("123456789012345678901234567890");
    EXPECT_EQ(a.ToString(), "123456789012345678901234567890");
    a += BigInteger(10);
    EXPECT_EQ(a.ToString(), "123456789012345678901234567900");
    a -= BigInteger(900);
    EXPECT_EQ(a.ToString(), "123456789012345678901234567000");
    a *= BigInteger(-2);
    EXPECT_EQ(a.ToString(), "-246913578024691357802469134000");
    a /= BigInteger(1000);
    EXPECT_EQ(a.ToString(), "-246913578024691357802469134");
    BigInteger b = 5;
    EXPECT_EQ(b.ToString(), "5");
    // b already holds the text "5", which the assignment must not leave behind.
    b = a;
    EXPECT_EQ(b.ToString(), a.ToString()) << "assigned";
    const BigInteger c = -a;
    EXPECT_EQ(c.ToString(), "246913578024691357802469134");
    BigInteger moved = std::move(b);
    EXPECT_EQ(moved.ToString(), a.ToString());
    moved = BigInteger(7);
    EXPECT_EQ(moved.ToString(), "7");
    // The result is a reference into the object, so two calls with no change between them must
    // yield the same address.
    const std::string& once = a.ToString();
    EXPECT_EQ(&once, &a.ToString()) << "an unchanged value is not printed again";
}

TEST_F(BigIntegerTest, ArithmeticTruncatesTowardZero) {
    struct Case {
        const char* a;
        char op;
        const char* b;
        const char* expected;
    };
    // Quotients drop their fraction instead of rounding down: -7 / 2 is -3.5 and gives -3, not -4.
    // The two long dividends are the product from the row above them plus 1, with either sign, so
    // the division leaves a remainder of 1 that must vanish without moving the quotient.
    const Case cases[] = {
        {"7", '/', "2", "3"},
        {"-7", '/', "2", "-3"},
        {"7", '/', "-2", "-3"},
        {"-7", '/', "-2", "3"},
        {"-1", '/', "3", "0"},
        {"6", '/', "3", "2"},
        {"3", '-', "5", "-2"},
        {"-3", '+', "5", "2"},
        {"-4", '*', "-5", "20"},
        {"99999999999999999999", '+', "1", "100000000000000000000"},
        {"100000000000000000000", '-', "1", "99999999999999999999"},
        {"123456789012345678901234567890", '*', "987654321098765432109876543210",
         "121932631137021795226185032733622923332237463801111263526900"},
        {"121932631137021795226185032733622923332237463801111263526901", '/',
         "987654321098765432109876543210", "123456789012345678901234567890"},
        {"-121932631137021795226185032733622923332237463801111263526901", '/',
         "987654321098765432109876543210", "-123456789012345678901234567890"},
        {"9223372036854775807", '*', "9223372036854775807", "85070591730234615847396907784232501249"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " " + c.op + " " + c.b);
        const BigInteger a = BigInteger::Parse(c.a);
        const BigInteger b = BigInteger::Parse(c.b);
        BigInteger result;
        // The compound form works on its own copy, so both forms start from the same left operand
        // and must end equal.
        BigInteger compound = a;
        switch (c.op) {
            case '+':
                result = a + b;
                compound += b;
                break;
            case '-':
                result = a - b;
                compound -= b;
                break;
            case '*':
                result = a * b;
                compound *= b;
                break;
            // Division is the default branch, so a row with an unknown operator would be divided.
            default:
                result = a / b;
                compound /= b;
                break;
        }
        EXPECT_EQ(result.ToString(), c.expected);
        EXPECT_EQ(compound, result);
    }
    EXPECT_TRUE(_errors.empty());
}

TEST_F(BigIntegerTest, DivisionByZeroGivesZeroAndALogLine) {
    EXPECT_TRUE((BigInteger(42) / BigInteger(0)).IsZero());
    ASSERT_EQ(_errors.size(), 1u);
    EXPECT_NE(_errors[0].find("[BigInteger]"), std::string::npos);
    BigInteger x = BigInteger::Parse("-123456789012345678901234567890");
    // The int converts to a BigInteger first. The error list is not cleared in between, so the
    // second failure brings it to two lines.
    x /= 0;
    EXPECT_TRUE(x.IsZero());
    EXPECT_EQ(_errors.size(), 2u);
}

TEST_F(BigIntegerTest, ComparisonsOrderBySignedValue) {
    // The list is strictly ascending, so the order of two indices is the expected order of their
    // values, and equal indices are the equal case. The second entry is the smallest int64_t,
    // written as a subtraction because 9223372036854775808 does not fit a signed literal.
    const std::vector<BigInteger> ascending = {
        BigInteger::Parse("-100000000000000000000000000000"),
        BigInteger(int64_t{-9223372036854775807LL - 1}),
        BigInteger(-1),
        BigInteger(0),
        BigInteger(1),
        BigInteger(int64_t{4294967296LL}),
        BigInteger::Parse("100000000000000000000000000000"),
    };
    for (size_t i = 0; i < ascending.size(); ++i) {
        for (size_t j = 0; j < ascending.size(); ++j) {
            SCOPED_TRACE(ascending[i].ToString() + " vs " + ascending[j].ToString());
            EXPECT_EQ(ascending[i] < ascending[j], i < j);
            EXPECT_EQ(ascending[i] <= ascending[j], i <= j);
            EXPECT_EQ(ascending[i] > ascending[j], i > j);
            EXPECT_EQ(ascending[i] >= ascending[j], i >= j);
            EXPECT_EQ(ascending[i] == ascending[j], i == j);
            EXPECT_EQ(ascending[i] != ascending[j], i != j);
        }
    }
    EXPECT_EQ(BigInteger(-5).Sign(), -1);
    EXPECT_EQ(BigInteger(0).Sign(), 0);
    EXPECT_EQ((-BigInteger(-5)).ToString(), "5");
}

TEST_F(BigIntegerTest, ConstructsFromBothIntegerWidths) {
    // The smallest value of a signed type has no positive counterpart in that type, so its
    // magnitude cannot be had by plain negation at the same width.
    EXPECT_EQ(BigInteger(std::numeric_limits<int32_t>::min()).ToString(), "-2147483648");
    EXPECT_EQ(BigInteger(std::numeric_limits<int64_t>::min()).ToString(), "-9223372036854775808");
    EXPECT_EQ(BigInteger(std::numeric_limits<int64_t>::max()).ToString(), "9223372036854775807");
}

TEST_F(BigIntegerTest, AddPercentAddsTheTruncatedShare) {
    struct Case {
        const char* value;
        int percent;
        const char* expected;
    };
    // The share is value times percent over 100, cut toward zero and then added. For -199 and 50
    // it is -99.5, cut to -99, which gives -298. A negative percentage takes away: 1000 and -25
    // give 1000 - 250 = 750.
    const Case cases[] = {
        {"1000", 15, "1150"},
        {"199", 50, "298"},  // 99.5 is dropped to 99
        {"10", 0, "10"},
        {"10", 100, "20"},
        {"1000", -25, "750"},
        {"-199", 50, "-298"},  // the share truncates toward zero as well
        {"123456789012345678901234567890123456789", 7, "132098764243209876424320987642432098764"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " + " + std::to_string(c.percent) + "%");
        EXPECT_EQ(BigInteger::Parse(c.value).AddPercent(c.percent).ToString(), c.expected);
    }
}

TEST_F(BigIntegerTest, DigitCountMatchesTheDecimalText) {
    // Around every power of ten, where a count is most easily off by one.
    BigInteger power = 1;
    for (int k = 0; k <= 400; ++k) {
        // For k = 3 these are 999, 1000, 1001, -1000 and 9000, with 3, 4, 4, 4 and 4 digits. At k
        // = 0 the first is zero, which counts as one digit.
        for (const BigInteger& v : {power - 1, power, power + 1, -power, power * 9}) {
            std::string text = v.ToString();
            const int expected = static_cast<int>(text.size()) - (text[0] == '-' ? 1 : 0);
            ASSERT_EQ(v.DigitCount(), expected) << text;
        }
        power *= 10;
    }
    // Around powers of two, where the estimate from the bit length changes.
    BigInteger two = 1;
    for (int k = 0; k <= 1400; ++k) {
        // A further bit need not mean a further digit: 15 and 16 both have two digits though 16 is
        // one bit longer, while 8 and 16 differ in both. The values are never negative, so the
        // text length is the digit count.
        for (const BigInteger& v : {two - 1, two}) {
            ASSERT_EQ(v.DigitCount(), static_cast<int>(v.ToString().size())) << v.ToString();
        }
        two *= 2;
    }
}

TEST_F(BigIntegerTest, ToDoubleIsTheNearestDouble) {
    EXPECT_EQ(BigInteger(0).ToDouble(), 0.0);
    EXPECT_EQ(BigInteger(-3).ToDouble(), -3.0);
    // This is 2^53 + 1, halfway between two doubles; the tie goes to the even neighbour, 2^53.
    EXPECT_EQ(BigInteger::Parse("9007199254740993").ToDouble(), 9007199254740992.0);
    EXPECT_DOUBLE_EQ(BigInteger::Parse("1" + std::string(300, '0')).ToDouble(), 1e300);
    EXPECT_DOUBLE_EQ(BigInteger::Parse("-25" + std::string(100, '0')).ToDouble(), -2.5e101);
    // 10^400 lies beyond the largest double, about 1.8e308, so the result is infinity.
    EXPECT_TRUE(std::isinf(BigInteger::Parse("1" + std::string(400, '0')).ToDouble()));
}

// The text and the parse have their own block conversion up to some 1,200 digits and hand longer
// numbers to the library; every length on both sides of each switch, and of the 64-bit and the
// inline sizes, must read and print as the library does.
TEST_F(BigIntegerTest, TextAndParseAgreeWithTheLibraryAtEveryLength) {
    using Library = boost::multiprecision::cpp_int;
    // The fixed seed repeats the same sequence on every run, so a failing length can be
    // reproduced.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> digit(0, 9);
    auto digits = [&](size_t length, bool zeros) {
        // The first digit is 1 to 9, as a drawn 9 wraps round to '1'. Without a leading zero the
        // text is already canonical and can be compared directly with what ToString gives. With
        // zeros set, positions 1 to 10 are zeros, 11 and 12 random, 13 to 23 zeros again, and so
        // on.
        std::string s(1, static_cast<char>('1' + digit(random) % 9));
        // Runs of zeros fall across the nine-digit blocks and leave whole blocks empty.
        while (s.size() < length)
            s.push_back(zeros && s.size() % 13 < 11 ? '0' : static_cast<char>('0' + digit(random)));
        return s;
    };
    std::vector<size_t> lengths;
    // Every length up to 90 is tried, then steps of 7 from 1190 to 1379 across the switch to the
    // library, and one length well beyond it.
    for (size_t n = 1; n <= 90; ++n) lengths.push_back(n);
    for (size_t n = 1190; n <= 1380; n += 7) lengths.push_back(n);
    lengths.push_back(2500);
    for (size_t n : lengths) {
        for (bool zeros : {false, true}) {
            for (const std::string& text : {digits(n, zeros), "-" + digits(n, zeros)}) {
                SCOPED_TRACE(text.substr(0, 40) + " (" + std::to_string(n) + " digits)");
                const BigInteger value = BigInteger::Parse(text);
                ASSERT_EQ(value.ToString(), text);
                // WriteDecimal must replace what the string held, not append to it.
                std::string written = "old text";
                value.WriteDecimal(written);
                ASSERT_EQ(written, text);
                // Products cross the inline size into the heap and back out through the text.
                const std::string other = digits(n % 97 + 1, zeros);
                // The other factor has n % 97 + 1 digits, so long values also meet much shorter
                // ones.
                ASSERT_EQ((value * BigInteger::Parse(other)).ToString(),
                          (Library(text) * Library(other)).str());
                // The other number is positive, so for a text with a minus this sum subtracts
                // magnitudes.
                ASSERT_EQ((value + BigInteger::Parse(other)).ToString(),
                          (Library(text) + Library(other)).str());
            }
        }
    }
    // The 64-bit edges, and those of the two-limb text: its split into a 64-bit head and
    // nineteen digits, and the head that no longer fits 64 bits.
    for (const char* text :
         {"18446744073709551615", "18446744073709551616", "-18446744073709551615", "-18446744073709551616",
          "9223372036854775808", "1000000000000000000", "340282366920938463463374607431768211456",
          "340282366920938463463374607431768211455", "-340282366920938463463374607431768211455",
          "10000000000000000000000000000000000000", "100000000000000000000000000000000000000",
          "99999999999999999999999999999999999999", "184467440737095516150000000000000000000",
          "184467440737095516159999999999999999999", "184467440737095516160000000000000000000",
          "-184467440737095516160000000000000000001", "18446744073709551616000000000000000009"}) {
        // The head overflows between two of these: 184467440737095516159999999999999999999 splits
        // into 18446744073709551615 and nineteen nines, and one more makes the head 2^64.
        SCOPED_TRACE(text);
        EXPECT_EQ(BigInteger::Parse(text).ToString(), text);
        EXPECT_EQ(BigInteger::Parse(text).ToString(), Library(text).str());
    }
    EXPECT_TRUE(_errors.empty());
}

// Sums, differences, products and quotients of values up to two limbs are done on the limbs,
// and values up to the inline size are copied limb by limb; every pair around the limb edges, of
// both signs, in every form of the operators, must agree with the library.
TEST_F(BigIntegerTest, ArithmeticAroundTheLimbEdgesAgreesWithTheLibrary) {
    using Library = boost::multiprecision::cpp_int;
    // The shifts below must happen in the library's type, since a built-in integer cannot be
    // shifted by up to 320 bits.
    const Library one = 1;
    std::vector<Library> magnitudes = {0, 1, 2, 3, 1000};
    // Each width gives the value with all lower bits set, the power itself and one above it. For
    // 64 bits that is the largest single limb, the first value needing a second limb, and that
    // value plus 1.
    for (unsigned bits : {31u, 32u, 63u, 64u, 65u, 96u, 127u, 128u, 129u, 192u, 255u, 256u, 257u, 320u}) {
        magnitudes.push_back((one << bits) - 1);
        magnitudes.push_back(one << bits);
        magnitudes.push_back((one << bits) + 1);
    }
    magnitudes.push_back(Library("123456789012345678901234567890"));
    magnitudes.push_back(Library("987654321098765432109876543210"));
    std::vector<Library> values;
    for (const Library& m : magnitudes) {
        values.push_back(m);
        // Zero goes in once because it has no negative form.
        if (m != 0) values.push_back(-m);
    }
    // Sign and the zero test are compared apart from the text, since a wrong sign flag on a zero
    // might not show in print.
    auto same = [](const BigInteger& ours, const Library& expected) {
        return ours.ToString() == expected.str() && ours.Sign() == expected.sign() &&
               ours.IsZero() == expected.is_zero();
    };
    for (const Library& x : values) {
        for (const Library& y : values) {
            SCOPED_TRACE(x.str() + " and " + y.str());
            const BigInteger a = BigInteger::Parse(x.str()), b = BigInteger::Parse(y.str());
            ASSERT_TRUE(same(a + b, x + y));
            ASSERT_TRUE(same(a - b, x - y));
            ASSERT_TRUE(same(a * b, x * y));
            BigInteger sum = a, difference = a, product = a;
            sum += b;
            difference -= b;
            product *= b;
            ASSERT_TRUE(same(sum, x + y));
            ASSERT_TRUE(same(difference, x - y));
            ASSERT_TRUE(same(product, x * y));
            // The library throws on a zero divisor, and BigInteger would log an error and upset
            // the final check that none were logged.
            if (y != 0) {
                BigInteger quotient = a;
                quotient /= b;
                ASSERT_TRUE(same(a / b, x / y));
                ASSERT_TRUE(same(quotient, x / y));
            }
            // Temporaries on the left, on the right or on both sides may give up their storage to
            // the result, so each arrangement is checked apart from the named operands above.
            ASSERT_TRUE(same(BigInteger(a) + BigInteger(b), x + y)) << "from temporaries";
            ASSERT_TRUE(same(BigInteger(a) - b, x - y));
            ASSERT_TRUE(same(a * BigInteger(b), x * y));
            // A short value over a long one's storage and the other way round.
            BigInteger assigned = product;
            assigned = a;
            ASSERT_TRUE(same(assigned, x));
            assigned = a * b;
            ASSERT_TRUE(same(assigned, x * y));
            BigInteger moved(std::move(assigned));
            ASSERT_TRUE(same(moved, x * y));
            moved = BigInteger(b);
            ASSERT_TRUE(same(moved, y));
            ASSERT_EQ(a - b == BigInteger(0), x == y) << "a zero difference is the one zero";
        }
        const BigInteger a = BigInteger::Parse(x.str());
        // Here both operands are the same object, so an operator that overwrites its left side
        // before it has finished reading the right one would go wrong.
        BigInteger twice = a, square = a, none = a;
        twice += twice;
        square *= square;
        none -= none;
        ASSERT_TRUE(same(twice, x + x)) << x.str();
        ASSERT_TRUE(same(square, x * x)) << x.str();
        ASSERT_TRUE(same(none, Library(0))) << x.str();
    }
}

TEST_F(BigIntegerTest, PowerOfTen) {
    EXPECT_EQ(BigInteger::PowerOfTen(0), BigInteger(1));
    // An exponent below zero gives 1, the same as exponent 0, not a fraction or zero.
    EXPECT_EQ(BigInteger::PowerOfTen(-3), BigInteger(1));
    EXPECT_EQ(BigInteger::PowerOfTen(1), BigInteger(10));
    EXPECT_EQ(BigInteger::PowerOfTen(19).ToString(), "1" + std::string(19, '0'));
    EXPECT_EQ(BigInteger::PowerOfTen(100).ToString(), "1" + std::string(100, '0'));
    // Every exponent across the table of short powers and the library's beyond it.
    for (int exponent = 1; exponent <= 80; ++exponent) {
        const BigInteger power = BigInteger::PowerOfTen(exponent);
        ASSERT_EQ(power.ToString(), "1" + std::string(static_cast<size_t>(exponent), '0')) << exponent;
        // Multiplying the previous power by ten ties neighbouring exponents together, so a step
        // between the two sources of powers would show.
        ASSERT_EQ(power, BigInteger::PowerOfTen(exponent - 1) * 10) << exponent;
    }
}

// The gold arithmetic of the game's usual amounts runs every tap and every tick.
TEST_F(BigIntegerTest, UsualAmountsAllocateNothing) {
    const BigInteger a = BigInteger::Parse("123456789012345678901234567890");
    const BigInteger b = BigInteger::Parse("987654321098765432109876543210");
    BigInteger purse = a;
    std::string scratch;
    // The 60 digits written below fit in this reserve, so WriteDecimal has no need to grow the
    // string.
    scratch.reserve(128);
    (void)purse.ToString();  // the purse's text buffer exists from its first text on

    // No gtest check may stand between the two readings of the counter, because its own
    // allocations could be counted; the results are kept and compared afterwards.
    const size_t before = test::AllocationCount();
    BigInteger sum = a + b;
    BigInteger product = a * b;                  // 60 digits
    product = product + a - b;                   // temporaries give their storage on
    product = BigInteger(100) * std::move(sum);  // and from the right
    // The product is 100 * (a + b) here. Adding 250 percent makes it 350 * (a + b), and as b is
    // slightly more than 8 times a, dividing by a gives slightly more than 350 * 9, cut to 3150.
    product = product.AddPercent(250) / a;
    purse += BigInteger(1000);
    // The purse changed, so its text is printed anew, into the buffer it already has. Adding 1000
    // leaves it at 30 digits.
    const size_t digits = purse.ToString().size();
    (a * b).WriteDecimal(scratch);
    const BigInteger parsed = BigInteger::Parse(scratch);
    const BigInteger power = BigInteger::PowerOfTen(70);
    const size_t made = test::AllocationCount() - before;

    EXPECT_EQ(made, 0u);
    EXPECT_EQ(digits, 30u);
    EXPECT_EQ(parsed, a * b);
    EXPECT_EQ(scratch, "121932631137021795226185032733622923332237463801111263526900");
    EXPECT_EQ(product.ToString(), "3150");
    EXPECT_EQ(power.DigitCount(), 71);
}

}  // namespace
}  // namespace nc
