#include "app/second_instance.h"

#include "app/settings_window.h"

namespace corvastel_lib {

void on_second_instance(platform::App& app, const std::vector<std::string>&, const std::string&) {
  open_settings_window(app);
}

}  // namespace corvastel_lib
