/*
 * Puts the host's shared state into the registry and looks it up again, with the App overloads
 * forwarding to the registry ones.
 */
#include "app/app_state.h"

#include "platform/runtime/app.h"

namespace corvastel::app {

void register_app_state(platform::StateRegistry& states) {
  auto state = std::make_shared<AppState>();
  // Must come before the next line, which moves state away and leaves it null.
  states.manage(state->icons_choice());
  states.manage(std::move(state));
}

std::shared_ptr<AppState> try_app_state(const platform::StateRegistry& states) {
  return states.try_state<AppState>();
}

std::shared_ptr<AppState> try_app_state(platform::App& app) { return try_app_state(app.states()); }

AppState& app_state(const platform::StateRegistry& states) { return states.state<AppState>(); }

AppState& app_state(platform::App& app) { return app_state(app.states()); }

}  // namespace corvastel::app
