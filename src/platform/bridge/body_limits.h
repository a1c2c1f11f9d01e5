#pragma once
// How much request body the bridge reads. A layout document of a megabyte or
// more is a real command argument, so commands get room to spare; the
// framework's operations take small argument objects; no other route reads a
// body at all.
#include <cstdint>
#include <string_view>

namespace corvastel::platform {

inline constexpr uint64_t kCommandBodyLimit = 16u << 20;   // POST /ipc/<command>
inline constexpr uint64_t kOperationBodyLimit = 1u << 20;  // POST /op/<set>/<operation>
inline constexpr uint64_t kOtherBodyLimit = 64u << 10;     // every other route

// A refused request whose body is at most this long is still read (and
// dropped) so that its client reads the refusal in order; a longer one, or
// one of unknown length, ends the connection at once.
inline constexpr uint64_t kRefusedBodyDrain = 64u << 10;

inline uint64_t body_limit_for(std::string_view path) {
  if (path.starts_with("/ipc/")) return kCommandBodyLimit;
  if (path.starts_with("/op/")) return kOperationBodyLimit;
  return kOtherBodyLimit;
}

}  // namespace corvastel::platform
