#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace cnf {
namespace {

TEST(ParseArguments, OnlyHelpAndVersionAreKnown) {
  using Args = std::vector<std::string_view>;
  EXPECT_EQ(ParseArguments(Args{}), CommandAction::kRun);
  EXPECT_EQ(ParseArguments(Args{"--help"}), CommandAction::kHelp);
  EXPECT_EQ(ParseArguments(Args{"-h"}), CommandAction::kHelp);
  EXPECT_EQ(ParseArguments(Args{"--version"}), CommandAction::kVersion);
  EXPECT_EQ(ParseArguments(Args{"--verbose"}), CommandAction::kUsageError);
  EXPECT_EQ(ParseArguments(Args{""}), CommandAction::kUsageError);
  EXPECT_EQ(ParseArguments(Args{"--help", "--version"}), CommandAction::kUsageError);
  EXPECT_EQ(ParseArguments(Args{"QX.CNF"}), CommandAction::kUsageError);
}

TEST(ParseArguments, SubcommandsAndDashCGoToTheSubcommands) {
  using Args = std::vector<std::string_view>;
  for (const Args& args : {Args{"list"}, Args{"get", "--all"}, Args{"set"}, Args{"reset"},
                           Args{"check", "x"}, Args{"-C", "dir", "get", "copies"}, Args{"-C"}}) {
    EXPECT_EQ(ParseArguments(args), CommandAction::kSubcommand) << args[0];
  }
  EXPECT_EQ(ParseArguments(Args{"LIST"}), CommandAction::kUsageError);
  EXPECT_EQ(ParseArguments(Args{"--all"}), CommandAction::kUsageError);
}

TEST(ParseArguments, DashCAloneRunsTheScreensInThatFolder) {
  using Args = std::vector<std::string_view>;
  for (const Args& args : {Args{"-C", "shop"}, Args{"-C", "a", "-C", "b"}}) {
    EXPECT_EQ(ParseArguments(args), CommandAction::kRun) << args.size();
  }
  for (const Args& args : {Args{"-C", ""}, Args{"-C", "a", "-C"}}) {
    EXPECT_EQ(ParseArguments(args), CommandAction::kSubcommand) << "which names the problem";
  }
}

// Each -C is taken from the folder the ones before it named, as git and make do.
TEST(LeadingFolder, JoinsEachFolderToTheOnesBefore) {
  using Args = std::vector<std::string_view>;
  const struct {
    Args arguments;
    std::optional<std::size_t> used;
    std::string folder;
  } cases[] = {
      {{}, 0, ""},
      {{"list"}, 0, ""},
      {{"-C", "shop", "list"}, 2, "shop"},
      {{"-C", "a", "-C", "b"}, 4, "a/b"},
      {{"-C", "a/", "-C", "b/c", "get"}, 4, "a/b/c"},
      {{"-C", "a", "-C", "/srv/orvo"}, 4, "/srv/orvo"},
      {{"-C"}, std::nullopt, ""},
      {{"-C", "a", "-C", ""}, std::nullopt, ""},
  };
  for (const auto& c : cases) {
    std::string folder = "left over";
    const auto used = LeadingFolder(c.arguments, folder);
    EXPECT_EQ(used, c.used) << c.arguments.size();
    if (c.used) {
      EXPECT_EQ(folder, c.folder);
    }
  }
}

}  // namespace
}  // namespace cnf
