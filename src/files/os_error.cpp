/*
 * Hands the code to the platform layer, which words the message.
 */
#include "files/os_error.h"

#include "platform/os/os_error.h"

namespace corvastel::files {

std::string os_error_text(int code) { return platform::os_error_text(code); }

}  // namespace corvastel::files
