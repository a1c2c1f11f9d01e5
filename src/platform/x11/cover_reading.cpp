/*
 * Asks the X server which windows lie over a desk window and whether the screen is blank, and can
 * subscribe the connection to the screen saver's events. windows_over reads the managed windows
 * above the desk from the root's stacking list, learns each one's state, opacity, frame and box,
 * and clips the boxes to the desk. The helpers that take a list return one entry per input in the
 * same order, so one index serves all the results. They send a batch of requests before reading
 * its replies, which costs a round trip per batch, not per window. Extension requests go through
 * RawRequest.
 */
#include "platform/x11/cover_reading.h"

#include <sys/uio.h>
#include <xcb/xcbext.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace corvastel::platform {
namespace {

constexpr uint32_t kFullyOpaque = 0xffffffff;
// A frame is found within a few parents of its client.
constexpr int kMaxDepth = 8;

// Edges in root coordinates, with right and bottom exclusive. A default Box has no area, so
// windows_over drops it.
struct Box {
  int64_t left = 0;
  int64_t top = 0;
  int64_t right = 0;
  int64_t bottom = 0;
};

// The top-level window (a child of the root: the manager's frame, or the
// client itself) of each window; XCB_NONE where it cannot be found.
std::vector<xcb_window_t> frames_of(const XcbDisplay& d, const std::vector<xcb_window_t>& windows) {
  std::vector<xcb_window_t> current = windows;
  std::vector<xcb_window_t> out(windows.size(), XCB_NONE);
  std::vector<bool> done(windows.size(), false);
  // Each pass climbs one level for every unfinished window. For a client C in a frame F, the first
  // pass moves from C to F and the second finds the root above F, so F is the result. A window
  // still unresolved after the last pass keeps XCB_NONE.
  for (int depth = 0; depth < kMaxDepth; ++depth) {
    std::vector<std::pair<size_t, xcb_query_tree_cookie_t>> asked;
    for (size_t i = 0; i < current.size(); ++i) {
      // The index travels with the cookie because finished windows are skipped, so positions in
      // `asked` stop matching those in `windows`.
      if (!done[i]) asked.emplace_back(i, xcb_query_tree(d.get(), current[i]));
    }
    if (asked.empty()) break;
    for (const auto& [i, cookie] : asked) {
      auto reply = owned(xcb_query_tree_reply(d.get(), cookie, nullptr));
      if (!reply) {
        done[i] = true;  // gone meanwhile
      } else if (reply->parent == d.root() || reply->parent == XCB_NONE) {
        out[i] = current[i];
        done[i] = true;
      } else {
        current[i] = reply->parent;
      }
    }
  }
  return out;
}

std::vector<bool> viewable(const XcbDisplay& d, const std::vector<xcb_window_t>& windows) {
  std::vector<xcb_get_window_attributes_cookie_t> cookies;
  cookies.reserve(windows.size());
  for (xcb_window_t w : windows) cookies.push_back(xcb_get_window_attributes(d.get(), w));
  std::vector<bool> out;
  out.reserve(windows.size());
  for (const auto& cookie : cookies) {
    auto reply = owned(xcb_get_window_attributes_reply(d.get(), cookie, nullptr));
    // Input-only windows draw nothing and so hide nothing; a window that is gone counts as not
    // viewable.
    out.push_back(reply && reply->map_state == XCB_MAP_STATE_VIEWABLE &&
                  reply->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT);
  }
  return out;
}

// The frames' boxes on the root, borders included; empty where gone.
std::vector<Box> boxes_of(const XcbDisplay& d, const std::vector<xcb_window_t>& frames) {
  std::vector<xcb_get_geometry_cookie_t> cookies;
  cookies.reserve(frames.size());
  for (xcb_window_t w : frames) cookies.push_back(xcb_get_geometry(d.get(), w));
  std::vector<Box> out;
  out.reserve(frames.size());
  for (const auto& cookie : cookies) {
    auto reply = owned(xcb_get_geometry_reply(d.get(), cookie, nullptr));
    if (!reply) {
      // The placeholder keeps later boxes at the index of their own window.
      out.emplace_back();
      continue;
    }
    // X reports the border's outer corner but a size without borders: x 10, width 100 and border 2
    // give a right edge of 114.
    const int64_t border = reply->border_width;
    out.push_back(Box{reply->x, reply->y, reply->x + reply->width + 2 * border,
                      reply->y + reply->height + 2 * border});
  }
  return out;
}

std::optional<Box> desk_box(const XcbDisplay& d, xcb_window_t desk) {
  // Geometry gives a position relative to the parent, which may be a frame, so only the size is
  // used and the origin is translated to the root.
  auto geometry = owned(xcb_get_geometry_reply(d.get(), xcb_get_geometry(d.get(), desk), nullptr));
  auto origin = owned(xcb_translate_coordinates_reply(
      d.get(), xcb_translate_coordinates(d.get(), desk, d.root(), 0, 0), nullptr));
  if (!geometry || !origin) return std::nullopt;
  return Box{origin->dst_x, origin->dst_y, origin->dst_x + geometry->width,
             origin->dst_y + geometry->height};
}

// An extension request without a library of its own: the header (major and
// minor opcode, length) and 32-bit fields, answered with the raw reply, or
// nothing (no extension, an error, or a request without a reply).
class RawRequest {
 public:
  RawRequest(const XcbDisplay& d, const char* extension) : d_(d) {
    auto reply = owned(xcb_query_extension_reply(
        d.get(),
        xcb_query_extension(
            d.get(), static_cast<uint16_t>(std::char_traits<char>::length(extension)), extension),
        nullptr));
    if (reply && reply->present) major_ = reply->major_opcode;
  }
  bool present() const { return major_ != 0; }

  template <size_t N>
  XcbReply<uint8_t> send(uint8_t minor, const std::array<uint32_t, N>& fields, bool reply) const {
    XcbReply<uint8_t> none(nullptr, &std::free);
    if (!present()) return none;
    std::array<uint8_t, 4 + 4 * N> request{};
    request[1] = minor;  // the major opcode and the length are filled in by XCB
    std::copy_n(reinterpret_cast<const uint8_t*>(fields.data()), 4 * N, request.data() + 4);
    // xcb_send_request uses the two entries before the one it is given for itself, so the data
    // sits at index 2.
    std::array<iovec, 4> parts{};
    parts[2].iov_base = request.data();
    parts[2].iov_len = request.size();
    xcb_protocol_request_t protocol{1, nullptr, major_, reply ? uint8_t{0} : uint8_t{1}};
    const unsigned int sequence =
        xcb_send_request(d_.get(), reply ? XCB_REQUEST_CHECKED : 0, parts.data() + 2, &protocol);
    if (!reply) {
      // Nothing waits for a reply here, so without the flush the request could stay in XCB's
      // buffer.
      xcb_flush(d_.get());
      return none;
    }
    xcb_generic_error_t* error = nullptr;
    auto* answer = static_cast<uint8_t*>(xcb_wait_for_reply(d_.get(), sequence, &error));
    std::free(error);
    return XcbReply<uint8_t>(answer, &std::free);
  }

 private:
  const XcbDisplay& d_;
  uint8_t major_ = 0;
};

constexpr uint8_t kSaverQueryInfo = 1;
constexpr uint8_t kSaverSelectInput = 2;
constexpr uint32_t kSaverNotifyMask = 1;
constexpr uint8_t kSaverOn = 1;
constexpr uint8_t kDpmsInfo = 7;
constexpr uint16_t kDpmsModeOn = 0;

}  // namespace

std::vector<CoverRect> windows_over(const XcbDisplay& d, xcb_window_t desk) {
  const std::vector<uint32_t> stack =
      d.cardinals(d.root(), d.atom("_NET_CLIENT_LIST_STACKING"));  // bottom first
  // A desk window missing from the list, as without a window manager, has nothing reported over
  // it.
  const auto at = std::find(stack.begin(), stack.end(), desk);
  if (at == stack.end()) return {};
  const std::vector<xcb_window_t> above(at + 1, stack.end());
  const auto here = desk_box(d, desk);
  if (above.empty() || !here) return {};
  const auto shown = viewable(d, above);
  const auto opacity = d.cardinals_of(above, d.atom("_NET_WM_WINDOW_OPACITY"));
  const auto frames = frames_of(d, above);
  const auto boxes = boxes_of(d, frames);
  std::vector<CoverRect> out;
  for (size_t i = 0; i < above.size(); ++i) {
    if (!shown[i] || frames[i] == XCB_NONE) continue;
    if (!opacity[i].empty() && opacity[i].front() != kFullyOpaque) continue;
    const Box& box = boxes[i];
    // With the desk spanning 100 to 1100 and a window 50 to 300, the overlap is 100 to 300,
    // reported as x 0 and width 200.
    const int64_t left = std::max(box.left, here->left);
    const int64_t top = std::max(box.top, here->top);
    const int64_t right = std::min(box.right, here->right);
    const int64_t bottom = std::min(box.bottom, here->bottom);
    if (right <= left || bottom <= top) continue;
    out.push_back(
        CoverRect{static_cast<int32_t>(left - here->left), static_cast<int32_t>(top - here->top),
                  static_cast<int32_t>(right - left), static_cast<int32_t>(bottom - top)});
  }
  return out;
}

bool screen_blank(const XcbDisplay& d) {
  const RawRequest saver(d, "MIT-SCREEN-SAVER");
  // Reply: type, state, sequence, length, saver window, ...
  if (auto info = saver.send(kSaverQueryInfo, std::array<uint32_t, 1>{d.root()}, true);
      info && info.get()[1] == kSaverOn)
    return true;
  const RawRequest dpms(d, "DPMS");
  // Reply: type, unused, sequence, length, power level (16 bits), enabled.
  auto info = dpms.send(kDpmsInfo, std::array<uint32_t, 0>{}, true);
  if (!info) return false;
  uint16_t level = 0;
  // The level is copied bytewise in the connection's byte order; X replies have at least 32 bytes,
  // so these offsets exist.
  std::copy_n(info.get() + 8, 2, reinterpret_cast<uint8_t*>(&level));
  const bool enabled = info.get()[10] != 0;
  return enabled && level != kDpmsModeOn;
}

void follow_screen_saver(const XcbDisplay& d) {
  const RawRequest saver(d, "MIT-SCREEN-SAVER");
  // The events arrive on the connection passed in, so its owner must be the one reading the queue.
  saver.send(kSaverSelectInput, std::array<uint32_t, 2>{d.root(), kSaverNotifyMask}, false);
}

}  // namespace corvastel::platform
