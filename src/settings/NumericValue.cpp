#include "settings/NumericValue.h"

#include <cstdint>

namespace cnf {
namespace {

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

}  // namespace

double NumericValue(std::string_view text) {
  std::size_t at = text.find_first_not_of(' ');
  if (at == std::string_view::npos) return 0;

  bool negative = false;
  if (text[at] == '+' || text[at] == '-') {
    negative = text[at] == '-';
    ++at;
  }

  // Whole digits are exact up to 15 of them; the fraction is read as a whole
  // number over a power of ten, so a short fraction such as .999 is exact to
  // the last bit. Hundreds of digits run out to infinity, and fraction digits
  // past the eighteenth no longer count.
  double whole = 0;
  std::uint64_t fraction = 0;
  double scale = 1;
  bool point = false;
  for (; at < text.size(); ++at) {
    const char ch = text[at];
    if (IsDigit(ch)) {
      if (!point) {
        whole = whole * 10 + (ch - '0');
      } else if (scale < 1e18) {
        fraction = fraction * 10 + static_cast<std::uint64_t>(ch - '0');
        scale *= 10;
      }
    } else if (ch == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  const double value = whole + static_cast<double>(fraction) / scale;
  return negative ? -value : value;
}

}  // namespace cnf
