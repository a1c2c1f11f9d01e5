#pragma once
// The fences' glass where the engine cannot filter what lies behind a page:
// the desktop picture as a backdrop filter of "blur(σ) saturate(s)" would
// show it, computed once in the host.
#include "platform/runtime/context.h"

namespace corvastel::shell {

// In place on opaque RGBA: a Gaussian blur of standard deviation `sigma`
// pixels (three box blurs, edges extended), then the saturation filter with
// the factor `saturation` (1 leaves colours as they are).
void blur_and_saturate(platform::Image& image, double sigma, double saturation);

}  // namespace corvastel::shell
