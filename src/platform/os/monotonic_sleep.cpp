#include "platform/os/monotonic_sleep.h"

#include <time.h>

#include <cerrno>

namespace corvastel::platform {

void sleep_monotonic(std::chrono::nanoseconds duration) {
  timespec until{};
  ::clock_gettime(CLOCK_MONOTONIC, &until);
  const auto total = std::chrono::nanoseconds(until.tv_nsec) + duration;
  until.tv_sec +=
      static_cast<time_t>(std::chrono::duration_cast<std::chrono::seconds>(total).count());
  until.tv_nsec = static_cast<long>((total % std::chrono::seconds(1)).count());
  // An absolute deadline: a signal that interrupts the sleep does not restart
  // the whole second.
  while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

}  // namespace corvastel::platform
