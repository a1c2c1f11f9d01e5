#pragma once
// Signatures in the minisign formats: a public-key file, a signature file,
// and checking a file against both with libsodium.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace corvastel::platform {

struct MinisignKey {
  std::array<uint8_t, 8> key_id{};
  std::array<uint8_t, 32> public_key{};  // Ed25519
};

struct MinisignSignature {
  bool prehashed = false;  // "ED": signs the BLAKE2b-512 hash of the file; "Ed": the file itself
  std::array<uint8_t, 8> key_id{};
  std::array<uint8_t, 64> signature{};
  std::string trusted_comment;                 // the text after "trusted comment: "
  std::array<uint8_t, 64> global_signature{};  // over the signature and the trusted comment
};

// The key of a public-key file's text (a comment line and the key line), or
// why it is not one.
std::variant<MinisignKey, std::string> parse_minisign_key(std::string_view file_text);

// The same, from the Base64 of the whole file (the form the configuration keeps).
std::variant<MinisignKey, std::string> parse_minisign_key_base64(std::string_view base64);

// A signature file's four lines, or why they are not one.
std::variant<MinisignSignature, std::string> parse_minisign_signature(std::string_view file_text);

// Nothing when the signature's trusted comment is the one `key` signed: the
// key ids agree and the global signature holds. Needs no file, so a comment
// can be trusted before the package is fetched.
std::optional<std::string> verify_trusted_comment(const MinisignKey& key,
                                                  const MinisignSignature& signature);

// Nothing when the file at `path` carries `signature` by `key`: the key ids
// agree, the file signature holds and the global signature holds. Otherwise
// why not. An unprehashed signature reads the whole file into memory, so the
// caller bounds its size.
std::optional<std::string> verify_minisign(const MinisignKey& key,
                                           const MinisignSignature& signature,
                                           const std::filesystem::path& path);

// Base64 (standard alphabet, padded) to bytes; nothing when the text is not that.
std::optional<std::string> decode_base64_text(std::string_view text);

}  // namespace corvastel::platform
