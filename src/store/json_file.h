#pragma once
// Document files: one JSON value in UTF-8, read strictly and written whole.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/json.h"

namespace corvastel::store {

// The text as one JSON value, or nothing when it is damaged: a leading UTF-8
// byte-order mark, invalid UTF-8, invalid JSON, anything but white space
// after the value, or arrays and objects nested deeper than kMaxJsonDepth.
std::optional<platform::Json> parse_document(std::string_view text);

// The largest document file read. A page sends at most 16 MiB of compact
// JSON; written out with indentation it stays well below this.
inline constexpr std::uintmax_t kMaxDocumentFileBytes = 64u << 20;

// The file read and parsed as above; nothing on any failure (missing file,
// access error, damaged content), and nothing without reading for a path
// that leads to anything but an ordinary file (a pipe would wait for a
// writer, a device might never end) or to one over kMaxDocumentFileBytes.
std::optional<platform::Json> read_json_file(const std::filesystem::path& path);

// Creates or truncates the file and writes all of `bytes` (retrying after an
// interruption; a write that takes no bytes fails). Answers false on any
// failure; the file may then hold part of the bytes.
bool write_whole_file(const std::filesystem::path& path, std::string_view bytes);

}  // namespace corvastel::store
