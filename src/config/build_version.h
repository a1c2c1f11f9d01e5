#pragma once
// The version this executable was built as. Each executable links the
// definition of its own (src/variant/), so a test build can stand for a newer
// release.
#include <string_view>

namespace corvastel::config {

std::string_view build_version();

}  // namespace corvastel::config
