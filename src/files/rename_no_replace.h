#pragma once
#include <string>

namespace corvastel::files {

// Renames `from` to `to` (file-system bytes) unless something is at `to`.
// Answers 0, or the errno of the failure (EXDEV across devices: no copy).
// Works on file systems that refuse the kernel's no-replace rename too (see
// the fallback's guarantees beside it).
int rename_no_replace(const std::string& from, const std::string& to);

}  // namespace corvastel::files
