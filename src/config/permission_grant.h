#pragma once
// What the pages may call of the framework's own operations, and from where.
#include <span>
#include <string_view>

#include "platform/runtime/grant.h"

namespace corvastel::config {

// One granted set of operations, named "set:operation".
struct GrantedSet {
  std::string_view role;  // what the set is for, for people reading the table
  std::span<const std::string_view> operations;
};

// Every granted set in the order of the grant's table.
std::span<const GrantedSet> granted_sets();

// The one grant for the whole program: the desk windows and the settings
// window may call every operation of granted_sets(); the opener may open web,
// mail and telephone addresses.
platform::Grant permission_grant();

}  // namespace corvastel::config
