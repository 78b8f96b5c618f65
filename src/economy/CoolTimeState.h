// What the wallet, the chests and the idle income read of the timed buttons of the main screen:
// whether a boost runs and for how long, and the blitz gauge that the taps fill. The buttons
// themselves belong to the screens above; these are the parts the tap economy sees.
#pragma once

#include "platform/Component.h"

namespace nc {

// A boost that runs for a while (a potion button).
class CoolTimeState : public AbstractComponentOf<CoolTimeState> {
public:
    virtual bool IsCoolTime() const = 0;
    // The length of the effect now running, or of the next one, in seconds.
    virtual float CoolTimeSeconds() const = 0;
};

// The blitz gauge: filled by fever taps, running while a blitz lasts.
class BlitzGauge : public AbstractComponentOf<BlitzGauge> {
public:
    virtual bool IsCoolTime() const = 0;
    virtual void SetTap(int count) = 0;
    virtual void SetMaxTap(int count) = 0;
};

}  // namespace nc
