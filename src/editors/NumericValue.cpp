#include "editors/NumericValue.h"

#include <charconv>
#include <cmath>
#include <string>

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

  // The number in a form from_chars always reads, whatever the locale:
  // "0<whole>.<fraction>0".
  std::string number = "0";
  bool point = false;
  bool wholeAboveZero = false;
  for (; at < text.size(); ++at) {
    const char ch = text[at];
    if (IsDigit(ch)) {
      number += ch;
      if (!point && ch != '0') wholeAboveZero = true;
    } else if (ch == '.' && !point) {
      point = true;
      number += ch;
    } else {
      break;
    }
  }
  if (!point) number += '.';
  number += '0';

  double value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  (void)end;
  // Only hundreds of digits leave the range: too large, or too small to matter.
  if (error == std::errc::result_out_of_range) value = wholeAboveZero ? HUGE_VAL : 0.0;
  return negative ? -value : value;
}

}  // namespace cnf
