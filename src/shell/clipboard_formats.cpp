/*
 * Converts between clipboard text and a list of file URIs with a cut flag. The two list readers
 * split their input through lines_of, so both accept either line ending and skip blank lines. URIs
 * pass through undecoded and unchecked.
 */
#include "shell/clipboard_formats.h"

namespace corvastel::shell {
namespace {

// Lines without their "\n" or "\r\n"; empty lines are left out.
std::vector<std::string_view> lines_of(std::string_view text) {
  // The views point into `text`, so they must not outlive it.
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    // Some programs end the text with a NUL.
    while (line.ends_with('\0')) line.remove_suffix(1);
    if (!line.empty()) lines.push_back(line);
    // Without a final newline this becomes size() + 1, which still ends the loop.
    start = end + 1;
  }
  return lines;
}

}  // namespace

std::string write_gnome_copied_files(const CopiedFiles& files) {
  std::string text = files.cut ? "cut" : "copy";
  for (const auto& uri : files.uris) text += "\n" + uri;
  return text;
}

std::string write_uri_list(const std::vector<std::string>& uris) {
  std::string text;
  for (const auto& uri : uris) text += uri + "\r\n";
  return text;
}

std::optional<CopiedFiles> read_gnome_copied_files(std::string_view text) {
  const auto lines = lines_of(text);
  if (lines.empty() || (lines[0] != "cut" && lines[0] != "copy")) return std::nullopt;
  CopiedFiles files;
  files.cut = lines[0] == "cut";
  // A lone "copy" line gives a result with no URIs, which callers must tell apart from nullopt.
  files.uris.assign(lines.begin() + 1, lines.end());
  return files;
}

std::vector<std::string> read_uri_list(std::string_view text) {
  std::vector<std::string> uris;
  for (const auto line : lines_of(text)) {
    if (!line.starts_with('#')) uris.emplace_back(line);
  }
  return uris;
}

bool read_kde_cut_selection(std::string_view text) { return text.starts_with('1'); }

}  // namespace corvastel::shell
