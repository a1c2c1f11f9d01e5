#pragma once
// A structural check of PNG data, done before decoding because the
// incremental PNG decoder accepts a truncated file and fills the missing rows.
#include <cstdint>
#include <span>

namespace corvastel::config {

// True when the bytes are the PNG signature followed by whole chunks with
// valid CRCs, the first "IHDR" and the last "IEND", and nothing after it.
bool png_is_complete(std::span<const uint8_t> bytes);

}  // namespace corvastel::config
