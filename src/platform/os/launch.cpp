/*
 * Reads how this process was started and converts a launch to and from one message. current_launch
 * and decode_launch both split their input with nul_ended_fields, and encode_launch writes the
 * same form with the folder first. A launch within the size limit therefore comes back equal,
 * empty arguments included.
 */
#include "platform/os/launch.h"

#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>

namespace corvastel::platform {
namespace {

// Splits NUL-ended fields; nothing when the text does not end with a NUL.
std::optional<std::vector<std::string>> nul_ended_fields(std::string_view text) {
  if (text.empty() || text.back() != '\0') return std::nullopt;
  std::vector<std::string> fields;
  size_t start = 0;
  while (start < text.size()) {
    // Finds a NUL each time, as the text ends with one; "a\0\0b\0" gives "a", "" and "b".
    const size_t end = text.find('\0', start);
    fields.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return fields;
}

std::string working_folder() {
  std::string folder(256, '\0');
  for (;;) {
    if (::getcwd(folder.data(), folder.size())) return folder.c_str();
    // Only a buffer that was too small is tried again, doubling from 256 up to 65536 bytes.
    if (errno != ERANGE || folder.size() >= (1u << 16)) return "";
    folder.resize(folder.size() * 2);
  }
}

}  // namespace

Launch current_launch() {
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  const std::string raw{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  Launch launch;
  launch.arguments = nul_ended_fields(raw).value_or(std::vector<std::string>{});
  launch.working_folder = working_folder();
  return launch;
}

std::string encode_launch(const Launch& launch) {
  std::string message = launch.working_folder;
  message.push_back('\0');
  for (const auto& argument : launch.arguments) {
    message += argument;
    message.push_back('\0');
  }
  return message;
}

std::optional<Launch> decode_launch(std::string_view message) {
  if (message.size() > kMaxLaunchMessage) return std::nullopt;
  auto fields = nul_ended_fields(message);
  if (!fields) return std::nullopt;
  Launch launch;
  // front() exists, because nul_ended_fields refuses empty text and so answers at least one field.
  launch.working_folder = std::move(fields->front());
  launch.arguments.assign(std::make_move_iterator(fields->begin() + 1),
                          std::make_move_iterator(fields->end()));
  return launch;
}

}  // namespace corvastel::platform
