/*
 * Flushes the stdio buffers first, because _exit would discard them.
 */
#include "platform/os/process_end.h"

#include <unistd.h>

#include <cstdio>

namespace corvastel::platform {

void end_process(int code) {
  std::fflush(nullptr);
  ::_exit(code);
}

}  // namespace corvastel::platform
