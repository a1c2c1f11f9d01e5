#pragma once
// The store writer: a thread of its own that flushes the store once a second
// for the whole run.
#include <functional>
#include <memory>

#include "store/store_fwd.h"

namespace corvastel::platform {
class App;
}

namespace corvastel::store {

// Sleeps one second on the monotonic clock, flushes, and again, for as long
// as `keep_going` answers true (always, in the product).
void store_writer_loop(const std::shared_ptr<Store>& store,
                       const std::function<bool()>& keep_going);

// Starts the writer thread for the registered store; never joined, it ends
// with the process. A missing store is a programming error.
void start_store_writer(platform::App& app);

}  // namespace corvastel::store
