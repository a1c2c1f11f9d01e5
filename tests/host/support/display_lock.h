#pragma once
// Tests that use the display's clipboard, pointer or keyboard grabs take
// this lock, so that test processes running at once on one display do not
// take those from each other.
#include <fcntl.h>
#include <gdk/gdk.h>
#include <sys/file.h>

#include <string>

#include "platform/os/unique_fd.h"

namespace corvastel::testing {

class DisplayLock {
 public:
  DisplayLock() {
    GdkDisplay* display = gdk_display_get_default();
    const std::string name = display ? gdk_display_get_name(display) : "none";
    fd_ = platform::UniqueFd(::open(("/tmp/corvastel-test-display" + name + ".lock").c_str(),
                                    O_CREAT | O_RDWR | O_CLOEXEC, 0600));
    held_ = fd_ && ::flock(fd_.get(), LOCK_EX) == 0;
  }
  bool held() const { return held_; }

 private:
  platform::UniqueFd fd_;  // the lock ends when it closes
  bool held_ = false;
};

}  // namespace corvastel::testing
