// How the process's allocator hands memory back to the system.
#pragma once

namespace zu {

// Keeps freed memory in the process instead of returning it to the system at once. A solve over
// a long series builds and drops lists of hundreds of kilobytes many times over; with the
// allocator's defaults each of those blocks is mapped afresh and every page of it faults on first
// touch, which costs more than the arithmetic. Call once at the start of a program (and of the
// tools that measure it), before any large allocation; harmless where the allocator ignores it.
void configure_allocator();

}  // namespace zu
