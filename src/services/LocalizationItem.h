// The records of a localization file: {"items":[{"key":"UNIT_SEC","value":"..."}, ...]}.
#pragma once

#include <string>
#include <vector>

namespace nc {

// One pair of the file. A backslash followed by `n` inside the value stands for a line break.
struct LocalizationItem {
    std::string key;
    std::string value;
};

// The whole file, its items in file order.
struct LocalizationData {
    std::vector<LocalizationItem> items;
};

}  // namespace nc
