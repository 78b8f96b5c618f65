// CurrencyConverter: turns gold amounts (decimal digit strings) into the short texts the screen
// shows, in the form the game's language expects.
//
// Korean, Japanese and both Chinese scripts group by four digits with unit words and a currency
// sign ("123억 4567만 8901원"); every other language groups by three with commas, and the compact
// variants swap the low groups for " M", " B" or " T".
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/BigInteger.h"

namespace nc {

class CurrencyConverter {
public:
    static constexpr int kUnitCount = 12;
    using UnitTable = std::array<std::string_view, kUnitCount>;

    // Made on first use, never changed afterwards.
    static CurrencyConverter& Instance();

    CurrencyConverter(const CurrencyConverter&) = delete;
    CurrencyConverter& operator=(const CurrencyConverter&) = delete;

    // Entry i names 10^(4(i+1)): entry 0 is 10^4, entry 11 is 10^48.
    const UnitTable unit;
    const UnitTable unit_ja;
    const UnitTable unit_ch;
    const UnitTable unit_cht;

    // The language's full form; comma grouping outside the myriad languages.
    std::string GetCurrencyString(std::string_view strNumber) const;
    // As GetCurrencyString, but compact (unit size 6) outside the myriad languages.
    std::string GetCurrencyString_UI_A(std::string_view strNumber) const;
    // As GetCurrencyString, but compact (unit size 9) outside the myriad languages.
    std::string GetCurrencyString_UI_B(std::string_view strNumber) const;

    std::string GetCurrencyString_Korea(std::string_view strNumber) const;
    std::string GetCurrencyString_Japan(std::string_view strNumber) const;
    std::string GetCurrencyString_Chinese(std::string_view strNumber) const;
    std::string GetCurrencyString_Chinese_Traditional(std::string_view strNumber) const;

    std::string GetCurrencyString_English(std::string_view strNumber) const;
    std::string GetCurrencyString_English_UI(std::string_view strNumber, int unitSize) const;

    // The three forms above appended to `out`, for labels refreshed every tap or every tick:
    // the caller's buffer is reused, so a refresh allocates nothing once it has grown.
    void AppendCurrencyString(std::string& out, std::string_view strNumber) const;
    void AppendCurrencyString_UI_A(std::string& out, std::string_view strNumber) const;
    void AppendCurrencyString_UI_B(std::string& out, std::string_view strNumber) const;

    // Keeps the first `count` digits and zeroes the rest, so rewards and prices show few
    // significant digits; never raises the amount.
    static BigInteger Make_SimpleDigit(const BigInteger& num, int count);

private:
    CurrencyConverter();
};

}  // namespace nc
