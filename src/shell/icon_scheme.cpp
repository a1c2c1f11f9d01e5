#include "shell/icon_scheme.h"

#include "platform/desktop/item_image.h"
#include "platform/os/free_heap.h"
#include "shell/icon_query.h"
#include "shell/shell_icon.h"

namespace corvastel::shell {
namespace {

// No image: the same answer for a path that is missing, that fails to
// render, or that the pages were not given.
const platform::PathAnswer kMissing{404, {}, {}};

platform::PathAnswer found(const std::string& png) {
  return {200,
          {{"Content-Type", "image/png"},
           {"Cache-Control", "max-age=86400"},
           {"Access-Control-Allow-Origin", "*"}},
          png};
}

}  // namespace

void IconScheme::handle(IconJob job) {
  std::call_once(started_, [this] {
    theme_ = platform::icon_theme_name();
    // Rendering an icon (reading the theme's image, scaling it, writing the
    // PNG) leaves freed memory in each worker's allocator arena; a desk's
    // hundreds of icons come in one burst, and that memory is handed back
    // once the burst is over.
    workers_ = std::make_unique<platform::WorkerPool>(kWorkers, platform::release_free_heap);
    pictures_ = std::make_unique<platform::WorkerPool>(kPictureWorkers);
  });
  workers_->spawn([this, job = std::move(job)]() mutable { serve(std::move(job)); });
}

void IconScheme::serve(IconJob job) {
  const IconRequest request = read_icon_request(job.query);
  // A path the pages were not given answers as a missing one does.
  if (!given_->given(request.path)) return job.responder->answer(kMissing);
  const std::string key = icon_cache_key(request);
  PngBytes png = cache_.find(key);
  if (!png && !request.icon_only && picture_drawn_apart(request.path)) {
    return pictures_->spawn(
        [this, job = std::move(job), key, path = request.path, size = request.size]() mutable {
          serve_picture(std::move(job), std::move(key), std::move(path), size);
        });
  }
  if (!png) {
    auto rendered = shell_icon_png(request.path, request.size, request.icon_only, theme_);
    // Failures are not kept, so the next request for the address tries again.
    if (!rendered) return job.responder->answer(kMissing);
    png = std::make_shared<const std::string>(std::move(*rendered));
    cache_.insert(key, png);
  }
  job.responder->answer(found(*png));
}

void IconScheme::serve_picture(IconJob job, std::string key, std::string path, int size) {
  // Drawn within its limits, or else its type's icon, which is kept for the
  // address like any image: the same picture is not tried again until it
  // changes (and its address with it).
  auto rendered = picture_apart_png(path, size, theme_);
  if (!rendered) return job.responder->answer(kMissing);
  auto png = std::make_shared<const std::string>(std::move(*rendered));
  cache_.insert(key, png);
  job.responder->answer(found(*png));
}

platform::PathRoute icon_route(std::shared_ptr<const files::GivenPaths> given) {
  auto scheme = std::make_shared<IconScheme>(std::move(given));
  return {std::string(kIconPrefix),
          [scheme](std::string query, std::shared_ptr<platform::PathResponder> responder) {
            scheme->handle({std::move(query), std::move(responder)});
          }};
}

}  // namespace corvastel::shell
