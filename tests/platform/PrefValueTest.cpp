// Writing a stored value whatever type it holds, as copies of a store and records do.
#include <gtest/gtest.h>

#include <string>

#include "platform/Prefs.h"

namespace nc {
namespace {

TEST(PrefValue, SetWritesTheTypeTheValueHoldsAndReplacesAnotherType) {
    MemoryPrefStore store;
    store.Set("I", PrefValue(-7));
    store.Set("F", PrefValue(2.5f));
    store.Set("S", PrefValue(std::string("x#y")));
    EXPECT_EQ(store.GetInt("I"), -7);
    EXPECT_EQ(store.GetFloat("F"), 2.5f);
    EXPECT_EQ(store.GetString("S"), "x#y");
    EXPECT_EQ(store.GetFloat("I", 9.0f), 9.0f) << "an int is not a float";

    store.Set("I", PrefValue(std::string("now a text")));
    EXPECT_EQ(store.GetString("I"), "now a text");
    EXPECT_EQ(store.GetInt("I", 3), 3);
}

}  // namespace
}  // namespace nc
