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
//
// Sums, differences, products and quotients of amounts within two limbs (38 digits) are done
// here on the limbs, and values within the inline limbs are copied and moved limb by limb; the
// library's general code costs several times that for the game's usual amounts. Anything longer
// goes to the library.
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
    BigInteger(const BigInteger& other) {
        if (!CopyShort(_v, other._v)) _v = other._v;
    }
    // A move carries the text only when there is one: a result moved into a purse leaves the
    // purse its own text buffer, so the next text needs no allocation.
    BigInteger(BigInteger&& other) noexcept : _hasText(other._hasText) {
        if (!CopyShort(_v, other._v)) _v = std::move(other._v);
        if (_hasText) _text.swap(other._text);
    }
    BigInteger& operator=(const BigInteger& other) {
        if (!CopyShort(_v, other._v)) _v = other._v;
        _hasText = false;
        return *this;
    }
    BigInteger& operator=(BigInteger&& other) noexcept {
        if (!CopyShort(_v, other._v)) _v = std::move(other._v);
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
        if (!AddShort(r._v, a._v, b._v, false)) boost::multiprecision::add(r._v, a._v, b._v);
        return r;
    }
    friend BigInteger operator+(BigInteger&& a, const BigInteger& b) { return std::move(a += b); }
    friend BigInteger operator+(const BigInteger& a, BigInteger&& b) { return std::move(b += a); }
    friend BigInteger operator+(BigInteger&& a, BigInteger&& b) { return std::move(a += b); }
    friend BigInteger operator-(const BigInteger& a, const BigInteger& b) {
        BigInteger r;
        if (!AddShort(r._v, a._v, b._v, true)) boost::multiprecision::subtract(r._v, a._v, b._v);
        return r;
    }
    friend BigInteger operator-(BigInteger&& a, const BigInteger& b) { return std::move(a -= b); }
    friend BigInteger operator*(const BigInteger& a, const BigInteger& b) {
        BigInteger r;
        if (!MultiplyShort(r._v, a._v, b._v)) boost::multiprecision::multiply(r._v, a._v, b._v);
        return r;
    }
    friend BigInteger operator*(BigInteger&& a, const BigInteger& b) { return std::move(a *= b); }
    friend BigInteger operator*(const BigInteger& a, BigInteger&& b) { return std::move(b *= a); }
    friend BigInteger operator*(BigInteger&& a, BigInteger&& b) { return std::move(a *= b); }
    // Truncates toward zero; division by zero yields 0 with a log line.
    friend BigInteger operator/(const BigInteger& a, const BigInteger& b);
    BigInteger& operator+=(const BigInteger& b) {
        if (!AddShort(_v, _v, b._v, false)) _v += b._v;
        _hasText = false;
        return *this;
    }
    BigInteger& operator-=(const BigInteger& b) {
        if (!AddShort(_v, _v, b._v, true)) _v -= b._v;
        _hasText = false;
        return *this;
    }
    BigInteger& operator*=(const BigInteger& b) {
        if (!MultiplyShort(_v, _v, b._v)) _v *= b._v;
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
    using Limb = boost::multiprecision::limb_type;
    using TwoLimbs = boost::multiprecision::double_limb_type;
    static constexpr unsigned kLimbBits = sizeof(Limb) * 8;

    // The magnitude of a value of at most two limbs.
    static TwoLimbs ShortMagnitude(const Rep& v) {
        const Limb* limb = v.backend().limbs();
        return v.backend().size() == 1 ? TwoLimbs(limb[0]) : (TwoLimbs(limb[1]) << kLimbBits) | limb[0];
    }
    static constexpr unsigned kInlineLimbs = 4;
    static_assert(Rep::backend_type::internal_limb_count >= kInlineLimbs, "short values are kept inline");

    // Sets `r` to the sign and the `count` limbs given lowest first (at most kInlineLimbs, the
    // top one not zero unless it is the only one). Nothing is allocated.
    static void StoreLimbs(Rep& r, bool negative, const Limb* limb, unsigned count) {
        auto& out = r.backend();
        out.resize(count, count);
        Limb* to = out.limbs();
        // Spelled out: a loop of unknown length would become a call to memcpy.
        to[0] = limb[0];
        if (count > 1) to[1] = limb[1];
        if (count > 2) to[2] = limb[2];
        if (count > 3) to[3] = limb[3];
        out.sign(negative);  // clears the sign of a zero
    }
    // to = from for a value within the inline limbs, limb by limb: the library's copy and move
    // go through a call to memcpy and a stall on its flags, several times the cost of the copy.
    static bool CopyShort(Rep& to, const Rep& from) {
        const auto& in = from.backend();
        if (in.size() > kInlineLimbs) return false;
        StoreLimbs(to, in.sign(), in.limbs(), in.size());
        return true;
    }
    // r = a + b (or a - b) when both operands and the result fit two limbs, as the game's amounts
    // mostly do: native two-limb arithmetic, without the library's general sign and length work.
    // Returns false, leaving `r` alone, for the library to do the rest. `r` may be `a` or `b`.
    static bool AddShort(Rep& r, const Rep& a, const Rep& b, bool subtract) {
        if (a.backend().size() > 2 || b.backend().size() > 2) return false;
        const TwoLimbs x = ShortMagnitude(a), y = ShortMagnitude(b);
        const bool xNegative = a.backend().sign(), yNegative = b.backend().sign() != subtract;
        TwoLimbs sum;
        bool negative;
        if (xNegative == yNegative) {
            sum = x + y;
            if (sum < x) return false;  // carries into a third limb
            negative = xNegative;
        } else if (x >= y) {
            sum = x - y;
            negative = xNegative;
        } else {
            sum = y - x;
            negative = yNegative;
        }
        const Limb limb[2] = {static_cast<Limb>(sum), static_cast<Limb>(sum >> kLimbBits)};
        StoreLimbs(r, negative, limb, limb[1] != 0 ? 2 : 1);
        return true;
    }
    // r = a * b when both operands fit two limbs (the product fits four): schoolbook on the limbs.
    static bool MultiplyShort(Rep& r, const Rep& a, const Rep& b) {
        if (a.backend().size() > 2 || b.backend().size() > 2) return false;
        const Limb* x = a.backend().limbs();
        const Limb* y = b.backend().limbs();
        const Limb x0 = x[0], x1 = a.backend().size() == 2 ? x[1] : 0;
        const Limb y0 = y[0], y1 = b.backend().size() == 2 ? y[1] : 0;
        const bool negative = a.backend().sign() != b.backend().sign();
        const TwoLimbs p00 = TwoLimbs(x0) * y0, p01 = TwoLimbs(x0) * y1;
        const TwoLimbs p10 = TwoLimbs(x1) * y0, p11 = TwoLimbs(x1) * y1;
        // Each column sum stays below three times the limb range, inside two limbs.
        const TwoLimbs middle = (p00 >> kLimbBits) + static_cast<Limb>(p01) + static_cast<Limb>(p10);
        const TwoLimbs high =
            (middle >> kLimbBits) + (p01 >> kLimbBits) + (p10 >> kLimbBits) + static_cast<Limb>(p11);
        const Limb limb[4] = {static_cast<Limb>(p00), static_cast<Limb>(middle), static_cast<Limb>(high),
                              static_cast<Limb>((p11 >> kLimbBits) + (high >> kLimbBits))};
        unsigned count = 4;
        while (count > 1 && limb[count - 1] == 0) --count;
        StoreLimbs(r, negative, limb, count);
        return true;
    }

    explicit BigInteger(Rep v) : _v(std::move(v)) {}
    static void AppendDecimal(const Rep& v, std::string& out);
    Rep _v;
    // The decimal text of _v while _hasText; its buffer is kept for the next value.
    mutable std::string _text;
    mutable bool _hasText = false;
};

}  // namespace nc
