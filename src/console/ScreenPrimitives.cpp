/*
 * Draws the pieces screens share: frames, centred text, the footer and the red prompt box. It also
 * turns centred lines and bracketed prompt letters into click targets. Drawing goes through the
 * console's cursor and current colour, except PrintAt, which writes cells in the colour it is
 * given. The targets rely on CenterColumn placing text exactly where CenterText drew it.
 */
#include "console/ScreenPrimitives.h"

#include <algorithm>

#include "console/Keys.h"

namespace cnf {
namespace {

// Negative counts give an empty run, so a box narrower than two columns draws its corners alone.
std::string Run(char ch, int count) {
  return std::string(static_cast<std::size_t>(std::max(count, 0)), ch);
}

constexpr std::string_view kFooterKeys =
    " F1 = Previous Menu                                        F10 = Exit Configure ";
constexpr std::string_view kFooterF1 = "F1 = Previous Menu";
constexpr std::string_view kFooterF10 = "F10 = Exit Configure";

}  // namespace

void DrawBox(Console& console, int top, int left, int bottom, int right) {
  // The two corners take the rest of the width: left 1 and right 10 give 7 fill cells, with
  // borders in columns 1 and 9.
  const int inner = right - left - 2;
  console.MoveCursor(top, left, false);
  console.Print(kFrameTopLeft + Run(kFrameHorizontal, inner) + kFrameTopRight);
  for (int row = top + 1; row <= bottom; ++row) {
    console.MoveCursor(row, left);
    console.Print(kFrameVertical + Run(' ', inner) + kFrameVertical);
  }
  // The bottom border overwrites the last side row; when bottom is above top, it lands on the top
  // row instead.
  console.MoveCursor(std::max(top, bottom), left);
  console.Print(kFrameBottomLeft + Run(kFrameHorizontal, inner) + kFrameBottomRight);
}

int CenterColumn(std::size_t length) {
  // (80 - length) / 2 + 1 rounded to the nearest whole column, a half going to
  // the even neighbour: an odd margin leaves x.5, so pick the even of x and x + 1.
  if (length >= static_cast<std::size_t>(kColumns)) return 1;
  const int margin = kColumns - static_cast<int>(length);
  const int column = margin / 2 + 1;
  if (margin % 2 == 0) return column;
  // Length 11: margin 69 gives column 35, and the odd margin makes it 36. Length 10: margin 70
  // gives column 36.
  return column % 2 == 0 ? column : column + 1;
}

void CenterText(Console& console, int row, std::string_view text) {
  console.MoveCursor(row, CenterColumn(text.size()), false);
  console.Print(text);
  console.ShowCursor();
}

void PrintAt(Console& console, int row, int column, std::uint8_t attribute, std::string_view text) {
  console.WriteCells(row, column, attribute, text);
}

void PrintAt(Console& console, int row, int column, Colour colour, std::string_view text) {
  PrintAt(console, row, column, colour.Attribute(), text);
}

void DrawFooter(Console& console) {
  PrintAt(console, 24, 1, colour::kFooterRule, Run('_', 80));
  PrintAt(console, 25, 1, colour::kFooterKeys, kFooterKeys);
  // Columns come from where each label sits in the footer text, so F1's target starts at column 2.
  const ClickTarget keys[] = {
      TextTarget(25, 1 + static_cast<int>(kFooterKeys.find(kFooterF1)), kFooterF1, key::F1),
      TextTarget(25, 1 + static_cast<int>(kFooterKeys.find(kFooterF10)), kFooterF10, key::F10)};
  console.AddScreenTargets(keys);
  console.SetColour(colour::kFrame);
}

std::vector<ClickTarget> CenteredLineTargets(std::span<const ScreenLine> lines,
                                             std::string_view letters) {
  std::vector<ClickTarget> targets;
  // Pairing stops at the shorter of lines and letters.
  for (std::size_t i = 0; i < lines.size() && i < letters.size(); ++i) {
    targets.push_back(TextTarget(lines[i].row, CenterColumn(lines[i].text.size()), lines[i].text,
                                 Key(letters[i])));
  }
  return targets;
}

std::vector<ClickTarget> PromptLetterTargets(int row, std::string_view prompt) {
  std::vector<ClickTarget> targets;
  const std::size_t open = prompt.find('(');
  // Searching from npos also yields npos, so a prompt without '(' returns no targets.
  const std::size_t close = prompt.find(')', open);
  if (open == std::string_view::npos || close == std::string_view::npos) return targets;
  const int column = CenterColumn(prompt.size());
  // Letters sit at every second offset after '('. In "Continue (Y/N)", centred at column 34, Y
  // lands in column 44 and N in column 46.
  for (std::size_t at = open + 1; at < close; at += 2) {
    const char letter = prompt[at];
    const char after = prompt[at + 1];
    // A lowercase letter or other character, or a letter not followed by '/' or ')', drops every
    // target of the prompt, not just that one.
    if (letter < 'A' || letter > 'Z' || (after != '/' && after != ')')) return {};
    targets.push_back(
        {row, column + static_cast<int>(at), column + static_cast<int>(at), Key(letter)});
  }
  return targets;
}

std::vector<ClickTarget> WithPromptLetters(std::vector<ClickTarget> targets, int row,
                                           std::string_view prompt) {
  for (const ClickTarget& letter : PromptLetterTargets(row, prompt)) targets.push_back(letter);
  return targets;
}

void BeginScreen(Console& console) {
  console.SetColour(colour::kScreen);
  console.Clear();
  DrawFooter(console);
}

void BeginScreen(Console& console, int border) {
  console.SetColour(colour::kScreen, border);
  console.Clear();
  DrawFooter(console);
}

void PromptBox(Console& console, std::string_view prompt) {
  // The frame spans columns 17 to 64 on rows 19-21 in the red attribute, whatever colour is
  // current.
  PrintAt(console, 19, 17, colour::kAlertFrame,
          kFrameTopLeft + Run(kFrameHorizontal, 46) + kFrameTopRight);
  PrintAt(console, 20, 17, colour::kAlertFrame, kFrameVertical + Run(' ', 46) + kFrameVertical);
  PrintAt(console, 21, 17, colour::kAlertFrame,
          kFrameBottomLeft + Run(kFrameHorizontal, 46) + kFrameBottomRight);
  console.SetColour(colour::kPromptStrip);
  // The 44 blanks centre at column 19, leaving one red cell on either side inside the frame; the
  // prompt is then centred over them.
  CenterText(console, kPromptBoxRow, Run(' ', 44));
  console.SetColour(colour::kPrompt);
  CenterText(console, kPromptBoxRow, prompt);
}

void ErrorBuzz(Console& console) { console.Tone(100, 1); }

}  // namespace cnf
