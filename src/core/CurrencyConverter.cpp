#include "core/CurrencyConverter.h"

#include <algorithm>
#include <cstddef>

#include "platform/Prefs.h"

namespace nc {

namespace {

constexpr std::string_view kLanguageKey = "System_Language";

constexpr std::string_view kSignKorean = "원";
constexpr std::string_view kSignJapanese = "円";
constexpr std::string_view kSignChinese = "元";

constexpr std::string_view kSuffixMillion = " M";
constexpr std::string_view kSuffixBillion = " B";
constexpr std::string_view kSuffixTrillion = " T";

// Unit sizes of the two compact forms shown outside the myriad languages.
constexpr int kUnitSizeUiA = 6;
constexpr int kUnitSizeUiB = 9;

// The unit words and sign of a myriad language; no table for every other language.
struct MyriadStyle {
    const CurrencyConverter::UnitTable* units = nullptr;
    std::string_view sign;
};

// Read on every call so that a language change shows on the very next label update.
MyriadStyle CurrentMyriadStyle(const CurrencyConverter& converter) {
    const std::string language = Prefs::GetString(kLanguageKey);
    if (language == "Korean") return {&converter.unit, kSignKorean};
    if (language == "Japanese") return {&converter.unit_ja, kSignJapanese};
    if (language == "ChineseSimplified") return {&converter.unit_ch, kSignChinese};
    if (language == "ChineseTraditional") return {&converter.unit_cht, kSignChinese};
    return {};
}

void TrimSpaces(std::string& text) {
    const std::size_t last = text.find_last_not_of(' ');
    if (last == std::string::npos) {
        text.clear();
        return;
    }
    text.erase(last + 1);
    text.erase(0, text.find_first_not_of(' '));
}

// Groups of four from the right, each named by its unit word, at most four groups from the top.
std::string FormatMyriad(std::string_view digits, const CurrencyConverter::UnitTable& units,
                         std::string_view sign) {
    const std::size_t n = digits.size();
    std::string out;
    if (n <= 4) {
        out.reserve(n + sign.size());
        out.append(digits);
        out.append(sign);
        return out;
    }

    // Past the last unit (10^48) there is no word for a higher group, so the top group takes
    // every digit above 10^48 and is counted in that last unit: the amount stays exact in
    // magnitude and the table is never indexed past its end.
    const std::size_t top = std::min<std::size_t>((n - 1) / 4, CurrencyConverter::kUnitCount);
    const std::size_t topLength = n - 4 * top;
    const std::size_t lowest = top >= 3 ? top - 3 : 0;
    out.reserve(topLength + 3 * 4 + 4 * (1 + 4) + sign.size());

    for (std::size_t k = top + 1; k-- > lowest;) {
        std::size_t begin = (k == top) ? 0 : n - 4 * (k + 1);
        const std::size_t end = n - 4 * k;
        while (begin < end && digits[begin] == '0') ++begin;
        if (begin == end) continue;  // an all-zero group shows nothing, not even its space
        out.push_back(' ');
        out.append(digits.substr(begin, end - begin));
        if (k >= 1) out.append(units[k - 1]);
    }
    TrimSpaces(out);
    out.append(sign);
    return out;
}

// Groups of three from the right, from the top group down to group `lowest`, with a comma after
// every group but the last one shown.
//
// Every group is shown, however many there are: cutting to the top nine groups would show an
// amount of 28 digits or more as a smaller, plausible-looking number.
void AppendCommaGroups(std::string& out, std::string_view digits, std::size_t lowest) {
    const std::size_t n = digits.size();
    const std::size_t top = (n - 1) / 3;
    for (std::size_t k = top + 1; k-- > lowest;) {
        const std::size_t begin = (k == top) ? 0 : n - 3 * (k + 1);
        out.append(digits.substr(begin, n - 3 * k - begin));
        if (k > lowest) out.push_back(',');
    }
}

}  // namespace

CurrencyConverter& CurrencyConverter::Instance() {
    static CurrencyConverter instance;
    return instance;
}

CurrencyConverter::CurrencyConverter()
    : unit{"만", "억", "조", "경", "해", "자", "양", "구", "간", "정", "재", "극"},
      unit_ja{"万", "億", "兆", "京", "垓", "枾", "穰", "溝", "澗", "正", "載", "極"},
      unit_ch{"万", "亿", "兆", "京", "垓", "枾", "穰", "溝", "澗", "正", "載", "極"},
      unit_cht{"萬", "億", "兆", "京", "垓", "枾", "穰", "溝", "澗", "正", "載", "極"} {}

std::string CurrencyConverter::GetCurrencyString(std::string_view strNumber) const {
    const MyriadStyle style = CurrentMyriadStyle(*this);
    if (style.units) return FormatMyriad(strNumber, *style.units, style.sign);
    return GetCurrencyString_English(strNumber);
}

std::string CurrencyConverter::GetCurrencyString_UI_A(std::string_view strNumber) const {
    const MyriadStyle style = CurrentMyriadStyle(*this);
    if (style.units) return FormatMyriad(strNumber, *style.units, style.sign);
    return GetCurrencyString_English_UI(strNumber, kUnitSizeUiA);
}

std::string CurrencyConverter::GetCurrencyString_UI_B(std::string_view strNumber) const {
    const MyriadStyle style = CurrentMyriadStyle(*this);
    if (style.units) return FormatMyriad(strNumber, *style.units, style.sign);
    return GetCurrencyString_English_UI(strNumber, kUnitSizeUiB);
}

std::string CurrencyConverter::GetCurrencyString_Korea(std::string_view strNumber) const {
    return FormatMyriad(strNumber, unit, kSignKorean);
}

std::string CurrencyConverter::GetCurrencyString_Japan(std::string_view strNumber) const {
    return FormatMyriad(strNumber, unit_ja, kSignJapanese);
}

std::string CurrencyConverter::GetCurrencyString_Chinese(std::string_view strNumber) const {
    return FormatMyriad(strNumber, unit_ch, kSignChinese);
}

std::string CurrencyConverter::GetCurrencyString_Chinese_Traditional(std::string_view strNumber) const {
    return FormatMyriad(strNumber, unit_cht, kSignChinese);
}

std::string CurrencyConverter::GetCurrencyString_English(std::string_view strNumber) const {
    if (strNumber.size() <= 3) return std::string(strNumber);
    std::string out;
    out.reserve(strNumber.size() + strNumber.size() / 3);
    AppendCommaGroups(out, strNumber, 0);
    TrimSpaces(out);
    return out;
}

std::string CurrencyConverter::GetCurrencyString_English_UI(std::string_view strNumber, int unitSize) const {
    const std::size_t n = strNumber.size();
    if (n <= 3) return std::string(strNumber);

    // Wide arithmetic so that no unit size can overflow the thresholds.
    const long long digits = static_cast<long long>(n);
    const long long u = unitSize;
    std::size_t dropped = 0;
    std::string_view suffix;
    if (digits > u + 6) {
        dropped = 4;
        suffix = kSuffixTrillion;
    } else if (digits > u + 3) {
        dropped = 3;
        suffix = kSuffixBillion;
    } else if (digits > u) {
        dropped = 2;
        suffix = kSuffixMillion;
    }

    std::string out;
    out.reserve(n + n / 3 + suffix.size());
    AppendCommaGroups(out, strNumber, dropped);
    TrimSpaces(out);
    out.append(suffix);
    return out;
}

BigInteger CurrencyConverter::Make_SimpleDigit(const BigInteger& num, int count) {
    std::string digits = num.ToString();
    const std::size_t keep = count > 0 ? static_cast<std::size_t>(count) : 0;
    if (digits.size() <= keep) return num;
    std::fill(digits.begin() + static_cast<std::ptrdiff_t>(keep), digits.end(), '0');
    return BigInteger::Parse(digits);
}

}  // namespace nc
