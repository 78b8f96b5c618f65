// A localized text used as a format: "{0}", "{1}" ... take the arguments in turn.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace nc {

inline std::string FormatWith(std::string_view format, std::initializer_list<std::string_view> args) {
    std::string out(format);
    size_t index = 0;
    for (std::string_view arg : args) {
        const std::string mark = "{" + std::to_string(index++) + "}";
        for (size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + arg.size()))
            out.replace(at, mark.size(), arg);
    }
    return out;
}

}  // namespace nc
