#include "progression/BackImageButton.h"

#include <string>

#include "core/GameRecord.h"
#include "core/PrefKeys.h"
#include "platform/Prefs.h"

namespace nc {

void BackImageButton::LoadData() {
    GameRecord& record = GameRecord::Instance();
    // The first background's scene level says whether a fresh game owns it from the start.
    if (_seedLevel && !Prefs::HasKey(std::string(PrefKeys::Map_Level) + std::to_string(_mapID)))
        record.SetArrayInt(PrefKeys::Map_Level, _mapID, _level);
    _level = record.GetArrayInt(PrefKeys::Map_Level, _mapID);
}

void BackImageButton::SaveData() {
    GameRecord::Instance().SetArrayInt(PrefKeys::Map_Level, _mapID, _level);
}

}  // namespace nc
