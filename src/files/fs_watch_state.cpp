#include "files/fs_watch_fwd.h"

namespace corvastel_lib::files {

// There is no watcher to register yet, so the lookup finds none. Once FsWatch
// is defined this becomes states.try_state<FsWatch>().
std::shared_ptr<FsWatch> try_fs_watch(const platform::StateRegistry&) { return nullptr; }

}  // namespace corvastel_lib::files
