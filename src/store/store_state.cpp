#include "store/store_fwd.h"

namespace corvastel_lib::store {

// There is no store to register yet, so the lookup finds none. Once Store is
// defined this becomes states.try_state<Store>().
std::shared_ptr<Store> try_store(const platform::StateRegistry&) { return nullptr; }

}  // namespace corvastel_lib::store
