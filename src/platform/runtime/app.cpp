#include "platform/runtime/app.h"

#include <gtk/gtk.h>

#include "platform/backend/web_view_backend.h"
#include "platform/bridge/bridge.h"
#include "platform/desktop/clipboard.h"
#include "platform/desktop/tray.h"
#include "platform/os/fatal.h"
#include "platform/os/quit_signal.h"
#include "platform/os/runtime_dir.h"
#include "platform/runtime/display_start.h"
#include "platform/runtime/main_thread.h"
#include "platform/runtime/modal_dialogs.h"

namespace corvastel::platform {
namespace {

GObjectPtr<GdkPixbuf> pixbuf_of(const Image& image) {
  if (image.width == 0 || image.height == 0 ||
      image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4)
    return nullptr;
  GBytes* bytes = g_bytes_new(image.rgba.data(), image.rgba.size());
  GdkPixbuf* pixbuf =
      gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(image.width),
                                static_cast<int>(image.height), static_cast<int>(image.width * 4));
  g_bytes_unref(bytes);
  return GObjectPtr<GdkPixbuf>(pixbuf);
}

}  // namespace

App::App(AppBuilder builder, Context context)
    : builder_(std::move(builder)),
      context_(std::move(context)),
      runtime_dir_(builder_.runtime_dir.value_or(user_runtime_dir())) {}

App::~App() {
  tray_icon_.reset();  // its menu's handlers reach into the application
  windows_.reset();    // windows before the bridge their pages talk to
  bridge_.reset();
  if (loop_) g_main_loop_unref(loop_);
}

std::unique_ptr<App> App::build(AppBuilder builder, Context context, std::string* error) {
  mark_main_thread();
  std::unique_ptr<App> app(new App(std::move(builder), std::move(context)));
  // The single-instance guard is the first service: a second launch ends
  // here, before it has opened or written anything.
  for (auto& service : app->builder_.services) {
    if (!service.init) continue;
    if (auto failure = service.init(*app)) {
      if (error) *error = *failure;
      return nullptr;
    }
  }
  if (!open_display()) {
    if (error) *error = "cannot open the display";
    return nullptr;
  }
  app->bridge_ = Bridge::start(*app, error);
  if (!app->bridge_) return nullptr;
  Bridge* bridge = app->bridge_.get();
  for (auto& route : app->builder_.path_routes) bridge->add_path_route(std::move(route));
  app->windows_ = std::make_unique<WindowManager>(
      make_web_view_backend(*app), [bridge](const WindowSettings& settings) {
        return PageIdentity{bridge->url(settings.page), settings.label, bridge->token()};
      });
  // A page whose window has gone keeps no event socket.
  app->windows_->set_gone_hook(
      [bridge](const std::string& label) { bridge->events().drop(label); });
  if (app->context_.default_window_icon) {
    app->icon_ = pixbuf_of(*app->context_.default_window_icon);
    app->windows_->set_default_icon(app->icon_.get());
  }
  for (auto& registration : app->builder_.state) registration(*app);
  return app;
}

int App::run(std::function<void(App&, RunEvent&)> on_run_event) {
  on_run_event_ = std::move(on_run_event);
  loop_ = g_main_loop_new(nullptr, FALSE);
  // SIGTERM, SIGINT, SIGHUP and SIGQUIT take the normal exit path, as a
  // session's end should (SIGHUP comes with SIGTERM when a login session
  // ends), also when they came while the application was being made. Their
  // exit request is posted after the set-up below, which has run by then.
  watch_quit_signals([this] { request_exit(0); });
  post_to_main([this] {
    if (builder_.setup) {
      if (auto failure = builder_.setup(*this)) fatal("set-up failed: " + *failure);
    }
    RunEvent ready{RunEventKind::Ready};
    if (on_run_event_) on_run_event_(*this, ready);
  });
  g_main_loop_run(loop_);
  // Nothing is served after the loop; the bridge's runtime file goes before
  // a restarted instance could write its own.
  bridge_->stop();
  // The application is not torn down at exit: the tray goes here, and with
  // it the image it keeps in the runtime folder.
  tray_icon_.reset();
  return exit_code_;
}

void App::emit_to(const std::string& label, const std::string& event, OrderedJson payload) {
  bridge_->events().emit_to(label, event, std::move(payload));
}

void App::emit(const std::string& event, OrderedJson payload) {
  bridge_->events().emit(event, std::move(payload));
}

void App::request_exit(std::optional<int> code) {
  post_to_main([this, code] { dispatch_exit_request(code); });
}

void App::dispatch_exit_request(std::optional<int> code) {
  if (exiting_) return;
  ExitRequest request{code};
  RunEvent event{RunEventKind::ExitRequested, &request};
  if (on_run_event_) on_run_event_(*this, event);
  if (request.prevented) return;
  exiting_ = true;
  exit_code_ = code.value_or(0);
  RunEvent exit_event{RunEventKind::Exit};
  if (on_run_event_) on_run_event_(*this, exit_event);
  // What was cut or copied stays pasteable after we have gone, a restart
  // included.
  hand_clipboard_to_manager();
  // Only once the exit event has written everything: until then the
  // single-instance guard stands, so a launch meanwhile hands over instead
  // of starting a second instance that reads documents not yet written.
  for (auto& service : builder_.services) {
    if (service.on_exit) service.on_exit(*this);
  }
  // A restart replaces the process once the exit event has written what it
  // must; when that fails the loop ends as for any exit.
  if (exit_code_ == kRestartExitCode) restart_process(builder_.launch);
  if (loop_) g_main_loop_quit(loop_);
  // A signal that arrives while GTK runs a dialog's own loop is handled in
  // that loop; the main loop returns only once the dialog is answered.
  close_open_dialogs();
}

void App::keep_tray_icon(std::unique_ptr<TrayIcon> tray) { tray_icon_ = std::move(tray); }

std::optional<std::string> App::app_data_dir() const {
  const char* config = g_get_user_config_dir();
  if (!config || !*config || context_.identifier.empty()) return std::nullopt;
  return std::string(config) + "/" + context_.identifier;
}

void App::handle_command(Invocation invocation) {
  auto responder = invocation.responder;
  const std::string name = invocation.command;
  if (!builder_.command_handler || !builder_.command_handler(*this, std::move(invocation)))
    responder->reject("command " + name + " not found");
}

void App::handle_operation(const std::string& name, const std::string& label, const Json& args,
                           std::shared_ptr<Responder> responder) {
  // Every path into an operation passes here, so the grant cannot be skipped.
  if (!context_.grant.operation_allowed(label, name))
    return responder->respond(
        CommandError{"operation " + name + " is not allowed for window " + label, true});
  if (name == "app:version") return responder->resolve(context_.version);
  if (name == "app:name") return responder->resolve(context_.product_name);
  for (const auto& [registered, operation] : builder_.operations) {
    if (registered == name) return operation(*this, label, args, std::move(responder));
  }
  responder->reject("operation " + name + " is not available in this build");
}

}  // namespace corvastel::platform
