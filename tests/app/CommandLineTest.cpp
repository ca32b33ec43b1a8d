/*
 * Checks how ParseArguments sorts argument lists. No arguments runs the screens, and a lone
 * --help, -h or --version asks for that. Unknown words, a second option and an upper-case
 * subcommand are usage errors. Subcommand words go to the subcommands, and so does -C when a
 * folder is missing or more words follow; -C followed only by folders runs the screens there.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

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
    // An empty folder or a trailing -C is not a plain run, so the subcommands get to report it.
    EXPECT_EQ(ParseArguments(args), CommandAction::kSubcommand) << "which names the problem";
  }
}

}  // namespace
}  // namespace cnf
