/*
 * Maps code page 437 bytes to Unicode and back through two tables, and converts whole texts
 * between CP437 and the three charsets. ToCp437 reads one source character at a time, which gives
 * a length and a CP437 byte or -1. FromCp437 copies bytes below 128 and encodes the rest from the
 * high table. Whatever cannot be converted goes to PassOver, which records the first such place
 * and applies the policy.
 */
#include "text/CodePage437.h"

#include <array>
#include <climits>
#include <cwchar>

#include "text/LocaleChar.h"
#include "text/Utf8.h"

namespace cnf {
namespace {

// Glyphs for bytes 0-31, read only by Cp437ToUnicode; UnicodeToCp437 never searches them, so
// control characters map to themselves.
constexpr std::array<char32_t, 32> kLowGlyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

// Unicode for bytes 128-255, indexed by byte minus 128 and searched linearly by UnicodeToCp437.
constexpr std::array<char32_t, 128> kHigh = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

}  // namespace

char32_t Cp437ToUnicode(unsigned char b) {
  if (b < 32) return kLowGlyphs[b];
  if (b == 127) return 0x2302;
  if (b < 128) return b;
  return kHigh[b - 128];
}

int UnicodeToCp437(char32_t c) {
  if (c < 128) return static_cast<int>(c);
  for (int b = 0; b < 128; ++b) {
    if (kHigh[static_cast<std::size_t>(b)] == c) return b + 128;
  }
  return -1;
}

// Example: U+00C7 gives 0xC0|3 = 0xC3, then 0x80|0x07 = 0x87.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

namespace {

// A character read from the start of bytes in one charset, as Cp437Char says.
Cp437Char ReadUtf8(std::string_view bytes, bool latin1, bool moreMayCome) {
  const Utf8Char decoded = DecodeUtf8(bytes);
  if (decoded.kind == Utf8Char::Kind::kCharacter) {
    return {decoded.length, UnicodeToCp437(decoded.c)};
  }
  // A truncated sequence returns length 0 so the caller waits for more bytes; when no more may
  // come, it is treated like an invalid byte.
  if (decoded.kind == Utf8Char::Kind::kIncomplete && moreMayCome) return {};
  // The lone byte is taken as its own code point, so 0xE9 finds U+00E9 in kHigh and becomes CP437
  // byte 130.
  if (latin1) return {1, UnicodeToCp437(static_cast<unsigned char>(bytes[0]))};
  return {1, -1, true};
}

Cp437Char ReadLocale(std::string_view bytes, std::mbstate_t& state) {
  const LocaleChar read = ReadLocaleChar(bytes, state);
  // Invalid or cut-off bytes count as one broken byte; ReadLocaleChar has already reset the state.
  if (!read.valid) return {1, -1, true};
  return {read.length, UnicodeToCp437(read.c)};
}

// Notes the first character that could not be converted and puts the
// policy's stand-in in its place; false when the conversion stops there.
bool PassOver(Converted& out, std::size_t at, std::size_t length, bool broken,
              Unconvertible policy) {
  if (out.Complete()) {
    out.unconvertedAt = at;
    out.unconvertedLength = length;
    out.broken = broken;
  }
  switch (policy) {
    case Unconvertible::kRefuse:
      return false;
    case Unconvertible::kQuestionMark:
      out.text += '?';
      break;
    case Unconvertible::kZeroByte:
      out.text += '\0';
      break;
  }
  return true;
}

}  // namespace

Cp437Char TerminalCharToCp437(std::string_view bytes, bool moreMayCome) {
  return ReadUtf8(bytes, true, moreMayCome);
}

Converted ToCp437(std::string_view text, Charset from, Unconvertible policy) {
  Converted out;
  out.text.reserve(text.size());
  std::mbstate_t state{};
  for (std::size_t at = 0; at < text.size();) {
    const std::string_view rest = text.substr(at);
    const Cp437Char read = from == Charset::kLocale
                               ? ReadLocale(rest, state)
                               : ReadUtf8(rest, from == Charset::kUtf8OrLatin1, false);
    if (read.byte >= 0) {
      out.text += static_cast<char>(read.byte);
    } else if (!PassOver(out, at, read.length, read.broken, policy)) {
      break;
    }
    // read.length is at least 1 here, because ReadUtf8 returns length 0 only when moreMayCome is
    // true, so the loop always advances.
    at += read.length;
  }
  return out;
}

Converted FromCp437(std::string_view text, Charset to, Unconvertible policy) {
  Converted out;
  out.text.reserve(text.size());
  std::mbstate_t state{};
  std::array<char, MB_LEN_MAX> buffer;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto b = static_cast<unsigned char>(text[at]);
    if (b < 128) {
      out.text += text[at];
    } else if (to != Charset::kLocale) {
      // Both UTF-8 charsets write the same bytes.
      AppendUtf8(out.text, kHigh[b - 128]);
    } else if (const std::size_t length =
                   std::wcrtomb(buffer.data(), static_cast<wchar_t>(kHigh[b - 128]), &state);
               length != static_cast<std::size_t>(-1)) {
      out.text.append(buffer.data(), length);
    } else {
      // After a failed wcrtomb the state is unspecified, so it starts anew before the next byte.
      state = std::mbstate_t{};
      if (!PassOver(out, at, 1, false, policy)) break;
    }
  }
  return out;
}

std::string Cp437ToUtf8(std::string_view text) {
  // kRefuse never stops this conversion: every byte below 128 and every kHigh entry has a UTF-8
  // form.
  return FromCp437(text, Charset::kUtf8, Unconvertible::kRefuse).text;
}

}  // namespace cnf
