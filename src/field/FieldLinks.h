// What the field's actors (enemies, their drops, guardians) ask of the tap economy and the
// collection, which sit above the field: the wallet on "Click", the idle income on "AutoGold",
// the tables on "ChestData" and the collection. Each is found by name as one of these parts.
#pragma once

#include <string>

#include "platform/BigInteger.h"
#include "platform/Component.h"

namespace nc {

// The wallet's side of a drop and of a press on a fixed guardian.
class FieldWallet : public AbstractComponentOf<FieldWallet> {
public:
    virtual BigInteger GetGoldPerClick_Basic() const = 0;
    virtual void AddGold(const BigInteger& count) = 0;
    virtual void AddGem(int count) = 0;
    virtual void AddMagicKey(int count) = 0;
    virtual bool IsActive_MagicKey() const = 0;
    // The gold of one ordinary tap on the field.
    virtual void OnClick_Gold() = 0;
};

// The idle income's gold per second before boosts.
class FieldIncome : public AbstractComponentOf<FieldIncome> {
public:
    virtual BigInteger GetGoldPerSec_Basic() const = 0;
};

// The chest tables: artifact names and bonuses, and the chests standing on the field.
class FieldTables : public AbstractComponentOf<FieldTables> {
public:
    virtual std::string GetItemName(int itemID) const = 0;
    virtual int GetItemParam(int itemID, int paramIndex) const = 0;
    // The chests on the field, in slot order: how many, and each one's level and type.
    virtual int FieldChestCount() const = 0;
    virtual int FieldChestLevel(int index) const = 0;
    virtual int FieldChestType(int index) const = 0;
};

// Where a dropped artifact goes.
class DropCollection : public AbstractComponentOf<DropCollection> {
public:
    virtual void AddCollection(int id, int count) = 0;
    virtual bool IsMaxItem(int itemID) const = 0;
    virtual const std::string& GetSprite(int id) const = 0;
};

}  // namespace nc
