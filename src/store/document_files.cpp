/*
 * Joins names to paths as plain text, without checking them or touching the disk, so callers must
 * pass a valid document name.
 */
#include "store/document_files.h"

#include <string>

namespace corvastel::store {

std::filesystem::path document_path(const std::filesystem::path& dir, std::string_view name) {
  return dir / (std::string(name) + ".json");
}

std::filesystem::path temporary_path(const std::filesystem::path& dir, std::string_view name) {
  return dir / (std::string(name) + ".json.tmp");
}

// For example, "desk" with n 0 gives "backups/desk.0.json" inside the folder.
std::filesystem::path backup_path(const std::filesystem::path& dir, std::string_view name, int n) {
  return dir / "backups" / (std::string(name) + "." + std::to_string(n) + ".json");
}

}  // namespace corvastel::store
