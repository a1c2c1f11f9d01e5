/*
 * Ties the instance claim to the application's life: init keeps the guard, ends the process or
 * returns an error text, and on_exit drops the guard.
 */
#include "platform/os/single_instance_service.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/os/single_instance.h"

namespace corvastel::platform {

Service single_instance_service(std::function<void(App&, Launch)> on_second_launch) {
  // Both callbacks hold this one slot: init fills it and on_exit empties it, even if the service
  // is copied.
  auto guard = std::make_shared<std::unique_ptr<InstanceGuard>>();
  Service service;
  service.name = "single-instance";
  service.init = [guard, on_second_launch =
                             std::move(on_second_launch)](App& app) -> std::optional<std::string> {
    // The handler keeps a reference to app, so the guard must be gone before app is.
    InstanceClaim claim = claim_instance(app.runtime_dir(), current_launch(),
                                         [&app, on_second_launch](Launch launch) {
                                           if (on_second_launch)
                                             on_second_launch(app, std::move(launch));
                                         });
    switch (claim.outcome) {
      case InstanceClaim::Outcome::primary:
        *guard = std::move(claim.guard);
        return std::nullopt;
      case InstanceClaim::Outcome::secondary:
        // Nothing of this launch exists yet that would need an ending.
        std::fflush(nullptr);
        // _Exit need not write stdio buffers, hence the flush before it.
        std::_Exit(0);
      case InstanceClaim::Outcome::failed:
        break;
    }
    return "the single-instance guard cannot start: " + claim.error;
  };
  service.on_exit = [guard](App&) { guard->reset(); };
  return service;
}

}  // namespace corvastel::platform
