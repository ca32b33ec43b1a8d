/*
 * Shows four starting values on one screen and edits them one at a time: customer ID, invoice
 * number, copies, tax rate. DrawScreen paints the frames, the labels and the stored values.
 * SetStartingNumbers then walks a Step state machine, where the key that ended each edit moves it
 * on to the next field or, on Up, back one. Before each edit, ShowHint rewrites the shared hint
 * row, and EditEntry edits the setting through its description.
 */
#include "editors/StartingNumbers.h"

#include <array>
#include <string>
#include <string_view>

#include "console/ScreenPrimitives.h"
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

// Each setting is named once, so drawing and editing use the same entries.
constexpr int kCustomerEntry = setting::kCustomerStart, kInvoiceEntry = setting::kInvoiceStart,
              kCopiesEntry = setting::kCopies, kTaxRateEntry = setting::kTaxRate;
constexpr int kCustomerRow = 8, kInvoiceRow = 10, kCopiesRow = 12, kTaxRateRow = 14;
// Every label has its dashes 44 characters in. Printed at column 16, the labels put those dashes
// at column 60, where values are shown and edited.
constexpr int kFieldColumn = 60;
constexpr int kHintRow = 18;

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
  // The row is blanked first because the hints differ in start and length. The tax-rate hint runs
  // from column 6 to 72, while the number hint runs only from 22 to 56, so without blanking the
  // end of the longer one would stay.
  PrintAt(console, kHintRow, 3, colour::kHint, std::string(75, ' '));
  PrintAt(console, kHintRow, column, colour::kHint, hint);
}

// One field: the entry becomes what its field opens on, is edited, and then
// holds the text as its rules store it. A refused value is held as typed, and
// its field is asked again.
EditedSetting EditEntry(Program& program, int entry, int row) {
  const SettingDescription& setting = Describe(entry);
  program.settings[entry] = OpenField(setting, program.settings[entry]);
  // Only the tax rate uses the returned typed text and refusal. The other fields ignore it.
  return EditSetting(program, setting, row, kFieldColumn, colour::kField);
}

enum class Step { CustomerId, InvoiceNumber, Copies, TaxRate, Done };

}  // namespace

void SetStartingNumbers(Program& program) {
  DrawScreen(program);

  Step step = Step::CustomerId;
  while (step != Step::Done) {
    // Held by reference, so each test after an edit sees the KeyResult that edit left, not the
    // value at the top of the loop.
    const int& result = program.KeyResult;
    switch (step) {
      case Step::CustomerId:
        ShowHint(program.console, 22, kNumberHint);
        EditEntry(program, kCustomerEntry, kCustomerRow);
        // F1 or F10 on either number field leaves the whole screen at once.
        if (LeftWithF1OrF10(program)) return;
        // Up on the first field has nowhere to go, so the customer ID is edited again.
        if (result != kResultUp) step = Step::InvoiceNumber;
        break;
      case Step::InvoiceNumber:
        ShowHint(program.console, 22, kNumberHint);
        EditEntry(program, kInvoiceEntry, kInvoiceRow);
        if (LeftWithF1OrF10(program)) return;
        step = result == kResultUp ? Step::CustomerId : Step::Copies;
        break;
      case Step::Copies:
        // F1 and F10 do not leave from here: they go on to the tax rate. The
        // field keeps showing what was typed, whatever is stored.
        ShowHint(program.console, 11, kCopiesHint);
        EditEntry(program, kCopiesEntry, kCopiesRow);
        step = result == kResultUp ? Step::InvoiceNumber : Step::TaxRate;
        break;
      case Step::TaxRate: {
        ShowHint(program.console, 6, kTaxRateHint);
        const EditedSetting rate = EditEntry(program, kTaxRateEntry, kTaxRateRow);
        // An emptied rate shows what it stands for.
        if (rate.typed.empty()) {
          PrintAt(program.console, kTaxRateRow, kFieldColumn, colour::kValue,
                  program.settings[kTaxRateEntry]);
        }
        // No way out, Up included, while the rate is above the bound.
        if (rate.refused) {
          ErrorBuzz(program.console);
        } else {
          // Up goes back to copies. Any other way out of the rate ends the screen.
          step = result == kResultUp ? Step::Copies : Step::Done;
        }
        break;
      }
      // Never reached, because the loop stops before a Done step is handled. It is here so the
      // switch covers every Step.
      case Step::Done:
        break;
    }
  }
}

}  // namespace cnf
