#pragma once
// What this process adds to its own environment as it starts, for the
// libraries in it and the processes they start, and the environment as it
// was given, for the programs it starts itself.
//
// glibc's setenv may move the environment's array and free the old one
// while another thread reads it through getenv (a font thread does, as the
// first windows are made), so the additions are made once, before any other
// thread runs, and stay for the process's life.
#include <string>
#include <vector>

namespace corvastel::platform {

struct EnvironmentSetting {
  std::string name;
  std::string value;
};

// Sets each variable that is not set yet (a value the user gave is left as
// it is); the names it set.
std::vector<std::string> set_unset(const std::vector<EnvironmentSetting>& settings);

// The entries ("NAME=value") of a NULL-ended environment, in order, without
// those of the given names.
std::vector<std::string> entries_without(const char* const* environment,
                                         const std::vector<std::string>& names);

// The names of a NULL-ended environment's entries, in order.
std::vector<std::string> names_of(const char* const* environment);

// Adds the settings not set yet, for the rest of the process's life: once,
// at the start of main, before any other thread starts. Any later call, or
// one after `environment_as_given` was first asked, changes nothing.
void add_to_start_environment(const std::vector<EnvironmentSetting>& settings);

// Takes a variable added at the start away again, once what needed it has
// read it; one the user gave stays. Safe beside other threads: unsetenv
// moves the later entries down in place and frees nothing.
void take_back_from_start_environment(const std::string& name);

// Gives a variable added at the start another value, beside other threads:
// glibc replaces the entry in place and never frees a value it was given,
// where adding a variable may move the array that getenv is reading. One
// the user gave keeps its value; one not there at all (nothing was added,
// as in a test) is set as setenv would.
void replace_in_start_environment(const std::string& name, const std::string& value);

// This process's environment as it was given: without what was added at its
// start, or set later by a library in it (the engine may be told never to
// composite once the display is open), nor what was taken away since. What
// programs started for the user, a restart and the program's own helpers
// inherit.
std::vector<std::string> environment_as_given();

// The names of the variables set now that the process was not given, for
// launchers that take them away.
std::vector<std::string> names_not_given();

// An environment for execve or posix_spawn: its entries and the
// NULL-ended array naming them.
class EnvironmentBlock {
 public:
  explicit EnvironmentBlock(std::vector<std::string> entries);
  EnvironmentBlock(const EnvironmentBlock&) = delete;
  EnvironmentBlock& operator=(const EnvironmentBlock&) = delete;
  char** get() { return pointers_.data(); }

 private:
  std::vector<std::string> entries_;
  std::vector<char*> pointers_;
};

}  // namespace corvastel::platform
