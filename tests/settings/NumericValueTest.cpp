/*
 * Checks that NumericValue reads the number a text starts with, after leading spaces, giving 0
 * when none starts it, and that digit runs too long for a double give infinity or zero.
 */
#include "settings/NumericValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace cnf {
namespace {

TEST(NumericValue, ReadsTheNumberTheTextBeginsWith) {
  // For example, "1.2.3" stops at the second dot and gives 1.2, while "- 5" gives 0 because the
  // sign must touch its digits.
  const std::pair<std::string, double> cases[] = {
      {".065", 0.065}, {"07", 7},  {"-.05", -0.05}, {"+2.5", 2.5}, {"5.", 5},  {"1.2.3", 1.2},
      {"12ab", 12},    {" 5", 5},  {"  .25", 0.25}, {"..5", 0},    {".", 0},   {"-", 0},
      {"", 0},         {"   ", 0}, {"x1", 0},       {"- 5", 0},    {"1 2", 1}, {"%5", 0},
  };
  for (const auto& [text, value] : cases) EXPECT_DOUBLE_EQ(NumericValue(text), value) << text;
}

TEST(NumericValue, HundredsOfDigitsStayOrdered) {
  // 400 nines are beyond any double, so the expected result is HUGE_VAL.
  EXPECT_EQ(NumericValue(std::string(400, '9')), HUGE_VAL);
  EXPECT_EQ(NumericValue("-" + std::string(400, '9')), -HUGE_VAL);
  EXPECT_EQ(NumericValue("." + std::string(400, '0') + "1"), 0.0);
}

}  // namespace
}  // namespace cnf
