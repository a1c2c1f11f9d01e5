#pragma once
// The document store as the rest of the host names it: its type, its name in
// the state registry, and its lookup there.
#include <memory>
#include <string_view>

#include "platform/runtime/state_registry.h"

namespace corvastel::store {

class Store;

// The registered Store, or null when none is registered. Defined beside the
// store, where the type is complete (the registry keys on the full type).
std::shared_ptr<Store> try_store(const platform::StateRegistry& states);

}  // namespace corvastel::store

namespace corvastel::platform {
template <>
struct StateName<store::Store> {
  static constexpr std::string_view value = "corvastel::store::Store";
};
}  // namespace corvastel::platform
