#include "platform/os/process_restart.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/os/start_environment.h"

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
  // The environment as this process was given it (the restarted process
  // makes its own additions again) with the command's entries in place of
  // any of the same name; built here, since setenv is not safe beside other
  // threads.
  std::vector<std::string> entries = environment_as_given();
  for (const auto& extra : command.environment) {
    const std::string name = extra.substr(0, extra.find('=') + 1);
    std::erase_if(entries, [&](const std::string& e) { return e.starts_with(name); });
    entries.push_back(extra);
  }
  EnvironmentBlock environment(std::move(entries));
  ::execve(command.executable.c_str(), argv.data(), environment.get());
}

}  // namespace corvastel::platform
