#pragma once
// The file lists that file managers put on the clipboard:
// "x-special/gnome-copied-files" ("cut" or "copy", then one URI a line),
// "text/uri-list" (one URI a line, CRLF, "#" lines are comments) and the
// cut marker "application/x-kde-cutselection" ("1" after a cut).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvastel::shell {

inline constexpr std::string_view kGnomeCopiedFiles = "x-special/gnome-copied-files";
inline constexpr std::string_view kUriList = "text/uri-list";
inline constexpr std::string_view kKdeCutSelection = "application/x-kde-cutselection";

struct CopiedFiles {
  bool cut = false;
  std::vector<std::string> uris;
};

std::string write_gnome_copied_files(const CopiedFiles& files);
std::string write_uri_list(const std::vector<std::string>& uris);

// Nothing when the first line is neither "cut" nor "copy".
std::optional<CopiedFiles> read_gnome_copied_files(std::string_view text);
std::vector<std::string> read_uri_list(std::string_view text);
// The marker means a cut when its text starts with "1".
bool read_kde_cut_selection(std::string_view text);

}  // namespace corvastel::shell
