/*
 * Takes paths apart as text, without asking the file system, so links and ".." are not resolved.
 * The comparisons and the key go through one splitter, which makes them agree on what counts as
 * equal; joining and taking the parent or file name work on the raw text instead. Callers that
 * need links resolved must do that first.
 */
#include "files/path_text.h"

#include <algorithm>
#include <vector>

namespace corvastel::files {
namespace {

struct Components {
  bool rooted = false;
  std::vector<std::string_view> parts;
};

// "/a//b/./c/" gives rooted with a, b, c; "./a" keeps its "." and so differs from "a". The parts
// are views into `path`, which must outlive them.
Components components(std::string_view path) {
  Components out;
  out.rooted = !path.empty() && path.front() == '/';
  size_t at = 0;
  while (at <= path.size()) {
    const size_t slash = path.find('/', at);
    const auto part = path.substr(at, slash == std::string_view::npos ? path.npos : slash - at);
    // A leading "." of a relative path stays, as the start of the path.
    if (!part.empty() && (part != "." || (out.parts.empty() && !out.rooted && at == 0)))
      out.parts.push_back(part);
    if (slash == std::string_view::npos) break;
    at = slash + 1;
  }
  return out;
}

// Stops at one character, so "/" and "//" both end as "/".
std::string_view trim_trailing_separators(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  return path;
}

}  // namespace

std::string join_path(std::string_view dir, std::string_view name) {
  std::string out(dir);
  if (!out.empty() && out.back() != '/') out += '/';
  out += name;
  return out;
}

std::optional<std::string> parent_path(std::string_view path) {
  path = trim_trailing_separators(path);
  if (path.empty() || path == "/") return std::nullopt;
  const size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return std::string();
  // For "/a//b" the cut leaves "/a/", trimmed to "/a"; for "/a" it leaves nothing, which means the
  // root.
  const auto parent = trim_trailing_separators(path.substr(0, slash));
  return std::string(parent.empty() ? "/" : parent);
}

std::optional<std::string> file_name(std::string_view path) {
  path = trim_trailing_separators(path);
  if (path.empty() || path == "/") return std::nullopt;
  const size_t slash = path.rfind('/');
  const auto name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (name == ".." || name == ".") return std::nullopt;
  return std::string(name);
}

bool same_path(std::string_view a, std::string_view b) {
  const auto ca = components(a);
  const auto cb = components(b);
  return ca.rooted == cb.rooted && ca.parts == cb.parts;
}

// Whole components are compared, so "/a/bc" is not within "/a/b". A ".." counts as an ordinary
// name here: "/a/../b" is within "/a".
bool path_within(std::string_view path, std::string_view folder) {
  const auto inner = components(path);
  const auto outer = components(folder);
  // The size check also keeps the loop below from indexing past the end of `inner`.
  if (inner.rooted != outer.rooted || inner.parts.size() < outer.parts.size()) return false;
  for (size_t i = 0; i < outer.parts.size(); ++i)
    if (inner.parts[i] != outer.parts[i]) return false;
  return true;
}

bool path_climbs(std::string_view path) {
  const auto c = components(path);
  return std::find(c.parts.begin(), c.parts.end(), "..") != c.parts.end();
}

std::string path_key(std::string_view path) {
  const auto c = components(path);
  std::string key = c.rooted ? "/" : "";
  for (size_t i = 0; i < c.parts.size(); ++i) {
    if (i > 0) key += '/';
    key += c.parts[i];
  }
  return key;
}

}  // namespace corvastel::files
