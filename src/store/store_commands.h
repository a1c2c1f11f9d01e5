#pragma once
// The document commands, as the dispatcher calls them once their arguments
// are read.
#include <string>

#include "platform/runtime/invocation.h"
#include "platform/runtime/json.h"
#include "store/store_fwd.h"

namespace corvastel_lib::platform {
class App;
class Window;
}  // namespace corvastel_lib::platform

namespace corvastel_lib::store {

platform::CommandResult doc_get(platform::App& app, Store& store, std::string name);
platform::CommandResult doc_set(platform::App& app, platform::Window& origin, Store& store,
                                std::string name, platform::Json value, bool broadcast);

}  // namespace corvastel_lib::store
