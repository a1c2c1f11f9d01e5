// The product: updates only from the built-in configuration, over HTTPS.
#include "app/update_source.h"

namespace corvastel::app {

platform::UpdateSource update_source(const platform::Context& context) {
  return builtin_update_source(context);
}

}  // namespace corvastel::app
