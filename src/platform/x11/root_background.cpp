#include "platform/x11/root_background.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>

#include <array>
#include <bit>
#include <cstdint>
#include <memory>

namespace corvastel::platform {
namespace {

constexpr std::array<const char*, 2> kProperties = {"_XROOTPMAP_ID", "ESETROOT_PMAP_ID"};

struct ImageDeleter {
  void operator()(XImage* image) const noexcept {
    if (image) XDestroyImage(image);
  }
};
using XImagePtr = std::unique_ptr<XImage, ImageDeleter>;

::Display* x_display() {
  GdkDisplay* display = gdk_display_get_default();
  if (!display || !GDK_IS_X11_DISPLAY(display)) return nullptr;
  return GDK_DISPLAY_XDISPLAY(display);
}

std::optional<Pixmap> published_pixmap(::Display* d) {
  const ::Window root = DefaultRootWindow(d);
  for (const char* name : kProperties) {
    const Atom property = XInternAtom(d, name, True);
    if (property == None) continue;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, root, property, 0, 1, False, XA_PIXMAP, &type, &format, &count,
                           &after, &data) != Success)
      continue;
    std::optional<Pixmap> pixmap;
    if (data && type == XA_PIXMAP && format == 32 && count == 1)
      pixmap = static_cast<Pixmap>(*reinterpret_cast<unsigned long*>(data));
    if (data) XFree(data);
    if (pixmap && *pixmap != None) return pixmap;
  }
  return std::nullopt;
}

// One channel of a pixel, scaled to 8 bits from wherever its mask puts it.
uint8_t channel(unsigned long pixel, unsigned long mask) {
  if (!mask) return 0;
  const int shift = std::countr_zero(mask);
  const unsigned long max = mask >> shift;
  return static_cast<uint8_t>(((pixel & mask) >> shift) * 255 / max);
}

struct Masks {
  unsigned long red = 0;
  unsigned long green = 0;
  unsigned long blue = 0;
};

// Where a pixel of a pixmap of `depth` keeps its channels: a setter makes
// the pixmap at the screen's depth, laid out as the screen's visual says
// (5, 6 and 5 bits at depth 16, 10 bits each at 30); a 24- or 32-bit one
// on a screen of another depth holds 8 bits each. Nothing for a depth
// whose pixels are no colours of their own (a colour map's indices).
std::optional<Masks> masks_of(::Display* d, unsigned depth) {
  const int screen = DefaultScreen(d);
  const Visual* visual = DefaultVisual(d, screen);
  const bool true_colour = visual->c_class == TrueColor || visual->c_class == DirectColor;
  if (true_colour && depth == static_cast<unsigned>(DefaultDepth(d, screen)))
    return Masks{visual->red_mask, visual->green_mask, visual->blue_mask};
  if (depth == 24 || depth == 32) return Masks{0xff0000, 0x00ff00, 0x0000ff};
  return std::nullopt;
}

}  // namespace

std::optional<Image> root_background(int x, int y, int width, int height) {
  ::Display* d = x_display();
  if (!d || width <= 0 || height <= 0 || x < 0 || y < 0) return std::nullopt;
  const auto pixmap = published_pixmap(d);
  if (!pixmap) return std::nullopt;
  GdkDisplay* gdk_display = gdk_display_get_default();
  // The pixmap belongs to the setter's client and may be freed at any time.
  gdk_x11_display_error_trap_push(gdk_display);
  ::Window ignored_root = None;
  int px = 0;
  int py = 0;
  unsigned pw = 0;
  unsigned ph = 0;
  unsigned border = 0;
  unsigned depth = 0;
  XImagePtr image;
  const bool known = XGetGeometry(d, *pixmap, &ignored_root, &px, &py, &pw, &ph, &border, &depth);
  // A pixmap that covers the rectangle is read there; a smaller one whole,
  // then tiled.
  const bool covers =
      known && pw >= static_cast<unsigned>(x + width) && ph >= static_cast<unsigned>(y + height);
  if (known && pw > 0 && ph > 0) {
    image.reset(covers ? XGetImage(d, *pixmap, x, y, static_cast<unsigned>(width),
                                   static_cast<unsigned>(height), AllPlanes, ZPixmap)
                       : XGetImage(d, *pixmap, 0, 0, pw, ph, AllPlanes, ZPixmap));
  }
  const bool failed = gdk_x11_display_error_trap_pop(gdk_display) != 0;
  const auto masks = failed || !image ? std::nullopt : masks_of(d, depth);
  if (!masks) return std::nullopt;
  const auto [red, green, blue] = *masks;

  Image out;
  out.width = static_cast<uint32_t>(width);
  out.height = static_cast<uint32_t>(height);
  out.rgba.resize(static_cast<size_t>(width) * height * 4);
  uint8_t* to = out.rgba.data();
  for (int row = 0; row < height; ++row) {
    const int sy = covers ? row : (y + row) % static_cast<int>(ph);
    for (int column = 0; column < width; ++column) {
      const int sx = covers ? column : (x + column) % static_cast<int>(pw);
      const unsigned long pixel = XGetPixel(image.get(), sx, sy);
      *to++ = channel(pixel, red);
      *to++ = channel(pixel, green);
      *to++ = channel(pixel, blue);
      *to++ = 255;
    }
  }
  return out;
}

struct RootBackgroundWatch::Impl {
  std::function<void()> changed;
  std::array<Atom, kProperties.size()> atoms{};
  guint idle = 0;

  static GdkFilterReturn filter(GdkXEvent* native, GdkEvent*, gpointer self_ptr) {
    auto* self = static_cast<Impl*>(self_ptr);
    const auto* event = static_cast<const XEvent*>(native);
    if (event->type != PropertyNotify) return GDK_FILTER_CONTINUE;
    for (Atom atom : self->atoms) {
      // A setter replaces both properties one after the other: one call.
      if (atom != None && event->xproperty.atom == atom && !self->idle)
        self->idle = g_idle_add(&Impl::notify, self);
    }
    return GDK_FILTER_CONTINUE;
  }

  static gboolean notify(gpointer self_ptr) {
    auto* self = static_cast<Impl*>(self_ptr);
    self->idle = 0;
    self->changed();
    return G_SOURCE_REMOVE;
  }
};

RootBackgroundWatch::RootBackgroundWatch(std::function<void()> changed)
    : impl_(std::make_unique<Impl>()) {
  impl_->changed = std::move(changed);
  ::Display* d = x_display();
  GdkScreen* screen = gdk_screen_get_default();
  if (!d || !screen) return;
  for (size_t i = 0; i < kProperties.size(); ++i)
    impl_->atoms[i] = XInternAtom(d, kProperties[i], False);
  GdkWindow* root = gdk_screen_get_root_window(screen);
  gdk_window_set_events(
      root, static_cast<GdkEventMask>(gdk_window_get_events(root) | GDK_PROPERTY_CHANGE_MASK));
  gdk_window_add_filter(root, &Impl::filter, impl_.get());
}

RootBackgroundWatch::~RootBackgroundWatch() {
  if (GdkScreen* screen = gdk_screen_get_default())
    gdk_window_remove_filter(gdk_screen_get_root_window(screen), &Impl::filter, impl_.get());
  if (impl_->idle) g_source_remove(impl_->idle);
}

}  // namespace corvastel::platform
