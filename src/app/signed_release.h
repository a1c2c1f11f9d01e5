#pragma once
// Which release an update package's signature names. The maker signs each
// package with the trusted comment "corvastel <version> <platform>", for
// example "corvastel 0.2.0 linux-x86_64"; the comment is covered by the
// signature, so whoever serves the manifest cannot pass an older signed
// package off as a newer one.
#include <optional>
#include <string>
#include <string_view>

namespace corvastel::app {

// The trusted comment of a release's signature.
std::string release_comment(std::string_view version, std::string_view platform);

// Whether `offered` ranks above `running` by semantic version precedence;
// false when either is not a version.
bool is_newer(std::string_view offered, std::string_view running);

// Nothing when the comment names exactly the offered version for this
// platform and that version is newer than the running one; else why not.
std::optional<std::string> release_problem(std::string_view trusted_comment,
                                           std::string_view offered, std::string_view running,
                                           std::string_view platform);

}  // namespace corvastel::app
