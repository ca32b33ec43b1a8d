#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/SettingsTable.h"
#include "text/CharacterClass.h"

namespace cnf {

// The entries by what they hold; numbered runs are given by their first entry.
namespace setting {
inline constexpr int kCategory1 = 1;  // categories 1 to 11, the eleventh for labor
inline constexpr int kCategoryCount = 11;
inline constexpr int kCustomerStart = 12;
inline constexpr int kInvoiceStart = 13;
inline constexpr int kLaborTax = 14;
inline constexpr int kShippingTax = 15;
inline constexpr int kGraphicsLine = 16;
inline constexpr int kGraphicsLeft = 17;
inline constexpr int kGraphicsRight = 18;
inline constexpr int kCopies = 19;
inline constexpr int kTerms1 = 20;  // terms 1 to 10
inline constexpr int kTermsCount = 10;
inline constexpr int kTaxRate = 30;
inline constexpr int kLetterhead = 31;
inline constexpr int kStartLine = 32;
inline constexpr int kEnvelopeTab = 33;
inline constexpr int kLastLine = 34;
inline constexpr int kHeading1 = 35;  // heading lines 1 to 6
inline constexpr int kFooter1 = 41;   // footer lines 1 to 6
inline constexpr int kSixLines = 6;
}  // namespace setting

enum class SettingForm { kText, kNumber, kFlag, kCharacter, kTaxRate };

// The blanks an entry loses as its field opens on it.
enum class OpenTrim { kNone, kTrailing, kBoth };

// What a setting's screen does with its text, in the order it does it. The
// screens, set and check all store by these rules.
struct StoreRules {
  int typed = kAllClasses;  // the CharacterClass set its field takes
  // As its field opens on the entry:
  OpenTrim openTrim = OpenTrim::kNone;
  std::string_view whenUnset = {};  // what an empty entry opens as
  // As its field is left, its text becomes the entry:
  bool trimTrailing = false;        // without trailing blanks
  std::string_view whenEmpty = {};  // an empty answer stores this
  std::string_view whenZero = {};   // an answer whose value is 0 stores this
  int least = 0, most = 0;          // the range a number must lie in; most 0: whatever fits
  bool padded = false;              // blank-padded to the width at once
  // Once the last field of its screen is left forwards, a completed pass:
  bool upperCaseAfterPass = false;  // letters a-z in upper case
  bool paddedAfterPass = false;     // blank-padded to the width
};

// One entry: how it is named, what it holds and where it is printed.
struct SettingDescription {
  int entry = 0;
  std::string_view name = {};
  SettingForm form = SettingForm::kText;
  int width = 0;  // cells of its field, and the longest text it keeps; 0: chosen, not typed
  StoreRules rules;
  std::string_view factoryDefault = {};
  // The printed list's name for it, with the blank before the dots where the
  // list has one; empty: the value is printed alone.
  std::string_view label = {};
};

// The rules each kind of setting is stored by.
namespace rules {
// Names: trailing blanks dropped as each is left, blank-padded after a pass.
inline constexpr StoreRules kCategory{.trimTrailing = true, .paddedAfterPass = true};
// Starting numbers: empty means 0, blank-padded at once.
inline constexpr StoreRules kStartingNumber{
    .typed = kDigits, .openTrim = OpenTrim::kTrailing, .whenEmpty = "0", .padded = true};
// Flags and characters, chosen by a letter.
inline constexpr StoreRules kChosen{};
// Copies: none at all means one.
inline constexpr StoreRules kCopies{.typed = kDigits, .openTrim = OpenTrim::kBoth, .whenZero = "1"};
// Terms: as names, and upper-cased after a pass.
inline constexpr StoreRules kTerms{
    .trimTrailing = true, .upperCaseAfterPass = true, .paddedAfterPass = true};
// The rate, as typed; an unset rate opens as 5 %, an emptied one stores none.
inline constexpr StoreRules kTaxRate{.typed = kDigits | kOtherPrintable,
                                     .openTrim = OpenTrim::kBoth,
                                     .whenUnset = ".050",
                                     .whenEmpty = ".000"};
// The start line, asked on an empty field: 0 to 15, or left empty.
inline constexpr StoreRules kStartLine{.typed = kDigits, .least = 0, .most = 15};
// The tab, asked on an empty field: 1 to 45; empty means 1.
inline constexpr StoreRules kEnvelopeTab{
    .typed = kDigits, .whenEmpty = "1", .least = 1, .most = 45};
// The last line: leading blanks place it, trailing ones would only pad it.
inline constexpr StoreRules kLastLine{.trimTrailing = true};
// Heading and footer lines, stored as edited.
inline constexpr StoreRules kPrintedLine{};
}  // namespace rules

// Factory texts that more than one entry holds, or too long for a row.
namespace factory {
inline constexpr std::string_view kHowTo2 = "To Insert Your Own Personal Data";
inline constexpr std::string_view kHowTo3 = "In These Six Lines Of Text,";
inline constexpr std::string_view kHowTo4 = "Use The 'RECONFIGURE' Selection";
inline constexpr std::string_view kHowTo5 = "On The Main Menu. Then, After The Next";
inline constexpr std::string_view kHowTo6 = "Menu Appears, Choose Menu Selection 'P'.";
// The last line of every invoice fills its 79 cells.
inline constexpr std::string_view kLastLine =
    "Sales Rep.: ____________________            Customer Rep.: ____________________";
static_assert(kLastLine.size() == 79);
}  // namespace factory

// The 46 entries in entry order.
// clang-format off
inline constexpr std::array<SettingDescription, SettingsTable::kEntryCount> kSettingDescriptions = {{
    {.entry = 1, .name = "category.1", .form = SettingForm::kText, .width = 11, .rules = rules::kCategory, .factoryDefault = "Sale Cat #1", .label = "SALE CATEGORY #1 "},
    {.entry = 2, .name = "category.2", .form = SettingForm::kText, .width = 11, .rules = rules::kCategory, .factoryDefault = "Sale Cat #2", .label = "SALE CATEGORY #2 "},
    {.entry = 3, .name = "category.3", .form = SettingForm::kText, .width = 11, .rules = rules::kCategory, .factoryDefault = "Sale Cat #3", .label = "SALE CATEGORY #3 "},
    {.entry = 4, .name = "category.4", .form = SettingForm::kText, .width = 11, .rules = rules::kCategory, .factoryDefault = "Sale Cat #4", .label = "SALE CATEGORY #4 "},
    {.entry = 5, .name = "category.5", .form = SettingForm::kText, .width = 11, .rules = rules::kCategory, .factoryDefault = "Sale Cat #5", .label = "SALE CATEGORY #5 "},
    {.entry = 6, .name = "category.6", .form = SettingForm::kText, .width = 11, .rules = rules::kCategory, .factoryDefault = "Sale Cat #6", .label = "SALE CATEGORY #6 "},
    {.entry = 7, .name = "category.7", .form = SettingForm::kText, .width = 11, .rules = rules::kCategory, .factoryDefault = "Sale Cat #7", .label = "SALE CATEGORY #7 "},
    {.entry = 8, .name = "category.8", .form = SettingForm::kText, .width = 11, .rules = rules::kCategory, .factoryDefault = "Sale Cat #8", .label = "SALE CATEGORY #8 "},
    {.entry = 9, .name = "category.9", .form = SettingForm::kText, .width = 11, .rules = rules::kCategory, .factoryDefault = "Sale Cat #9", .label = "SALE CATEGORY #9 "},
    {.entry = 10, .name = "category.10", .form = SettingForm::kText, .width = 11, .rules = rules::kCategory, .factoryDefault = "Sale Cat 10", .label = "SALE CATEGORY #10 "},
    {.entry = 11, .name = "category.11", .form = SettingForm::kText, .width = 11, .rules = rules::kCategory, .factoryDefault = "LABOR CHRGS", .label = "SALE CATEGORY #11 "},
    {.entry = 12, .name = "customer.start", .form = SettingForm::kNumber, .width = 6, .rules = rules::kStartingNumber, .factoryDefault = "0", .label = "STARTING CUSTOMER ID NUMBER "},
    {.entry = 13, .name = "invoice.start", .form = SettingForm::kNumber, .width = 6, .rules = rules::kStartingNumber, .factoryDefault = "9999", .label = "STARTING INVOICE ID NUMBER "},
    {.entry = 14, .name = "tax.labor", .form = SettingForm::kFlag, .width = 0, .rules = rules::kChosen, .factoryDefault = "TRUE", .label = "SALES TAX ON LABOR  (True/False) "},
    {.entry = 15, .name = "tax.shipping", .form = SettingForm::kFlag, .width = 0, .rules = rules::kChosen, .factoryDefault = "FALSE", .label = "SALES TAX ON SHIPPING (True/False)"},
    {.entry = 16, .name = "graphics.line", .form = SettingForm::kCharacter, .width = 1, .rules = rules::kChosen, .factoryDefault = "-", .label = "HORIZONTAL LINE CHARACTER "},
    {.entry = 17, .name = "graphics.left", .form = SettingForm::kCharacter, .width = 1, .rules = rules::kChosen, .factoryDefault = "|", .label = "LEFT FILLER CHARACTER "},
    {.entry = 18, .name = "graphics.right", .form = SettingForm::kCharacter, .width = 1, .rules = rules::kChosen, .factoryDefault = "|", .label = "RIGHT FILLER CHARACTER "},
    {.entry = 19, .name = "copies", .form = SettingForm::kNumber, .width = 1, .rules = rules::kCopies, .factoryDefault = "1", .label = "COPIES OF PRINTED INVOICES "},
    {.entry = 20, .name = "terms.1", .form = SettingForm::kText, .width = 25, .rules = rules::kTerms, .factoryDefault = "PAID - CASH", .label = "TERMS & CONDITIONS #1 "},
    {.entry = 21, .name = "terms.2", .form = SettingForm::kText, .width = 25, .rules = rules::kTerms, .factoryDefault = "PAID - CHECK", .label = "TERMS & CONDITIONS #2 "},
    {.entry = 22, .name = "terms.3", .form = SettingForm::kText, .width = 25, .rules = rules::kTerms, .factoryDefault = "PAID - CREDIT CARD", .label = "TERMS & CONDITIONS #3 "},
    {.entry = 23, .name = "terms.4", .form = SettingForm::kText, .width = 25, .rules = rules::kTerms, .factoryDefault = "PREPAID ORDER", .label = "TERMS & CONDITIONS #4 "},
    {.entry = 24, .name = "terms.5", .form = SettingForm::kText, .width = 25, .rules = rules::kTerms, .factoryDefault = "COLLECT ON DELIVERY", .label = "TERMS & CONDITIONS #5 "},
    {.entry = 25, .name = "terms.6", .form = SettingForm::kText, .width = 25, .rules = rules::kTerms, .factoryDefault = "NET CASH - 10 DAYS", .label = "TERMS & CONDITIONS #6 "},
    {.entry = 26, .name = "terms.7", .form = SettingForm::kText, .width = 25, .rules = rules::kTerms, .factoryDefault = "NET CASH - 15 DAYS", .label = "TERMS & CONDITIONS #7 "},
    {.entry = 27, .name = "terms.8", .form = SettingForm::kText, .width = 25, .rules = rules::kTerms, .factoryDefault = "NET CASH - 30 DAYS", .label = "TERMS & CONDITIONS #8 "},
    {.entry = 28, .name = "terms.9", .form = SettingForm::kText, .width = 25, .rules = rules::kTerms, .factoryDefault = "DUE ON RECEIPT", .label = "TERMS & CONDITIONS #9 "},
    {.entry = 29, .name = "terms.10", .form = SettingForm::kText, .width = 25, .rules = rules::kTerms, .factoryDefault = "SPECIAL PRE-ARRANGEMENT", .label = "TERMS & CONDITIONS #10 "},
    {.entry = 30, .name = "tax.rate", .form = SettingForm::kTaxRate, .width = 5, .rules = rules::kTaxRate, .factoryDefault = ".05", .label = "SALES TAX PERCENTAGE RATE "},
    {.entry = 31, .name = "letterhead", .form = SettingForm::kFlag, .width = 0, .rules = rules::kChosen, .factoryDefault = "TRUE", .label = "USE ORVO LETTERHEADS (True/False)"},
    {.entry = 32, .name = "start-line", .form = SettingForm::kNumber, .width = 2, .rules = rules::kStartLine, .factoryDefault = "0", .label = "STARTING LINE# - FOR PRINTED INVOICE "},
    {.entry = 33, .name = "envelope.tab", .form = SettingForm::kNumber, .width = 2, .rules = rules::kEnvelopeTab, .factoryDefault = "1", .label = "TAB POSITION - FOR WINDOW ENVELOPES "},
    {.entry = 34, .name = "last-line", .form = SettingForm::kText, .width = 79, .rules = rules::kLastLine, .factoryDefault = factory::kLastLine, .label = ""},
    {.entry = 35, .name = "heading.1", .form = SettingForm::kText, .width = 50, .rules = rules::kPrintedLine, .factoryDefault = "YOUR COMPANY'S NAME & ADDRESS GOES HERE", .label = "HEADING LINE #1 "},
    {.entry = 36, .name = "heading.2", .form = SettingForm::kText, .width = 50, .rules = rules::kPrintedLine, .factoryDefault = factory::kHowTo2, .label = "HEADING LINE #2 "},
    {.entry = 37, .name = "heading.3", .form = SettingForm::kText, .width = 50, .rules = rules::kPrintedLine, .factoryDefault = factory::kHowTo3, .label = "HEADING LINE #3 "},
    {.entry = 38, .name = "heading.4", .form = SettingForm::kText, .width = 50, .rules = rules::kPrintedLine, .factoryDefault = factory::kHowTo4, .label = "HEADING LINE #4 "},
    {.entry = 39, .name = "heading.5", .form = SettingForm::kText, .width = 50, .rules = rules::kPrintedLine, .factoryDefault = factory::kHowTo5, .label = "HEADING LINE #5 "},
    {.entry = 40, .name = "heading.6", .form = SettingForm::kText, .width = 50, .rules = rules::kPrintedLine, .factoryDefault = factory::kHowTo6, .label = "HEADING LINE #6 "},
    {.entry = 41, .name = "footer.1", .form = SettingForm::kText, .width = 50, .rules = rules::kPrintedLine, .factoryDefault = "WE APPRECIATE YOUR BUSINESS", .label = "FOOTER LINE #1 "},
    {.entry = 42, .name = "footer.2", .form = SettingForm::kText, .width = 50, .rules = rules::kPrintedLine, .factoryDefault = factory::kHowTo2, .label = "FOOTER LINE #2 "},
    {.entry = 43, .name = "footer.3", .form = SettingForm::kText, .width = 50, .rules = rules::kPrintedLine, .factoryDefault = factory::kHowTo3, .label = "FOOTER LINE #3 "},
    {.entry = 44, .name = "footer.4", .form = SettingForm::kText, .width = 50, .rules = rules::kPrintedLine, .factoryDefault = factory::kHowTo4, .label = "FOOTER LINE #4 "},
    {.entry = 45, .name = "footer.5", .form = SettingForm::kText, .width = 50, .rules = rules::kPrintedLine, .factoryDefault = factory::kHowTo5, .label = "FOOTER LINE #5 "},
    {.entry = 46, .name = "footer.6", .form = SettingForm::kText, .width = 50, .rules = rules::kPrintedLine, .factoryDefault = factory::kHowTo6, .label = "FOOTER LINE #6 "},
}};
// clang-format on

// The description of entry 1 to 46.
constexpr const SettingDescription& Describe(int entry) {
  return kSettingDescriptions[static_cast<std::size_t>(entry - 1)];
}

// The flags' two words.
inline constexpr std::string_view kTrue = "TRUE";
inline constexpr std::string_view kFalse = "FALSE";

// The highest tax rate the numbers screen takes; the bound is compared in single
// precision, so ".999" itself passes.
inline constexpr float kHighestTaxRate = 0.999f;
bool TaxRateTooHigh(std::string_view rate);

// The characters of printed headings, chosen together by a letter: entry 16
// draws the rules, entries 17 and 18 fill the left and right halves between
// them. A to C are graphic, D to F text; F is the factory set.
struct GraphicsSet {
  char letter;
  char line;
  char leftFiller;
  char rightFiller;
};
inline constexpr std::array<GraphicsSet, 6> kGraphicsSets = {{
    {'A', '\xC4', '\xB1', '\xB1'},  // ─ ▒ ▒
    {'B', '\xC4', '\xDB', '\xDB'},  // ─ █ █
    {'C', '\xC4', '\xF0', '\xF0'},  // ─ ≡ ≡
    {'D', '=', '\\', '/'},
    {'E', '-', '<', '>'},
    {'F', '-', '|', '|'},
}};
// The name that reads and writes entries 16 to 18 as one set letter.
inline constexpr std::string_view kGraphicsName = "graphics";

// The set whose letter is given (either case), or nothing.
const GraphicsSet* FindGraphicsSet(std::string_view letter);
// The set entries 16 to 18 hold, or nothing when they hold no set.
const GraphicsSet* GraphicsSetOf(const SettingsTable& table);
void StoreGraphicsSet(SettingsTable& table, const GraphicsSet& set);

// An entry by its name or its number written in digits; nothing when neither.
const SettingDescription* FindSetting(std::string_view name);

// What a screen makes of a text: the text it stores, what it changed on the
// way (cut, upper-cased, an empty answer replaced), or why it refuses.
struct StoredValue {
  std::optional<std::string> stored;  // nothing when refused
  std::string refusal;
  std::vector<std::string> changes;
};

// What the setting's field opens on when the entry holds entry.
std::string OpenField(const SettingDescription& setting, std::string_view entry);

// What the entry holds once its field is left with text, whatever key left
// it: cut to the width, blanks and empty or zero answers as the rules say.
// Characters are not judged: the field lets through only those it takes. A
// number or rate out of bounds is refused, and its screen asks again.
StoredValue StoreField(const SettingDescription& setting, std::string_view text);

// What a completed pass through the setting's screen makes of the text its
// field stored.
std::string AfterPass(const SettingDescription& setting, std::string_view stored);

// What the setting's screen stores when value (CP437) is typed as its whole
// answer and the pass is completed. Characters its field does not take are
// refused, and so are numbers and rates longer than the field, since a cut
// number is another number; longer texts are cut, as typing stops at the
// field's end. The entries 16 to 18 take one character each here; that they
// form a set together is checked by GraphicsSetOf. Blanks at the end of a
// value for a field that pads are its padding, not typed characters.
StoredValue StoreValue(const SettingDescription& setting, std::string_view value);

// What check says of a value read from the file: nothing when a screen can
// leave the entry so (a pass left part-way with F1 or F10 included); else why
// no screen takes it, or what its screen stores once its field is left with
// Enter.
std::optional<StoredValue> ScreenFinding(const SettingDescription& setting, std::string_view value);

// Blank paper is printed from the top: the paper screen stores this start
// line together with the letterhead, and only stationery takes another.
inline constexpr std::string_view kBlankPaperStartLine = "0";
// Whether the letterhead and the start line form a pair the paper screen stores.
bool PaperFitsStartLine(const SettingsTable& table);

}  // namespace cnf
