#include "platform/BigInteger.h"

#include <cmath>
#include <limits>

#include "platform/Log.h"

namespace nc {
namespace {

constexpr size_t kMaxQuotedInput = 40;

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

const std::string& BigInteger::ToString() const {
    if (!_hasText) {
        _text.clear();
        _text.append(_v.str());
        _hasText = true;
    }
    return _text;
}

int BigInteger::DigitCount() const {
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
    return BigInteger(BigInteger::Rep(a._v / b._v));
}

}  // namespace nc
