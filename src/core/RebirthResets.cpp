/*
 * Runs the rebirth resets from one registry, built on first use so early registrations find it.
 */
#include "core/RebirthResets.h"

#include "platform/Log.h"

namespace nc {

StepRegistry& RebirthResets::Steps() {
    static StepRegistry steps("[RebirthResets] Run()");
    return steps;
}

void RebirthResets::Run() {
    Log::Info("[RebirthResets] Run()");
    Steps().RunAll();
}

}  // namespace nc
