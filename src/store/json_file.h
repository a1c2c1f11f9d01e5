#pragma once
// Document files: one JSON value in UTF-8, read strictly and written whole.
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

// The file read and parsed as above; nothing on any failure (missing file,
// access error, damaged content).
std::optional<platform::Json> read_json_file(const std::filesystem::path& path);

// Creates or truncates the file and writes all of `bytes` (retrying after an
// interruption; a write that takes no bytes fails). Answers false on any
// failure; the file may then hold part of the bytes.
bool write_whole_file(const std::filesystem::path& path, std::string_view bytes);

}  // namespace corvastel::store
