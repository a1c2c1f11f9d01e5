#include "platform/os/free_heap.h"

#include <malloc.h>

namespace corvastel::platform {

void release_free_heap() { malloc_trim(0); }

}  // namespace corvastel::platform
