// BigInteger: the exact arbitrary-precision signed integer that holds every gold amount.
//
// A thin value type over Boost.Multiprecision's cpp_int (header-only and exact). Division
// truncates toward zero. Text conversion gives plain decimal digits with a leading "-" for
// negative values and no separators. A malformed digit string yields 0 and a log line.
//
// The decimal text is made once per value and kept (printing is quadratic in the digits, and
// a purse is shown far more often than it changes); a change of the value drops it. A copy
// starts without the text, so copies cost what the number costs.
//
// Amounts up to kInlineBits (a 30-digit price times a 30-digit factor, with room) live inside
// the value: the arithmetic and the text of the game's usual amounts allocate nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include <boost/multiprecision/cpp_int.hpp>

namespace nc {

class BigInteger {
public:
    static constexpr unsigned kInlineBits = 256;

    BigInteger() = default;
    BigInteger(const BigInteger& other) : _v(other._v) {}
    // A move carries the text only when there is one: a result moved into a purse leaves the
    // purse its own text buffer, so the next text needs no allocation.
    BigInteger(BigInteger&& other) noexcept : _v(std::move(other._v)), _hasText(other._hasText) {
        if (_hasText) _text.swap(other._text);
    }
    BigInteger& operator=(const BigInteger& other) {
        _v = other._v;
        _hasText = false;
        return *this;
    }
    BigInteger& operator=(BigInteger&& other) noexcept {
        _v = std::move(other._v);
        _hasText = other._hasText;
        if (_hasText) _text.swap(other._text);
        return *this;
    }
    BigInteger(int32_t value) : _v(value) {}  // NOLINT: implicit, as amounts mix freely with ints
    BigInteger(int64_t value) : _v(value) {}  // NOLINT
    // Parses optional "-" followed by decimal digits; anything else yields 0 with a log line.
    static BigInteger Parse(std::string_view digits);
    // Parse with a digit limit checked before any conversion: longer digits yield the largest
    // magnitude of `maxDigits` digits (with the sign kept) and a warning.
    static BigInteger Parse(std::string_view digits, int maxDigits);
    // Like Parse, but reports whether the text was well formed instead of logging.
    static bool TryParse(std::string_view digits, BigInteger& out);

    // 10^exponent (1 for an exponent of 0 or less).
    static BigInteger PowerOfTen(int exponent);

    // The decimal text, made on first use after a change.
    const std::string& ToString() const;
    // The decimal text written over `out`, whose buffer is kept: for a value made and dropped
    // within a call, whose own text would be a fresh allocation.
    void WriteDecimal(std::string& out) const;
    // Number of decimal digits of the magnitude (0 has one digit).
    int DigitCount() const;
    int Sign() const { return _v.sign(); }
    bool IsZero() const { return _v.is_zero(); }
    // Nearest double (amounts beyond its range give infinity); for ratios and bars only.
    double ToDouble() const;

    // x + (x * percent) / 100 with an integer percent, the game's way of applying a bonus.
    BigInteger AddPercent(int percent) const { return *this + (*this * percent) / 100; }

    // The result is computed straight into the value returned, and an operand that is a
    // temporary gives its storage to the result.
    friend BigInteger operator+(const BigInteger& a, const BigInteger& b) {
        BigInteger r;
        boost::multiprecision::add(r._v, a._v, b._v);
        return r;
    }
    friend BigInteger operator+(BigInteger&& a, const BigInteger& b) { return std::move(a += b); }
    friend BigInteger operator+(const BigInteger& a, BigInteger&& b) { return std::move(b += a); }
    friend BigInteger operator+(BigInteger&& a, BigInteger&& b) { return std::move(a += b); }
    friend BigInteger operator-(const BigInteger& a, const BigInteger& b) {
        BigInteger r;
        boost::multiprecision::subtract(r._v, a._v, b._v);
        return r;
    }
    friend BigInteger operator-(BigInteger&& a, const BigInteger& b) { return std::move(a -= b); }
    friend BigInteger operator*(const BigInteger& a, const BigInteger& b) {
        BigInteger r;
        boost::multiprecision::multiply(r._v, a._v, b._v);
        return r;
    }
    friend BigInteger operator*(BigInteger&& a, const BigInteger& b) { return std::move(a *= b); }
    friend BigInteger operator*(const BigInteger& a, BigInteger&& b) { return std::move(b *= a); }
    friend BigInteger operator*(BigInteger&& a, BigInteger&& b) { return std::move(a *= b); }
    // Truncates toward zero; division by zero yields 0 with a log line.
    friend BigInteger operator/(const BigInteger& a, const BigInteger& b);
    BigInteger& operator+=(const BigInteger& b) {
        _v += b._v;
        _hasText = false;
        return *this;
    }
    BigInteger& operator-=(const BigInteger& b) {
        _v -= b._v;
        _hasText = false;
        return *this;
    }
    BigInteger& operator*=(const BigInteger& b) {
        _v *= b._v;
        _hasText = false;
        return *this;
    }
    BigInteger& operator/=(const BigInteger& b) { return *this = *this / b; }
    BigInteger operator-() const { return BigInteger(-_v); }

    friend bool operator==(const BigInteger& a, const BigInteger& b) { return a._v == b._v; }
    friend bool operator!=(const BigInteger& a, const BigInteger& b) { return a._v != b._v; }
    friend bool operator<(const BigInteger& a, const BigInteger& b) { return a._v < b._v; }
    friend bool operator<=(const BigInteger& a, const BigInteger& b) { return a._v <= b._v; }
    friend bool operator>(const BigInteger& a, const BigInteger& b) { return a._v > b._v; }
    friend bool operator>=(const BigInteger& a, const BigInteger& b) { return a._v >= b._v; }

private:
    using Rep = boost::multiprecision::number<boost::multiprecision::cpp_int_backend<
        kInlineBits, 0, boost::multiprecision::signed_magnitude, boost::multiprecision::unchecked,
        std::allocator<boost::multiprecision::limb_type>>>;
    explicit BigInteger(Rep v) : _v(std::move(v)) {}
    static void AppendDecimal(const Rep& v, std::string& out);
    Rep _v;
    // The decimal text of _v while _hasText; its buffer is kept for the next value.
    mutable std::string _text;
    mutable bool _hasText = false;
};

}  // namespace nc
