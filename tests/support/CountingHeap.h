// Counts the heap allocations of a whole program. Linking tests/support/CountingHeap.cpp into a program
// replaces its global operator new and delete (every form, the nothrow ones included, which a sort's
// temporary buffer takes), so everything the game and the libraries allocate through them is counted.
#pragma once

#include <cstdint>

namespace heapcount {

// Allocations and their bytes since the program started.
std::uint64_t Allocations();
std::uint64_t Bytes();
// Prints the call stacks of the next `n` allocations to stderr, to find where they come from; 0 stops.
void TraceNext(int n);

}  // namespace heapcount
