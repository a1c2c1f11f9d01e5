/*
 * Returns a view of text fixed when the program is compiled.
 */
#include "config/build_version.h"

namespace corvastel::config {

std::string_view build_version() { return CORVASTEL_BUILD_VERSION; }

}  // namespace corvastel::config
