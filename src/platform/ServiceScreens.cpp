/*
 * Holds one process-wide pointer to the installed screens, null until Install() sets it.
 */
#include "platform/ServiceScreens.h"

namespace nc {

namespace {
IServiceScreens* g_screens = nullptr;
}  // namespace

void ServiceScreens::Install(IServiceScreens* screens) {
    g_screens = screens;
}

IServiceScreens* ServiceScreens::Get() {
    return g_screens;
}

}  // namespace nc
