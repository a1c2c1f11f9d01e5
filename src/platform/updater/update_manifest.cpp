/*
 * Turns the manifest's JSON text into the offer for one platform. Checks run from the outside in:
 * the document, its version, the platform's entry, then that entry's url and signature, and the
 * first that fails gives the returned text. The version and url are checked only for being
 * strings, so judging their content is left to the caller.
 */
#include "platform/updater/update_manifest.h"

#include "platform/runtime/json.h"
#include "platform/runtime/json_read.h"
#include "platform/updater/minisign.h"

namespace corvastel::platform {
namespace {

// A missing key and a value that is not a string both give "", so a malformed optional field does
// not cost the offer.
std::string text_or_empty(const Json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

// The choice is made by the preprocessor, so it tells the build's architecture: a 32-bit x86 build
// on a 64-bit machine still asks for "linux-i686".
std::string_view this_platform_key() {
#if defined(__x86_64__)
  return "linux-x86_64";
#elif defined(__aarch64__)
  return "linux-aarch64";
#elif defined(__i386__)
  return "linux-i686";
#elif defined(__arm__)
  return "linux-armv7";
#else
  return "linux-unknown";
#endif
}

std::variant<UpdateOffer, std::string> parse_update_manifest(std::string_view text,
                                                             std::string_view platform_key) {
  const JsonRead read = read_json(text);
  // Tested before the value, so that excessive nesting gets its own message and not the one about
  // a JSON object.
  if (read.too_deep) return "the update manifest is refused: " + too_deep_text();
  if (!read.value || !read.value->is_object())
    return std::string("the update manifest is not a JSON object");
  const Json& manifest = *read.value;
  const auto version = manifest.find("version");
  if (version == manifest.end() || !version->is_string())
    return std::string("the update manifest names no version");
  const auto platforms = manifest.find("platforms");
  if (platforms == manifest.end() || !platforms->is_object())
    return std::string("the update manifest lists no platforms");
  const auto entry = platforms->find(std::string(platform_key));
  if (entry == platforms->end() || !entry->is_object())
    return "the update manifest has no package for " + std::string(platform_key);
  const auto url = entry->find("url");
  const auto signature = entry->find("signature");
  if (url == entry->end() || !url->is_string() || signature == entry->end() ||
      !signature->is_string()) {
    return "the update manifest's package for " + std::string(platform_key) +
           " lacks its url or signature";
  }
  // The manifest carries the whole signature file in Base64; the offer holds the decoded text,
  // which is what parse_minisign_signature() takes.
  auto signature_text = decode_base64_text(signature->get<std::string>());
  if (!signature_text) return std::string("the package's signature is not Base64 text");
  return UpdateOffer{
      .version = version->get<std::string>(),
      .url = url->get<std::string>(),
      .signature = std::move(*signature_text),
      .notes = text_or_empty(manifest, "notes"),
      .date = text_or_empty(manifest, "pub_date"),
  };
}

}  // namespace corvastel::platform
