// The colour mark-up shared by the log and the text labels: "<color=name>" or
// "<color=#RRGGBB[AA]>" … "</color>", tags and names case-insensitive, a value optionally quoted.
#pragma once

#include <cctype>
#include <cstdint>
#include <string_view>

namespace nc::markup {

inline constexpr std::string_view kOpenTag = "<color=";
inline constexpr std::string_view kCloseTag = "</color>";

inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

inline bool StartsWithIgnoreCase(std::string_view text, size_t pos, std::string_view prefix) {
    return text.size() - pos >= prefix.size() && EqualsIgnoreCase(text.substr(pos, prefix.size()), prefix);
}

// A tag value without the quotes around it, if it has them.
inline std::string_view Unquoted(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

inline int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB" (opaque) or "#RRGGBBAA" as 0xRRGGBBAA; false for anything else.
inline bool ParseHexColour(std::string_view value, uint32_t& rgba) {
    if (value.empty() || value.front() != '#') return false;
    std::string_view hex = value.substr(1);
    if (hex.size() != 6 && hex.size() != 8) return false;
    uint32_t v = 0;
    for (char c : hex) {
        const int d = HexDigit(c);
        if (d < 0) return false;
        v = v * 16 + static_cast<uint32_t>(d);
    }
    rgba = hex.size() == 6 ? (v << 8 | 0xff) : v;
    return true;
}

}  // namespace nc::markup
