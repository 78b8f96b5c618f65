#include "core/CurrencyConverter.h"

#include <algorithm>
#include <cstddef>

#include "platform/Prefs.h"

namespace nc {

namespace {

// Read for every amount shown, many times a frame: the key remembers its entry.
PrefKey g_languageKey{"System_Language"};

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
    const std::string_view language = Prefs::GetStringView(g_languageKey);
    if (language == "Korean") return {&converter.unit, kSignKorean};
    if (language == "Japanese") return {&converter.unit_ja, kSignJapanese};
    if (language == "ChineseSimplified") return {&converter.unit_ch, kSignChinese};
    if (language == "ChineseTraditional") return {&converter.unit_cht, kSignChinese};
    return {};
}

// Trims the spaces at both ends of what was appended after `from`.
void TrimSpacesFrom(std::string& text, std::size_t from) {
    const std::size_t last = text.find_last_not_of(' ');
    if (last == std::string::npos || last < from) {
        text.erase(from);
        return;
    }
    text.erase(last + 1);
    const std::size_t first = text.find_first_not_of(' ', from);
    text.erase(from, first - from);
}

// Groups of four from the right, each named by its unit word, at most four groups from the top.
void AppendMyriad(std::string& out, std::string_view digits, const CurrencyConverter::UnitTable& units,
                  std::string_view sign) {
    const std::size_t n = digits.size();
    if (n <= 4) {
        out.append(digits);
        out.append(sign);
        return;
    }

    // Past the last unit (10^48) there is no word for a higher group, so the top group takes
    // every digit above 10^48 and is counted in that last unit: the amount stays exact in
    // magnitude and the table is never indexed past its end.
    const std::size_t top = std::min<std::size_t>((n - 1) / 4, CurrencyConverter::kUnitCount);
    const std::size_t lowest = top >= 3 ? top - 3 : 0;
    const std::size_t from = out.size();

    for (std::size_t k = top + 1; k-- > lowest;) {
        std::size_t begin = (k == top) ? 0 : n - 4 * (k + 1);
        const std::size_t end = n - 4 * k;
        while (begin < end && digits[begin] == '0') ++begin;
        if (begin == end) continue;  // an all-zero group shows nothing, not even its space
        out.push_back(' ');
        out.append(digits.substr(begin, end - begin));
        if (k >= 1) out.append(units[k - 1]);
    }
    TrimSpacesFrom(out, from);
    out.append(sign);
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

void AppendEnglish(std::string& out, std::string_view strNumber) {
    if (strNumber.size() <= 3) {
        out.append(strNumber);
        return;
    }
    const std::size_t from = out.size();
    AppendCommaGroups(out, strNumber, 0);
    TrimSpacesFrom(out, from);
}

void AppendEnglishUi(std::string& out, std::string_view strNumber, int unitSize) {
    const std::size_t n = strNumber.size();
    if (n <= 3) {
        out.append(strNumber);
        return;
    }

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

    const std::size_t from = out.size();
    AppendCommaGroups(out, strNumber, dropped);
    TrimSpacesFrom(out, from);
    out.append(suffix);
}

// The longest text a form can make of n digits: every digit, a separator or unit word after
// each, and a sign or suffix.
std::size_t MostBytes(std::size_t n) {
    return n + n / 3 + 4 * 4 + 8;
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

void CurrencyConverter::AppendCurrencyString(std::string& out, std::string_view strNumber) const {
    const MyriadStyle style = CurrentMyriadStyle(*this);
    if (style.units) return AppendMyriad(out, strNumber, *style.units, style.sign);
    AppendEnglish(out, strNumber);
}

void CurrencyConverter::AppendCurrencyString_UI_A(std::string& out, std::string_view strNumber) const {
    const MyriadStyle style = CurrentMyriadStyle(*this);
    if (style.units) return AppendMyriad(out, strNumber, *style.units, style.sign);
    AppendEnglishUi(out, strNumber, kUnitSizeUiA);
}

void CurrencyConverter::AppendCurrencyString_UI_B(std::string& out, std::string_view strNumber) const {
    const MyriadStyle style = CurrentMyriadStyle(*this);
    if (style.units) return AppendMyriad(out, strNumber, *style.units, style.sign);
    AppendEnglishUi(out, strNumber, kUnitSizeUiB);
}

namespace {

// A fresh text of one form, sized once.
template <class Append>
std::string Made(std::string_view strNumber, Append&& append) {
    std::string out;
    out.reserve(MostBytes(strNumber.size()));
    append(out);
    return out;
}

}  // namespace

std::string CurrencyConverter::GetCurrencyString(std::string_view strNumber) const {
    return Made(strNumber, [&](std::string& out) { AppendCurrencyString(out, strNumber); });
}

std::string CurrencyConverter::GetCurrencyString_UI_A(std::string_view strNumber) const {
    return Made(strNumber, [&](std::string& out) { AppendCurrencyString_UI_A(out, strNumber); });
}

std::string CurrencyConverter::GetCurrencyString_UI_B(std::string_view strNumber) const {
    return Made(strNumber, [&](std::string& out) { AppendCurrencyString_UI_B(out, strNumber); });
}

std::string CurrencyConverter::GetCurrencyString_Korea(std::string_view strNumber) const {
    return Made(strNumber, [&](std::string& out) { AppendMyriad(out, strNumber, unit, kSignKorean); });
}

std::string CurrencyConverter::GetCurrencyString_Japan(std::string_view strNumber) const {
    return Made(strNumber, [&](std::string& out) { AppendMyriad(out, strNumber, unit_ja, kSignJapanese); });
}

std::string CurrencyConverter::GetCurrencyString_Chinese(std::string_view strNumber) const {
    return Made(strNumber, [&](std::string& out) { AppendMyriad(out, strNumber, unit_ch, kSignChinese); });
}

std::string CurrencyConverter::GetCurrencyString_Chinese_Traditional(std::string_view strNumber) const {
    return Made(strNumber, [&](std::string& out) { AppendMyriad(out, strNumber, unit_cht, kSignChinese); });
}

std::string CurrencyConverter::GetCurrencyString_English(std::string_view strNumber) const {
    return Made(strNumber, [&](std::string& out) { AppendEnglish(out, strNumber); });
}

std::string CurrencyConverter::GetCurrencyString_English_UI(std::string_view strNumber, int unitSize) const {
    return Made(strNumber, [&](std::string& out) { AppendEnglishUi(out, strNumber, unitSize); });
}

BigInteger CurrencyConverter::Make_SimpleDigit(const BigInteger& num, int count) {
    // In numbers, not digits: the amount's digits past `count` are the remainder of a power of
    // ten, and the cut needs no text of a value that is made for this call and dropped.
    // A minus sign counts as one of the kept characters, as it does in the amount's text.
    const int keep = std::max(count, 0);
    const int length = num.DigitCount() + (num.Sign() < 0 ? 1 : 0);
    if (length <= keep) return num;
    const BigInteger unit = BigInteger::PowerOfTen(length - keep);
    return num / unit * unit;
}

}  // namespace nc
