#pragma once
// What a launch of the program was given: its arguments and working folder,
// and the message that carries them from a second launch to the running one.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvastel::platform {

struct Launch {
  std::vector<std::string> arguments;  // the program as started first, as the system gave them
  std::string working_folder;          // empty when it cannot be named

  bool operator==(const Launch&) const = default;
};

// This process's launch: its command line and its working folder.
Launch current_launch();

// The most a launch message may hold; a larger one is refused whole.
inline constexpr std::size_t kMaxLaunchMessage = 1 << 20;

// The working folder and then each argument, each ended by a NUL byte (none
// of them can hold one).
std::string encode_launch(const Launch& launch);

// The launch of a message; nothing when the message is not one.
std::optional<Launch> decode_launch(std::string_view message);

}  // namespace corvastel::platform
