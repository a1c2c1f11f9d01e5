#pragma once
// The frame that the window manager puts around a decorated window.
#include <cstdint>

typedef struct _GtkWindow GtkWindow;

namespace corvastel::platform {

// Widths of the frame on each side, in physical pixels.
struct FrameExtents {
  int32_t left = 0;
  int32_t right = 0;
  int32_t top = 0;
  int32_t bottom = 0;
};

// The frame that the window manager will give `window` once it is mapped,
// asked of it before mapping. A window manager that cannot tell (or none at
// all) means no frame. `window` must be realised.
FrameExtents expected_frame_extents(GtkWindow* window);

}  // namespace corvastel::platform
