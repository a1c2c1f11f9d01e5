#pragma once
// Brotli-compressed files embedded at build time, served decompressed.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvastel::platform {

struct EmbeddedFile {
  std::string_view path;  // begins with "/"
  const uint8_t* compressed;
  size_t compressed_size;
  size_t size;  // decompressed
};

using Bytes = std::shared_ptr<const std::vector<uint8_t>>;

// Decompresses one Brotli stream of known size; empty when it is damaged.
std::optional<std::vector<uint8_t>> brotli_decompress(std::span<const uint8_t> compressed,
                                                      size_t expected_size);

class Assets {
 public:
  Assets(std::span<const EmbeddedFile> files, std::vector<std::string> script_hashes);

  // The decompressed bytes of a path, or nothing when there is no such file.
  Bytes get(std::string_view path) const;
  bool contains(std::string_view path) const;
  std::span<const EmbeddedFile> files() const { return files_; }
  const std::vector<std::string>& script_hashes() const { return script_hashes_; }

 private:
  std::span<const EmbeddedFile> files_;
  std::vector<std::string> script_hashes_;
  mutable std::mutex mutex_;
  mutable std::map<std::string, Bytes, std::less<>> cache_;
};

}  // namespace corvastel::platform
