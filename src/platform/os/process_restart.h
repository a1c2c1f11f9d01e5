#pragma once
// Restarting the process: the same executable with the same arguments, in
// place of this process (same process id, same parent).
#include <climits>
#include <string>
#include <vector>

namespace corvastel::platform {

// The exit code with which process control asks for a restart.
inline constexpr int kRestartExitCode = INT_MAX;

struct LaunchCommand {
  std::string executable;              // resolved at start, before an update can replace it
  std::vector<std::string> arguments;  // argv, the program name first
  // "NAME=value" entries that the restarted process finds in its environment
  // besides this one's (a later entry of a name replaces an earlier one).
  std::vector<std::string> environment;
};

// The command line this process was started with.
LaunchCommand current_launch_command(int argc, char** argv);

// Replaces this process with the command; answers only when that failed.
void restart_process(const LaunchCommand& command);

}  // namespace corvastel::platform
