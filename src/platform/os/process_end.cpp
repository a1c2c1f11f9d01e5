#include "platform/os/process_end.h"

#include <unistd.h>

#include <cstdio>

namespace corvastel_lib::platform {

void end_process(int code) {
  std::fflush(nullptr);
  ::_exit(code);
}

}  // namespace corvastel_lib::platform
