// What the wallet, the chests and the idle income read of the artifact collection: its percent
// bonuses, whether an artifact is full, its picture, and where a found artifact goes.
#pragma once

#include "field/FieldLinks.h"
#include "platform/Component.h"

namespace nc {

class CollectionCounts : public AbstractComponentOf<CollectionCounts, DropCollection> {
public:
    virtual int GetTotalGPC_Per() const = 0;
    virtual int GetTotalGPS_Per() const = 0;
};

}  // namespace nc
