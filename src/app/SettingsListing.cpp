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

// The value column of the general lines, and of the heading and footer lines.
constexpr int kWideValueColumn = 48, kNarrowValueColumn = 28;

// One printed line after the column header: an entry's value under its label,
// trimmed as the entry needs, or a text of its own (empty for a blank line).
struct ListLine {
  int entry = 0;
  Trim trim = Trim::kAsIs;
  int valueColumn = kWideValueColumn;
  std::string_view text = {};
};

constexpr ListLine Wide(int entry, Trim trim = Trim::kAsIs) { return {entry, trim}; }
constexpr ListLine Narrow(int entry) { return {entry, Trim::kAsIs, kNarrowValueColumn}; }
constexpr ListLine kBlankLine{};

// Lines 9 to 63 of the page. The order is not the entry order.
constexpr std::array<ListLine, 55> kListLines = {{
    Wide(setting::kCategory1, Trim::kRight),
    Wide(setting::kCategory1 + 1, Trim::kRight),
    Wide(setting::kCategory1 + 2, Trim::kRight),
    Wide(setting::kCategory1 + 3, Trim::kRight),
    Wide(setting::kCategory1 + 4, Trim::kRight),
    Wide(setting::kCategory1 + 5, Trim::kRight),
    Wide(setting::kCategory1 + 6, Trim::kRight),
    Wide(setting::kCategory1 + 7, Trim::kRight),
    Wide(setting::kCategory1 + 8, Trim::kRight),
    Wide(setting::kCategory1 + 9, Trim::kRight),
    Wide(setting::kCategory1 + 10, Trim::kRight),
    kBlankLine,
    Wide(setting::kCustomerStart, Trim::kLeft),
    Wide(setting::kInvoiceStart, Trim::kLeft),
    Wide(setting::kCopies),
    kBlankLine,
    Wide(setting::kTaxRate),
    Wide(setting::kLaborTax, Trim::kRight),
    Wide(setting::kShippingTax, Trim::kRight),
    kBlankLine,
    Wide(setting::kGraphicsLine),
    Wide(setting::kGraphicsLeft),
    Wide(setting::kGraphicsRight),
    kBlankLine,
    Wide(setting::kTerms1),
    Wide(setting::kTerms1 + 1),
    Wide(setting::kTerms1 + 2),
    Wide(setting::kTerms1 + 3),
    Wide(setting::kTerms1 + 4),
    Wide(setting::kTerms1 + 5),
    Wide(setting::kTerms1 + 6),
    Wide(setting::kTerms1 + 7),
    Wide(setting::kTerms1 + 8),
    Wide(setting::kTerms1 + 9),
    kBlankLine,
    Wide(setting::kLetterhead),
    Wide(setting::kStartLine),
    Wide(setting::kEnvelopeTab),
    kBlankLine,
    {.text = "                  *** LAST LINE TO BE PRINTED ON INVOICE ***"},
    Wide(setting::kLastLine),
    kBlankLine,
    Narrow(setting::kHeading1),
    Narrow(setting::kHeading1 + 1),
    Narrow(setting::kHeading1 + 2),
    Narrow(setting::kHeading1 + 3),
    Narrow(setting::kHeading1 + 4),
    Narrow(setting::kHeading1 + 5),
    kBlankLine,
    Narrow(setting::kFooter1),
    Narrow(setting::kFooter1 + 1),
    Narrow(setting::kFooter1 + 2),
    Narrow(setting::kFooter1 + 3),
    Narrow(setting::kFooter1 + 4),
    Narrow(setting::kFooter1 + 5),
}};

// An entry's label as printed: five blanks, its name, dots up to two columns
// before the value, a colon and a blank. An entry without a name has none.
std::string Label(const ListLine& line) {
  const std::string_view name = Describe(line.entry).label;
  if (name.empty()) return {};
  std::string label = std::string(5, ' ') + std::string(name);
  label.resize(static_cast<std::size_t>(line.valueColumn - 3), '.');
  return label + ": ";
}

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
    if (line.entry == 0) {
      addLine(line.text);
    } else {
      addLine(Label(line), Trimmed(settings[line.entry], line.trim));
    }
  }
  page.append(kFormFeed);
  return page;
}

void PrintSettingsList(Program& program) {
  Console& console = program.console;
  ErrorBuzz(console);
  PromptBox(console, kPrinterPrompt);
  // Every way out of the question prints: there is no answer that skips the list.
  // Asked over the main menu, it takes no click: it shows no letter to click.
  ChooseKey(program, "YN\r", {}, ScreenClicks::kIgnored);
  const std::string page = SettingsListingPage(program.settings, program.platform.Today());
  const int noteColumn = CenterColumn(kPrintingNote.size());
  std::vector<Cell> behindNote;
  for (std::size_t k = 0; k < kPrintingNote.size(); ++k) {
    behindNote.push_back(console.Screen().At(kPrintingRow, noteColumn + static_cast<int>(k)));
  }
  PrintAt(console, kPrintingRow, noteColumn, colour::kPrompt, kPrintingNote);
  console.Present();
  // Keys typed while printing are dropped; Esc gives the print up.
  const Result<> printed =
      program.platform.Print(page, [&console] { return console.PollKey() == key::Esc; });
  for (std::size_t k = 0; k < behindNote.size(); ++k) {
    PrintAt(console, kPrintingRow, noteColumn + static_cast<int>(k), behindNote[k].attr,
            std::string(1, static_cast<char>(behindNote[k].ch)));
  }
  if (!printed) {
    ShowFailureNotice(console, kPrintFailedTitle, printed.error(), kPrintFailedAdvice,
                      kPrintFailedAdvice2);
  }
}

}  // namespace cnf
