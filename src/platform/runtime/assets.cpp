/*
 * Serves embedded files by path, decompressing each on its first request and answering later ones
 * from a cache of shared buffers.
 */
#include "platform/runtime/assets.h"

#include <brotli/decode.h>

#include <algorithm>

namespace corvastel::platform {

std::optional<std::vector<uint8_t>> brotli_decompress(std::span<const uint8_t> compressed,
                                                      size_t expected_size) {
  // The buffer has exactly the expected size: a longer stream fails for lack of room, and a
  // shorter one is caught by the size comparison below.
  std::vector<uint8_t> out(expected_size);
  size_t out_size = out.size();
  const auto status =
      BrotliDecoderDecompress(compressed.size(), compressed.data(), &out_size, out.data());
  if (status != BROTLI_DECODER_RESULT_SUCCESS || out_size != expected_size) return std::nullopt;
  return out;
}

Assets::Assets(std::span<const EmbeddedFile> files, std::vector<std::string> script_hashes)
    : files_(files), script_hashes_(std::move(script_hashes)) {}

bool Assets::contains(std::string_view path) const {
  return std::any_of(files_.begin(), files_.end(),
                     [&](const EmbeddedFile& f) { return f.path == path; });
}

Bytes Assets::get(std::string_view path) const {
  // Held through the decompression too, so threads asking for the same path at once do the work
  // only once.
  std::lock_guard lock(mutex_);
  if (auto it = cache_.find(path); it != cache_.end()) return it->second;
  for (const auto& file : files_) {
    if (file.path != path) continue;
    auto bytes = brotli_decompress({file.compressed, file.compressed_size}, file.size);
    // A failure is not cached; the next request for the path tries again.
    if (!bytes) return nullptr;
    auto shared = std::make_shared<const std::vector<uint8_t>>(std::move(*bytes));
    cache_.emplace(std::string(path), shared);
    return shared;
  }
  return nullptr;
}

}  // namespace corvastel::platform
