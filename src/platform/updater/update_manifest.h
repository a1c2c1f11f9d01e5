#pragma once
// The update manifest: a JSON document that names the newest version and,
// for each platform, the package's address and its signature.
#include <string>
#include <string_view>
#include <variant>

namespace corvastel::platform {

struct UpdateOffer {
  std::string version;    // as the manifest writes it; the caller judges it
  std::string url;        // where the package is
  std::string signature;  // the text of the package's minisign signature file
  std::string notes;      // "" when the manifest has none
  std::string date;       // "" when the manifest has none
};

// The manifest's key of the platform this executable was built for, such as
// "linux-x86_64".
std::string_view this_platform_key();

// The offer for `platform_key` of the manifest's text, or why there is none:
//   {"version": "1.2.0", "notes": "…", "pub_date": "…",
//    "platforms": {"linux-x86_64": {"url": "https://…", "signature": "<Base64 of the signature
//    file>"}}}
std::variant<UpdateOffer, std::string> parse_update_manifest(std::string_view text,
                                                             std::string_view platform_key);

}  // namespace corvastel::platform
