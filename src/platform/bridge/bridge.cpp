#include "platform/bridge/bridge.h"

#include "platform/app.h"
#include "platform/bridge/content_type.h"
#include "platform/bridge/message_responder.h"
#include "platform/bridge/request_auth.h"
#include "platform/bridge/token.h"
#include "platform/gobject_ptr.h"

namespace corvastel_lib::platform {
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

void forbid(SoupServerMessage* msg) {
  static constexpr std::string_view kBody = "forbidden";
  soup_server_message_set_status(msg, SOUP_STATUS_FORBIDDEN, nullptr);
  soup_server_message_set_response(msg, "text/plain", SOUP_MEMORY_STATIC, kBody.data(),
                                   kBody.size());
}

std::string body_of(SoupServerMessage* msg) {
  SoupMessageBody* body = soup_server_message_get_request_body(msg);
  GBytesPtr bytes(soup_message_body_flatten(body));
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(bytes.get(), &size));
  return std::string(data ? data : "", size);
}

// A body is JSON unless the page says it sends raw bytes or it does not parse.
CommandArgs read_args(SoupServerMessage* msg) {
  CommandArgs args;
  args.raw = body_of(msg);
  const auto type = header(msg, "Content-Type");
  const bool raw = type && type->starts_with("application/octet-stream");
  if (!raw) {
    Json parsed = Json::parse(args.raw.empty() ? std::string("{}") : args.raw, nullptr, false);
    if (!parsed.is_discarded()) args.json = std::move(parsed);
  }
  return args;
}

}  // namespace

Bridge::Bridge(App& app) : app_(app), token_(make_token()) {}

Bridge::~Bridge() {
  if (server_) {
    soup_server_disconnect(server_);
    g_object_unref(server_);
  }
}

std::unique_ptr<Bridge> Bridge::start(App& app, std::string* error) {
  std::unique_ptr<Bridge> bridge(new Bridge(app));
  bridge->server_ = soup_server_new("server-header", "corvastel", nullptr);
  g_signal_connect(bridge->server_, "request-read", G_CALLBACK(&Bridge::on_request_read),
                   bridge.get());
  soup_server_add_websocket_handler(bridge->server_, "/events", nullptr, nullptr,
                                    &Bridge::on_websocket, bridge.get(), nullptr);
  soup_server_add_handler(bridge->server_, nullptr, &Bridge::on_request, bridge.get(), nullptr);

  GError* raw_error = nullptr;
  if (!soup_server_listen_local(bridge->server_, 0, SOUP_SERVER_LISTEN_IPV4_ONLY, &raw_error)) {
    GErrorPtr err(raw_error);
    if (error) *error = std::string("the bridge cannot listen: ") + err->message;
    return nullptr;
  }
  GSList* uris = soup_server_get_uris(bridge->server_);
  if (uris) bridge->port_ = static_cast<uint16_t>(g_uri_get_port(static_cast<GUri*>(uris->data)));
  g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
  if (bridge->port_ == 0) {
    if (error) *error = "the bridge has no port";
    return nullptr;
  }
  bridge->host_ = "127.0.0.1:" + std::to_string(bridge->port_);
  bridge->runtime_file_ = std::make_unique<RuntimeFile>(bridge->port_, bridge->token_);
  return bridge;
}

void Bridge::stop() {
  if (server_) soup_server_disconnect(server_);
  runtime_file_.reset();
}

std::string Bridge::origin() const { return "http://" + host_; }
std::string Bridge::url(const std::string& route) const { return origin() + route; }

// Runs before any handler: a request that fails here gets 403 and nothing else.
void Bridge::on_request_read(SoupServer*, SoupServerMessage* msg, gpointer self_ptr) {
  auto* self = static_cast<Bridge*>(self_ptr);
  const std::optional<std::string> query_token = query_param(msg, "token");
  RequestFacts facts;
  facts.method = soup_server_message_get_method(msg);
  facts.host = header(msg, "Host");
  facts.token_header = header(msg, kTokenHeader);
  facts.cookie_header = header(msg, "Cookie");
  if (query_token) facts.token_query = *query_token;
  const AuthDecision decision = authorize_request(facts, self->host_, self->token_);
  if (!decision.allowed) {
    forbid(msg);
    return;
  }
  const std::string path = g_uri_get_path(soup_server_message_get_uri(msg));
  // Commands and framework operations come only from windows the host made.
  if (path.starts_with("/ipc/") || path.starts_with("/op/")) {
    const auto label = header(msg, kLabelHeader);
    if (facts.method != "POST" || !label || !self->app_.windows().exists(std::string(*label))) {
      forbid(msg);
      return;
    }
    // A page of another origin may not call in, even with a leaked token.
    if (const auto origin = header(msg, "Origin"); origin && *origin != self->origin()) {
      forbid(msg);
      return;
    }
  }
  if (path == "/events") {
    const auto label = query_param(msg, "label");
    if (!label || !self->app_.windows().exists(*label) ||
        !self->app_.context().grant.operation_allowed(*label, "event:listen")) {
      forbid(msg);
      return;
    }
  }
  if (decision.source != TokenSource::Cookie && facts.method == "GET") {
    const std::string cookie =
        std::string(kTokenCookie) + "=" + self->token_ + "; Path=/; HttpOnly; SameSite=Strict";
    soup_message_headers_append(soup_server_message_get_response_headers(msg), "Set-Cookie",
                                cookie.c_str());
  }
}

void Bridge::on_request(SoupServer*, SoupServerMessage* msg, const char* path_c, GHashTable*,
                        gpointer self_ptr) {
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
  if (path.starts_with("/cvicon/")) {
    soup_server_message_set_status(msg, SOUP_STATUS_NOT_FOUND, nullptr);
    return;
  }
  self->serve_asset(msg, path);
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
  Invocation invocation;
  invocation.command = command;
  invocation.args = read_args(msg);
  invocation.label = std::string(header(msg, kLabelHeader).value_or(""));
  invocation.responder = std::make_shared<MessageResponder>(msg);
  app_.handle_command(std::move(invocation));
}

void Bridge::serve_operation(SoupServerMessage* msg, const std::string& operation_path) {
  // "/op/<set>/<operation>" names the operation "<set>:<operation>".
  const size_t slash = operation_path.find('/');
  const std::string name = slash == std::string::npos ? operation_path
                                                      : operation_path.substr(0, slash) + ":" +
                                                            operation_path.substr(slash + 1);
  const std::string label(header(msg, kLabelHeader).value_or(""));
  const CommandArgs args = read_args(msg);
  app_.handle_operation(name, label, args.json.value_or(Json::object()),
                        std::make_shared<MessageResponder>(msg));
}

void Bridge::on_websocket(SoupServer*, SoupServerMessage* msg, const char*,
                          SoupWebsocketConnection* connection, gpointer self_ptr) {
  auto* self = static_cast<Bridge*>(self_ptr);
  self->events_.add(connection, query_param(msg, "label").value_or(""));
}

}  // namespace corvastel_lib::platform
