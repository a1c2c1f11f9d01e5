#pragma once
// Pictures that this process never decodes (see picture_drawn_apart) are
// drawn by a child process of a small executable of their own, started for
// that one picture, under limits: the file's size, the memory and processor
// time the child may take, and a deadline, after which it is killed. Whatever
// makes it fail (a missing helper too), the caller shows the file's type
// icon instead; the host itself never pays for a hostile picture. The helper
// links only what decoding takes, so that a start costs a few milliseconds
// rather than loading everything the host links.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/desktop/premultiplied_image.h"

namespace corvastel::platform {

// The executable that draws one picture, installed beside this one and
// started as "<helper> <path> <size> <memory bytes> <processor seconds>"
// (picture_child.h is its whole work). It writes the image to standard
// output as its width and height (4 bytes each, this machine's order) and
// its B, G, R, A pixels, colours premultiplied.
inline constexpr std::string_view kPictureHelperName = "corvastel-picture";

// The largest image asked for, in pixels on each side.
inline constexpr int kLargestPictureSize = 256;

struct PictureLimits {
  uint64_t file_bytes = 16u << 20;  // a bigger file is not drawn at all
  uint64_t memory_bytes = 512u << 20;
  std::chrono::seconds processor_time{2};
  std::chrono::milliseconds deadline{2000};
};

// The picture at `path` (file-system bytes), at most size x size pixels,
// drawn by a child process within `limits`; nothing when it is too big, the
// child fails, breaks a limit or answers something that is no such image.
std::optional<PremultipliedImage> draw_picture_apart(const std::string& path, int size,
                                                     const PictureLimits& limits = {});

}  // namespace corvastel::platform
