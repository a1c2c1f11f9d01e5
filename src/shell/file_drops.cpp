/*
 * Passes file drags over a window on to its page, naming the event by the drag's stage and
 * building a JSON payload to match.
 */
#include "shell/file_drops.h"

#include "platform/desktop/file_drops.h"
#include "platform/os/os_name.h"

namespace corvastel::shell {
namespace {

const char* event_name(platform::FileDropKind kind) {
  switch (kind) {
    case platform::FileDropKind::enter:
      return "drag-enter";
    case platform::FileDropKind::over:
      return "drag-over";
    case platform::FileDropKind::drop:
      return "drag-drop";
    case platform::FileDropKind::leave:
      break;
  }
  // Leave ends up here, as would a value outside the enum.
  return "drag-leave";
}

platform::OrderedJson payload_of(const platform::FileDropEvent& event) {
  using Kind = platform::FileDropKind;
  if (event.kind == Kind::leave) return nullptr;
  platform::OrderedJson payload = platform::OrderedJson::object();
  // An "over" event carries the position only; a page that needs the paths meanwhile must keep
  // them from "drag-enter".
  if (event.kind != Kind::over) {
    platform::OrderedJson paths = platform::OrderedJson::array();
    for (const auto& path : event.paths) paths.push_back(platform::text_from_os_name(path));
    payload["paths"] = std::move(paths);
  }
  payload["position"] = {{"x", event.x}, {"y", event.y}};
  return payload;
}

}  // namespace

void emit_file_drops(platform::App& app, platform::Window& window) {
  // The handler keeps a reference to `app`, which must outlive it, but copies the label.
  platform::take_file_drops(window, [&app, label = window.label()](platform::FileDropEvent event) {
    app.emit_to(label, event_name(event.kind), payload_of(event));
  });
}

}  // namespace corvastel::shell
