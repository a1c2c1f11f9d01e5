#pragma once
// The folder watcher as the rest of the host names it: its type, its name in
// the state registry, and its lookup there.
#include <memory>
#include <string_view>

#include "platform/runtime/state_registry.h"

namespace corvastel::files {

class FsWatch;

// The registered FsWatch, or null when none is registered. Defined beside the
// watcher, where the type is complete (the registry keys on the full type).
std::shared_ptr<FsWatch> try_fs_watch(const platform::StateRegistry& states);

}  // namespace corvastel::files

namespace corvastel::platform {
template <>
struct StateName<files::FsWatch> {
  static constexpr std::string_view value = "corvastel::files::FsWatch";
};
}  // namespace corvastel::platform
