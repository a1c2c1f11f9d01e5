#include "platform/os/start_environment.h"

#include <stdlib.h>

#include <algorithm>
#include <string_view>

extern char** environ;

namespace corvastel::platform {
namespace {

// The names added at the start: set by the first call, never changed after.
const std::vector<std::string>& added_names(const std::vector<EnvironmentSetting>* settings) {
  static const std::vector<std::string> names =
      settings ? set_unset(*settings) : std::vector<std::string>{};
  return names;
}

}  // namespace

std::vector<std::string> set_unset(const std::vector<EnvironmentSetting>& settings) {
  std::vector<std::string> set;
  for (const auto& [name, value] : settings) {
    if (::getenv(name.c_str())) continue;
    if (::setenv(name.c_str(), value.c_str(), 0) == 0) set.push_back(name);
  }
  return set;
}

std::vector<std::string> entries_without(const char* const* environment,
                                         const std::vector<std::string>& names) {
  std::vector<std::string> out;
  for (const char* const* entry = environment; entry && *entry; ++entry) {
    const std::string_view text(*entry);
    const std::string_view name = text.substr(0, text.find('='));
    if (std::find(names.begin(), names.end(), name) == names.end()) out.emplace_back(text);
  }
  return out;
}

void add_to_start_environment(const std::vector<EnvironmentSetting>& settings) {
  added_names(&settings);
}

void take_back_from_start_environment(const std::string& name) {
  const auto& added = start_environment_names();
  if (std::find(added.begin(), added.end(), name) != added.end()) ::unsetenv(name.c_str());
}

const std::vector<std::string>& start_environment_names() { return added_names(nullptr); }

std::vector<std::string> environment_as_given() {
  return entries_without(environ, start_environment_names());
}

EnvironmentBlock::EnvironmentBlock(std::vector<std::string> entries)
    : entries_(std::move(entries)) {
  for (auto& entry : entries_) pointers_.push_back(entry.data());
  pointers_.push_back(nullptr);
}

}  // namespace corvastel::platform
