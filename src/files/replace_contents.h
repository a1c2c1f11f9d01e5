#pragma once
// Writing a file's new contents in one step.
#include <optional>
#include <string>
#include <string_view>

#include "files/outcome.h"

namespace corvastel::files {

// Puts `contents` in place of the regular file at `os_path` (file-system
// bytes, links already resolved): a new file beside it, with the old one's
// permissions, owner and group, takes its name in one step. A reader sees the
// old file or the new one whole, never a part, and a failure leaves the old
// one as it was and nothing beside it.
std::optional<Failure> replace_contents(const std::string& os_path, std::string_view contents);

}  // namespace corvastel::files
