#pragma once

// Memory for contour nodes, many to a heap block. The contour operations make and drop a node for
// every piece of every split copy, and a heap block each was a fifth of a fuzz run's time under
// AddressSanitizer. A slot is never handed out again: a freed node's slot stays poisoned for
// AddressSanitizer until its whole block goes back, so a use after free is still reported, and a
// poisoned gap after every slot catches a write past its end. A block goes back to the heap when
// its last node is freed on any thread and it is no longer the block its thread takes slots from.

#include <cstddef>

namespace zorafit {

void* contourNodeAllocate(std::size_t size);
void contourNodeFree(void* node) noexcept;

} // namespace zorafit
