/*
 * Fills a table with its factory defaults and checks sample entries against fixed strings, the
 * length of entry 34, and that two runs of entries hold the same values.
 */
#include "settings/SettingsTable.h"

#include <gtest/gtest.h>

namespace cnf {
namespace {

TEST(FactoryDefaults, HoldTheDocumentedValues) {
  SettingsTable table;
  SetFactoryDefaults(table);
  EXPECT_EQ(table[1], "Sale Cat #1");
  EXPECT_EQ(table[10], "Sale Cat 10");
  EXPECT_EQ(table[11], "LABOR CHRGS");
  EXPECT_EQ(table[13], "9999");
  EXPECT_EQ(table[15], "FALSE");
  EXPECT_EQ(table[17], "|");
  EXPECT_EQ(table[29], "SPECIAL PRE-ARRANGEMENT");
  EXPECT_EQ(table[30], ".05");
  EXPECT_EQ(table[33], "1");
  EXPECT_EQ(table[35], "YOUR COMPANY'S NAME & ADDRESS GOES HERE");
  EXPECT_EQ(table[46], "Menu Appears, Choose Menu Selection 'P'.");
  EXPECT_EQ(table[34],
            "Sales Rep.: ____________________            Customer Rep.: ____________________");
  EXPECT_EQ(table[34].size(), 79u);
  // Each of entries 36 through 40 must equal the entry six above it, so 36 pairs with 42 and 40
  // with 46.
  for (int entry = 36; entry <= 40; ++entry) EXPECT_EQ(table[entry], table[entry + 6]) << entry;
}

}  // namespace
}  // namespace cnf
