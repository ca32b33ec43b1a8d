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

// One entry and the rules its screen applies to what it stores.
struct SettingDescription {
  int entry = 0;
  std::string_view name;
  SettingForm form = SettingForm::kText;
  int width = 0;               // cells of the field; longer texts are cut; 0: chosen, not typed
  int typed = 0;               // CharacterClass set the field takes
  bool trimTrailing = false;   // stored without trailing blanks
  bool upperCase = false;      // letters a-z stored in upper case
  bool padded = false;         // stored blank-padded to the width
  std::string_view whenEmpty;  // what an empty answer stores (numbers, the rate)
  int least = 0, most = 0;     // numbers: the range accepted; most 0: whatever fits
  std::string_view whenZero;   // numbers: what a zero stores instead, when set
};

namespace schema_detail {
constexpr SettingDescription Text(int entry, std::string_view name, int width, bool trimTrailing,
                                  bool upperCase, bool padded) {
  return {
      entry, name, SettingForm::kText, width, kAllClasses, trimTrailing, upperCase, padded, {}, 0,
      0,     {}};
}
constexpr SettingDescription Number(int entry, std::string_view name, int width,
                                    std::string_view whenEmpty, int least, int most,
                                    bool padded = false, std::string_view whenZero = {}) {
  return {
      entry, name,    SettingForm::kNumber, width, kDigits, true, false, padded, whenEmpty, least,
      most,  whenZero};
}
constexpr SettingDescription Flag(int entry, std::string_view name) {
  return {entry, name, SettingForm::kFlag, 0, 0, false, false, false, {}, 0, 0, {}};
}
constexpr SettingDescription Character(int entry, std::string_view name) {
  return {entry, name, SettingForm::kCharacter, 1, kAllClasses, false, false, false, {}, 0, 0, {}};
}
}  // namespace schema_detail

// The 46 entries in entry order.
// clang-format off
inline constexpr std::array<SettingDescription, SettingsTable::kEntryCount> kSettingDescriptions = [] {
  using namespace schema_detail;
  return std::array<SettingDescription, SettingsTable::kEntryCount>{{
      Text(1, "category.1", 11, true, false, true),
      Text(2, "category.2", 11, true, false, true),
      Text(3, "category.3", 11, true, false, true),
      Text(4, "category.4", 11, true, false, true),
      Text(5, "category.5", 11, true, false, true),
      Text(6, "category.6", 11, true, false, true),
      Text(7, "category.7", 11, true, false, true),
      Text(8, "category.8", 11, true, false, true),
      Text(9, "category.9", 11, true, false, true),
      Text(10, "category.10", 11, true, false, true),
      Text(11, "category.11", 11, true, false, true),
      Number(12, "customer.start", 6, "0", 0, 0, true),
      Number(13, "invoice.start", 6, "0", 0, 0, true),
      Flag(14, "tax.labor"),
      Flag(15, "tax.shipping"),
      Character(16, "graphics.line"),
      Character(17, "graphics.left"),
      Character(18, "graphics.right"),
      Number(19, "copies", 1, "1", 0, 9, false, "1"),
      Text(20, "terms.1", 25, true, true, true),
      Text(21, "terms.2", 25, true, true, true),
      Text(22, "terms.3", 25, true, true, true),
      Text(23, "terms.4", 25, true, true, true),
      Text(24, "terms.5", 25, true, true, true),
      Text(25, "terms.6", 25, true, true, true),
      Text(26, "terms.7", 25, true, true, true),
      Text(27, "terms.8", 25, true, true, true),
      Text(28, "terms.9", 25, true, true, true),
      Text(29, "terms.10", 25, true, true, true),
      {30, "tax.rate", SettingForm::kTaxRate, 5, kDigits | kOtherPrintable, true, false,
       false, ".000", 0, 0, {}},
      Flag(31, "letterhead"),
      Number(32, "start-line", 2, "", 0, 15),
      Number(33, "envelope.tab", 2, "1", 1, 45),
      Text(34, "last-line", 79, true, false, false),
      Text(35, "heading.1", 50, false, false, false),
      Text(36, "heading.2", 50, false, false, false),
      Text(37, "heading.3", 50, false, false, false),
      Text(38, "heading.4", 50, false, false, false),
      Text(39, "heading.5", 50, false, false, false),
      Text(40, "heading.6", 50, false, false, false),
      Text(41, "footer.1", 50, false, false, false),
      Text(42, "footer.2", 50, false, false, false),
      Text(43, "footer.3", 50, false, false, false),
      Text(44, "footer.4", 50, false, false, false),
      Text(45, "footer.5", 50, false, false, false),
      Text(46, "footer.6", 50, false, false, false),
  }};
}();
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

// What a screen makes of a whole answer: the text it stores, what it changed
// on the way (cut, upper-cased, an empty answer replaced), or why it refuses.
struct StoredValue {
  std::optional<std::string> stored;  // nothing when refused
  std::string refusal;
  std::vector<std::string> changes;
};

// The text entry's screen stores when value (CP437) is its answer in full.
// Texts longer than the field are cut, as typing stops at the field's end;
// numbers and rates that do not fit are refused, since a cut number is another
// number. The entries 16 to 18 take one character each here; that they form a
// set together is checked by GraphicsSetOf.
StoredValue StoreValue(const SettingDescription& setting, std::string_view value);

}  // namespace cnf
