#include "app/app_state.h"

#include "platform/app.h"

namespace corvastel_lib {

std::shared_ptr<AppState> try_app_state(const platform::StateRegistry& states) {
  return states.try_state<AppState>();
}

std::shared_ptr<AppState> try_app_state(platform::App& app) { return try_app_state(app.states()); }

AppState& app_state(const platform::StateRegistry& states) { return states.state<AppState>(); }

AppState& app_state(platform::App& app) { return app_state(app.states()); }

}  // namespace corvastel_lib
