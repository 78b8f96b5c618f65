/*
 * Runs four data checks in order and stops at the first failure.
 */
#include "scenes/ProgressionScreens.h"

namespace nc {

bool CheckProgressionData(std::string& error) {
    return CheckUpgradeData(error) && CheckMapData(error) && CheckShopData(error) &&
           CheckCollectionData(error);
}

}  // namespace nc
