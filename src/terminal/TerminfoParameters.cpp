/*
 * Evaluates terminfo's parameterized strings (the %-language of cup, setaf, Ss and the like) into
 * the bytes to send. Expand reads the text once, copying plain characters and running each %
 * operation against an integer stack, with nine parameters and two sets of 26 variables that start
 * at 0 on each call. The then- or else-branch that is not taken is skipped by SkipBranch.
 * Truncated or malformed text gives whatever was expanded so far, never a failure.
 */
#include "terminal/TerminfoParameters.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

namespace cnf {
namespace {

// The evaluation stack of the %-language: numbers only (no capability we use passes text).
class Stack {
 public:
  void Push(int value) { values_.push_back(value); }
  int Pop() {
    // Popping an empty stack gives 0, so text that pops more than it pushed still expands.
    if (values_.empty()) return 0;
    const int value = values_.back();
    values_.pop_back();
    return value;
  }

 private:
  std::vector<int> values_;
};

// From just after a %? branch's %t or %e, the position after the matching %e
// (when stopAtElse) or %; at the same depth.
std::size_t SkipBranch(std::string_view text, std::size_t at, bool stopAtElse) {
  // Each nested %? raises the depth, so an inner %e or %; is passed over; in
  // "%?%tA%?%tB%eC%;%eD%;" skipping from the first %t stops just after the outer %e, before D.
  int depth = 0;
  while (at + 1 < text.size()) {
    if (text[at] != '%') {
      ++at;
      continue;
    }
    const char op = text[at + 1];
    at += 2;
    if (op == '?') {
      ++depth;
    } else if (op == ';') {
      if (depth == 0) return at;
      --depth;
    } else if (op == 'e' && depth == 0 && stopAtElse) {
      return at;
    }
  }
  // An unterminated conditional skips to the end of the text.
  return text.size();
}

}  // namespace

std::string Expand(std::string_view text, std::initializer_list<int> parameters) {
  std::array<int, 9> p{};
  // Parameters past nine are dropped; missing ones are 0.
  std::copy_n(parameters.begin(), std::min<std::size_t>(parameters.size(), 9), p.begin());
  std::array<int, 26> dynamic{};
  std::array<int, 26> fixed{};
  Stack stack;
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    // A lone '%' at the very end is copied as it is.
    if (text[at] != '%' || at + 1 >= text.size()) {
      out += text[at++];
      continue;
    }
    const std::size_t start = at++;
    char op = text[at++];
    // printf-style: %[[:]flags][width[.precision]][doxX]
    if (op == ':' || op == '#' || op == ' ' || op == '.' || (op >= '0' && op <= '9')) {
      std::string format = "%";
      at = start + 1;
      if (text[at] == ':') ++at;
      while (at < text.size() &&
             std::string_view("-+# .0123456789").find(text[at]) != std::string_view::npos) {
        format += text[at++];
      }
      if (at >= text.size()) break;
      op = text[at++];
      // A spec ending in anything other than d, o, x or X produces nothing and pops nothing.
      if (op != 'd' && op != 'o' && op != 'x' && op != 'X') continue;
      format += op;
      char number[64];
      std::snprintf(number, sizeof number, format.c_str(), stack.Pop());
      out += number;
      continue;
    }
    switch (op) {
      case '%':
        out += '%';
        break;
      case 'c': {
        const int ch = stack.Pop();
        // A value of 0 is sent as 0x80 rather than a NUL byte.
        out += static_cast<char>(ch == 0 ? 0x80 : ch);
        break;
      }
      case 'd':
      case 's':
        out += std::to_string(stack.Pop());
        break;
      case 'o':
      case 'x':
      case 'X': {
        char number[32];
        const char format[] = {'%', op, '\0'};
        std::snprintf(number, sizeof number, format, stack.Pop());
        out += number;
        break;
      }
      case 'p':
        if (at < text.size() && text[at] >= '1' && text[at] <= '9') {
          stack.Push(p[static_cast<std::size_t>(text[at] - '1')]);
        }
        // The digit is stepped over even when it is not 1-9.
        ++at;
        break;
      case 'P':
      case 'g':
        if (at < text.size()) {
          const char name = text[at++];
          // Lower-case names are the dynamic variables, upper-case the static ones; any other name
          // is read and ignored.
          int* slot = name >= 'a' && name <= 'z'   ? &dynamic[static_cast<std::size_t>(name - 'a')]
                      : name >= 'A' && name <= 'Z' ? &fixed[static_cast<std::size_t>(name - 'A')]
                                                   : nullptr;
          if (slot != nullptr && op == 'P') *slot = stack.Pop();
          if (slot != nullptr && op == 'g') stack.Push(*slot);
        }
        break;
      case '\'':
        if (at < text.size()) stack.Push(static_cast<unsigned char>(text[at]));
        // %'A' pushes 65.
        at += 2;  // the character and the closing quote
        break;
      case '{': {
        int value = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
          value = value * 10 + (text[at++] - '0');
        }
        // %{10} pushes 10; the closing brace is stepped over.
        if (at < text.size()) ++at;  // '}'
        stack.Push(value);
        break;
      }
      case 'l':
        // With numbers only, a string's length is taken as 0.
        stack.Pop();
        stack.Push(0);
        break;
      case 'i':
        // Makes the first two parameters count from 1, as cup needs: row 0, column 0 become 1 and
        // 1.
        ++p[0];
        ++p[1];
        break;
      case '!':
        stack.Push(!stack.Pop());
        break;
      case '~':
        stack.Push(~stack.Pop());
        break;
      case '?':
      case ';':
        break;
      // The condition is popped; 0 skips to just after the matching %e or %;. A %e met while
      // running the then-branch skips to the %;.
      case 't':
        if (stack.Pop() == 0) at = SkipBranch(text, at, true);
        break;
      case 'e':
        at = SkipBranch(text, at, false);
        break;
      default: {
        // The right operand is popped first, so "%p1%{2}%-" gives p1 - 2; dividing by 0 gives 0.
        const int b = stack.Pop();
        const int a = stack.Pop();
        switch (op) {
          case '+':
            stack.Push(a + b);
            break;
          case '-':
            stack.Push(a - b);
            break;
          case '*':
            stack.Push(a * b);
            break;
          case '/':
            stack.Push(b != 0 ? a / b : 0);
            break;
          case 'm':
            stack.Push(b != 0 ? a % b : 0);
            break;
          case '&':
            stack.Push(a & b);
            break;
          case '|':
            stack.Push(a | b);
            break;
          case '^':
            stack.Push(a ^ b);
            break;
          case '=':
            stack.Push(a == b);
            break;
          case '>':
            stack.Push(a > b);
            break;
          case '<':
            stack.Push(a < b);
            break;
          case 'A':
            stack.Push(a != 0 && b != 0);
            break;
          case 'O':
            stack.Push(a != 0 || b != 0);
            break;
          default:
            // An unknown operator still takes two values and pushes none.
            break;
        }
      }
    }
  }
  return out;
}

}  // namespace cnf
