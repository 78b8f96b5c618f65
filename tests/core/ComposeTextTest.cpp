// Texts composed from pieces into a kept buffer.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "core/ComposeText.h"
#include "support/AllocationCounter.h"

namespace nc {
namespace {

// One buffer serves the whole test: ComposeText replaces what it holds, while AppendText adds to
// it.
TEST(ComposeText, NumbersReadAsToStringWritesThem) {
    std::string buffer = "left over from the last line";
    EXPECT_EQ(ComposeText(buffer, "wave = ", 0), "wave = 0");
    EXPECT_EQ(ComposeText(buffer, -17, " / ", 2147483647u), "-17 / 2147483647");
    EXPECT_EQ(ComposeText(buffer, std::numeric_limits<int64_t>::min()),
              std::to_string(std::numeric_limits<int64_t>::min()));
    EXPECT_EQ(ComposeText(buffer, std::numeric_limits<uint64_t>::max()),
              std::to_string(std::numeric_limits<uint64_t>::max()));
    EXPECT_EQ(ComposeText(buffer, std::string("Npc_03"), " ", std::string_view("hit")), "Npc_03 hit");
    // With no pieces the old text still goes, which leaves an empty start for the two appends
    // below.
    EXPECT_EQ(ComposeText(buffer), "");
    AppendText(buffer, "+", 12, "%");
    AppendText(buffer, " more");
    EXPECT_EQ(buffer, "+12% more");
}

TEST(ComposeText, AGrownBufferComposesWithoutAllocating) {
    std::string buffer;
    const std::string name = "an enemy whose name is past the short-string room";
    // This first call is the one allowed to allocate. Its nine-digit number makes the line longer
    // than those of the loop, whose numbers have at most two digits, so the capacity gained here
    // is enough for all hundred.
    ComposeText(buffer, "[Npc] OnHit() = ", name, " at ", 123456789);
    const size_t before = test::AllocationCount();
    for (int i = 0; i < 100; ++i) ComposeText(buffer, "[Npc] OnHit() = ", name, " at ", i);
    EXPECT_EQ(test::AllocationCount(), before);
    EXPECT_EQ(buffer, "[Npc] OnHit() = " + name + " at 99");
}

}  // namespace
}  // namespace nc
