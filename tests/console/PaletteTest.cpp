#include "console/Palette.h"

#include <gtest/gtest.h>

#include "console/MemoryConsole.h"

namespace cnf {
namespace {

// A colour is one attribute byte: background in bits 4-6, foreground in bits
// 0-3, blink in bit 7; numbers beyond their range keep only the bits that fit.
TEST(Palette, AttributePacksForegroundBackgroundAndBlink) {
  const struct {
    Colour colour;
    int attribute;
  } cases[] = {
      {{15, 1}, 0x1F},       {{0, 7}, 0x70},       {{9, 7}, 0x79},
      {{15, 0, true}, 0x8F}, {{7, 4, true}, 0xC7}, {{19, 10}, 0x23},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.colour.Attribute(), c.attribute)
        << c.colour.foreground << " on " << c.colour.background
        << (c.colour.blink ? " blinking" : "");
  }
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
