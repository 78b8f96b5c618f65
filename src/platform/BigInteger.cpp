#include "platform/BigInteger.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/Log.h"

namespace nc {
namespace {

constexpr size_t kMaxQuotedInput = 40;

// Up to this many digits the text and the parse go through the value's own limbs by blocks of
// nine digits, with no heap; longer numbers (only a damaged save has them) go through the
// library's own conversion.
constexpr size_t kBlockDigitsMax = 1200;
constexpr uint32_t kBlock = 1000000000;  // nine digits
constexpr int kBlockDigits = 9;
constexpr size_t kWordsMax = kBlockDigitsMax / kBlockDigits + 8;  // 32-bit words of such a number

// "00" to "99", so that digits go out two at a time.
constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[static_cast<size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        pairs[static_cast<size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// The nine digits of `block` (below 10^9), leading zeros included, ending at `end`.
char* WriteNineDigits(char* end, uint32_t block) {
    for (int i = 0; i < 4; ++i) {
        end -= 2;
        std::memcpy(end, &kDigitPairs[2 * (block % 100)], 2);
        block /= 100;
    }
    *--end = static_cast<char>('0' + block);
    return end;
}

// Writes the decimal digits of the magnitude in `words` (32-bit, lowest first; consumed) to the
// end of `out`, and returns where they start.
char* WriteDecimalDigits(uint32_t* words, size_t count, char* end) {
    while (count > 0 && words[count - 1] == 0) --count;
    char* p = end;
    while (count > 0) {
        uint64_t rest = 0;
        for (size_t i = count; i-- > 0;) {
            const uint64_t part = (rest << 32) | words[i];
            words[i] = static_cast<uint32_t>(part / kBlock);
            rest = part % kBlock;
        }
        while (count > 0 && words[count - 1] == 0) --count;
        if (count > 0) {
            p = WriteNineDigits(p, static_cast<uint32_t>(rest));
        } else {  // the top block: no leading zeros
            char top[10];
            char* const topEnd = std::to_chars(top, top + sizeof top, static_cast<uint32_t>(rest)).ptr;
            p -= topEnd - top;
            std::memcpy(p, top, static_cast<size_t>(topEnd - top));
        }
    }
    return p;
}

// 10^0 up to the largest power of ten within two limbs (10^38 with 64-bit limbs).
using TwoLimbWord = boost::multiprecision::double_limb_type;
constexpr int kTwoLimbPowers = sizeof(TwoLimbWord) * 8 >= 128 ? 39 : 20;
constexpr std::array<TwoLimbWord, kTwoLimbPowers> kTwoLimbPowerOfTen = [] {
    std::array<TwoLimbWord, kTwoLimbPowers> powers{};
    TwoLimbWord power = 1;
    for (auto& p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}();

bool IsWellFormed(std::string_view digits) {
    size_t start = (!digits.empty() && digits[0] == '-') ? 1 : 0;
    if (digits.size() == start) return false;
    for (size_t i = start; i < digits.size(); ++i) {
        if (digits[i] < '0' || digits[i] > '9') return false;
    }
    return true;
}

}  // namespace

bool BigInteger::TryParse(std::string_view digits, BigInteger& out) {
    if (!IsWellFormed(digits)) {
        out = BigInteger();
        return false;
    }
    bool negative = digits[0] == '-';
    std::string_view magnitude = digits.substr(negative ? 1 : 0);
    // cpp_int reads a leading "0" as an octal prefix, so leading zeros must go first.
    size_t firstNonZero = magnitude.find_first_not_of('0');
    if (firstNonZero == std::string_view::npos) {
        out = BigInteger();
        return true;
    }
    magnitude = magnitude.substr(firstNonZero);
    Rep value;
    if (magnitude.size() <= std::numeric_limits<uint64_t>::digits10) {
        uint64_t small = 0;
        for (char c : magnitude) small = small * 10 + static_cast<uint64_t>(c - '0');
        value = small;
    } else if (magnitude.size() <= kBlockDigitsMax) {
        // Nine digits at a time from the top: the first block takes what the nines leave over.
        size_t at = 0, take = (magnitude.size() - 1) % kBlockDigits + 1;
        while (at < magnitude.size()) {
            uint32_t block = 0;
            for (size_t i = at; i < at + take; ++i)
                block = block * 10 + static_cast<uint32_t>(magnitude[i] - '0');
            if (at > 0) value *= kBlock;
            value += block;
            at += take;
            take = kBlockDigits;
        }
    } else {
        value = Rep(std::string(magnitude));
    }
    if (negative) value = -value;
    out = BigInteger(std::move(value));
    return true;
}

BigInteger BigInteger::Parse(std::string_view digits) {
    BigInteger result;
    if (!TryParse(digits, result)) {
        std::string shown(digits.substr(0, kMaxQuotedInput));
        if (digits.size() > kMaxQuotedInput) shown += "...";
        Log::Error("[BigInteger] Parse() malformed digits: \"" + shown + "\"");
    }
    return result;
}

BigInteger BigInteger::Parse(std::string_view digits, int maxDigits) {
    const bool negative = !digits.empty() && digits[0] == '-';
    std::string_view magnitude = digits.substr(negative ? 1 : 0);
    const size_t firstNonZero = magnitude.find_first_not_of('0');
    if (firstNonZero != std::string_view::npos && maxDigits > 0 &&
        magnitude.size() - firstNonZero > static_cast<size_t>(maxDigits) && IsWellFormed(digits)) {
        Log::Warning("[BigInteger] Parse() " + std::to_string(magnitude.size() - firstNonZero) +
                     " digits, more than the " + std::to_string(maxDigits) + " allowed; using the largest " +
                     std::to_string(maxDigits) + "-digit number");
        const std::string largest = (negative ? "-" : "") + std::string(static_cast<size_t>(maxDigits), '9');
        return Parse(largest);
    }
    return Parse(digits);
}

BigInteger BigInteger::PowerOfTen(int exponent) {
    if (exponent <= 0) return BigInteger(1);
    if (exponent < kTwoLimbPowers) {
        const TwoLimbs power = kTwoLimbPowerOfTen[static_cast<size_t>(exponent)];
        const Limb limb[2] = {static_cast<Limb>(power), static_cast<Limb>(power >> kLimbBits)};
        BigInteger r;
        StoreLimbs(r._v, false, limb, limb[1] != 0 ? 2 : 1);
        return r;
    }
    return BigInteger(boost::multiprecision::pow(Rep(10), static_cast<unsigned>(exponent)));
}

const std::string& BigInteger::ToString() const {
    if (_hasText) return _text;
    _hasText = true;
    _text.clear();
    AppendDecimal(_v, _text);
    return _text;
}

void BigInteger::WriteDecimal(std::string& out) const {
    if (_hasText) {
        out.assign(_text);
        return;
    }
    out.clear();
    AppendDecimal(_v, out);
}

void BigInteger::AppendDecimal(const Rep& v, std::string& out) {
    const bool negative = v.sign() < 0;
    const auto& digits = v.backend();
    const unsigned limbs = digits.size();
    const boost::multiprecision::limb_type* limb = digits.limbs();
    if (limbs == 1 && sizeof(*limb) <= sizeof(uint64_t)) {
        // Most amounts fit 64 bits: one conversion, no division of limbs.
        char buffer[24];
        char* p = buffer;
        if (negative) *p++ = '-';
        p = std::to_chars(p, buffer + sizeof buffer, static_cast<uint64_t>(limb[0])).ptr;
        out.append(buffer, p);
        return;
    }
    if (limbs == 2 && sizeof(*limb) == sizeof(uint64_t)) {
        // Up to 38 digits: one native division by 10^19 splits the value into a 64-bit head
        // and nineteen digits, far fewer steps than the division of 32-bit words below.
        constexpr uint64_t kTen19 = 10000000000000000000ULL;
        const TwoLimbs m = (TwoLimbs(limb[1]) << kLimbBits) | limb[0];
        const TwoLimbs head = m / kTen19;
        if ((head >> kLimbBits) == 0) {
            uint64_t tail = static_cast<uint64_t>(m - head * kTen19);
            char buffer[48];
            char* const end = buffer + sizeof buffer;
            char* p = WriteNineDigits(end, static_cast<uint32_t>(tail % kBlock));
            tail /= kBlock;
            p = WriteNineDigits(p, static_cast<uint32_t>(tail % kBlock));
            *--p = static_cast<char>('0' + tail / kBlock);
            char first[20];
            char* const firstEnd =
                std::to_chars(first, first + sizeof first, static_cast<uint64_t>(head)).ptr;
            p -= firstEnd - first;
            std::memcpy(p, first, static_cast<size_t>(firstEnd - first));
            if (negative) *--p = '-';
            out.append(p, end);
            return;
        }
    }
    constexpr unsigned kWordsPerLimb = sizeof(*limb) / sizeof(uint32_t);
    const size_t words = static_cast<size_t>(limbs) * kWordsPerLimb;
    if (words > kWordsMax) {
        out.append(v.str());
        return;
    }
    std::array<uint32_t, kWordsMax> word;
    for (unsigned i = 0; i < limbs; ++i)
        for (unsigned w = 0; w < kWordsPerLimb; ++w)
            word[i * kWordsPerLimb + w] = static_cast<uint32_t>(static_cast<uint64_t>(limb[i]) >> (32 * w));
    std::array<char, kWordsMax * 10 + 2> buffer;
    char* const end = buffer.data() + buffer.size();
    char* begin = WriteDecimalDigits(word.data(), words, end);
    if (negative) *--begin = '-';
    out.append(begin, end);
}

int BigInteger::DigitCount() const {
    if (_v.backend().size() <= 2) {
        // The bit length puts the count at its estimate or above; the table of powers decides.
        const TwoLimbs m = ShortMagnitude(_v);
        if (m == 0) return 1;
        const Limb high = static_cast<Limb>(m >> kLimbBits);
        const unsigned bits = high != 0
                                  ? 2 * kLimbBits - static_cast<unsigned>(std::countl_zero(high))
                                  : kLimbBits - static_cast<unsigned>(std::countl_zero(static_cast<Limb>(m)));
        int count = static_cast<int>((bits * 1233) >> 12);  // 1233 / 4096 is just below log10(2)
        while (count < kTwoLimbPowers && m >= kTwoLimbPowerOfTen[static_cast<size_t>(count)]) ++count;
        return count;
    }
    Rep magnitude = boost::multiprecision::abs(_v);
    if (magnitude <= std::numeric_limits<uint64_t>::max()) {
        uint64_t small = magnitude.convert_to<uint64_t>();
        int count = 1;
        while (small >= 10) {
            small /= 10;
            ++count;
        }
        return count;
    }
    // 2^(bits-1) <= |v| < 2^bits bounds the digit count to two neighbours; one power of ten
    // decides between them, far cheaper than building the decimal text.
    const unsigned bits = boost::multiprecision::msb(magnitude) + 1;
    unsigned estimate = static_cast<unsigned>(std::floor((bits - 1) * std::log10(2.0))) + 1;
    Rep power = boost::multiprecision::pow(Rep(10), estimate - 1);
    while (power > magnitude) {  // guards against rounding in the estimate
        power /= 10;
        --estimate;
    }
    power *= 10;
    while (power <= magnitude) {
        power *= 10;
        ++estimate;
    }
    return static_cast<int>(estimate);
}

double BigInteger::ToDouble() const {
    return _v.convert_to<double>();
}

BigInteger operator/(const BigInteger& a, const BigInteger& b) {
    if (b._v.is_zero()) {
        Log::Error("[BigInteger] operator/() division by zero");
        return BigInteger();
    }
    if (a._v.backend().size() <= 2 && b._v.backend().size() <= 2) {
        BigInteger r;
        // Within two limbs the native division does it, truncating toward zero as the
        // magnitudes are divided; the library's long division costs far more.
        const BigInteger::TwoLimbs q = BigInteger::ShortMagnitude(a._v) / BigInteger::ShortMagnitude(b._v);
        const BigInteger::Limb limb[2] = {static_cast<BigInteger::Limb>(q),
                                          static_cast<BigInteger::Limb>(q >> BigInteger::kLimbBits)};
        BigInteger::StoreLimbs(r._v, a.Sign() != b.Sign(), limb, limb[1] != 0 ? 2 : 1);
        return r;
    }
    return BigInteger(BigInteger::Rep(a._v / b._v));
}

}  // namespace nc
