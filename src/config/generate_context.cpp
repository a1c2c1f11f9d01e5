#include "config/generate_context.h"

#include <string>
#include <vector>

#include "config/embedded_assets.h"
#include "config/identity.h"
#include "config/permission_grant.h"
#include "config/updater_settings.h"
#include "config/window_icon.h"

namespace corvastel::config {

platform::Context generate_context() {
  Identity id = identity();

  const auto hashes = embedded_script_hashes();
  std::vector<std::string> script_hashes(hashes.begin(), hashes.end());

  platform::Context context;
  context.product_name = std::move(id.product_name);
  context.version = std::move(id.version);
  context.identifier = std::move(id.identifier);
  context.updater = builtin_updater_settings();
  context.grant = permission_grant();
  context.assets = std::make_shared<platform::Assets>(embedded_pages(), std::move(script_hashes));
  // Absent when the icon cannot be made; the host's set-up refuses to go on
  // without it, with its own message.
  context.default_window_icon = default_window_icon(embedded_icons());
  return context;
}

}  // namespace corvastel::config
