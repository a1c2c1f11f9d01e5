#pragma once
// A temporary home for a program started by a test: its own configuration,
// data and runtime folders, set in this process's environment (which child
// processes inherit) and removed afterwards.
#include <filesystem>
#include <stdexcept>
#include <string>

#include "scoped_env.h"
#include "temp_dir.h"

namespace corvastel::testing {

class PrivateHome {
 public:
  PrivateHome() {
    if (!root_.made()) throw std::runtime_error("cannot make a temporary folder");
    std::filesystem::create_directories(runtime_dir());
    std::filesystem::permissions(runtime_dir(), std::filesystem::perms::owner_all);
    env_.set("HOME", root_.path());
    env_.set("XDG_CONFIG_HOME", config_dir());
    env_.set("XDG_DATA_HOME", root_ / "data");
    env_.set("XDG_CACHE_HOME", root_ / "cache");
    env_.set("XDG_RUNTIME_DIR", runtime_dir());
    // The accessibility bus would live in a runtime folder that is gone later.
    env_.set("NO_AT_BRIDGE", "1");
  }

  std::string config_dir() const { return root_ / "config"; }
  std::string runtime_dir() const { return root_ / "run"; }

 private:
  TempDir root_;
  ScopedEnv env_;  // restored before the folder goes
};

}  // namespace corvastel::testing
