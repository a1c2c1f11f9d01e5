#include "platform/desktop/picture_child.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/desktop/picture_apart.h"
#include "platform/desktop/picture_decode.h"

namespace corvastel::platform {
namespace {

void limit(int resource, rlim_t soft, rlim_t hard) {
  const rlimit value{soft, hard};
  ::setrlimit(resource, &value);
}

bool write_all(int fd, const void* data, size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

template <class Number>
std::optional<Number> parse_whole(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

int draw_picture_main(int argc, char** argv) {
  if (argc != 4) return 2;
  const auto size = parse_whole<int>(argv[1]);
  const auto memory = parse_whole<uint64_t>(argv[2]);
  const auto seconds = parse_whole<int64_t>(argv[3]);
  if (!size || *size < 1 || *size > kLargestPictureSize || !memory || !seconds || *seconds < 1)
    return 2;
  // Taken before the picture is touched. A picture that asks for more
  // memory fails its allocation and ends this process; one that draws for
  // too long is ended by the kernel. No core file is written for either.
  limit(RLIMIT_DATA, *memory, *memory);
  limit(RLIMIT_AS, *memory * 4, *memory * 4);
  limit(RLIMIT_CPU, static_cast<rlim_t>(*seconds), static_cast<rlim_t>(*seconds) + 1);
  limit(RLIMIT_CORE, 0, 0);
  limit(RLIMIT_FSIZE, 0, 0);
  const auto image = any_picture_image(argv[0], *size);
  if (!image) return 1;
  const uint32_t header[2] = {static_cast<uint32_t>(image->width),
                              static_cast<uint32_t>(image->height)};
  if (!write_all(STDOUT_FILENO, header, sizeof header) ||
      !write_all(STDOUT_FILENO, image->bgra.data(), image->bgra.size()))
    return 1;
  return 0;
}

}  // namespace corvastel::platform
