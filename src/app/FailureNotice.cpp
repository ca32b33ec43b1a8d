#include "app/FailureNotice.h"

#include <string>

#include "console/ScreenPrimitives.h"

namespace cnf {

namespace {
constexpr std::size_t kPanelWidth = 61;   // columns 11 to 71, inside the frame
constexpr std::size_t kReasonWidth = 60;  // longer reasons are cut
}  // namespace

void ShowFailureNotice(Console& console, std::string_view title, std::string_view reason,
                       std::string_view advice, std::string_view advice2) {
  console.SetColour(15, 4);
  DrawBox(console, 7, 9, 13, 73);
  console.SetColour(15, 0);
  const std::string blanks(kPanelWidth, ' ');
  for (int row = 8; row <= 12; ++row) PrintAt(console, row, 11, 15, blanks);
  CenterText(console, 8, title);
  CenterText(console, 9, reason.substr(0, kReasonWidth));
  CenterText(console, 11, advice);
  CenterText(console, 12, advice2);
  ErrorBuzz(console);
  console.ReadKey();
}

}  // namespace cnf
