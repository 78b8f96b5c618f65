/*
 * Checks that one host at a time can be alive: starting a second ends the process, and once the
 * holder is destroyed the next host runs on a store of its own.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/HeadlessHost.h"
#include "platform/HostLease.h"
#include "platform/Prefs.h"

namespace nc {
namespace {

TEST(HostLeaseDeathTest, ASecondHostCannotStartWhileOneIsAlive) {
    // In this style the child process runs the test again from its start, so it builds its own
    // first host.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    HeadlessHost first;
    EXPECT_DEATH({ HeadlessHost second; }, "a HeadlessHost cannot start while a HeadlessHost is alive");
    EXPECT_DEATH({ HostLease other("DesktopHost"); },
                 "a DesktopHost cannot start while a HeadlessHost is alive");
}

TEST(HostLease, HostsOneAfterAnotherEachRunOnTheirOwnServices) {
    EXPECT_EQ(HostLease::Holder(), nullptr);
    std::optional<HeadlessHost> host;
    host.emplace();
    EXPECT_STREQ(HostLease::Holder(), "HeadlessHost");
    Prefs::SetInt("Gem", 7);
    host.reset();
    EXPECT_EQ(HostLease::Holder(), nullptr);

    host.emplace();
    EXPECT_EQ(&Prefs::Store(), &host->store());
    EXPECT_FALSE(Prefs::HasKey("Gem")) << "the first host's store reached the second";
}

}  // namespace
}  // namespace nc
