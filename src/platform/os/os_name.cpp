/*
 * Carries file names, which may hold arbitrary bytes, through UTF-8 text and back.
 * text_from_os_name keeps valid sequences and turns stray bytes into escape characters from the
 * last 128 code points of Unicode; os_name_from_text reverses that. display_text is for reading
 * only, since its replacement characters lose the bytes they stand for. These and is_valid_utf8
 * step through their input with valid_sequence, so they agree on what is valid.
 */
#include "platform/os/os_name.h"

#include <cstdint>

namespace corvastel::platform {
namespace {

// A byte b is escaped as kEscapeBase + b. ASCII bytes are valid by themselves, so only 0x80 to
// 0xFF need it, giving U+10FF80 to U+10FFFF: the byte 0xE9 becomes U+10FFE9.
constexpr char32_t kEscapeBase = 0x10FF00;
constexpr char32_t kEscapeFirst = 0x10FF80;

// Length of the valid UTF-8 sequence at `at`, and its code point; 0 when the
// byte there starts none (overlong forms, surrogates and values past U+10FFFF
// are not valid).
size_t valid_sequence(std::string_view s, size_t at, char32_t* code_point) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
  const uint8_t lead = byte(at);
  if (lead < 0x80) {
    *code_point = lead;
    return 1;
  }
  size_t length = 0;
  char32_t cp = 0;
  char32_t minimum = 0;
  // 0xC0 and 0xC1 are left out, as they could only start overlong forms.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, cp = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, cp = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, cp = lead & 0x07, minimum = 0x10000;
  } else {
    return 0;
  }
  if (at + length > s.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    const uint8_t next = byte(at + i);
    if ((next & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (next & 0x3F);
  }
  // The lead byte alone cannot rule these out: E0 80 80 would give 0, below the minimum 0x800, and
  // ED A0 80 the surrogate 0xD800.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  *code_point = cp;
  return length;
}

void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
  char32_t cp = 0;
  for (size_t at = 0; at < bytes.size();) {
    const size_t length = valid_sequence(bytes, at, &cp);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

std::string text_from_os_name(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  char32_t cp = 0;
  for (size_t at = 0; at < bytes.size();) {
    const size_t length = valid_sequence(bytes, at, &cp);
    // A real character of the escape range must not pass unchanged, or the way back would shrink
    // it to one byte. U+10FF80 becomes four escapes, one for each of its bytes F4 8F BE 80.
    if (length > 0 && cp < kEscapeFirst) {
      out.append(bytes.substr(at, length));
      at += length;
      continue;
    }
    // A stray byte, or a real character of the escape range: byte by byte.
    const size_t count = length > 0 ? length : 1;
    for (size_t i = 0; i < count; ++i)
      append_utf8(out, kEscapeBase + static_cast<uint8_t>(bytes[at + i]));
    at += count;
  }
  return out;
}

std::string os_name_from_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  char32_t cp = 0;
  for (size_t at = 0; at < text.size();) {
    const size_t length = valid_sequence(text, at, &cp);
    if (length == 0) {  // not text at all: keep the byte as it is
      out += text[at];
      ++at;
      continue;
    }
    if (cp >= kEscapeFirst) {
      // Undoes the escape: 0x10FFE9 - 0x10FF00 is the byte 0xE9.
      out += static_cast<char>(cp - kEscapeBase);
    } else {
      out.append(text.substr(at, length));
    }
    at += length;
  }
  return out;
}

std::string display_text(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  char32_t cp = 0;
  for (size_t at = 0; at < bytes.size();) {
    const size_t length = valid_sequence(bytes, at, &cp);
    if (length == 0) {
      out += "\xEF\xBF\xBD";
      // Moves on by one byte only, so a valid sequence right after the bad byte is still found.
      ++at;
    } else {
      out.append(bytes.substr(at, length));
      at += length;
    }
  }
  return out;
}

}  // namespace corvastel::platform
