// What the tap economy asks of the main screen's controller on "UI Manager" and of the tutorial
// on "TutorialManager". Both live in the game-flow screens, above the economy; the economy finds
// them by name as these parts.
#pragma once

#include "platform/Component.h"

namespace nc {

class BlitzGauge;

class WalletScreen : public AbstractComponentOf<WalletScreen> {
public:
    // The blitz button, or null before the screen has one.
    virtual BlitzGauge* BlitzButton() const = 0;
    // The developer panel's hundred-fold tap.
    virtual bool IsClick100x() const = 0;
    // The magic-key count changed.
    virtual void Update_MagicKey() = 0;
};

// The first-run tutorial's flags that the chests and the chest upgrades raise.
class TutorialFlags : public AbstractComponentOf<TutorialFlags> {
public:
    bool IsChestActive = false;     // a chest is ready to open
    bool IsQuillon = false;         // a chest was opened
    bool IsUnlockMagicKey = false;  // the sixth chest of a first run was unlocked: present magic keys
};

}  // namespace nc
