/*
 * Walks the text one locale character at a time with ReadLocaleChar, carrying the shift state, and
 * replaces each control character or unreadable byte with \xNN for each of its bytes.
 */
#include "text/EscapeControls.h"

#include "text/LocaleChar.h"

namespace cnf {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void AppendEscaped(std::string& out, std::string_view bytes) {
  for (const char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    out += "\\x";
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
}

bool IsControl(char32_t c) { return (c < 0x20 && c != U'\t') || (c >= 0x7F && c <= 0x9F); }

}  // namespace

std::string EscapeControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::mbstate_t state{};
  for (std::size_t at = 0; at < text.size();) {
    const LocaleChar read = ReadLocaleChar(text.substr(at), state);
    // An invalid byte has length 1, so each bad byte gets its own escape; for example, 0xFF
    // becomes \xFF.
    const std::string_view character = text.substr(at, read.length);
    if (!read.valid || IsControl(read.c)) {
      AppendEscaped(out, character);
    } else {
      out += character;
    }
    at += read.length;
  }
  return out;
}

}  // namespace cnf
