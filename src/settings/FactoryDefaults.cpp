/*
 * Supplies the values a settings table holds before anyone has configured it. Entries 1 to
 * kEntryCount come from a fixed table in entry order, except the invoice's last line, which is
 * built at call time. FactoryDefault gives one entry, and SetFactoryDefaults fills a whole table
 * with it.
 */
#include <array>
#include <string_view>

#include "settings/SettingsSchema.h"
#include "settings/SettingsTable.h"

namespace cnf {
namespace {

// The last line of every invoice, is composed: 79 characters.
std::string DefaultLastLine() {
  // 12 + 20 underscores + 12 blanks + 15 + 20 underscores gives 79 characters: two signature
  // blanks with a gap between them.
  return "Sales Rep.: " + std::string(20, '_') + std::string(12, ' ') +
         "Customer Rep.: " + std::string(20, '_');
}

constexpr std::string_view kHowToLine2 = "To Insert Your Own Personal Data";
constexpr std::string_view kHowToLine3 = "In These Six Lines Of Text,";
constexpr std::string_view kHowToLine4 = "Use The 'RECONFIGURE' Selection";
constexpr std::string_view kHowToLine5 = "On The Main Menu. Then, After The Next";
constexpr std::string_view kHowToLine6 = "Menu Appears, Choose Menu Selection 'P'.";

// Entries 1 to 46 in order; the last line is composed above and left empty here.
// clang-format off
constexpr std::array<std::string_view, SettingsTable::kEntryCount> kDefaults = {
    "Sale Cat #1",                                 // 1
    "Sale Cat #2",                                 // 2
    "Sale Cat #3",                                 // 3
    "Sale Cat #4",                                 // 4
    "Sale Cat #5",                                 // 5
    "Sale Cat #6",                                 // 6
    "Sale Cat #7",                                 // 7
    "Sale Cat #8",                                 // 8
    "Sale Cat #9",                                 // 9
    "Sale Cat 10",                                 // 10
    "LABOR CHRGS",                                 // 11
    "0",                                           // 12
    "9999",                                        // 13
    "TRUE",                                        // 14
    "FALSE",                                       // 15
    "-",                                           // 16
    "|",                                           // 17
    "|",                                           // 18
    "1",                                           // 19
    "PAID - CASH",                                 // 20
    "PAID - CHECK",                                // 21
    "PAID - CREDIT CARD",                          // 22
    "PREPAID ORDER",                               // 23
    "COLLECT ON DELIVERY",                         // 24
    "NET CASH - 10 DAYS",                          // 25
    "NET CASH - 15 DAYS",                          // 26
    "NET CASH - 30 DAYS",                          // 27
    "DUE ON RECEIPT",                              // 28
    "SPECIAL PRE-ARRANGEMENT",                     // 29
    ".05",                                         // 30
    "TRUE",                                        // 31
    "0",                                           // 32
    "1",                                           // 33
    "",                                            // 34
    "YOUR COMPANY'S NAME & ADDRESS GOES HERE",     // 35
    kHowToLine2,                                   // 36
    kHowToLine3,                                   // 37
    kHowToLine4,                                   // 38
    kHowToLine5,                                   // 39
    kHowToLine6,                                   // 40
    "WE APPRECIATE YOUR BUSINESS",                 // 41
    kHowToLine2,                                   // 42
    kHowToLine3,                                   // 43
    kHowToLine4,                                   // 44
    kHowToLine5,                                   // 45
    kHowToLine6,                                   // 46
};
// clang-format on

}  // namespace

// Entry must lie in 1 to kEntryCount. It is used as a one-based index into kDefaults with no
// bounds check, so an entry outside that range indexes outside the array. For kLastLine the
// table's slot is never read, and the composed line is returned instead.
std::string FactoryDefault(int entry) {
  if (entry == setting::kLastLine) return DefaultLastLine();
  // The string_view is copied into an owned string, so the table never refers to these constants.
  return std::string(kDefaults[static_cast<std::size_t>(entry - 1)]);
}

// Overwrites every entry, so nothing of the table's earlier contents is left.
void SetFactoryDefaults(SettingsTable& table) {
  for (int entry = 1; entry <= SettingsTable::kEntryCount; ++entry) {
    table[entry] = FactoryDefault(entry);
  }
}

}  // namespace cnf
