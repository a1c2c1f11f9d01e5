#pragma once
// The document commands, as the dispatcher calls them once their arguments
// are read.
#include <string>

#include "platform/runtime/invocation.h"
#include "platform/runtime/json.h"
#include "store/store_fwd.h"

namespace corvastel::platform {
class App;
class Window;
}  // namespace corvastel::platform

namespace corvastel::store {

platform::CommandResult doc_get(platform::App& app, Store& store, std::string name);
platform::CommandResult doc_set(platform::App& app, platform::Window& origin, Store& store,
                                std::string name, platform::Json value, bool broadcast);

}  // namespace corvastel::store
