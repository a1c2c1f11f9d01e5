#pragma once
// Pictures that this process never decodes (see picture_drawn_apart) are
// drawn by a child process of the same executable, started for that one
// picture, under limits: the file's size, the memory and processor time the
// child may take, and a deadline, after which it is killed. Whatever makes
// it fail, the caller shows the file's type icon instead; the host itself
// never pays for a hostile picture.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/desktop/item_image.h"

namespace corvastel::platform {

// The first argument that makes the executable draw one picture and end:
// "<exe> --corvastel-draw-picture <path> <size>". The image goes to standard
// output as its width and height (4 bytes each, this machine's order) and
// its B, G, R, A pixels, colours premultiplied.
inline constexpr std::string_view kDrawPictureOption = "--corvastel-draw-picture";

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

// The child's side, given the arguments after the option: takes the limits
// on itself, draws and writes the picture. Answers the process's exit code.
int draw_picture_main(int argc, char** argv);

}  // namespace corvastel::platform
