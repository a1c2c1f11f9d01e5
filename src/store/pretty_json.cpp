/*
 * Writes a JSON value as indented text by walking it recursively and appending to one string. Each
 * kind of value has its own helper, and containers call back into the walk one level deeper.
 * Floats are kept apart from integers in the text, so that a reader can tell them apart again.
 */
#include "store/pretty_json.h"

#include <charconv>
#include <cmath>

#include "platform/os/os_name.h"

namespace corvastel::store {
namespace {

using platform::Json;

// Two spaces for each level.
void append_indent(std::string& out, int depth) { out.append(static_cast<size_t>(depth) * 2, ' '); }

void append_string(std::string& out, const std::string& raw) {
  // Documents come from parsed JSON and are valid UTF-8; anything else is
  // written readable rather than refused.
  const std::string text = platform::is_valid_utf8(raw) ? raw : platform::display_text(raw);
  // Quotes, backslashes and control bytes must be escaped in JSON; other bytes, those of
  // multi-byte characters included, pass through unchanged.
  constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (const char c : text) {
    // Where char is signed, bytes from 0x80 up are negative and would pass the test for control
    // bytes below; the unsigned copy prevents that.
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (byte < 0x20) {
          out += "\\u00";
          out += kHex[byte >> 4];
          out += kHex[byte & 0xF];
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

template <class Integer>
void append_integer(std::string& out, Integer value) {
  // The longest 64-bit integer takes 20 characters, sign included, so the conversion cannot run
  // out of room.
  char buffer[24];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  out.append(buffer, end);
}

// Starts from the shortest text that reads back as the same double, then adjusts its form.
void append_float(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";  // JSON has no text for these
    return;
  }
  char buffer[32];
  const std::string_view text(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
  const size_t e = text.find('e');
  if (e == std::string_view::npos) {
    out += text;
    // Without a point the number would be read back as an integer: 3 is written "3.0".
    if (text.find('.') == std::string_view::npos) out += ".0";
    return;
  }
  // "1e-07" and "1e+300" are longer than they need be: "1e-7", "1e300".
  out += text.substr(0, e + 1);
  // to_chars writes a sign and at least two exponent digits, so front() has something to look at;
  // the loop below leaves the last digit in place.
  std::string_view exponent = text.substr(e + 1);
  if (exponent.front() == '+') exponent.remove_prefix(1);
  if (exponent.front() == '-') {
    out += '-';
    exponent.remove_prefix(1);
  }
  while (exponent.size() > 1 && exponent.front() == '0') exponent.remove_prefix(1);
  out += exponent;
}

// Expects the caller to have indented the line already: depth is the level of the value itself,
// used for its closing bracket, while its members go one level deeper.
void append_value(std::string& out, const Json& value, int depth) {
  switch (value.type()) {
    case Json::value_t::object: {
      if (value.empty()) {
        out += "{}";
        return;
      }
      out += "{\n";
      // Counts down to tell the last member, which gets no comma, as JSON allows none before the
      // closing bracket.
      size_t left = value.size();
      for (const auto& [key, member] : value.items()) {
        append_indent(out, depth + 1);
        append_string(out, key);
        out += ": ";
        append_value(out, member, depth + 1);
        out += --left ? ",\n" : "\n";
      }
      append_indent(out, depth);
      out += '}';
      return;
    }
    case Json::value_t::array: {
      if (value.empty()) {
        out += "[]";
        return;
      }
      out += "[\n";
      size_t left = value.size();
      for (const auto& element : value) {
        append_indent(out, depth + 1);
        append_value(out, element, depth + 1);
        out += --left ? ",\n" : "\n";
      }
      append_indent(out, depth);
      out += ']';
      return;
    }
    case Json::value_t::string:
      return append_string(out, value.get_ref<const std::string&>());
    case Json::value_t::boolean:
      out += value.get<bool>() ? "true" : "false";
      return;
    case Json::value_t::number_integer:
      return append_integer(out, value.get<std::int64_t>());
    case Json::value_t::number_unsigned:
      return append_integer(out, value.get<std::uint64_t>());
    case Json::value_t::number_float:
      return append_float(out, value.get<double>());
    // Binary and discarded values have no JSON text, so they are written as null too.
    case Json::value_t::null:
    case Json::value_t::binary:
    case Json::value_t::discarded:
      out += "null";
      return;
  }
}

}  // namespace

std::string pretty_json(const platform::Json& value) {
  std::string out;
  out.reserve(128);
  append_value(out, value, 0);
  return out;
}

}  // namespace corvastel::store
