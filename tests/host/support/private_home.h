#pragma once
// A temporary home for a program started by a test: its own configuration,
// data and runtime folders, set in this process's environment (which child
// processes inherit) and removed afterwards.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include "scoped_env.h"

namespace corvastel_lib::testing {

class PrivateHome {
 public:
  PrivateHome() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "corvastel-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    root_ = pattern;
    std::filesystem::create_directories(runtime_dir());
    std::filesystem::permissions(runtime_dir(), std::filesystem::perms::owner_all);
    env_.set("HOME", root_.string());
    env_.set("XDG_CONFIG_HOME", config_dir().string());
    env_.set("XDG_DATA_HOME", (root_ / "data").string());
    env_.set("XDG_CACHE_HOME", (root_ / "cache").string());
    env_.set("XDG_RUNTIME_DIR", runtime_dir().string());
    // The accessibility bus would live in a runtime folder that is gone later.
    env_.set("NO_AT_BRIDGE", "1");
  }
  ~PrivateHome() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  PrivateHome(const PrivateHome&) = delete;
  PrivateHome& operator=(const PrivateHome&) = delete;

  std::filesystem::path config_dir() const { return root_ / "config"; }
  std::filesystem::path runtime_dir() const { return root_ / "run"; }

 private:
  std::filesystem::path root_;
  ScopedEnv env_;
};

}  // namespace corvastel_lib::testing
