// One pool's description in the hub's pool list, filled in by the scene builder.
#pragma once

#include <string>

namespace nc {

class GameObject;

struct PoolInfo {
    std::string poolName;                  // the pool's key; non-empty and unique among the hub's pools
    GameObject* templateObject = nullptr;  // the design calls it `template`, a C++ keyword
    int poolSize = 0;                      // copies made when the pool is built
    bool fixedSize = false;                // true: an empty pool hands out nothing instead of growing
    bool isUiObject = false;             // true: copies are made under parentObject, keeping local placement
    GameObject* parentObject = nullptr;  // where the idle copies live
};

}  // namespace nc
