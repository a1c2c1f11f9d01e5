#include "shell/icons_choice.h"

#include "platform/runtime/app.h"

namespace corvastel::shell {

std::shared_ptr<IconsChoice> icons_choice(platform::App& app) {
  app.states().state<IconsChoice>();  // ends the process when none is registered
  return app.states().try_state<IconsChoice>();
}

}  // namespace corvastel::shell
