#include "app/FailureNotice.h"

#include <string>

#include "console/Palette.h"
#include "console/ScreenPrimitives.h"

namespace cnf {

namespace {
// The frame spans columns 5 to 75, wider than anything the screens behind it
// draw on rows 7 to 13 (the main menu's lines run from column 7 to 73), with a
// column of the screen behind on either side, clear of the menu's own frame.
constexpr int kFrameLeft = 5;
constexpr int kFrameRight = 76;  // DrawBox puts the right border one column before
constexpr int kPanelLeft = 7;
constexpr std::size_t kPanelWidth = 67;   // columns 7 to 73, a red column either side
constexpr std::size_t kReasonWidth = 66;  // longer reasons are cut
}  // namespace

void DrawNoticePanel(Console& console) {
  console.SetColour(colour::kAlertFrame);
  DrawBox(console, 7, kFrameLeft, 13, kFrameRight);
  console.SetColour(colour::kNotice);
  const std::string blanks(kPanelWidth, ' ');
  for (int row = 8; row <= 12; ++row) PrintAt(console, row, kPanelLeft, colour::kNotice, blanks);
}

Key ShowFailureNotice(Console& console, std::string_view title, std::string_view reason,
                      std::string_view advice, std::string_view advice2) {
  DrawNoticePanel(console);
  CenterText(console, 8, title);
  CenterText(console, 9, reason.substr(0, kReasonWidth));
  CenterText(console, 11, advice);
  CenterText(console, 12, advice2);
  ErrorBuzz(console);
  return console.ReadKey();
}

}  // namespace cnf
