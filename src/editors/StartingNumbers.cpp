#include "editors/StartingNumbers.h"

#include <array>
#include <string>
#include <string_view>

#include "console/FieldEditor.h"
#include "console/ScreenPrimitives.h"
#include "settings/NumericValue.h"
#include "settings/SettingText.h"
#include "settings/SettingsSchema.h"

namespace cnf {
namespace {

constexpr std::string_view kTitle = "SET STARTING NUMBERS & COPIES";
constexpr std::string_view kCustomerLabel = "Enter 'STARTING' Customer ID Number.....:   ------";
constexpr std::string_view kInvoiceLabel = "Enter 'STARTING' Invoice Number.........:   ------";
constexpr std::string_view kCopiesLabel = "Print How Many Copies Of Each Invoice?..:   -";
constexpr std::string_view kTaxRateLabel = "Enter Your Sales Tax Percentage Rate....:   .----";
constexpr std::string_view kNumberHint = "(To Start With '1000', Enter '999')";
constexpr std::string_view kCopiesHint = "(Enter The Number Of Copies Needed For Printed Invoices)";
constexpr std::string_view kTaxRateHint =
    "(eg: 5% =.05   6.5% =.065   6.25% = .0625   10% =.10   12.5% =.125)";

constexpr int kCustomerEntry = setting::kCustomerStart, kInvoiceEntry = setting::kInvoiceStart,
              kCopiesEntry = setting::kCopies, kTaxRateEntry = setting::kTaxRate;
constexpr int kCustomerRow = 8, kInvoiceRow = 10, kCopiesRow = 12, kTaxRateRow = 14;
constexpr int kFieldColumn = 60;
constexpr const SettingDescription& kCopies = Describe(kCopiesEntry);
constexpr const SettingDescription& kTaxRate = Describe(kTaxRateEntry);
constexpr int kHintRow = 18;

constexpr std::string_view kNoCopies = kCopies.whenZero;
constexpr std::string_view kUnsetTaxRate = ".050";
constexpr std::string_view kEmptyTaxRate = kTaxRate.whenEmpty;

void DrawScreen(Program& program) {
  Console& console = program.console;
  SettingsTable& settings = program.settings;
  BeginScreen(console);
  DrawBox(console, 2, 20, 4, 61);
  DrawBox(console, 6, 7, 16, 75);
  PrintAt(console, 3, 25, colour::kTitle, kTitle);
  PrintAt(console, kCustomerRow, 16, colour::kLabel, kCustomerLabel);
  PrintAt(console, kInvoiceRow, 16, colour::kLabel, kInvoiceLabel);
  PrintAt(console, kCopiesRow, 16, colour::kLabel, kCopiesLabel);
  PrintAt(console, kTaxRateRow, 16, colour::kLabel, kTaxRateLabel);
  PrintAt(console, kCustomerRow, kFieldColumn, colour::kValue,
          TrimTrailingBlanks(settings[kCustomerEntry]));
  PrintAt(console, kInvoiceRow, kFieldColumn, colour::kValue,
          TrimTrailingBlanks(settings[kInvoiceEntry]));
  PrintAt(console, kCopiesRow, kFieldColumn, colour::kValue, TrimBlanks(settings[kCopiesEntry]));
  PrintAt(console, kTaxRateRow, kFieldColumn, colour::kValue, TrimBlanks(settings[kTaxRateEntry]));
}

void ShowHint(Console& console, int column, std::string_view hint) {
  PrintAt(console, kHintRow, 3, colour::kHint, std::string(75, ' '));
  PrintAt(console, kHintRow, column, colour::kHint, hint);
}

void Edit(Program& program, std::string& text, int width, int row, int mask) {
  const Field field{.row = row,
                    .column = kFieldColumn,
                    .width = width,
                    .characters = mask,
                    .colour = colour::kField};
  EditField(program.console, field, text, program.KeyResult);
}

// Customer ID or invoice number: digits, stored blank-padded to six characters.
void EditNumber(Program& program, int entry, int row) {
  const SettingDescription& rules = Describe(entry);
  ShowHint(program.console, 22, kNumberHint);
  std::string number(TrimTrailingBlanks(program.settings[entry]));
  program.settings[entry] = number;
  Edit(program, number, rules.width, row, rules.typed);
  if (number.empty()) number = rules.whenEmpty;
  if (rules.padded) number.resize(static_cast<std::size_t>(rules.width), ' ');
  program.settings[entry] = number;
}

void EditCopies(Program& program) {
  ShowHint(program.console, 11, kCopiesHint);
  std::string copies(TrimBlanks(program.settings[kCopiesEntry]));
  program.settings[kCopiesEntry] = copies;
  Edit(program, copies, kCopies.width, kCopiesRow, kCopies.typed);
  // The field keeps showing what was typed; no copies at all means one.
  program.settings[kCopiesEntry] = NumericValue(copies) == 0 ? std::string(kNoCopies) : copies;
}

void EditTaxRate(Program& program) {
  ShowHint(program.console, 6, kTaxRateHint);
  std::string& stored = program.settings[kTaxRateEntry];
  if (stored.empty()) stored = kUnsetTaxRate;
  std::string rate(TrimBlanks(stored));
  stored = rate;
  Edit(program, rate, kTaxRate.width, kTaxRateRow, kTaxRate.typed);
  if (rate.empty()) {
    rate = kEmptyTaxRate;
    PrintAt(program.console, kTaxRateRow, kFieldColumn, colour::kValue, rate);
  }
  program.settings[kTaxRateEntry] = rate;
}

enum class Step { CustomerId, InvoiceNumber, Copies, TaxRate, Done };

}  // namespace

void SetStartingNumbers(Program& program) {
  DrawScreen(program);

  Step step = Step::CustomerId;
  while (step != Step::Done) {
    const int& result = program.KeyResult;
    switch (step) {
      case Step::CustomerId:
        EditNumber(program, kCustomerEntry, kCustomerRow);
        if (LeftWithF1OrF10(program)) return;
        if (result != kResultUp) step = Step::InvoiceNumber;
        break;
      case Step::InvoiceNumber:
        EditNumber(program, kInvoiceEntry, kInvoiceRow);
        if (LeftWithF1OrF10(program)) return;
        step = result == kResultUp ? Step::CustomerId : Step::Copies;
        break;
      case Step::Copies:
        // F1 and F10 do not leave from here: they go on to the tax rate.
        EditCopies(program);
        step = result == kResultUp ? Step::InvoiceNumber : Step::TaxRate;
        break;
      case Step::TaxRate:
        // No way out, Up included, while the rate is above the bound.
        EditTaxRate(program);
        if (TaxRateTooHigh(program.settings[kTaxRateEntry])) {
          ErrorBuzz(program.console);
        } else {
          step = result == kResultUp ? Step::Copies : Step::Done;
        }
        break;
      case Step::Done:
        break;
    }
  }
}

}  // namespace cnf
