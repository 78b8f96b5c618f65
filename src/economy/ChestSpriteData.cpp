/*
 * Keeps the picture names of the three chest types, one set for the closed and one for the open
 * state, and picks one by type, state and index. FillDefault() writes names by a fixed pattern
 * into the same arrays that Get_Sprite() reads.
 */
#include "economy/ChestSpriteData.h"

#include <cstdio>

namespace nc {

void ChestSpriteData::FillDefault() {
    struct Row {
        const char* type;
        std::array<std::string, MAX_CHEST_SPRITE>* idle;
        std::array<std::string, MAX_CHEST_SPRITE>* open;
    };
    const Row rows[] = {{"land", &_chest01_Idle, &_chest01_Open},
                        {"sky", &_chest02_Idle, &_chest02_Open},
                        {"devil", &_chest03_Idle, &_chest03_Open}};
    for (const Row& row : rows)
        for (int g = 0; g < MAX_CHEST_SPRITE; ++g) {
            char name[48];
            // Names count from 1 and slots from 0: slot 0 of land becomes chest/land_01_idle and
            // chest/land_01_open.
            std::snprintf(name, sizeof name, "chest/%s_%02d_", row.type, g + 1);
            (*row.idle)[static_cast<size_t>(g)] = std::string(name) + "idle";
            (*row.open)[static_cast<size_t>(g)] = std::string(name) + "open";
        }
}

const std::string& ChestSpriteData::Get_Sprite(int type, bool isOpen, int index) const {
    // Static because the function returns a reference, which must outlive the call. An unknown
    // type or an index out of range gets this empty name.
    static const std::string none;
    if (index < 0 || index >= MAX_CHEST_SPRITE) return none;
    const std::array<std::string, MAX_CHEST_SPRITE>* set = nullptr;
    switch (type) {
        case 0:
            set = isOpen ? &_chest01_Open : &_chest01_Idle;
            break;
        case 1:
            set = isOpen ? &_chest02_Open : &_chest02_Idle;
            break;
        case 2:
            set = isOpen ? &_chest03_Open : &_chest03_Idle;
            break;
        default:
            return none;
    }
    return (*set)[static_cast<size_t>(index)];
}

}  // namespace nc
