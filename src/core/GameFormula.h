// The rebirth formulas that several screens share: how much luck (the chance of a double or
// triple artifact when a chest is opened with a magic key) rebirths give.
#pragma once

namespace nc {

class GameFormula {
public:
    // The luck, in percent, that the RebirthCount-th rebirth adds.
    static int Get_Lucky(int RebirthCount);
    // The luck, in percent, held after RebirthCount rebirths: the running sum of Get_Lucky,
    // capped at GameConstant::MAX_REBIRTH_LUCKY.
    static int Get_TotalLucky(int RebirthCount);
};

}  // namespace nc
