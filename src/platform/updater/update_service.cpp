#include "platform/updater/update_service.h"

#include "platform/updater/http_get.h"
#include "platform/updater/minisign.h"
#include "platform/updater/package_file.h"

namespace corvastel::platform {
namespace {

// A manifest is a few lines of JSON; anything much larger is not one.
constexpr uint64_t kMaxManifestBytes = 1024 * 1024;

UpdateFailure unverified(std::string detail) {
  return {UpdateFault::Unverified, std::move(detail)};
}

}  // namespace

std::variant<UpdateOffer, UpdateFailure> fetch_update_offer(const UpdateSource& source,
                                                            std::chrono::milliseconds timeout) {
  std::string text;
  const HttpGetLimits limits{.idle = timeout,
                             .total = timeout,
                             .max_bytes = kMaxManifestBytes,
                             .allow_loopback_http = source.allow_loopback_http};
  HttpGetHandlers handlers;
  handlers.chunk = [&text](std::string_view chunk) -> std::optional<UpdateFailure> {
    text.append(chunk);
    return std::nullopt;
  };
  if (auto problem = http_get(source.endpoint, limits, handlers)) {
    // A manifest is never larger than its limit: what is, is not a manifest.
    if (problem->fault == UpdateFault::TooLarge) problem->fault = UpdateFault::BadAnswer;
    return *problem;
  }
  auto offer = parse_update_manifest(text, this_platform_key());
  if (auto* problem = std::get_if<std::string>(&offer))
    return UpdateFailure{UpdateFault::BadAnswer, *problem};
  return std::get<UpdateOffer>(std::move(offer));
}

std::optional<UpdateFailure> download_and_install(const UpdateSource& source,
                                                  const UpdateOffer& offer,
                                                  const InstallRequest& request,
                                                  const DownloadEvents& events) {
  auto key = parse_minisign_key_base64(source.pubkey);
  if (auto* problem = std::get_if<std::string>(&key)) return unverified(*problem);
  auto signature = parse_minisign_signature(offer.signature);
  if (auto* problem = std::get_if<std::string>(&signature)) return unverified(*problem);
  // The signed comment names the release; a package that is not the offered
  // release, or would take this one back to an older one, is not fetched.
  if (auto problem = verify_trusted_comment(std::get<MinisignKey>(key),
                                            std::get<MinisignSignature>(signature)))
    return unverified(*problem);
  if (request.accept_release) {
    if (auto problem =
            request.accept_release(std::get<MinisignSignature>(signature).trusted_comment))
      return UpdateFailure{UpdateFault::WrongRelease, *problem};
  }
  // A package-managed install is left to the system's packages: nothing is
  // downloaded and nothing changes.
  if (auto problem = replace_problem(request.executable))
    return UpdateFailure{UpdateFault::Unwritable, *problem};

  remove_unfinished_packages(request.executable);
  auto made = PackageFile::beside(request.executable);
  if (auto* problem = std::get_if<std::string>(&made))
    return UpdateFailure{UpdateFault::Unwritable, *problem};
  PackageFile package = std::move(std::get<PackageFile>(made));

  const HttpGetLimits limits{.idle = request.idle,
                             .total = source.download_deadline,
                             .max_bytes = source.max_package_bytes,
                             .allow_loopback_http = source.allow_loopback_http,
                             .stop = request.stop};
  HttpGetHandlers handlers;
  handlers.started = [&events](std::optional<uint64_t> length) {
    if (events.started) events.started(length);
  };
  handlers.chunk = [&](std::string_view chunk) -> std::optional<UpdateFailure> {
    if (auto problem = package.write(chunk))
      return UpdateFailure{UpdateFault::Unwritable, *problem};
    if (events.progress) events.progress(chunk.size());
    return std::nullopt;
  };
  if (auto problem = http_get(offer.url, limits, handlers)) return problem;
  if (auto problem = package.finish()) return UpdateFailure{UpdateFault::Unwritable, *problem};
  if (events.finished) events.finished();

  // Nothing of the package is used before its signature holds; one that does
  // not verify is removed with the file.
  if (auto problem = verify_minisign(std::get<MinisignKey>(key),
                                     std::get<MinisignSignature>(signature), package.path())) {
    return unverified(*problem);
  }
  // A stop asked for once the last byte was in still keeps the executable.
  if (request.stop && request.stop->requested())
    return UpdateFailure{UpdateFault::Cancelled, "the download was stopped"};
  if (auto problem = package.install_over(request.executable))
    return UpdateFailure{UpdateFault::Unwritable, *problem};
  return std::nullopt;
}

}  // namespace corvastel::platform
