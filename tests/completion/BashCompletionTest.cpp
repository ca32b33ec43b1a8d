// The bash completion made at build time, run by bash itself.
#include "support/BashCompletion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "settings/SettingsSchema.h"
#include "support/TempFolder.h"

namespace cnf {
namespace {

using Words = std::vector<std::string>;

// Completes the line under bash and drops a final word "registered"; when that word is absent a
// marker is appended instead, so every comparison fails with a readable reason.
Words Offered(const std::string& line, const std::string& wordBreaks = {}) {
  Words offered = test::Complete(CNF_COMPLETION, line, wordBreaks);
  if (!offered.empty() && offered.back() == "registered") {
    offered.pop_back();
  } else {
    offered.push_back("(not registered for cnf-qx21)");
  }
  return offered;
}

TEST(BashCompletion, OffersWhatEachPlaceTakes) {
  test::TempFolder folder;
  // These are made inside the temporary folder, so -C sh must offer the folder shops and skip the
  // plain file shoes, since -C takes folders only.
  std::filesystem::create_directories("shops/east");
  std::ofstream("shoes");
  const struct {
    std::string line;
    Words offered;
  } cases[] = {
      {"cnf-qx21 ", {"-C", "list", "get", "set", "reset", "check", "--help", "--version"}},
      {"cnf-qx21 -C sh", {"shops"}},  // folders only
      {"cnf-qx21 -C shops ", {"-C", "list", "get", "set", "reset", "check"}},
      {"cnf-qx21 -C shops -C shops/", {"shops/east"}},
      {"cnf-qx21 -C shops g", {"get"}},
      {"cnf-qx21 get ta", {"tax.labor", "tax.shipping", "tax.rate"}},
      {"cnf-qx21 get gr", {"graphics.line", "graphics.left", "graphics.right", "graphics"}},
      {"cnf-qx21 get -", {"--all"}},
      {"cnf-qx21 get copies -", {}},
      {"cnf-qx21 get --all ", {}},
      {"cnf-qx21 set tax.l", {"tax.labor="}},
      {"cnf-qx21 set copies=2 tax.labor=", {"TRUE", "FALSE"}},
      {"cnf-qx21 -C shops set letterhead=F", {"FALSE"}},
      {"cnf-qx21 set graphics=", {"A", "B", "C", "D", "E", "F"}},
      {"cnf-qx21 set heading.1=", {}},
      {"cnf-qx21 set -", {"--dry-run"}},
      {"cnf-qx21 -C shops set copies=2 --d", {"--dry-run"}},
      {"cnf-qx21 set --dry-run -", {}},
      {"cnf-qx21 set --dry-run cop", {"copies="}},
      {"cnf-qx21 reset ", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Offered(c.line), c.offered) << c.line;
}

// Without '=' among bash's word breaks the whole NAME=VALUE word is replaced.
TEST(BashCompletion, ValuesFitTheWordBashReplaces) {
  // With these word breaks the whole word tax.shipping=T is replaced, so the offered value comes
  // back with its name in front.
  EXPECT_EQ(Offered("cnf-qx21 set tax.shipping=T", " \t\n\"'><;|&("), Words{"tax.shipping=TRUE"});
}

// Every name the program takes is offered, to get and to set.
TEST(BashCompletion, KnowsEverySetting) {
  // Each full name is a prefix of itself, so get must offer the name, and set must offer it with
  // '=' appended, ready for a value.
  for (const SettingDescription& setting : kSettingDescriptions) {
    const std::string name(setting.name);
    const Words got = Offered("cnf-qx21 get " + name);
    EXPECT_NE(std::find(got.begin(), got.end(), name), got.end()) << name;
    const Words set = Offered("cnf-qx21 set " + name);
    EXPECT_NE(std::find(set.begin(), set.end(), name + "="), set.end()) << name;
  }
}

}  // namespace
}  // namespace cnf
