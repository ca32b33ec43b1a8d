/*
 * Tests the erase-data-files routine by running it on a TestProgram with a scripted key list
 * inside a temporary folder, then checking which files remain, what row 20 reads, and the bell and
 * tone counts. Parameterised cases walk the warning, choice and confirmation paths. Separate tests
 * cover a missing file, exact names in the current folder only, a deletion the system refuses, a
 * write-protected file and the drawn screens. The refused case runs in a child process forked by
 * EXPECT_EXIT, which reads the child's report from stderr.
 */
#include "editors/EraseDataFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include <gtest/gtest.h>

#include "support/TempFolder.h"
#include "support/TestProgram.h"

namespace cnf {
namespace {

using test::FolderListing;
using test::Keys;
using test::TempFolder;
using test::TestProgram;
using test::WriteBytes;

// Pressed after a result message so the routine can finish; the cases that end on a message count
// on it being read for ScriptDone to hold.
const Key kAnyKey = key::FunctionKey(2);

// Row 20 as it must read: blanks with text from column on.
std::string RowWith(int column, const std::string& text) {
  // Column is 1-based: RowWith(26, " CUSTOMER.DTA HAS BEEN DELETED ") writes the 31 characters at
  // indices 25 to 55, which are columns 26 to 56.
  std::string row(80, ' ');
  row.replace(static_cast<std::size_t>(column - 1), text.size(), text);
  return row;
}

// One scripted path through the routine; bells and tones are separate console counters, and each
// is checked exactly.
struct EraseCase {
  const char* name;
  std::vector<Key> keys;
  std::string filesAfter;  // both data files exist before
  std::string row20;       // empty: not checked
  int bells;
  int tones;
};

void PrintTo(const EraseCase& c, std::ostream* os) { *os << c.name; }

class ErasePaths : public ::testing::TestWithParam<EraseCase> {};

// Each case starts with both data files and QX.CNF present, so the listing shows exactly what the
// keys removed.
TEST_P(ErasePaths, DeletesOnlyAfterYes) {
  const EraseCase& c = GetParam();
  TempFolder folder;
  WriteBytes("CUSTOMER.DTA", "customers");
  WriteBytes("INVOICE.DTA", "invoices");
  WriteBytes("QX.CNF", "settings");
  TestProgram t(c.keys);
  EraseDataFiles(t.program);
  EXPECT_TRUE(t.console.ScriptDone()) << "every key of the script is read, no more";
  EXPECT_EQ(FolderListing(), c.filesAfter);
  if (!c.row20.empty()) {
    EXPECT_EQ(t.Row(20), c.row20);
  }
  EXPECT_EQ(t.console.Bells(), c.bells);
  EXPECT_EQ(t.console.Tones(), c.tones);
  // Compared with a freshly built TestProgram: no path through the routine may change the
  // settings.
  EXPECT_EQ(t.settings(), TestProgram().settings());
}

// FolderListing gives sorted names, one per line; QX.CNF appears in every expected listing, so no
// path deletes it.
const std::string kBoth = "CUSTOMER.DTA\nINVOICE.DTA\nQX.CNF\n";

// Letters are typed in either case (cCy, IY) and give the same result. A successful deletion rings
// one bell, while Enter refused at the confirmation sounds one tone.
INSTANTIATE_TEST_SUITE_P(
    Keys, ErasePaths,
    ::testing::Values(
        EraseCase{"QuitAtTheWarning", Keys().Type("q"), kBoth, "", 0, 0},
        EraseCase{"QuitAtTheChoice", Keys().Press(key::Esc).Type("q"), kBoth, "", 0, 0},
        EraseCase{"CustomerDeleted", Keys().Type("cCy").Press(kAnyKey), "INVOICE.DTA\nQX.CNF\n",
                  RowWith(26, " CUSTOMER.DTA HAS BEEN DELETED "), 1, 0},
        EraseCase{"InvoiceDeleted", Keys().Press(key::F10).Type("IY").Press(key::Esc),
                  "CUSTOMER.DTA\nQX.CNF\n", RowWith(26, " INVOICE.DTA HAS BEEN DELETED "), 1, 0},
        EraseCase{"EscAtTheConfirmationKeepsTheFile", Keys().Type("ci").Press(key::Esc), kBoth,
                  RowWith(27, " Once Erased - Gone Forever "), 0, 0},
        EraseCase{"NoAtTheConfirmation", Keys().Type("cin"), kBoth, "", 0, 0},
        EraseCase{"EnterRefusedAtTheConfirmation", Keys().Type("cc").Press(key::Enter).Type("n"),
                  kBoth, "", 0, 1},
        EraseCase{"NoFileChosenThenYes",
                  Keys().Press(key::F1).Press(key::Esc).Type("y").Press(kAnyKey), kBoth,
                  RowWith(32, " NO SUCH FILE -  "), 0, 1}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(EraseDataFiles, MissingFileIsReported) {
  TempFolder folder;
  WriteBytes("INVOICE.DTA", "invoices");
  TestProgram t(Keys().Type("cCY").Press(kAnyKey));
  EraseDataFiles(t.program);
  EXPECT_TRUE(t.console.ScriptDone());
  EXPECT_EQ(t.Row(20), RowWith(26, " NO SUCH FILE - CUSTOMER.DTA "));
  EXPECT_EQ(t.Attr(20, 27), colour::kPrompt.Attribute());
  EXPECT_EQ(t.console.Tones(), 1);
  EXPECT_EQ(FolderListing(), "INVOICE.DTA\n");
}

TEST(EraseDataFiles, OnlyTheExactNameInTheCurrentFolderIsDeleted) {
  TempFolder folder;
  std::filesystem::create_directory("sub");
  WriteBytes("sub/CUSTOMER.DTA", "other");
  WriteBytes("customer.dta", "lower case");
  TestProgram t(Keys().Type("cCY").Press(kAnyKey));
  EraseDataFiles(t.program);
  EXPECT_EQ(t.Row(20), RowWith(26, " NO SUCH FILE - CUSTOMER.DTA "));
  EXPECT_EQ(FolderListing(), "customer.dta\nsub\n");
  EXPECT_TRUE(std::filesystem::exists("sub/CUSTOMER.DTA"));
}

// Runs the deletion where the system refuses it (a folder the user cannot
// write) and reports row 20 and the sounds on stderr for the parent to match.
[[noreturn]] void EraseInReadOnlyFolder() {
  ::chmod(".", 0555);
  // Root can delete in a read-only folder, so the child drops to uid and gid 65534, group first
  // because setgid fails once the uid is gone. Exit code 2 makes ExitedWithCode(0) fail.
  if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(2);
  TestProgram t(Keys().Type("cCy").Press(kAnyKey));
  EraseDataFiles(t.program);
  // Row 20 goes between brackets so the parent's pattern can count its blanks exactly.
  std::fprintf(stderr, "[%s] tones=%d bells=%d done=%d\n", t.Row(20).c_str(), t.console.Tones(),
               t.console.Bells(), t.console.ScriptDone() ? 1 : 0);
  std::fflush(stderr);
  std::_Exit(0);
}

TEST(EraseDataFilesDeathTest, RefusedDeletionIsReportedAndTheFileStays) {
  TempFolder folder;
  WriteBytes("CUSTOMER.DTA", "customers");
  // 23 blanks, then the centred 35-character line from column 24.
  EXPECT_EXIT(EraseInReadOnlyFolder(), ::testing::ExitedWithCode(0),
              "\\[ {24}CUSTOMER\\.DTA COULD NOT BE DELETED {23}\\] tones=1 bells=0 done=1");
  // The child's chmod changed the real folder, so its mode is put back after this check; otherwise
  // TempFolder could not remove it.
  EXPECT_TRUE(std::filesystem::exists("CUSTOMER.DTA"));
  ::chmod(".", 0755);
}

TEST(EraseDataFiles, WriteProtectedFileStays) {
  TempFolder folder;
  WriteBytes("CUSTOMER.DTA", "customers");
  ::chmod("CUSTOMER.DTA", 0444);
  // Unlinking needs only a writable folder, so the file staying shows that the routine itself
  // declines a file without write permission.
  TestProgram t(Keys().Type("cCy").Press(kAnyKey));
  EraseDataFiles(t.program);
  EXPECT_TRUE(t.console.ScriptDone());
  EXPECT_EQ(t.Row(20), RowWith(25, "CUSTOMER.DTA COULD NOT BE DELETED"));
  EXPECT_EQ(t.console.Tones(), 1);
  EXPECT_EQ(FolderListing(), "CUSTOMER.DTA\n");
}

TEST(EraseDataFiles, DrawsTheWarningAndTheChoiceScreens) {
  TempFolder folder;
  TestProgram warning;
  // With no keys, the first read throws ScriptEnded, which leaves the warning screen drawn for the
  // checks that follow.
  EXPECT_THROW(EraseDataFiles(warning.program), MemoryConsole::ScriptEnded);
  EXPECT_EQ(warning.Text(2, 26, 31), "\xC9" + std::string(29, '\xCD') + "\xBB");
  EXPECT_EQ(warning.Text(3, 28, 27), " ERASE EXISTING DATA FILES ");
  EXPECT_EQ(warning.Text(7, 9, 64),
            "CAUTION: CARELESS USE OF THIS ROUTINE CAN DELETE IMPORTANT FILES");
  EXPECT_EQ(warning.Text(12, 9, 64),
            "files we included with QX,  or you might use this routine at the");
  EXPECT_EQ(warning.Text(16, 9, 64),
            "and Empty data file when 'QX' is run again.  USE WITH CAUTION!! ");
  EXPECT_EQ(warning.Attr(9, 9), colour::kExplanation.Attribute());
  EXPECT_EQ(warning.Attr(16, 72), colour::kExplanation.Attribute());
  // The prompt starts at column 28 and is 25 characters long, which puts the cursor at 53.
  EXPECT_EQ(warning.Text(18, 28, 25), "Continue Or Quit? (C/Q): ");
  EXPECT_EQ(warning.Attr(18, 28), colour::kPrompt.Attribute());
  EXPECT_EQ(warning.Attr(1, 1), colour::kScreen.Attribute());
  EXPECT_EQ(warning.Row(25), std::string(80, ' ')) << "no footer";
  EXPECT_EQ(warning.console.CursorState().column, 53) << "the answer is echoed after the prompt";

  TestProgram choice(Keys().Type("ci"));
  EXPECT_THROW(EraseDataFiles(choice.program), MemoryConsole::ScriptEnded);
  EXPECT_EQ(choice.Text(6, 21, 40), "\xC9" + std::string(38, '\xCD') + "\xBB");
  EXPECT_EQ(choice.Text(8, 24, 35), "CUSTOMER DATA FILE - 'CUSTOMER.DTA'");
  EXPECT_EQ(choice.Text(10, 24, 34), "INVOICE DATA FILE -- 'INVOICE.DTA'");
  EXPECT_EQ(choice.Text(12, 26, 29), "QUIT -- DON'T DELETE ANYTHING");
  EXPECT_EQ(choice.Attr(10, 24), colour::kExplanation.Attribute());
  EXPECT_EQ(choice.Text(14, 27, 29), "Delete Which File? (C/I/Q): I");
  EXPECT_EQ(choice.Text(18, 20, 42), "DELETE INVOICE.DTA - Are You Sure? (Y/N): ");
  EXPECT_EQ(choice.Attr(18, 20), colour::kPrompt.Attribute());
  EXPECT_EQ(choice.console.CursorState().row, 18);
  // 20 + 42: the cursor waits right after the 42-character confirmation prompt.
  EXPECT_EQ(choice.console.CursorState().column, 62);
}

}  // namespace
}  // namespace cnf
