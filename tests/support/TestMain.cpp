// Test entry point: every test binary starts with logging on (tests read log lines) and
// with no platform services installed; fixtures install what they need.
#include <gtest/gtest.h>

#include "platform/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    nc::Log::SetEnabled(true);
    nc::Log::SetTerminalOutput(false);
    return RUN_ALL_TESTS();
}
