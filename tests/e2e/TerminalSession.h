#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "e2e/PtyTerminal.h"

namespace cnf::e2e {

inline const std::string kTitle = " C O N F I G U R E   O R V O   M A X I ";
inline const std::string kPrompt = " Enter '1st LETTER' Of Your Selection: ";
inline const std::string kCategoriesTitle = " RENAME ALL SALES CATEGORIES ";
inline constexpr int kCategoryColumn = 54;  // entry n is edited on row n + 7

// Keys as xterm sends them.
inline const std::string kF1 = "\x1bOP";
inline const std::string kF10 = "\x1b[21~";
inline const std::string kHome = "\x1bOH";
inline const std::string kLeft = "\x1bOD";
inline const std::string kInsert = "\x1b[2~";
inline const std::string kCtrlEnd = "\x1b[1;5F";
inline const std::string kAltOne = "\0331";   // ESC 1
inline const std::string kAltZero = "\0330";  // ESC 0

// Whether the last word the program sent on private mode n turned it on.
bool ModeLeftOn(const std::string& output, int n);
// "exit 0", "signal 15": a wait status as a test failure shows it.
std::string Describe(int status);
// The lines of a file cut at LF, each with its CR if it had one.
std::vector<std::string> FileLines(const std::filesystem::path& path);

// Each test runs the binary in a fresh folder of its own.
class TerminalSession : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  PtyTerminal& Start(const std::string& term = "xterm-256color",
                     std::vector<std::string> environment = {}, int rows = 25, int columns = 80);

  // The main menu is up and waits for a letter at the end of its prompt.
  bool MenuShown() const;
  ::testing::AssertionResult WaitForMenu();
  // The sales categories screen is up and its first field is being edited.
  ::testing::AssertionResult WaitForCategories();

  // A stand-in for the invoicing program: it keeps the settings file it found as QX.SEEN.
  void WriteStandInQx(std::filesystem::perms permissions);
  // Sends f10 at the main menu and waits for the stand-in QX to end well;
  // entries then holds the settings it was given, [n] being entry n.
  ::testing::AssertionResult SaveAndStartQx(const std::string& f10,
                                            std::vector<std::string>& entries);

  // Left as found: the normal screen, a visible cursor, no mouse reports, echo
  // and line input.
  void ExpectTerminalRestored() const;

  std::filesystem::path folder_;
  std::vector<std::string> arguments_;  // given to the binary by Start
  std::unique_ptr<PtyTerminal> terminal_;
};

}  // namespace cnf::e2e
