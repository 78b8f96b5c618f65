// A map background entry: once bought it adds its percent to the idle income. This holds the
// entry's level and percent; buying, selecting and labels join it with the map window.
#pragma once

#include "platform/Component.h"

namespace nc {

class BackImageButton : public ComponentOf<BackImageButton> {
public:
    int _mapID = 0;
    int _level = 0;        // 0 not bought, 1 bought
    int _goldPerSec = 0;   // percent added to the idle income once bought
    bool _seedLevel = false;  // the first entry seeds "Map_Level0" with _level when missing

    void LoadData();
    void SaveData();
};

}  // namespace nc
