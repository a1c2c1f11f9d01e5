#include "platform/updater/update_service.h"

#include "platform/updater/http_get.h"
#include "platform/updater/minisign.h"
#include "platform/updater/package_file.h"

namespace corvastel::platform {
namespace {

// A manifest is a few lines of JSON; anything much larger is not one.
constexpr uint64_t kMaxManifestBytes = 1024 * 1024;

}  // namespace

std::variant<UpdateOffer, std::string> fetch_update_offer(const UpdateSource& source,
                                                          std::chrono::milliseconds timeout) {
  std::string text;
  const HttpGetLimits limits{.idle = timeout,
                             .total = timeout,
                             .max_bytes = kMaxManifestBytes,
                             .allow_loopback_http = source.allow_loopback_http};
  HttpGetHandlers handlers;
  handlers.chunk = [&text](std::string_view chunk) -> std::optional<std::string> {
    text.append(chunk);
    return std::nullopt;
  };
  if (auto problem = http_get(source.endpoint, limits, handlers)) return *problem;
  return parse_update_manifest(text, this_platform_key());
}

std::optional<std::string> download_and_install(const UpdateSource& source,
                                                const UpdateOffer& offer,
                                                std::chrono::milliseconds timeout,
                                                const std::filesystem::path& executable,
                                                const DownloadEvents& events) {
  auto key = parse_minisign_key_base64(source.pubkey);
  if (auto* problem = std::get_if<std::string>(&key)) return *problem;
  auto signature = parse_minisign_signature(offer.signature);
  if (auto* problem = std::get_if<std::string>(&signature)) return *problem;
  // A package-managed install is left to the system's packages: nothing is
  // downloaded and nothing changes.
  if (auto problem = replace_problem(executable)) return problem;

  remove_unfinished_packages(executable);
  auto made = PackageFile::beside(executable);
  if (auto* problem = std::get_if<std::string>(&made)) return *problem;
  PackageFile package = std::move(std::get<PackageFile>(made));

  const HttpGetLimits limits{.idle = timeout,
                             .total = std::nullopt,
                             .max_bytes = source.max_package_bytes,
                             .allow_loopback_http = source.allow_loopback_http};
  HttpGetHandlers handlers;
  handlers.started = [&events](std::optional<uint64_t> length) {
    if (events.started) events.started(length);
  };
  handlers.chunk = [&](std::string_view chunk) -> std::optional<std::string> {
    if (auto problem = package.write(chunk)) return problem;
    if (events.progress) events.progress(chunk.size());
    return std::nullopt;
  };
  if (auto problem = http_get(offer.url, limits, handlers)) return problem;
  if (auto problem = package.finish()) return problem;
  if (events.finished) events.finished();

  // Nothing of the package is used before its signature holds; one that does
  // not verify is removed with the file.
  if (auto problem = verify_minisign(std::get<MinisignKey>(key),
                                     std::get<MinisignSignature>(signature), package.path())) {
    return problem;
  }
  return package.install_over(executable);
}

}  // namespace corvastel::platform
