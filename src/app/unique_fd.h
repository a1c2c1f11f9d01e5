#pragma once
// The descriptor owner lives in the platform layer; the host names it here.
#include "platform/unique_fd.h"

namespace corvastel_lib {
using platform::UniqueFd;
}
