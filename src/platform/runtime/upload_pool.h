#pragma once
// The shared memory through which a window's pictures reach the X server.
//
// cairo hands every picture it paints onto an X window to the server in a
// block of a pool of shared memory. A picture that fits in no pool makes a
// new one eight times its size rounded up to a power of two: a repaint of a
// whole 1920 x 1080 window makes one of 64 MB. A pool is given back only when
// a picture is freed while nothing else in it is in use, which never happens
// while frames follow each other (each frame's block is still waiting for the
// server when the frame is done, and is let go only as the next frame takes
// its own). So the pool made by a page's first full repaints would stay for
// the whole run with the 8 to 16 MB those repaints wrote, counted half to this
// process and half to the X server, while a compact game's frames need a few
// hundred kB of it. A while after the last large repaint the window waits
// for the server once, so that every block handed over is free, then asks
// cairo for one tiny picture and frees it: freeing it finds the pool empty and
// cairo gives it back. The next frame makes a pool of its own size. Should
// cairo keep its pools otherwise, this costs one wait for the server.
#include <gtk/gtk.h>

namespace corvastel::platform {

// Watches the window's repaints for as long as it lives.
void release_upload_pool_after_large_repaints(GtkWidget* window);

}  // namespace corvastel::platform
