// The chest pictures: 26 grades of each type, closed and open (sprite ids under assets/art).
#pragma once

#include <array>
#include <string>

#include "platform/Component.h"

namespace nc {

class ChestSpriteData : public ComponentOf<ChestSpriteData> {
public:
    static constexpr int MAX_CHEST_SPRITE = 26;
    std::array<std::string, MAX_CHEST_SPRITE> _chest01_Idle, _chest02_Idle, _chest03_Idle;
    std::array<std::string, MAX_CHEST_SPRITE> _chest01_Open, _chest02_Open, _chest03_Open;

    // Names every picture after its type, grade and state: "chest/land_01_idle" ...
    // "chest/devil_26_open".
    void FillDefault();

    // The sprite of grade index of the type, open or closed; empty for any other type or index.
    const std::string& Get_Sprite(int type, bool isOpen, int index) const;
};

}  // namespace nc
