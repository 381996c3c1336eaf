#pragma once
// Every heap allocation of the benchmark program is counted, so a figure per tick
// or frame can be read.

namespace ovbench {

// Allocations through operator new since the program started.
long heapAllocations();

}  // namespace ovbench
