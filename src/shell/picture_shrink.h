#pragma once
// A picture made smaller by a whole factor, each pixel the mean of the
// block it stands for.
#include "platform/runtime/context.h"

namespace corvastel::shell {

// In place on RGBA: `factor` × `factor` blocks become one pixel each (the
// blocks along the right and bottom edges may be narrower); a factor of 1
// or less leaves the picture as it is.
void shrink_picture(platform::Image& image, int factor);

}  // namespace corvastel::shell
