#include "settings/SettingsSchema.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace cnf {
namespace {

TEST(SettingsSchema, NamesAreUniqueAndEntriesRunInOrder) {
  std::set<std::string_view> names;
  for (int entry = 1; entry <= SettingsTable::kEntryCount; ++entry) {
    EXPECT_EQ(Describe(entry).entry, entry);
    EXPECT_TRUE(names.insert(Describe(entry).name).second) << Describe(entry).name;
    EXPECT_EQ(FindSetting(Describe(entry).name), &Describe(entry));
    EXPECT_EQ(FindSetting(std::to_string(entry)), &Describe(entry));
  }
  EXPECT_FALSE(names.contains(kGraphicsName)) << "graphics names the set, not an entry";
}

TEST(SettingsSchema, FindsNothingForUnknownNamesAndNumbers) {
  for (std::string_view name : {"", "0", "47", "07", "1x", "-1", "category", "Category.1",
                                "category.12", "terms.0", "graphics", "100"}) {
    EXPECT_EQ(FindSetting(name), nullptr) << name;
  }
}

TEST(SettingsSchema, FactoryDefaultsPassTheirOwnRulesUnchanged) {
  SettingsTable table;
  SetFactoryDefaults(table);
  for (int entry = 1; entry <= SettingsTable::kEntryCount; ++entry) {
    const StoredValue result = StoreValue(Describe(entry), table[entry]);
    ASSERT_TRUE(result.stored) << entry << ": " << result.refusal;
    EXPECT_TRUE(result.changes.empty()) << entry << ": " << result.changes.front();
  }
  ASSERT_NE(GraphicsSetOf(table), nullptr);
  EXPECT_EQ(GraphicsSetOf(table)->letter, 'F');
}

// What each form's screen stores for a whole answer, or that it refuses it.
struct StoreCase {
  int entry;
  std::string value;
  std::optional<std::string> stored;  // nothing: refused
  bool changed = false;               // a change the operator is told about
};

TEST(SettingsSchema, StoresAnswersAsTheirScreensDo) {
  const std::string pad6 = "     ";
  const StoreCase cases[] = {
      // Categories: cut to 11, trailing blanks dropped, padded back to 11.
      {1, "Food", "Food       "},
      {1, "Food & Drink", "Food & Drin", true},
      {1, "Food" + std::string(20, ' '), "Food       "},  // padding is not cut
      {11, "  Labor   ", "  Labor    "},
      {1, "", std::string(11, ' ')},
      {1, "Caf\x82", "Caf\x82       "},
      {1, "Tab\there", std::nullopt},
      {1, "Del\x7F", std::nullopt},
      // Terms: also upper-cased, padded to 25.
      {20, "net 30", "NET 30" + std::string(19, ' '), true},
      {20, "caf\x82", "CAF\x82" + std::string(21, ' '), true},
      {29, std::string(30, 'X'), std::string(25, 'X'), true},
      // Customer and invoice numbers: six digits, blank-padded; empty is 0.
      {12, "1000", "1000  "},
      {12, "", "0" + pad6, true},
      {13, "999999", "999999"},
      {13, "1000000", std::nullopt},
      {13, "-5", std::nullopt},
      {13, " 5", std::nullopt},
      // The blanks they are padded with are no typed characters: a padded
      // number as the file holds it is taken back as it is.
      {12, "1000  ", "1000  "},
      {13, "999999   ", "999999"},
      {12, "      ", "0" + pad6, true},
      {13, "1e3", std::nullopt},
      // Copies: one digit; none at all means one.
      {19, "3", "3"},
      {19, "0", "1", true},
      {19, "", "1", true},
      {19, "10", std::nullopt},
      // Start line 0 to 15, empty kept empty; envelope tab 1 to 45, empty is 1.
      {32, "15", "15"},
      {32, "07", "07"},
      {32, "16", std::nullopt},
      {32, "", ""},
      {33, "45", "45"},
      {33, "1", "1"},
      {33, "46", std::nullopt},
      {33, "0", std::nullopt},
      {33, "00", std::nullopt},
      {33, "", "1", true},
      // Flags: either case in, upper case out.
      {14, "TRUE", "TRUE"},
      {15, "false", "FALSE"},
      {31, "yes", std::nullopt},
      {31, "", std::nullopt},
      // The tax rate: five characters, no letters, at most .999; empty is .000.
      {30, ".0625", ".0625"},
      {30, ".999", ".999"},
      {30, ".9991", std::nullopt},
      {30, "1", std::nullopt},
      {30, "-.05", "-.05"},
      {30, "", ".000", true},
      {30, ".06255", std::nullopt},
      {30, "5%", std::nullopt},
      {30, "%5", "%5"},
      {30, ".05x", std::nullopt},
      {30, ". 05", std::nullopt},
      // The last line: 79, trailing blanks dropped, leading kept.
      {34, "  Thank you  ", "  Thank you"},
      {34, std::string(80, '_'), std::string(79, '_'), true},
      // Heading and footer lines: 50, blanks kept.
      {35, "ACME  ", "ACME  "},
      {46, std::string(51, '*'), std::string(50, '*'), true},
      // Graphics characters one at a time.
      {16, "\xC4", "\xC4"},
      {17, "", std::nullopt},
      {18, "||", std::nullopt},
  };
  for (const StoreCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.entry) + " \"" + c.value + "\"");
    const StoredValue result = StoreValue(Describe(c.entry), c.value);
    EXPECT_EQ(result.stored, c.stored) << result.refusal;
    if (c.stored) {
      EXPECT_EQ(!result.changes.empty(), c.changed);
    } else {
      EXPECT_FALSE(result.refusal.empty());
    }
  }
}

TEST(SettingsSchema, RefusalsSayWhy) {
  EXPECT_EQ(StoreValue(Describe(33), "46").refusal, "must be 1 to 45");
  EXPECT_EQ(StoreValue(Describe(12), "12x").refusal, "\"x\" cannot be typed here (only digits)");
  EXPECT_EQ(StoreValue(Describe(12), "1234567").refusal, "takes at most 6 digits");
  EXPECT_EQ(StoreValue(Describe(1), "a\tb").refusal,
            "the character 9 cannot be typed here (no control characters)");
  EXPECT_EQ(StoreValue(Describe(14), "ja").refusal, "must be TRUE or FALSE");
}

TEST(GraphicsSets, ReadAndWriteTheThreeEntriesTogether) {
  SettingsTable table;
  SetFactoryDefaults(table);
  for (const GraphicsSet& set : kGraphicsSets) {
    StoreGraphicsSet(table, set);
    ASSERT_EQ(GraphicsSetOf(table), &set);
    EXPECT_EQ(FindGraphicsSet(std::string{set.letter}), &set);
    EXPECT_EQ(FindGraphicsSet(std::string{static_cast<char>(set.letter - 'A' + 'a')}), &set);
  }
  EXPECT_EQ(table[16], "-");
  EXPECT_EQ(table[17], "|");
  table[18] = "/";
  EXPECT_EQ(GraphicsSetOf(table), nullptr) << "a mixed set is no set";
  EXPECT_EQ(FindGraphicsSet("G"), nullptr);
  EXPECT_EQ(FindGraphicsSet("AB"), nullptr);
  EXPECT_EQ(FindGraphicsSet(""), nullptr);
}

}  // namespace
}  // namespace cnf
