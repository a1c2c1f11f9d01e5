/*
 * Picks a MIME type by comparing the end of the path, case-sensitively, with a fixed table; the
 * result views a string literal, so it outlives the call.
 */
#include "platform/bridge/content_type.h"

#include <array>
#include <utility>

namespace corvastel::platform {

std::string_view content_type_for(std::string_view path) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kTypes{{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".ico", "image/x-icon"},
      {".webp", "image/webp"},
      {".woff2", "font/woff2"},
      {".txt", "text/plain; charset=utf-8"},
      {".wasm", "application/wasm"},
  }};
  for (const auto& [ext, type] : kTypes) {
    // The size test must come first: for a shorter path the subtraction would wrap and substr
    // would throw. The dot counts, so "a.mjs" does not match ".js".
    if (path.size() >= ext.size() && path.substr(path.size() - ext.size()) == ext) return type;
  }
  return "application/octet-stream";
}

}  // namespace corvastel::platform
