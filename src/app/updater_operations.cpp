#include "app/updater_operations.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "app/update_source.h"
#include "config/semantic_version.h"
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
  // One installation at a time: a second would race the first for the file.
  bool begin_install() { return !installing_.exchange(true); }
  void end_install() { installing_ = false; }

 private:
  static constexpr size_t kKept = 8;
  std::mutex mutex_;
  uint64_t last_id_ = 0;
  std::map<uint64_t, platform::UpdateOffer> offers_;
  std::atomic<bool> installing_ = false;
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

// An offer is an update only when its version ranks above this build's.
bool is_newer(const std::string& offered, const std::string& current) {
  const auto a = config::parse_semantic_version(offered);
  const auto b = config::parse_semantic_version(current);
  return a && b && config::compare_precedence(*a, *b) > 0;
}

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
      "updater:check", [book](platform::App& app, const std::string&, const platform::Json& args,
                              std::shared_ptr<platform::Responder> responder) {
        const auto timeout = timeout_of(args);
        const auto source = update_source(app.context());
        const std::string current = app.context().version;
        in_background([book, source, timeout, current, responder] {
          auto fetched = platform::fetch_update_offer(source, timeout);
          if (auto* problem = std::get_if<std::string>(&fetched))
            return responder->reject(*problem);
          auto& offer = std::get<platform::UpdateOffer>(fetched);
          if (!config::parse_semantic_version(offer.version))
            return responder->reject("the update manifest's version is not a version");
          // An equal or older version is no update.
          if (!is_newer(offer.version, current)) return responder->resolve(nullptr);
          platform::OrderedJson answer = platform::OrderedJson::object();
          answer["version"] = offer.version;
          answer["currentVersion"] = current;
          answer["date"] = offer.date;
          answer["body"] = offer.notes;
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
        if (!book->begin_install()) return responder->reject("an update is being installed");
        const auto timeout = timeout_of(args);
        const auto source = update_source(app.context());
        in_background([&app, book, source, timeout, executable, label, responder,
                       offer = std::move(*offer), channel = channel->get<std::string>()] {
          auto send = [&](const char* event, platform::OrderedJson data) {
            platform::OrderedJson payload = platform::OrderedJson::object();
            payload["channel"] = channel;
            payload["event"] = event;
            if (!data.is_null()) payload["data"] = std::move(data);
            app.emit_to(label, kUpdaterDownloadEvent, std::move(payload));
          };
          platform::DownloadEvents events;
          events.started = [&](std::optional<uint64_t> length) {
            platform::OrderedJson data = platform::OrderedJson::object();
            if (length) data["contentLength"] = *length;
            send("Started", std::move(data));
          };
          events.progress = [&](uint64_t chunk) {
            send("Progress", platform::OrderedJson{{"chunkLength", chunk}});
          };
          events.finished = [&] { send("Finished", nullptr); };
          auto problem = platform::download_and_install(source, offer, timeout, executable, events);
          book->end_install();
          if (problem) return responder->reject(*problem);
          responder->resolve(nullptr);
        });
      });
}

}  // namespace corvastel::app
