#include "e2e/TerminalSession.h"

#include <stdlib.h>
#include <sys/wait.h>

#include <fstream>
#include <regex>

namespace cnf::e2e {

namespace fs = std::filesystem;

std::string Describe(int status) {
  if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
  return "status " + std::to_string(status);
}

std::vector<std::string> FileLines(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void TerminalSession::SetUp() {
  std::string pattern = (fs::temp_directory_path() / "cnf-e2e-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  folder_ = pattern;
}

void TerminalSession::TearDown() {
  terminal_.reset();
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

PtyTerminal& TerminalSession::Start(const std::string& term, std::vector<std::string> environment,
                                    int rows, int columns) {
  PtyOptions options;
  options.rows = rows;
  options.columns = columns;
  options.program = CNF_BINARY;
  options.arguments = arguments_;
  options.folder = folder_.string();
  options.term = term;
  options.environment = std::move(environment);
  terminal_ = std::make_unique<PtyTerminal>(options);
  return *terminal_;
}

bool TerminalSession::MenuShown() const {
  const PtyTerminal& t = *terminal_;
  // Rows are drawn top to bottom and the cursor placed last: with the frame's
  // bottom row in place and the cursor at the prompt, the drawing is complete.
  return t.Text(4, 21, static_cast<int>(kTitle.size())) == kTitle &&
         t.Text(20, 22, static_cast<int>(kPrompt.size())) == kPrompt &&
         t.Text(25, 1, 19) == " F1 = Previous Menu" && t.Text(23, 77) != " " &&
         t.CursorRow() == 20 && t.CursorColumn() == 61;
}

::testing::AssertionResult TerminalSession::WaitForMenu() {
  if (terminal_->WaitUntil([this] { return MenuShown(); })) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "no main menu; the screen:\n" << terminal_->ScreenText();
}

::testing::AssertionResult TerminalSession::WaitForCategories() {
  const PtyTerminal& t = *terminal_;
  // The menu's frame is gone from the bottom rows and the cursor is back up in
  // the first field: the drawing is complete.
  if (terminal_->WaitUntil([&] {
        return t.Text(3, 25, static_cast<int>(kCategoriesTitle.size())) == kCategoriesTitle &&
               t.Text(23, 77) == " " && t.CursorRow() == 8 && t.CursorColumn() >= kCategoryColumn &&
               t.CursorVisible();
      })) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "no sales categories; the screen:\n" << t.ScreenText();
}

void TerminalSession::WriteStandInQx(fs::perms permissions) {
  const fs::path qx = folder_ / "QX";
  std::ofstream(qx) << "#!/bin/sh\ncp QX.CNF QX.SEEN\nexit 0\n";
  fs::permissions(qx, permissions);
}

::testing::AssertionResult TerminalSession::SaveAndStartQx(const std::string& f10,
                                                           std::vector<std::string>& entries) {
  WriteStandInQx(fs::perms::owner_all);
  terminal_->Send(f10);
  const auto status = terminal_->WaitExit();
  if (!status) {
    return ::testing::AssertionFailure() << "still running; the screen:\n"
                                         << terminal_->ScreenText();
  }
  if (Describe(*status) != "exit 0") {
    return ::testing::AssertionFailure() << "QX: " << Describe(*status) << "; the screen:\n"
                                         << terminal_->ScreenText();
  }
  entries = FileLines(folder_ / "QX.SEEN");
  if (entries.size() != 47) {
    return ::testing::AssertionFailure() << "QX was given " << entries.size() << " lines, not 47";
  }
  for (std::string& line : entries) {
    if (!line.ends_with('\r')) return ::testing::AssertionFailure() << "no CR LF: " << line;
    line.pop_back();
  }
  return ::testing::AssertionSuccess();
}

// Whether the last word the program sent on private mode n turned it on
// ("ESC [ ? a ; n h"; l or r leave it off or as saved).
bool ModeLeftOn(const std::string& output, int n) {
  static const std::regex sequence("\x1b\\[\\?([0-9;]+)([hlr])");
  const std::string number = std::to_string(n);
  bool on = false;
  for (std::sregex_iterator it(output.begin(), output.end(), sequence), end; it != end; ++it) {
    const std::string numbers = ";" + (*it)[1].str() + ";";
    if (numbers.find(";" + number + ";") != std::string::npos) on = (*it)[2] == "h";
  }
  return on;
}

void TerminalSession::ExpectTerminalRestored() const {
  const PtyTerminal& t = *terminal_;
  EXPECT_FALSE(t.AltScreen());
  EXPECT_TRUE(t.CursorVisible());
  // libvterm takes only the first mode of a sequence: read from the bytes.
  EXPECT_FALSE(ModeLeftOn(t.Output(), 1000)) << "mouse reports left on";
  const struct termios settings = t.Settings();
  EXPECT_NE(settings.c_lflag & ECHO, 0u);
  EXPECT_NE(settings.c_lflag & ICANON, 0u);
  EXPECT_NE(settings.c_lflag & ISIG, 0u);
}

}  // namespace cnf::e2e
