#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/Console.h"

namespace cnf {

// PrintAt writes cells in the colour it is given and leaves the console's
// colour alone; DrawBox and CenterText draw in the console's current colour.
// DrawFooter, BeginScreen and PromptBox leave a colour current, as each says:
// the screens rely on that order, drawing each frame and text in the colour
// the call before it left.

// Frame characters of code page 437.
inline constexpr char kFrameTopLeft = '\xC9';      // ╔
inline constexpr char kFrameHorizontal = '\xCD';   // ═
inline constexpr char kFrameTopRight = '\xBB';     // ╗
inline constexpr char kFrameVertical = '\xBA';     // ║
inline constexpr char kFrameBottomLeft = '\xC8';   // ╚
inline constexpr char kFrameBottomRight = '\xBC';  // ╝

// A text a screen shows on a fixed row.
struct ScreenLine {
  int row;
  std::string_view text;
};

// A filled double-line frame in the current colour over rows top..bottom; its
// left border stands in column left and its right border in column right - 1.
// Leaves the cursor hidden, just after the bottom-right corner.
void DrawBox(Console& console, int top, int left, int bottom, int right);
// The column where CenterText starts a text of this length (ties to even).
int CenterColumn(std::size_t length);
// Prints text centred on the row in the current colour; the cursor is shown after it.
void CenterText(Console& console, int row, std::string_view text);
// Writes text into cells with the attribute (or the role's); cursor and colour stay as they are.
void PrintAt(Console& console, int row, int column, std::uint8_t attribute, std::string_view text);
void PrintAt(Console& console, int row, int column, Colour colour, std::string_view text);
// The key-help footer on rows 24 and 25; leaves the frame colour (white on black) current.
// Its "F1 = ..." and "F10 = ..." become the screen's click targets for F1 and F10.
void DrawFooter(Console& console);
// Lines CenterText draws, each the target of its letter in letters.
std::vector<ClickTarget> CenteredLineTargets(std::span<const ScreenLine> lines,
                                             std::string_view letters);
// The letters a prompt centred on the row offers in brackets ("(Y/N)",
// "(A/B/C/D/E/F)"), each a target of its own letter.
std::vector<ClickTarget> PromptLetterTargets(int row, std::string_view prompt);
// The targets of what a screen offers (its option lines), then those of the
// letters of its prompt centred on the row.
std::vector<ClickTarget> WithPromptLetters(std::vector<ClickTarget> targets, int row,
                                           std::string_view prompt);
// How every screen with a footer opens: the screen's blue, cleared, the footer
// drawn, so the frame colour is current for the frames that follow. The border
// colour changes only where one is given.
void BeginScreen(Console& console);
void BeginScreen(Console& console, int border);
// The red prompt frame on rows 19-21 with the prompt centred on kPromptBoxRow; leaves
// the prompt colour (white on black) current and the cursor shown just after the prompt.
void PromptBox(Console& console, std::string_view prompt);
inline constexpr int kPromptBoxRow = 20;
// The screens' rejection tone: 100 Hz for one 55 ms timer tick.
void ErrorBuzz(Console& console);

}  // namespace cnf
