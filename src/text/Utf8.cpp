/*
 * Decodes one UTF-8 character from the start of a byte view and rejects the invalid forms.
 */
#include "text/Utf8.h"

namespace cnf {
namespace {

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

Utf8Char DecodeUtf8(std::string_view bytes) {
  constexpr Utf8Char kInvalid{};
  if (bytes.empty()) return {Utf8Char::Kind::kIncomplete, 0, 0};
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x80) return {Utf8Char::Kind::kCharacter, 1, lead};
  // Leads 0x80-0xC1 get length 0: these are continuation bytes and the overlong two-byte leads
  // 0xC0 and 0xC1.
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || lead > 0xF4) return kInvalid;
  for (std::size_t i = 1; i < length; ++i) {
    // Running out of bytes before any bad continuation counts as incomplete, not invalid.
    if (i >= bytes.size()) return {Utf8Char::Kind::kIncomplete, 0, 0};
    if (!IsContinuation(static_cast<unsigned char>(bytes[i]))) return kInvalid;
  }
  const auto second = static_cast<unsigned char>(bytes[1]);
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) ||
      (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90)) {
    return kInvalid;  // overlong forms, surrogates, beyond U+10FFFF
  }
  // Keeps the lead's payload bits: for length 3, 0x7F >> 3 is 0x0F, so 0xE2 contributes 2.
  char32_t c = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    c = (c << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3F);
  }
  return {Utf8Char::Kind::kCharacter, length, c};
}

}  // namespace cnf
