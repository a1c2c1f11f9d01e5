#include "platform/os/process_restart.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace corvastel::platform {

LaunchCommand current_launch_command(int argc, char** argv) {
  LaunchCommand command;
  std::error_code error;
  // The path as it is now: an update replaces the file under this name, and
  // the restart must start the new one, not the replaced image.
  command.executable = std::filesystem::read_symlink("/proc/self/exe", error).string();
  command.arguments.assign(argv, argv + argc);
  return command;
}

void restart_process(const LaunchCommand& command) {
  if (command.executable.empty()) return;
  std::vector<std::string> owned = command.arguments;
  if (owned.empty()) owned.push_back(command.executable);
  std::vector<char*> argv;
  for (auto& argument : owned) argv.push_back(argument.data());
  argv.push_back(nullptr);
  ::execv(command.executable.c_str(), argv.data());
}

}  // namespace corvastel::platform
