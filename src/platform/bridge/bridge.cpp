#include "platform/bridge/bridge.h"

#include <functional>
#include <optional>
#include <string>

#include "platform/bridge/body_limits.h"
#include "platform/bridge/connection_gate.h"
#include "platform/bridge/content_type.h"
#include "platform/bridge/early_close.h"
#include "platform/bridge/message_responder.h"
#include "platform/bridge/path_responder.h"
#include "platform/bridge/request_auth.h"
#include "platform/bridge/token.h"
#include "platform/os/listen_backlog.h"
#include "platform/runtime/app.h"
#include "platform/runtime/callback_guard.h"
#include "platform/runtime/gobject_ptr.h"
#include "platform/runtime/json_read.h"

namespace corvastel::platform {
namespace {

constexpr const char* kTokenHeader = "X-Corvastel-Token";
constexpr const char* kLabelHeader = "X-Corvastel-Label";

std::optional<std::string_view> header(SoupServerMessage* msg, const char* name) {
  const char* value =
      soup_message_headers_get_one(soup_server_message_get_request_headers(msg), name);
  if (!value) return std::nullopt;
  return std::string_view(value);
}

std::optional<std::string> query_param(SoupServerMessage* msg, const char* name) {
  const char* query = g_uri_get_query(soup_server_message_get_uri(msg));
  if (!query) return std::nullopt;
  GHashTable* form = soup_form_decode(query);
  std::optional<std::string> out;
  if (const auto* v = static_cast<const char*>(g_hash_table_lookup(form, name))) out = v;
  g_hash_table_unref(form);
  return out;
}

size_t header_count(SoupMessageHeaders* headers, const char* name) {
  struct Count {
    const char* name;
    size_t n = 0;
  } count{name};
  soup_message_headers_foreach(
      headers,
      [](const char* found, const char*, gpointer data) {
        auto* c = static_cast<Count*>(data);
        if (g_ascii_strcasecmp(found, c->name) == 0) ++c->n;
      },
      &count);
  return count.n;
}

// "host[:port]" of the request target. libsoup builds it from the Host header
// unless the target is an absolute address, which names a host of its own.
std::string target_authority(GUri* uri) {
  const char* host = g_uri_get_host(uri);
  std::string out = host ? host : "";
  if (g_uri_get_port(uri) >= 0) out += ":" + std::to_string(g_uri_get_port(uri));
  return out;
}

std::string_view refusal_text(unsigned status) {
  switch (status) {
    case SOUP_STATUS_FORBIDDEN:
      return "forbidden";
    case SOUP_STATUS_NOT_FOUND:
      return "not found";
    case SOUP_STATUS_REQUEST_ENTITY_TOO_LARGE:
      return "request body too large";
    default:
      return "refused";
  }
}

// Refuses a request on its headers and ends its connection after the answer.
// A short body is read and dropped so that the client reads the answer in
// order; any other closes the connection at once.
void refuse(SoupServerMessage* msg, unsigned status) {
  const std::string_view text = refusal_text(status);
  auto* request = soup_server_message_get_request_headers(msg);
  const SoupEncoding encoding = soup_message_headers_get_encoding(request);
  const bool short_body =
      encoding == SOUP_ENCODING_NONE ||
      (encoding == SOUP_ENCODING_CONTENT_LENGTH &&
       static_cast<uint64_t>(soup_message_headers_get_content_length(request)) <=
           kRefusedBodyDrain);
  if (!short_body) return close_early(msg, status, text);
  soup_message_body_set_accumulate(soup_server_message_get_request_body(msg), FALSE);
  soup_server_message_set_status(msg, status, nullptr);
  soup_message_headers_replace(soup_server_message_get_response_headers(msg), "Connection",
                               "close");
  soup_server_message_set_response(msg, "text/plain", SOUP_MEMORY_STATIC, text.data(), text.size());
}

std::string body_of(SoupServerMessage* msg) {
  SoupMessageBody* body = soup_server_message_get_request_body(msg);
  GBytesPtr bytes(soup_message_body_flatten(body));
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(bytes.get(), &size));
  return std::string(data ? data : "", size);
}

// A body is JSON unless the page says it sends raw bytes or it does not parse.
// JSON nested too deep is refused whole: `too_deep` is set.
CommandArgs read_args(SoupServerMessage* msg, bool* too_deep) {
  CommandArgs args;
  args.raw = body_of(msg);
  const auto type = header(msg, "Content-Type");
  const bool raw = type && type->starts_with("application/octet-stream");
  if (!raw) {
    JsonRead read = read_json(args.raw.empty() ? std::string_view("{}") : args.raw);
    *too_deep = read.too_deep;
    args.json = std::move(read.value);
  }
  return args;
}

// Runs a call's handler. Whatever it throws becomes the call's error; a call
// that is still unanswered when it returns waits for its answer.
void run_handler(MessageResponder& responder, const std::string& what,
                 const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    responder.reject(what + " failed: " + e.what());
  } catch (...) {
    responder.reject(what + " failed");
  }
  responder.handler_returned();
}

}  // namespace

Bridge::Bridge(App& app) : app_(app), token_(make_token()) {}

namespace {

// A socket listening on 127.0.0.1 at a free port, or the error. The queue of
// connections waiting to be accepted is as long as the system allows: the
// pages open many at once, and each that found the queue full would wait for
// the kernel's retry.
GObjectPtr<GSocket> listen_on_loopback(std::string* error) {
  GError* raw_error = nullptr;
  GObjectPtr<GSocket> socket(
      g_socket_new(G_SOCKET_FAMILY_IPV4, G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_TCP, &raw_error));
  GObjectPtr<GInetAddress> loopback(g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4));
  GObjectPtr<GSocketAddress> address(g_inet_socket_address_new(loopback.get(), 0));
  if (socket) {
    g_socket_set_listen_backlog(socket.get(), system_listen_backlog());
    if (g_socket_bind(socket.get(), address.get(), FALSE, &raw_error) &&
        g_socket_listen(socket.get(), &raw_error))
      return socket;
  }
  GErrorPtr err(raw_error);
  if (error) *error = err ? err->message : "no socket";
  return nullptr;
}

uint16_t local_port(GSocket* socket) {
  GObjectPtr<GSocketAddress> local(g_socket_get_local_address(socket, nullptr));
  if (!local || !G_IS_INET_SOCKET_ADDRESS(local.get())) return 0;
  return g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(local.get()));
}

}  // namespace

Bridge::~Bridge() {
  gate_.reset();
  if (server_) {
    soup_server_disconnect(server_);
    g_object_unref(server_);
  }
}

std::unique_ptr<Bridge> Bridge::start(App& app, std::string* error) {
  std::unique_ptr<Bridge> bridge(new Bridge(app));
  bridge->server_ = soup_server_new("server-header", "corvastel", nullptr);
  g_signal_connect(bridge->server_, "request-started", G_CALLBACK(&Bridge::on_request_started),
                   bridge.get());
  soup_server_add_websocket_handler(bridge->server_, "/events", nullptr, nullptr,
                                    &Bridge::on_websocket, bridge.get(), nullptr);
  soup_server_add_handler(bridge->server_, nullptr, &Bridge::on_request, bridge.get(), nullptr);

  std::string failure;
  GObjectPtr<GSocket> listener = listen_on_loopback(&failure);
  if (!listener) {
    if (error) *error = "the bridge cannot listen: " + failure;
    return nullptr;
  }
  bridge->port_ = local_port(listener.get());
  bridge->gate_ = ConnectionGate::start(bridge->server_, std::move(listener), &failure);
  if (!bridge->gate_) {
    if (error) *error = "the bridge cannot listen: " + failure;
    return nullptr;
  }
  if (bridge->port_ == 0) {
    if (error) *error = "the bridge has no port";
    return nullptr;
  }
  bridge->host_ = "127.0.0.1:" + std::to_string(bridge->port_);
  bridge->runtime_file_ =
      std::make_unique<RuntimeFile>(app.runtime_dir(), bridge->port_, bridge->token_);
  return bridge;
}

void Bridge::stop() {
  if (gate_) gate_->stop();
  if (server_) soup_server_disconnect(server_);
  runtime_file_.reset();
}

void Bridge::add_path_route(PathRoute route) { path_routes_.push_back(std::move(route)); }

const PathHandler* Bridge::path_handler(const std::string& path) const {
  for (const auto& route : path_routes_) {
    if (path.starts_with(route.prefix)) return &route.handler;
  }
  return nullptr;
}

std::string Bridge::origin() const { return "http://" + host_; }
std::string Bridge::url(const std::string& route) const { return origin() + route; }

void Bridge::on_request_started(SoupServer*, SoupServerMessage* msg, gpointer self) {
  guard_callback("bridge: request started", [&] {
    if (auto& gate = static_cast<Bridge*>(self)->gate_) gate->request_started(msg);
  });
  // libsoup's own header handling (path decoding among it) was connected
  // first and runs before this.
  g_signal_connect(msg, "got-headers", G_CALLBACK(&Bridge::on_got_headers), self);
}

void Bridge::on_got_headers(SoupServerMessage* msg, gpointer self) {
  guard_callback(
      "bridge: request headers", [&] { static_cast<Bridge*>(self)->admit(msg); },
      [&] {
        if (soup_server_message_get_status(msg) == SOUP_STATUS_NONE)
          close_early(msg, SOUP_STATUS_INTERNAL_SERVER_ERROR, "internal error");
      });
}

// Only bodies of unknown length come here: each chunk counts against the limit.
void Bridge::on_got_chunk(SoupServerMessage* msg, GBytes*, gpointer self) {
  guard_callback("bridge: request body", [&] {
    const std::string path = g_uri_get_path(soup_server_message_get_uri(msg));
    const goffset read = soup_server_message_get_request_body(msg)->length;
    if (static_cast<uint64_t>(read) <= body_limit_for(path)) return;
    g_signal_handlers_disconnect_by_func(msg, reinterpret_cast<gpointer>(&Bridge::on_got_chunk),
                                         self);
    close_early(msg, SOUP_STATUS_REQUEST_ENTITY_TOO_LARGE,
                refusal_text(SOUP_STATUS_REQUEST_ENTITY_TOO_LARGE));
  });
}

// A request that fails here is answered with its refusal and nothing runs.
void Bridge::admit(SoupServerMessage* msg) {
  // libsoup refused it already (a path it will not decode, say).
  if (const unsigned status = soup_server_message_get_status(msg); status != SOUP_STATUS_NONE)
    return refuse(msg, status);
  GUri* uri = soup_server_message_get_uri(msg);
  auto* request = soup_server_message_get_request_headers(msg);
  const std::string path = g_uri_get_path(uri);
  const std::optional<std::string> query_token = query_param(msg, "token");
  const std::string target = target_authority(uri);
  RequestFacts facts;
  facts.method = soup_server_message_get_method(msg);
  facts.host = header(msg, "Host");
  facts.host_headers = header_count(request, "Host");
  facts.target = target;
  facts.token_header = header(msg, kTokenHeader);
  facts.cookie_header = header(msg, "Cookie");
  if (query_token) facts.token_query = *query_token;
  const AuthDecision decision = authorize_request(facts, host_, token_);
  if (!decision.allowed) return refuse(msg, SOUP_STATUS_FORBIDDEN);
  // A client that shows the token may keep its connection as long as it likes.
  if (gate_) gate_->authenticated(msg);
  if (const auto status = route_refusal(msg, path, facts.method)) return refuse(msg, *status);

  const SoupEncoding encoding = soup_message_headers_get_encoding(request);
  if (encoding == SOUP_ENCODING_CONTENT_LENGTH &&
      static_cast<uint64_t>(soup_message_headers_get_content_length(request)) >
          body_limit_for(path))
    return refuse(msg, SOUP_STATUS_REQUEST_ENTITY_TOO_LARGE);
  if (encoding == SOUP_ENCODING_CHUNKED)
    g_signal_connect(msg, "got-chunk", G_CALLBACK(&Bridge::on_got_chunk), this);

  if (decision.source != TokenSource::Cookie && facts.method == "GET") {
    const std::string cookie =
        std::string(kTokenCookie) + "=" + token_ + "; Path=/; HttpOnly; SameSite=Strict";
    soup_message_headers_append(soup_server_message_get_response_headers(msg), "Set-Cookie",
                                cookie.c_str());
  }
}

std::optional<unsigned> Bridge::route_refusal(SoupServerMessage* msg, const std::string& path,
                                              std::string_view method) const {
  // A page of another origin may not call in or listen, even with a leaked
  // token: a browser sends the token cookie to every port of this address.
  const auto origin_header = header(msg, "Origin");
  const bool foreign = origin_header && *origin_header != origin();
  // Commands and framework operations come only from windows the host made.
  if (path.starts_with("/ipc/") || path.starts_with("/op/")) {
    const auto label = header(msg, kLabelHeader);
    if (foreign || method != "POST" || !label || !app_.windows().exists(std::string(*label)))
      return SOUP_STATUS_FORBIDDEN;
    return std::nullopt;
  }
  // libsoup hands every path that begins with "/events" to the event socket.
  if (path.starts_with("/events")) {
    const auto label = query_param(msg, "label");
    if (foreign || !label || !app_.windows().exists(*label) ||
        !app_.context().grant.operation_allowed(*label, "event:listen"))
      return SOUP_STATUS_FORBIDDEN;
    if (path != "/events") return SOUP_STATUS_NOT_FOUND;
  }
  return std::nullopt;
}

void Bridge::on_request(SoupServer*, SoupServerMessage* msg, const char* path_c, GHashTable*,
                        gpointer self_ptr) {
  guard_callback(
      "bridge: request",
      [&] {
        auto* self = static_cast<Bridge*>(self_ptr);
        if (soup_server_message_get_status(msg) != SOUP_STATUS_NONE) return;  // refused already
        const std::string path = path_c ? path_c : "/";
        const std::string_view method = soup_server_message_get_method(msg);
        if (path.starts_with("/ipc/")) return self->serve_command(msg, path.substr(5));
        if (path.starts_with("/op/")) return self->serve_operation(msg, path.substr(4));
        if (method != "GET" && method != "HEAD") {
          soup_server_message_set_status(msg, SOUP_STATUS_METHOD_NOT_ALLOWED, nullptr);
          return;
        }
        if (const PathHandler* handler = self->path_handler(path)) {
          const char* query = g_uri_get_query(soup_server_message_get_uri(msg));
          return (*handler)(query ? query : "", std::make_shared<SoupPathResponder>(msg));
        }
        self->serve_asset(msg, path);
      },
      [&] {
        if (soup_server_message_get_status(msg) == SOUP_STATUS_NONE)
          set_json_response(msg, SOUP_STATUS_INTERNAL_SERVER_ERROR,
                            dump_json(Json("internal error")));
      });
}

void Bridge::serve_asset(SoupServerMessage* msg, const std::string& path) {
  const auto& assets = app_.context().assets;
  std::string name = path;
  // Routes have no file of their own: the index document's router shows them.
  if (!assets || !assets->contains(name)) name = "/index.html";
  Bytes bytes = assets ? assets->get(name) : nullptr;
  if (!bytes) {
    soup_server_message_set_status(msg, SOUP_STATUS_NOT_FOUND, nullptr);
    return;
  }
  auto* headers = soup_server_message_get_response_headers(msg);
  soup_message_headers_replace(headers, "Cache-Control",
                               name == "/index.html" ? "no-store" : "max-age=31536000, immutable");
  soup_server_message_set_status(msg, SOUP_STATUS_OK, nullptr);
  // The bytes live in the asset cache for the whole run.
  soup_server_message_set_response(msg, std::string(content_type_for(name)).c_str(),
                                   SOUP_MEMORY_STATIC, reinterpret_cast<const char*>(bytes->data()),
                                   bytes->size());
}

void Bridge::serve_command(SoupServerMessage* msg, const std::string& command) {
  auto responder = std::make_shared<MessageResponder>(msg);
  Invocation invocation;
  invocation.command = command;
  bool too_deep = false;
  invocation.args = read_args(msg, &too_deep);
  if (too_deep) return responder->reject("command " + command + ": " + too_deep_text());
  invocation.label = std::string(header(msg, kLabelHeader).value_or(""));
  invocation.responder = responder;
  run_handler(*responder, "command " + command,
              [&] { app_.handle_command(std::move(invocation)); });
}

void Bridge::serve_operation(SoupServerMessage* msg, const std::string& operation_path) {
  // "/op/<set>/<operation>" names the operation "<set>:<operation>".
  const size_t slash = operation_path.find('/');
  const std::string name = slash == std::string::npos ? operation_path
                                                      : operation_path.substr(0, slash) + ":" +
                                                            operation_path.substr(slash + 1);
  const std::string label(header(msg, kLabelHeader).value_or(""));
  auto responder = std::make_shared<MessageResponder>(msg);
  bool too_deep = false;
  const CommandArgs args = read_args(msg, &too_deep);
  if (too_deep) return responder->reject("operation " + name + ": " + too_deep_text());
  run_handler(*responder, "operation " + name, [&] {
    app_.handle_operation(name, label, args.json.value_or(Json::object()), responder);
  });
}

void Bridge::on_websocket(SoupServer*, SoupServerMessage* msg, const char*,
                          SoupWebsocketConnection* connection, gpointer self_ptr) {
  guard_callback(
      "bridge: event socket",
      [&] {
        auto* self = static_cast<Bridge*>(self_ptr);
        self->events_.add(connection, query_param(msg, "label").value_or(""));
      },
      [&] {
        soup_websocket_connection_close(connection, SOUP_WEBSOCKET_CLOSE_SERVER_ERROR, nullptr);
      });
}

}  // namespace corvastel::platform
