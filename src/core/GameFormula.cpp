#include "core/GameFormula.h"

#include <algorithm>
#include <cstdint>

#include "core/GameConstant.h"

namespace nc {

namespace {
// The first four rebirths give more; from the fifth on each adds one percent.
constexpr int kFirstLucky[] = {0, 5, 4, 3, 2};
constexpr int kFirstTotalLucky[] = {0, 5, 9, 12, 14};
constexpr int kFirstRebirths = 4;
}  // namespace

int GameFormula::Get_Lucky(int RebirthCount) {
    if (RebirthCount <= 0) return 0;
    if (RebirthCount <= kFirstRebirths) return kFirstLucky[RebirthCount];
    return 1;
}

int GameFormula::Get_TotalLucky(int RebirthCount) {
    if (RebirthCount <= 0) return 0;
    if (RebirthCount <= kFirstRebirths) return kFirstTotalLucky[RebirthCount];
    return static_cast<int>(std::min<int64_t>(int64_t{RebirthCount} + 10, GameConstant::MAX_REBIRTH_LUCKY));
}

}  // namespace nc
