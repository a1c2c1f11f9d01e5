#pragma once
// Where a document's files lie: the document file and its temporary sibling
// in the store's folder, the numbered backups in its "backups" subfolder.
#include <filesystem>
#include <string_view>

namespace corvastel::store {

inline constexpr int kBackupCount = 5;  // backups 0 (newest) to 4 (oldest)

std::filesystem::path document_path(const std::filesystem::path& dir, std::string_view name);
std::filesystem::path temporary_path(const std::filesystem::path& dir, std::string_view name);
std::filesystem::path backup_path(const std::filesystem::path& dir, std::string_view name, int n);

}  // namespace corvastel::store
