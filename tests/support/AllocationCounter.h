// Counts heap allocations made by this process (the test binary that includes
// AllocationCounter.cpp replaces the global operator new).
#pragma once

#include <cstddef>

namespace nc::test {

size_t AllocationCount();

}  // namespace nc::test
