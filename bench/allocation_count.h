// Counts the heap allocations of the benchmark program: operator new is
// replaced in allocation_count.cpp.
#pragma once

#include <cstddef>

namespace tscsim::bench {

// Allocations made by operator new since the program started.
std::size_t AllocationCount();

}  // namespace tscsim::bench
