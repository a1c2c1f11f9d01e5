#pragma once
// The configuration record that the application is built from: identity,
// update settings, the page grant, the embedded assets and the window icon.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/assets.h"
#include "platform/runtime/grant.h"
#include "platform/runtime/json.h"

namespace corvastel::platform {

struct Image {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> rgba;  // four bytes a pixel, rows from the top
};

struct Context {
  std::string product_name;
  std::string version;
  std::string identifier;
  OrderedJson updater;  // the update service's settings
  Grant grant;
  std::shared_ptr<const Assets> assets;
  std::optional<Image> default_window_icon;
};

}  // namespace corvastel::platform
