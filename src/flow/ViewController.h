// The base of the game's dialogues: keeps the dialogue's layout rectangle once fetched and
// offers a title that a dialogue may choose to show.
#pragma once

#include <string>

#include "platform/Component.h"

namespace nc {

class UIRect;

class ViewController : public AbstractComponentOf<ViewController> {
public:
    ViewController() = default;
    // A copy finds its own rectangle.
    ViewController(const ViewController& other) : AbstractComponentOf(other) {}

    // The rectangle of the dialogue's object, fetched on first use and kept.
    UIRect* cachedRectTransform();

    // A dialogue without a title reads as empty and ignores writes.
    virtual std::string Title() const { return ""; }
    virtual void SetTitle(const std::string& /*title*/) {}

private:
    UIRect* _cachedRectTransform = nullptr;
};

}  // namespace nc
