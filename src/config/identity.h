#pragma once
// Who the application is: its names, version, identifier and maker.
#include <string>
#include <vector>

#include "config/semantic_version.h"

namespace corvastel::config {

struct PackageInfo {
  std::string name;
  SemanticVersion version;
  std::string description;
  std::string lower_case_name;
  std::vector<std::string> authors;
};

struct Identity {
  std::string product_name;
  std::string version;     // as the settings page shows it and updates compare it
  std::string identifier;  // names the per-user application-data folder
  PackageInfo package;
};

// The built-in identity. Throws std::invalid_argument when the build's
// version is not a semantic version.
Identity identity();

}  // namespace corvastel::config
