#include "app/SettingsListing.h"

#include <array>
#include <vector>

#include "app/FailureNotice.h"
#include "console/KeyChoice.h"
#include "console/Keys.h"
#include "console/Palette.h"
#include "console/ScreenPrimitives.h"
#include "settings/SettingText.h"
#include "settings/SettingsSchema.h"

namespace cnf {
namespace {

constexpr std::string_view kPrinterPrompt = " HIT 'ENTER' WHEN PRINTER IS READY... ";
// Below the prompt while the spooler works.
constexpr int kPrintingRow = 22;
constexpr std::string_view kPrintingNote = " PRINTING - PRESS 'Esc' TO CANCEL ";

// Shown when the spooler refuses the page; the reason is the spooler's own.
constexpr std::string_view kPrintFailedTitle = " THE LIST COULD NOT BE PRINTED ";
constexpr std::string_view kPrintFailedAdvice = "Your settings are kept. Check the printer,";
constexpr std::string_view kPrintFailedAdvice2 = "then choose D again. Press any key.";

// Unix text, as print queues take it: LF line ends, and nothing after the
// form feed, which would start a second sheet.
constexpr std::string_view kLineEnd = "\n";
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
    {"     SALE CATEGORY #1 .......................: ", setting::kCategory1, Trim::kRight},
    {"     SALE CATEGORY #2 .......................: ", setting::kCategory1 + 1, Trim::kRight},
    {"     SALE CATEGORY #3 .......................: ", setting::kCategory1 + 2, Trim::kRight},
    {"     SALE CATEGORY #4 .......................: ", setting::kCategory1 + 3, Trim::kRight},
    {"     SALE CATEGORY #5 .......................: ", setting::kCategory1 + 4, Trim::kRight},
    {"     SALE CATEGORY #6 .......................: ", setting::kCategory1 + 5, Trim::kRight},
    {"     SALE CATEGORY #7 .......................: ", setting::kCategory1 + 6, Trim::kRight},
    {"     SALE CATEGORY #8 .......................: ", setting::kCategory1 + 7, Trim::kRight},
    {"     SALE CATEGORY #9 .......................: ", setting::kCategory1 + 8, Trim::kRight},
    {"     SALE CATEGORY #10 ......................: ", setting::kCategory1 + 9, Trim::kRight},
    {"     SALE CATEGORY #11 ......................: ", setting::kCategory1 + 10, Trim::kRight},
    {},
    {"     STARTING CUSTOMER ID NUMBER ............: ", setting::kCustomerStart, Trim::kLeft},
    {"     STARTING INVOICE ID NUMBER .............: ", setting::kInvoiceStart, Trim::kLeft},
    {"     COPIES OF PRINTED INVOICES .............: ", setting::kCopies, Trim::kAsIs},
    {},
    {"     SALES TAX PERCENTAGE RATE ..............: ", setting::kTaxRate, Trim::kAsIs},
    {"     SALES TAX ON LABOR  (True/False) .......: ", setting::kLaborTax, Trim::kRight},
    {"     SALES TAX ON SHIPPING (True/False)......: ", setting::kShippingTax, Trim::kRight},
    {},
    {"     HORIZONTAL LINE CHARACTER ..............: ", setting::kGraphicsLine, Trim::kAsIs},
    {"     LEFT FILLER CHARACTER ..................: ", setting::kGraphicsLeft, Trim::kAsIs},
    {"     RIGHT FILLER CHARACTER .................: ", setting::kGraphicsRight, Trim::kAsIs},
    {},
    {"     TERMS & CONDITIONS #1 ..................: ", setting::kTerms1, Trim::kAsIs},
    {"     TERMS & CONDITIONS #2 ..................: ", setting::kTerms1 + 1, Trim::kAsIs},
    {"     TERMS & CONDITIONS #3 ..................: ", setting::kTerms1 + 2, Trim::kAsIs},
    {"     TERMS & CONDITIONS #4 ..................: ", setting::kTerms1 + 3, Trim::kAsIs},
    {"     TERMS & CONDITIONS #5 ..................: ", setting::kTerms1 + 4, Trim::kAsIs},
    {"     TERMS & CONDITIONS #6 ..................: ", setting::kTerms1 + 5, Trim::kAsIs},
    {"     TERMS & CONDITIONS #7 ..................: ", setting::kTerms1 + 6, Trim::kAsIs},
    {"     TERMS & CONDITIONS #8 ..................: ", setting::kTerms1 + 7, Trim::kAsIs},
    {"     TERMS & CONDITIONS #9 ..................: ", setting::kTerms1 + 8, Trim::kAsIs},
    {"     TERMS & CONDITIONS #10 .................: ", setting::kTerms1 + 9, Trim::kAsIs},
    {},
    {"     USE ORVO LETTERHEADS (True/False).......: ", setting::kLetterhead, Trim::kAsIs},
    {"     STARTING LINE# - FOR PRINTED INVOICE ...: ", setting::kStartLine, Trim::kAsIs},
    {"     TAB POSITION - FOR WINDOW ENVELOPES ....: ", setting::kEnvelopeTab, Trim::kAsIs},
    {},
    {"                  *** LAST LINE TO BE PRINTED ON INVOICE ***"},
    {"", setting::kLastLine, Trim::kAsIs},
    {},
    {"     HEADING LINE #1 ....: ", setting::kHeading1, Trim::kAsIs},
    {"     HEADING LINE #2 ....: ", setting::kHeading1 + 1, Trim::kAsIs},
    {"     HEADING LINE #3 ....: ", setting::kHeading1 + 2, Trim::kAsIs},
    {"     HEADING LINE #4 ....: ", setting::kHeading1 + 3, Trim::kAsIs},
    {"     HEADING LINE #5 ....: ", setting::kHeading1 + 4, Trim::kAsIs},
    {"     HEADING LINE #6 ....: ", setting::kHeading1 + 5, Trim::kAsIs},
    {},
    {"     FOOTER LINE #1 .....: ", setting::kFooter1, Trim::kAsIs},
    {"     FOOTER LINE #2 .....: ", setting::kFooter1 + 1, Trim::kAsIs},
    {"     FOOTER LINE #3 .....: ", setting::kFooter1 + 2, Trim::kAsIs},
    {"     FOOTER LINE #4 .....: ", setting::kFooter1 + 3, Trim::kAsIs},
    {"     FOOTER LINE #5 .....: ", setting::kFooter1 + 4, Trim::kAsIs},
    {"     FOOTER LINE #6 .....: ", setting::kFooter1 + 5, Trim::kAsIs},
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
  page.append(kFormFeed);
  return page;
}

void PrintSettingsList(Program& program) {
  Console& console = program.console;
  ErrorBuzz(console);
  PromptBox(console, kPrinterPrompt);
  // Every way out of the question prints: there is no answer that skips the list.
  ChooseKey(console, "YN\r", program.LastKey, program.KeyResult);
  const std::string page = SettingsListingPage(program.settings, program.platform.Today());
  const int noteColumn = CenterColumn(kPrintingNote.size());
  std::vector<Cell> behindNote;
  for (std::size_t k = 0; k < kPrintingNote.size(); ++k) {
    behindNote.push_back(console.Screen().At(kPrintingRow, noteColumn + static_cast<int>(k)));
  }
  PrintAt(console, kPrintingRow, noteColumn, colour::kPrompt, kPrintingNote);
  console.Present();
  // Keys typed while printing are dropped; Esc gives the print up.
  const auto error =
      program.platform.Print(page, [&console] { return console.PollKey() == key::Esc; });
  for (std::size_t k = 0; k < behindNote.size(); ++k) {
    PrintAt(console, kPrintingRow, noteColumn + static_cast<int>(k), behindNote[k].attr,
            std::string(1, static_cast<char>(behindNote[k].ch)));
  }
  if (error) {
    ShowFailureNotice(console, kPrintFailedTitle, *error, kPrintFailedAdvice, kPrintFailedAdvice2);
  }
}

}  // namespace cnf
