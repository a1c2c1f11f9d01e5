/*
 * Turns a page's JSON text into a PageMessage, and a command's result into reply text. Reading
 * stops at the first failed check and returns the error text in place of the message.
 */
#include "platform/runtime/page_message.h"

#include "platform/runtime/json_read.h"

namespace corvastel::platform {

std::variant<PageMessage, std::string> read_page_message(std::string_view text) {
  JsonRead read = read_json(text);
  if (read.too_deep) return "the message is refused: " + too_deep_text();
  if (!read.value || !read.value->is_object())
    return std::string("the message is not a JSON object");
  Json& parsed = *read.value;
  PageMessage message;
  const auto command = parsed.find("command");
  const auto operation = parsed.find("operation");
  // The two tests are equal when both keys are present or both are absent, so past this point
  // exactly one iterator is valid.
  if ((command == parsed.end()) == (operation == parsed.end()))
    return std::string("the message names neither one command nor one operation");
  const auto name = command != parsed.end() ? command : operation;
  if (!name->is_string()) return std::string("the message's name is not a text");
  message.kind =
      command != parsed.end() ? PageMessage::Kind::Command : PageMessage::Kind::Operation;
  message.name = name->get<std::string>();
  // Missing or null args leave the default empty object in place.
  if (const auto args = parsed.find("args"); args != parsed.end() && !args->is_null())
    message.args = std::move(*args);
  return message;
}

std::string page_reply_text(const CommandResult& result) {
  if (const auto* value = std::get_if<OrderedJson>(&result))
    return "{\"ok\":" + dump_json(*value) + "}";
  // Wrapping the message in Json makes dump_json quote and escape it.
  return "{\"error\":" + dump_json(Json(std::get<CommandError>(result).message)) + "}";
}

}  // namespace corvastel::platform
