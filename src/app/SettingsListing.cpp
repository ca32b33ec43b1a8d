#include "app/SettingsListing.h"

#include <array>

#include "app/FailureNotice.h"
#include "console/KeyChoice.h"
#include "console/ScreenPrimitives.h"
#include "settings/SettingText.h"

namespace cnf {
namespace {

constexpr std::string_view kPrinterPrompt = " HIT 'ENTER' WHEN PRINTER IS READY... ";

// Shown when the spooler refuses the page; the reason is the spooler's own.
constexpr std::string_view kPrintFailedTitle = " THE LIST COULD NOT BE PRINTED ";
constexpr std::string_view kPrintFailedAdvice = "Your settings are kept. Check the printer,";
constexpr std::string_view kPrintFailedAdvice2 = "then choose D again. Press any key.";

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kTitle = "         LIST OF CURRENT DEFAULT SETTINGS FOR ORVO-MAXI    ";
constexpr std::string_view kColumnHeader =
    "     NAME OF SETTING                         :     CURRENT SETTING";
constexpr std::string_view kFormFeed = "\f";

enum class Trim { kAsIs, kRight, kLeft };

// One printed line after the column header: a fixed text, then the value of
// an entry (0 for none) trimmed as the entry needs.
struct ListLine {
  std::string_view text;
  int entry = 0;
  Trim trim = Trim::kAsIs;
};

// Lines 9 to 63 of the page. The order is not the entry order.
constexpr std::array<ListLine, 55> kListLines = {{
    {"     SALE CATEGORY #1 .......................: ", 1, Trim::kRight},
    {"     SALE CATEGORY #2 .......................: ", 2, Trim::kRight},
    {"     SALE CATEGORY #3 .......................: ", 3, Trim::kRight},
    {"     SALE CATEGORY #4 .......................: ", 4, Trim::kRight},
    {"     SALE CATEGORY #5 .......................: ", 5, Trim::kRight},
    {"     SALE CATEGORY #6 .......................: ", 6, Trim::kRight},
    {"     SALE CATEGORY #7 .......................: ", 7, Trim::kRight},
    {"     SALE CATEGORY #8 .......................: ", 8, Trim::kRight},
    {"     SALE CATEGORY #9 .......................: ", 9, Trim::kRight},
    {"     SALE CATEGORY #10 ......................: ", 10, Trim::kRight},
    {"     SALE CATEGORY #11 ......................: ", 11, Trim::kRight},
    {},
    {"     STARTING CUSTOMER ID NUMBER ............: ", 12, Trim::kLeft},
    {"     STARTING INVOICE ID NUMBER .............: ", 13, Trim::kLeft},
    {"     COPIES OF PRINTED INVOICES .............: ", 19, Trim::kAsIs},
    {},
    {"     SALES TAX PERCENTAGE RATE ..............: ", 30, Trim::kAsIs},
    {"     SALES TAX ON LABOR  (True/False) .......: ", 14, Trim::kRight},
    {"     SALES TAX ON SHIPPING (True/False)......: ", 15, Trim::kRight},
    {},
    {"     HORIZONTAL LINE CHARACTER ..............: ", 16, Trim::kAsIs},
    {"     LEFT FILLER CHARACTER ..................: ", 17, Trim::kAsIs},
    {"     RIGHT FILLER CHARACTER .................: ", 18, Trim::kAsIs},
    {},
    {"     TERMS & CONDITIONS #1 ..................: ", 20, Trim::kAsIs},
    {"     TERMS & CONDITIONS #2 ..................: ", 21, Trim::kAsIs},
    {"     TERMS & CONDITIONS #3 ..................: ", 22, Trim::kAsIs},
    {"     TERMS & CONDITIONS #4 ..................: ", 23, Trim::kAsIs},
    {"     TERMS & CONDITIONS #5 ..................: ", 24, Trim::kAsIs},
    {"     TERMS & CONDITIONS #6 ..................: ", 25, Trim::kAsIs},
    {"     TERMS & CONDITIONS #7 ..................: ", 26, Trim::kAsIs},
    {"     TERMS & CONDITIONS #8 ..................: ", 27, Trim::kAsIs},
    {"     TERMS & CONDITIONS #9 ..................: ", 28, Trim::kAsIs},
    {"     TERMS & CONDITIONS #10 .................: ", 29, Trim::kAsIs},
    {},
    {"     USE ORVO LETTERHEADS (True/False).......: ", 31, Trim::kAsIs},
    {"     STARTING LINE# - FOR PRINTED INVOICE ...: ", 32, Trim::kAsIs},
    {"     TAB POSITION - FOR WINDOW ENVELOPES ....: ", 33, Trim::kAsIs},
    {},
    {"                  *** LAST LINE TO BE PRINTED ON INVOICE ***"},
    {"", 34, Trim::kAsIs},
    {},
    {"     HEADING LINE #1 ....: ", 35, Trim::kAsIs},
    {"     HEADING LINE #2 ....: ", 36, Trim::kAsIs},
    {"     HEADING LINE #3 ....: ", 37, Trim::kAsIs},
    {"     HEADING LINE #4 ....: ", 38, Trim::kAsIs},
    {"     HEADING LINE #5 ....: ", 39, Trim::kAsIs},
    {"     HEADING LINE #6 ....: ", 40, Trim::kAsIs},
    {},
    {"     FOOTER LINE #1 .....: ", 41, Trim::kAsIs},
    {"     FOOTER LINE #2 .....: ", 42, Trim::kAsIs},
    {"     FOOTER LINE #3 .....: ", 43, Trim::kAsIs},
    {"     FOOTER LINE #4 .....: ", 44, Trim::kAsIs},
    {"     FOOTER LINE #5 .....: ", 45, Trim::kAsIs},
    {"     FOOTER LINE #6 .....: ", 46, Trim::kAsIs},
}};

std::string_view Trimmed(std::string_view value, Trim trim) {
  switch (trim) {
    case Trim::kRight:
      return TrimTrailingBlanks(value);
    case Trim::kLeft:
      return TrimLeadingBlanks(value);
    case Trim::kAsIs:
      break;
  }
  return value;
}

}  // namespace

std::string SettingsListingPage(const SettingsTable& settings, std::string_view date) {
  std::string page;
  auto addLine = [&page](std::string_view text, std::string_view value = {}) {
    page.append(text).append(value).append(kLineEnd);
  };
  const std::string rule = std::string(5, ' ') + std::string(70, '-');
  addLine("");
  addLine("");
  addLine("");
  addLine(kTitle, date);
  addLine("");
  addLine(rule);
  addLine(kColumnHeader);
  addLine(rule);
  for (const ListLine& line : kListLines) {
    addLine(line.text,
            line.entry == 0 ? std::string_view() : Trimmed(settings[line.entry], line.trim));
  }
  addLine(kFormFeed);
  return page;
}

void PrintSettingsList(Program& program) {
  Console& console = program.console;
  ErrorBuzz(console);
  PromptBox(console, kPrinterPrompt);
  // Every way out of the question prints: there is no answer that skips the list.
  ChooseKey(console, "YN\r", program.LastKey, program.KeyResult);
  const std::string page = SettingsListingPage(program.settings, program.platform.Today());
  console.Present();
  if (const auto error = program.platform.Print(page)) {
    ShowFailureNotice(console, kPrintFailedTitle, *error, kPrintFailedAdvice, kPrintFailedAdvice2);
  }
}

}  // namespace cnf
