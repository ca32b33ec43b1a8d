#include <array>
#include <string_view>

#include "settings/SettingsTable.h"

namespace cnf {
namespace {

// Entry 34, the last line of every invoice, is composed: 79 characters.
std::string DefaultLastLine() {
  return "Sales Rep.: " + std::string(20, '_') + std::string(12, ' ') + "Customer Rep.: " +
         std::string(20, '_');
}

constexpr std::string_view kHowToLine2 = "To Insert Your Own Personal Data";
constexpr std::string_view kHowToLine3 = "In These Six Lines Of Text,";
constexpr std::string_view kHowToLine4 = "Use The 'RECONFIGURE' Selection";
constexpr std::string_view kHowToLine5 = "On The Main Menu. Then, After The Next";
constexpr std::string_view kHowToLine6 = "Menu Appears, Choose Menu Selection 'P'.";

// Entries 1 to 46; entry 34 is composed above and left empty here.
constexpr std::array<std::string_view, SettingsTable::kEntryCount> kDefaults = {
    "Sale Cat #1", "Sale Cat #2", "Sale Cat #3", "Sale Cat #4", "Sale Cat #5",
    "Sale Cat #6", "Sale Cat #7", "Sale Cat #8", "Sale Cat #9", "Sale Cat 10",
    "LABOR CHRGS",                                            // 11
    "0", "9999",                                              // 12, 13
    "TRUE", "FALSE",                                          // 14, 15
    "-", "|", "|",                                            // 16 to 18
    "1",                                                      // 19
    "PAID - CASH", "PAID - CHECK", "PAID - CREDIT CARD", "PREPAID ORDER",
    "COLLECT ON DELIVERY", "NET CASH - 10 DAYS", "NET CASH - 15 DAYS", "NET CASH - 30 DAYS",
    "DUE ON RECEIPT", "SPECIAL PRE-ARRANGEMENT",              // 20 to 29
    ".05",                                                    // 30
    "TRUE", "0", "1",                                         // 31 to 33
    "",                                                       // 34
    "YOUR COMPANY'S NAME & ADDRESS GOES HERE", kHowToLine2, kHowToLine3, kHowToLine4,
    kHowToLine5, kHowToLine6,                                 // 35 to 40
    "WE APPRECIATE YOUR BUSINESS", kHowToLine2, kHowToLine3, kHowToLine4, kHowToLine5,
    kHowToLine6,                                              // 41 to 46
};

}  // namespace

std::string FactoryDefault(int entry) {
  if (entry == 34) return DefaultLastLine();
  return std::string(kDefaults[static_cast<std::size_t>(entry - 1)]);
}

void SetFactoryDefaults(SettingsTable& table) {
  for (int entry = 1; entry <= SettingsTable::kEntryCount; ++entry) {
    table[entry] = FactoryDefault(entry);
  }
}

}  // namespace cnf
