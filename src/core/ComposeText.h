// A text made of pieces (texts and whole numbers) in a buffer the caller keeps: a debug line or
// a label composed on every hit, tap or wave allocates nothing once its buffer has grown, with
// the log on as well as off.
#pragma once

#include <charconv>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/Log.h"

namespace nc {

namespace detail {

inline void AppendPiece(std::string& out, std::string_view text) {
    out.append(text);
}

template <class Int,
          std::enable_if_t<
              std::is_integral_v<Int> && !std::is_same_v<Int, bool> && !std::is_same_v<Int, char>, int> = 0>
void AppendPiece(std::string& out, Int value) {
    char digits[24];  // any 64-bit value with its sign
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    (void)ec;
    out.append(digits, end);
}

}  // namespace detail

// Appends the pieces to `out` in turn; numbers in decimal, as std::to_string writes them.
template <class... Pieces>
void AppendText(std::string& out, const Pieces&... pieces) {
    (detail::AppendPiece(out, pieces), ...);
}

// Replaces `buffer` with the pieces and returns a view of it (valid until the buffer changes).
template <class... Pieces>
std::string_view ComposeText(std::string& buffer, const Pieces&... pieces) {
    buffer.clear();
    AppendText(buffer, pieces...);
    return buffer;
}

// A debug line composed in `buffer`; nothing is composed while the log would drop it.
template <class... Pieces>
void LogInfo(std::string& buffer, const Pieces&... pieces) {
    if (Log::InfoPasses()) Log::Info(ComposeText(buffer, pieces...));
}

}  // namespace nc
