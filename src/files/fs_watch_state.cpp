/*
 * Finds the shared FsWatch by its type in the registry passed in.
 */
#include "files/fs_watch.h"
#include "files/fs_watch_fwd.h"

namespace corvastel::files {

std::shared_ptr<FsWatch> try_fs_watch(const platform::StateRegistry& states) {
  return states.try_state<FsWatch>();
}

}  // namespace corvastel::files
