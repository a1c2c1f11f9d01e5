#include "app/updater_operations.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "app/signed_release.h"
#include "app/update_source.h"
#include "config/semantic_version.h"
#include "platform/os/process_restart.h"
#include "platform/updater/package_file.h"

namespace corvastel::app {
namespace {

// Offers that a check gave the pages, by the id the page holds; only the
// latest few are kept. A check that finds the offer already kept answers its
// id again, so however often the settings page checks, an offer that the
// desk's update notice holds stays valid.
class OfferBook {
 public:
  uint64_t keep(platform::UpdateOffer offer) {
    std::lock_guard lock(mutex_);
    for (auto& [kept_id, kept] : offers_) {
      if (kept.version == offer.version && kept.url == offer.url &&
          kept.signature == offer.signature) {
        kept = std::move(offer);
        return kept_id;
      }
    }
    const uint64_t id = ++last_id_;
    offers_.emplace(id, std::move(offer));
    while (offers_.size() > kKept) offers_.erase(offers_.begin());
    return id;
  }
  std::optional<platform::UpdateOffer> find(uint64_t id) {
    std::lock_guard lock(mutex_);
    const auto found = offers_.find(id);
    if (found == offers_.end()) return std::nullopt;
    return found->second;
  }
  // One installation at a time: a second would race the first for the
  // file. Answers the stop of the new one, or null while one is under way.
  std::shared_ptr<platform::DownloadStop> begin_install() {
    std::lock_guard lock(mutex_);
    if (installing_) return nullptr;
    installing_ = std::make_shared<platform::DownloadStop>();
    return installing_;
  }
  void end_install() {
    std::lock_guard lock(mutex_);
    installing_.reset();
  }
  // Stops the installation under way; false when there is none.
  bool cancel() {
    std::lock_guard lock(mutex_);
    if (!installing_) return false;
    installing_->request();
    return true;
  }

 private:
  static constexpr size_t kKept = 8;
  std::mutex mutex_;
  uint64_t last_id_ = 0;
  std::map<uint64_t, platform::UpdateOffer> offers_;
  std::shared_ptr<platform::DownloadStop> installing_;
};

// The page's time-out in milliseconds; the page library always gives one.
std::chrono::milliseconds timeout_of(const platform::Json& args) {
  constexpr double kDefaultMs = 30'000;
  const auto found = args.find("timeout");
  double ms = found != args.end() && found->is_number() ? found->get<double>() : kDefaultMs;
  if (!(ms >= 1)) ms = 1;
  if (ms > 3'600'000) ms = 3'600'000;
  return std::chrono::milliseconds(static_cast<int64_t>(ms));
}

// How long a page has, once its installation succeeded, to restart the
// program itself; then the host does. The window that asked may have been
// closed meanwhile, and an installed update must not wait for the next start.
constexpr std::chrono::seconds kRestartGrace{3};

// Tells every window where an installation stands.
class InstallReport {
 public:
  InstallReport(platform::App& app, std::string version)
      : app_(app), version_(std::move(version)) {}
  void started(std::optional<uint64_t> total) {
    total_ = total;
    send("downloading");
  }
  void progressed(uint64_t chunk) {
    received_ += chunk;
    send("downloading");
  }
  void ended(const std::optional<platform::UpdateFailure>& failure) {
    if (!failure) return send("installed");
    if (failure->fault == platform::UpdateFault::Cancelled) return send("cancelled");
    send("failed", platform::fault_word(failure->fault));
  }

 private:
  void send(const char* state, std::string_view reason = {}) {
    platform::OrderedJson payload = platform::OrderedJson::object();
    payload["version"] = version_;
    payload["state"] = state;
    payload["received"] = received_;
    payload["total"] = total_ ? platform::OrderedJson(*total_) : platform::OrderedJson(nullptr);
    if (!reason.empty()) payload["reason"] = std::string(reason);
    app_.emit(kUpdaterInstallEvent, std::move(payload));
  }
  platform::App& app_;
  std::string version_;
  uint64_t received_ = 0;
  std::optional<uint64_t> total_;
};

// The network and the disk never hold up the main thread.
void in_background(std::function<void()> work) { std::thread(std::move(work)).detach(); }

}  // namespace

void register_updater_operations(platform::AppBuilder& builder, std::string executable) {
  auto book = std::make_shared<OfferBook>();

  platform::Service service;
  service.name = "updater";
  // A download that the exit cuts off leaves no part of its file beside the
  // executable (its own thread never gets to remove it).
  service.on_exit = [executable](platform::App&) {
    platform::remove_unfinished_packages(executable);
  };
  builder.services.push_back(std::move(service));

  builder.operations.emplace_back(
      "updater:check",
      [book, executable](platform::App& app, const std::string&, const platform::Json& args,
                         std::shared_ptr<platform::Responder> responder) {
        const auto timeout = timeout_of(args);
        const auto source = update_source(app.context());
        const std::string current = app.context().version;
        in_background([book, source, timeout, current, executable, responder] {
          auto fetched = platform::fetch_update_offer(source, timeout);
          if (auto* problem = std::get_if<platform::UpdateFailure>(&fetched))
            return responder->reject(platform::failure_text(*problem));
          auto& offer = std::get<platform::UpdateOffer>(fetched);
          if (!config::parse_semantic_version(offer.version)) {
            return responder->reject(
                platform::failure_text({platform::UpdateFault::BadAnswer,
                                        "the update manifest's version is not a version"}));
          }
          // An equal or older version is no update.
          if (!is_newer(offer.version, current)) return responder->resolve(nullptr);
          platform::OrderedJson answer = platform::OrderedJson::object();
          answer["version"] = offer.version;
          answer["currentVersion"] = current;
          answer["date"] = offer.date;
          answer["body"] = offer.notes;
          // An install in a folder the user may not write (the system's
          // packages) is updated by the package manager, not by the program.
          answer["installable"] = !platform::replace_problem(executable).has_value();
          answer["rid"] = book->keep(std::move(offer));
          responder->resolve(std::move(answer));
        });
      });

  builder.operations.emplace_back(
      "updater:download_and_install",
      [book, executable](platform::App& app, const std::string& label, const platform::Json& args,
                         std::shared_ptr<platform::Responder> responder) {
        const auto rid = args.find("rid");
        const auto channel = args.find("channel");
        if (rid == args.end() || !rid->is_number_unsigned())
          return responder->reject("download_and_install needs the rid of a checked update");
        if (channel == args.end() || !channel->is_string())
          return responder->reject("download_and_install needs a channel");
        auto offer = book->find(rid->get<uint64_t>());
        if (!offer) return responder->reject("no such update");
        auto stop = book->begin_install();
        if (!stop) {
          return responder->reject(platform::failure_text(
              {platform::UpdateFault::Busy, "an update is being installed"}));
        }
        const auto idle = timeout_of(args);
        const auto source = update_source(app.context());
        const std::string running = app.context().version;
        in_background([&app, book, source, idle, executable, label, responder, stop, running,
                       offer = std::move(*offer), channel = channel->get<std::string>()] {
          auto send = [&](const char* event, platform::OrderedJson data) {
            platform::OrderedJson payload = platform::OrderedJson::object();
            payload["channel"] = channel;
            payload["event"] = event;
            if (!data.is_null()) payload["data"] = std::move(data);
            app.emit_to(label, kUpdaterDownloadEvent, std::move(payload));
          };
          InstallReport report(app, offer.version);
          platform::DownloadEvents events;
          events.started = [&](std::optional<uint64_t> length) {
            platform::OrderedJson data = platform::OrderedJson::object();
            if (length) data["contentLength"] = *length;
            send("Started", std::move(data));
            report.started(length);
          };
          events.progress = [&](uint64_t chunk) {
            send("Progress", platform::OrderedJson{{"chunkLength", chunk}});
            report.progressed(chunk);
          };
          events.finished = [&] { send("Finished", nullptr); };
          platform::InstallRequest request;
          request.executable = executable;
          request.idle = idle;
          request.stop = stop.get();
          request.accept_release = [&](std::string_view comment) {
            return release_problem(comment, offer.version, running, platform::this_platform_key());
          };
          const auto failure = platform::download_and_install(source, offer, request, events);
          book->end_install();
          report.ended(failure);
          if (failure) return responder->reject(platform::failure_text(*failure));
          responder->resolve(nullptr);
          std::this_thread::sleep_for(kRestartGrace);
          app.request_exit(platform::kRestartExitCode);
        });
      });

  builder.operations.emplace_back("updater:cancel",
                                  [book](platform::App&, const std::string&, const platform::Json&,
                                         std::shared_ptr<platform::Responder> responder) {
                                    responder->resolve(book->cancel());
                                  });
}

}  // namespace corvastel::app
