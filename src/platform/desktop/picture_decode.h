#pragma once
// Decoding a picture file with GdkPixbuf within the pixel budget, and its
// pixels as the icons hand them on. Needs nothing of GTK, so that the
// process that draws pictures apart stays small.
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <optional>
#include <string>

#include "platform/desktop/premultiplied_image.h"
#include "platform/runtime/gobject_ptr.h"

namespace corvastel::platform {

// An image file at its own size when it fits in size x size pixels, else
// shrunk to fit (while decoding where the format can), turned as its
// embedded orientation says. Nothing for a picture whose decoding would
// pass the budget, or that cannot be decoded.
GObjectPtr<GdkPixbuf> decode_picture(const char* file, int size);

// The pixbuf's pixels premultiplied, as GDK paints a pixbuf onto a clear
// cairo image; nothing for no pixbuf.
std::optional<PremultipliedImage> premultiplied(GdkPixbuf* pixbuf);

// A picture of any format at most size x size pixels, within the pixel
// budget but otherwise unbounded in what it costs: only for the process
// that draws a picture apart.
std::optional<PremultipliedImage> any_picture_image(const std::string& path, int size);

}  // namespace corvastel::platform
