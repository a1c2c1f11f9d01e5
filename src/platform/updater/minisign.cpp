/*
 * Reads minisign key and signature files and checks a package against them with libsodium. The
 * parsers split the text into lines, decode the Base64 ones, check their exact sizes and only then
 * copy fields out by fixed offsets. verify_minisign checks the file's signature first and then,
 * through verify_trusted_comment, the one over the comment. From the verify functions an empty
 * optional means success, and a text says what failed.
 */
#include "platform/updater/minisign.h"

#include <sodium.h>

#include <algorithm>
#include <fstream>
#include <vector>

namespace corvastel::platform {
namespace {

constexpr std::string_view kUntrusted = "untrusted comment:";
// The space at the end counts: the text after it goes into the signed message, so a different cut
// would make the check fail.
constexpr std::string_view kTrusted = "trusted comment: ";
// Algorithm (2 bytes), key id (8), public key (32): 42 in all. The signature line has the same
// first 10 bytes, then 64 of signature: 74.
constexpr size_t kKeyLineBytes = 2 + 8 + 32;
constexpr size_t kSignatureLineBytes = 2 + 8 + 64;

bool sodium_ready() {
  // sodium_init is safe to call from several threads and more than once.
  return sodium_init() >= 0;
}

// The file's lines; one final line break is allowed, and CRLF line ends too.
std::vector<std::string_view> lines_of(std::string_view text) {
  // The returned views point into text, which must outlive them. A second line break at the end is
  // kept as an extra empty line, which the parsers' line counts refuse.
  if (text.ends_with('\n')) text.remove_suffix(1);
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (true) {
    const size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) return lines;
    start = end + 1;
  }
}

// Copies N bytes without a size check, so callers compare the size first: 10 + 32 = 42 for a key,
// 10 + 64 = 74 for a signature.
template <size_t N>
void copy_into(std::array<uint8_t, N>& target, std::string_view bytes, size_t offset) {
  std::copy_n(reinterpret_cast<const uint8_t*>(bytes.data()) + offset, N, target.begin());
}

std::optional<std::string> read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

std::optional<std::array<uint8_t, 64>> blake2b_of_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  crypto_generichash_state state;
  std::array<uint8_t, 64> digest{};
  // No hash key and a 64-byte digest: the signature was made over exactly this form, and another
  // size would give another digest.
  if (crypto_generichash_init(&state, nullptr, 0, digest.size()) != 0) return std::nullopt;
  std::vector<char> chunk(64 * 1024);
  while (in) {
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    const auto got = in.gcount();
    // The last read comes up short and ends the loop, but its bytes still count: 100000 bytes are
    // hashed as 65536 and then 34464.
    if (got > 0) {
      crypto_generichash_update(&state, reinterpret_cast<const uint8_t*>(chunk.data()),
                                static_cast<unsigned long long>(got));
    }
  }
  // Reaching the end sets eof and fail but not bad, so only a read error gives up here.
  if (in.bad()) return std::nullopt;
  crypto_generichash_final(&state, digest.data(), digest.size());
  return digest;
}

}  // namespace

std::optional<std::string> decode_base64_text(std::string_view text) {
  if (!sodium_ready()) return std::nullopt;
  // Base64 text is longer than what it encodes, so this is large enough; it is cut to the real
  // length below.
  std::string bytes(text.size(), '\0');
  size_t length = 0;
  const char* end = nullptr;
  // Given an end pointer, libsodium can return 0 after stopping at a character it cannot decode,
  // so the pointer must also reach the end of the text. No characters are skipped, not even
  // spaces.
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(),
                        text.size(), nullptr, &length, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size()) {
    return std::nullopt;
  }
  bytes.resize(length);
  return bytes;
}

std::variant<MinisignKey, std::string> parse_minisign_key(std::string_view file_text) {
  const auto lines = lines_of(file_text);
  if (lines.size() != 2 || !lines[0].starts_with(kUntrusted))
    return std::string("the public key is not a minisign key file");
  const auto bytes = decode_base64_text(lines[1]);
  if (!bytes || bytes->size() != kKeyLineBytes)
    return std::string("the public key's key line is not the Base64 of 42 bytes");
  if (bytes->substr(0, 2) != "Ed") return std::string("the public key is not an Ed25519 key");
  MinisignKey key;
  copy_into(key.key_id, *bytes, 2);
  copy_into(key.public_key, *bytes, 10);
  return key;
}

// Takes a whole key file encoded as Base64 once more, so its key line is decoded twice.
std::variant<MinisignKey, std::string> parse_minisign_key_base64(std::string_view base64) {
  const auto file = decode_base64_text(base64);
  if (!file) return std::string("the public key is not Base64 text");
  return parse_minisign_key(*file);
}

std::variant<MinisignSignature, std::string> parse_minisign_signature(std::string_view file_text) {
  const auto lines = lines_of(file_text);
  if (lines.size() != 4 || !lines[0].starts_with(kUntrusted) || !lines[2].starts_with(kTrusted))
    return std::string("the signature is not a minisign signature file");
  const auto bytes = decode_base64_text(lines[1]);
  if (!bytes || bytes->size() != kSignatureLineBytes)
    return std::string("the signature line is not the Base64 of 74 bytes");
  const auto global = decode_base64_text(lines[3]);
  if (!global || global->size() != 64)
    return std::string("the global signature is not the Base64 of 64 bytes");
  MinisignSignature signature;
  const std::string_view algorithm = std::string_view(*bytes).substr(0, 2);
  // ED signs the file's BLAKE2b digest, Ed the file's own bytes; verify_minisign picks its branch
  // by this flag.
  if (algorithm == "ED") {
    signature.prehashed = true;
  } else if (algorithm != "Ed") {
    return std::string("the signature's algorithm is neither Ed nor ED");
  }
  copy_into(signature.key_id, *bytes, 2);
  copy_into(signature.signature, *bytes, 10);
  signature.trusted_comment = std::string(lines[2].substr(kTrusted.size()));
  copy_into(signature.global_signature, *global, 0);
  return signature;
}

// Does not read the package, so success here says nothing about the file's contents.
std::optional<std::string> verify_trusted_comment(const MinisignKey& key,
                                                  const MinisignSignature& signature) {
  if (!sodium_ready()) return "the signature library cannot start";
  if (key.key_id != signature.key_id) return "the package is signed with another key";
  // The trusted comment is signed together with the file signature, so it
  // cannot be swapped for another.
  std::vector<uint8_t> global_message(signature.signature.begin(), signature.signature.end());
  global_message.insert(global_message.end(), signature.trusted_comment.begin(),
                        signature.trusted_comment.end());
  if (crypto_sign_verify_detached(signature.global_signature.data(), global_message.data(),
                                  global_message.size(), key.public_key.data()) != 0) {
    return "the signature's trusted comment does not verify";
  }
  return std::nullopt;
}

std::optional<std::string> verify_minisign(const MinisignKey& key,
                                           const MinisignSignature& signature,
                                           const std::filesystem::path& path) {
  if (!sodium_ready()) return "the signature library cannot start";
  // Compared first, so a wrong key gets its own message and the file is not read for nothing.
  if (key.key_id != signature.key_id) return "the package is signed with another key";

  int file_check = -1;
  if (signature.prehashed) {
    const auto digest = blake2b_of_file(path);
    if (!digest) return "the package cannot be read";
    file_check = crypto_sign_verify_detached(signature.signature.data(), digest->data(),
                                             digest->size(), key.public_key.data());
  } else {
    // This signature covers the raw bytes, so the whole file is held in memory; the other branch
    // reads 64 KiB at a time.
    const auto bytes = read_file(path);
    if (!bytes) return "the package cannot be read";
    file_check = crypto_sign_verify_detached(signature.signature.data(),
                                             reinterpret_cast<const uint8_t*>(bytes->data()),
                                             bytes->size(), key.public_key.data());
  }
  if (file_check != 0) return "the package's signature does not verify";

  return verify_trusted_comment(key, signature);
}

}  // namespace corvastel::platform
