// What the wallet, the chests and the idle income read of the artifact collection: its percent
// bonuses, whether an artifact is full, its picture, and where a found artifact goes.
#pragma once

#include <string>

#include "platform/Component.h"

namespace nc {

class CollectionCounts : public AbstractComponentOf<CollectionCounts> {
public:
    virtual void AddCollection(int id, int count) = 0;
    virtual bool IsMaxItem(int itemID) const = 0;
    virtual const std::string& GetSprite(int id) const = 0;
    virtual int GetTotalGPC_Per() const = 0;
    virtual int GetTotalGPS_Per() const = 0;
};

}  // namespace nc
