/*
 * Tests the screen-drawing helpers against a MemoryConsole: centring, box frames, positioned text,
 * the two-row footer, the prompt box and the error tone. Each test checks cell characters,
 * attributes, the cursor and the colour each helper leaves set.
 */
#include "console/ScreenPrimitives.h"

#include <gtest/gtest.h>

#include "console/MemoryConsole.h"

namespace cnf {
namespace {

TEST(CenterColumn, RoundsHalvesToEven) {
  // Every case fits column = (82 − length) / 2 with halves rounded to even: length 5 gives 38.5
  // and so 38, and length 7 gives 37.5 and so 38.
  const std::pair<std::size_t, int> cases[] = {{0, 41},  {1, 40},  {3, 40},  {5, 38},  {7, 38},
                                               {25, 28}, {38, 22}, {39, 22}, {44, 19}, {80, 1}};
  for (auto [length, column] : cases) EXPECT_EQ(CenterColumn(length), column) << length;
}

TEST(DrawBox, RightBorderStandsOneColumnLeftOfRight) {
  MemoryConsole console;
  console.SetColour(colour::kFrame);
  DrawBox(console, 2, 26, 4, 57);
  const auto& screen = console.Screen();
  // RowText is zero-based, so substr(25, 31) covers columns 26 to 56: a corner, 29 rule cells and
  // a corner, ending at 56 though right is given as 57.
  EXPECT_EQ(screen.RowText(2).substr(25, 31), "\xC9" + std::string(29, '\xCD') + "\xBB");
  EXPECT_EQ(screen.RowText(3).substr(25, 31), "\xBA" + std::string(29, ' ') + "\xBA");
  EXPECT_EQ(screen.RowText(4).substr(25, 31), "\xC8" + std::string(29, '\xCD') + "\xBC");
  EXPECT_EQ(screen.At(3, 57).ch, ' ');
  EXPECT_EQ(screen.At(3, 57).attr, 0x07) << "column right is untouched";
  EXPECT_EQ(screen.At(3, 30).attr, colour::kFrame.Attribute());
  // The cursor ends hidden at the bottom-right coordinates passed in, row 4 column 57.
  EXPECT_FALSE(console.CursorState().visible);
  EXPECT_EQ(console.CursorState().row, 4);
  EXPECT_EQ(console.CursorState().column, 57);
}

TEST(DrawBox, OneRowFrameIsOnlyTheBottomLine) {
  MemoryConsole console;
  DrawBox(console, 5, 1, 5, 6);
  // Top and bottom coincide, so only the bottom row's corners and rule appear, again ending one
  // column left of the right argument.
  EXPECT_EQ(console.Screen().RowText(5).substr(0, 5), "\xC8\xCD\xCD\xCD\xBC");
}

TEST(PrintAt, WritesCellsWithoutMovingTheCursor) {
  MemoryConsole console;
  console.MoveCursor(3, 4, true);
  // Text starting at column 79 of row 25 fills the last two cells of the screen; the empty string
  // at row 10 writes nothing.
  PrintAt(console, 25, 79, colour::kSavingNotice, "AB");
  PrintAt(console, 10, 10, 0x0E, "");
  EXPECT_EQ(console.Screen().At(25, 80).ch, 'B');
  EXPECT_EQ(console.Screen().At(25, 80).attr, 0x8F);
  EXPECT_EQ(console.Screen().At(10, 10).ch, ' ');
  // The cursor keeps the row, column, visibility and underline shape it had before either call.
  EXPECT_EQ(console.CursorState(), (Cursor{3, 4, true, CursorShape::Underline}));
}

TEST(DrawFooter, DrawsBothRowsAndLeavesWhiteOnBlack) {
  MemoryConsole console;
  console.SetColour(Colour{14, 4});
  DrawFooter(console);
  EXPECT_EQ(console.Screen().RowText(24), std::string(80, '_'));
  EXPECT_EQ(console.Screen().At(24, 1).attr, colour::kFooterRule.Attribute());
  const std::string footer = console.Screen().RowText(25);
  // Find returns zero-based indices, so F1's label starts in column 2 and F10's in column 60.
  EXPECT_EQ(footer.find("F1 = Previous Menu"), 1u);
  EXPECT_EQ(footer.find("F10 = Exit Configure "), 59u);
  EXPECT_EQ(console.Screen().At(25, 80).attr, colour::kFooterKeys.Attribute());
  // Afterwards the current colour is the frame colour, not the colour set before the call.
  EXPECT_EQ(console.CurrentAttribute(), colour::kFrame.Attribute());
}

TEST(PromptBox, CentresThePromptOverAGreyStripInARedFrame) {
  MemoryConsole console;
  const std::string prompt = " Enter '1st LETTER' Of Your Selection: ";  // 39 characters
  PromptBox(console, prompt);
  const auto& screen = console.Screen();
  EXPECT_EQ(screen.At(19, 17).ch, 0xC9);
  EXPECT_EQ(screen.At(19, 17).attr, colour::kAlertFrame.Attribute());
  EXPECT_EQ(screen.At(21, 64).ch, 0xBC);
  EXPECT_EQ(screen.At(20, 18).attr, colour::kAlertFrame.Attribute())
      << "one red cell inside the frame";
  EXPECT_EQ(screen.At(20, 19).attr, colour::kPromptStrip.Attribute()) << "grey strip";
  EXPECT_EQ(screen.At(20, 21).attr, colour::kPromptStrip.Attribute());
  // The 39-character prompt starts at column 22, which is CenterColumn(39), and ends at column 60,
  // with the cursor waiting just after it at column 61.
  EXPECT_EQ(screen.RowText(20).substr(21, 39), prompt);
  EXPECT_EQ(screen.At(20, 22).attr, colour::kPrompt.Attribute());
  EXPECT_EQ(screen.At(20, 61).attr, colour::kPromptStrip.Attribute());
  EXPECT_EQ(screen.At(20, 63).attr, colour::kAlertFrame.Attribute());
  EXPECT_EQ(console.CursorState(), (Cursor{20, 61, true, CursorShape::Underline}));
  EXPECT_EQ(console.CurrentAttribute(), colour::kPrompt.Attribute());
}

TEST(ErrorBuzz, IsALowShortTone) {
  MemoryConsole console;
  ErrorBuzz(console);
  EXPECT_EQ(console.Sounds(), std::vector<std::string>{"tone 100/1"});
}

}  // namespace
}  // namespace cnf
