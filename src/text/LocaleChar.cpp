/*
 * Wraps mbrtowc, and resets the shift state after an invalid or incomplete sequence.
 */
#include "text/LocaleChar.h"

namespace cnf {

LocaleChar ReadLocaleChar(std::string_view text, std::mbstate_t& state) {
  wchar_t wide = 0;
  const std::size_t used = std::mbrtowc(&wide, text.data(), text.size(), &state);
  if (used == static_cast<std::size_t>(-1) || used == static_cast<std::size_t>(-2)) {
    state = std::mbstate_t{};
    return {};
  }
  // mbrtowc returns 0 for a NUL, which still takes one byte.
  return {used == 0 ? 1 : used, static_cast<char32_t>(wide), true};
}

}  // namespace cnf
