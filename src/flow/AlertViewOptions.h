// What an alert dialogue offers below its message: a cancel and an OK button, each with its
// caption and the action it runs. A button without a caption is not shown.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace nc {

struct AlertViewOptions {
    std::optional<std::string> cancelButtonTitle;
    std::function<void()> cancelButtonDelegate;
    std::optional<std::string> okButtonTitle;
    std::function<void()> okButtonDelegate;
};

}  // namespace nc
