#pragma once
// Environment variables set for a while: for the processes started
// meanwhile, which take this process's environment as they start.
#include <string>
#include <vector>

namespace corvastel::platform {

struct EnvironmentSetting {
  std::string name;
  std::string value;
};

// Sets each variable that is not set yet, and takes away again, when it
// goes, the ones it set: a value the user gave is left as it is, and the
// environment is as it was for everything started later.
class ScopedEnvironment {
 public:
  explicit ScopedEnvironment(const std::vector<EnvironmentSetting>& settings);
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::vector<std::string> set_;
};

}  // namespace corvastel::platform
