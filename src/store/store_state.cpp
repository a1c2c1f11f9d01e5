/*
 * Delegates to the registry's typed lookup and hands on its answer unchanged.
 */
#include "store/store.h"

namespace corvastel::store {

std::shared_ptr<Store> try_store(const platform::StateRegistry& states) {
  return states.try_state<Store>();
}

}  // namespace corvastel::store
