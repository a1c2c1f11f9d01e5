#include "platform/os/free_heap.h"

#include <malloc.h>

namespace corvastel::platform {

namespace {

// A block this big or bigger is mapped on its own and unmapped when freed: a
// screenful (the desktop picture read from the display server, its blurred
// copy) is about 8 MB. Left to itself the allocator raises this limit to the
// biggest block freed so far, so that after the first such picture the next
// ones came from the heap, and their pages stayed with the process after
// they were freed, as holes under blocks still in use.
constexpr int kOwnMappingFrom = 1 << 20;
// Free memory at the heap's top is given back once it passes this. Fixing
// the limit above fixes this one too, at 128 KB unless set: a game's
// frame-sized blocks would then be given back and faulted in again every
// frame.
constexpr int kGiveBackTopFrom = 4 << 20;

}  // namespace

void release_free_heap() { malloc_trim(0); }

void keep_heap_lean() {
  mallopt(M_MMAP_THRESHOLD, kOwnMappingFrom);
  mallopt(M_TRIM_THRESHOLD, kGiveBackTopFrom);
}

}  // namespace corvastel::platform
