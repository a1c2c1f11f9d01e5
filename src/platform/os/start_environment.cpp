/*
 * Records once which variable names the process was given and which it added, then answers later
 * questions by comparing that record with the live environment. Whichever call reaches start()
 * first fixes the record, so add_to_start_environment has to come before the others or its
 * settings are ignored. Values are not recorded, only names.
 */
#include "platform/os/start_environment.h"

#include <stdlib.h>

#include <algorithm>
#include <string_view>

extern char** environ;

namespace corvastel::platform {
namespace {

// What the process was given and what it added at its start: taken by the
// first call, never changed after.
struct Start {
  std::vector<std::string> given;  // the names of the variables given
  std::vector<std::string> added;
};

const Start& start(const std::vector<EnvironmentSetting>* settings) {
  // Initialized by the first call alone, even with several threads. The given names are taken
  // before set_unset runs, so additions never count as given.
  static const Start value = [settings] {
    Start taken{names_of(environ), {}};
    if (settings) taken.added = set_unset(*settings);
    return taken;
  }();
  return value;
}

bool contains(const std::vector<std::string>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// An entry without '=' is a name as a whole, since substr then runs to the end.
std::string_view name_of(std::string_view entry) { return entry.substr(0, entry.find('=')); }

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
    if (!contains(names, name_of(text))) out.emplace_back(text);
  }
  return out;
}

std::vector<std::string> names_of(const char* const* environment) {
  std::vector<std::string> out;
  for (const char* const* entry = environment; entry && *entry; ++entry)
    out.emplace_back(name_of(*entry));
  return out;
}

void add_to_start_environment(const std::vector<EnvironmentSetting>& settings) { start(&settings); }

void take_back_from_start_environment(const std::string& name) {
  if (contains(start(nullptr).added, name)) ::unsetenv(name.c_str());
}

void replace_in_start_environment(const std::string& name, const std::string& value) {
  // A variable added and since taken back is still listed in `added`, so this sets it again.
  if (contains(start(nullptr).added, name) || !::getenv(name.c_str()))
    ::setenv(name.c_str(), value.c_str(), 1);
}

std::vector<std::string> names_not_given() {
  const auto& given = start(nullptr).given;
  std::vector<std::string> out;
  for (auto& name : names_of(environ)) {
    if (!contains(given, name)) out.push_back(std::move(name));
  }
  return out;
}

std::vector<std::string> environment_as_given() {
  // Filtering goes by name, so a given variable whose value was changed since appears with its
  // present value.
  return entries_without(environ, names_not_given());
}

EnvironmentBlock::EnvironmentBlock(std::vector<std::string> entries)
    : entries_(std::move(entries)) {
  // The pointers lead into the strings of entries_, so they are taken after the move, and entries_
  // must not change afterwards.
  for (auto& entry : entries_) pointers_.push_back(entry.data());
  pointers_.push_back(nullptr);
}

}  // namespace corvastel::platform
