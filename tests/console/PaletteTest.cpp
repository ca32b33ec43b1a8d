#include "console/Palette.h"

#include <gtest/gtest.h>

#include "console/MemoryConsole.h"

namespace cnf {
namespace {

// The screens and their tests name colours by role; this table holds each role
// to the attribute byte the screens have always shown.
TEST(Palette, EachRoleKeepsItsAttribute) {
  const struct {
    const char* role;
    Colour colour;
    int attribute;
  } cases[] = {
      {"screen", colour::kScreen, 0x1F},
      {"frame", colour::kFrame, 0x0F},
      {"title", colour::kTitle, 0x0F},
      {"option", colour::kOption, 0x0F},
      {"prompt", colour::kPrompt, 0x0F},
      {"question", colour::kQuestion, 0x0E},
      {"explanation", colour::kExplanation, 0x0E},
      {"label", colour::kLabel, 0x0E},
      {"menu line", colour::kMenuLine, 0x07},
      {"value", colour::kValue, 0x0F},
      {"field", colour::kField, 0x0E},
      {"plain field", colour::kPlainField, 0x0F},
      {"hint", colour::kHint, 0x17},
      {"footer rule", colour::kFooterRule, 0x17},
      {"footer keys", colour::kFooterKeys, 0x07},
      {"alert frame", colour::kAlertFrame, 0x4F},
      {"notice", colour::kNotice, 0x0F},
      {"prompt strip", colour::kPromptStrip, 0x7F},
      {"title band", colour::kTitleBand, 0x79},
      {"saving notice", colour::kSavingNotice, 0x8F},
      {"sample panel", colour::kSamplePanel, 0x70},
  };
  for (const auto& c : cases) EXPECT_EQ(c.colour.Attribute(), c.attribute) << c.role;
  EXPECT_EQ(colour::kMenuBorder, 9);
}

TEST(Palette, SetColourTakesTheRoleWithBlinkAndBorder) {
  MemoryConsole console;
  console.SetColour(colour::kSavingNotice);
  EXPECT_EQ(console.CurrentAttribute(), 0x8F);
  EXPECT_EQ(console.Border(), 0);
  console.SetColour(colour::kScreen, colour::kMenuBorder);
  EXPECT_EQ(console.CurrentAttribute(), 0x1F);
  EXPECT_EQ(console.Border(), 9);
  console.Clear();
  EXPECT_EQ(console.Screen().At(25, 80).attr, 0x1F);
}

}  // namespace
}  // namespace cnf
