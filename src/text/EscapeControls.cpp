#include "text/EscapeControls.h"

#include <cwchar>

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

bool IsControl(wchar_t c) { return (c < 0x20 && c != L'\t') || (c >= 0x7F && c <= 0x9F); }

}  // namespace

std::string EscapeControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::mbstate_t state{};
  std::size_t at = 0;
  while (at < text.size()) {
    wchar_t wide = 0;
    const std::size_t used = std::mbrtowc(&wide, text.data() + at, text.size() - at, &state);
    if (used == static_cast<std::size_t>(-1) || used == static_cast<std::size_t>(-2)) {
      AppendEscaped(out, text.substr(at, 1));
      state = std::mbstate_t{};
      ++at;
      continue;
    }
    const std::size_t length = used == 0 ? 1 : used;  // a NUL byte
    const std::string_view character = text.substr(at, length);
    if (IsControl(wide)) {
      AppendEscaped(out, character);
    } else {
      out += character;
    }
    at += length;
  }
  return out;
}

}  // namespace cnf
