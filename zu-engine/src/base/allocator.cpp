#include "base/allocator.h"

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace zu {

void configure_allocator() {
#if defined(__GLIBC__)
  // Blocks below 256 MiB come from the heap rather than from their own mapping, and the heap is
  // trimmed only when 1 GiB lies free at its top: the memory a solve frees is reused by the next
  // list it builds instead of being unmapped and faulted in again.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
#endif
}

}  // namespace zu
