#pragma once
#include <optional>
#include <string>

#include "platform/runtime/app.h"

namespace corvastel::app {

// The set-up hook: runs once on the main thread when the loop is first
// ready. Answers an error text when the program cannot go on.
std::optional<std::string> setup_app(platform::App& app);

}  // namespace corvastel::app
