/*
 * Checks the printable settings listing and the menu selection that prints it. SettingsListingPage
 * turns a SettingsTable and a date string into one page of LF-ended lines closed by a lone form
 * feed; the tests split that page with Lines and compare chosen lines with fixed text.
 * PrintSettingsList runs on a TestProgram whose console replays scripted keys and whose platform
 * records each page sent to the printer. The platform can also run a whilePrinting hook that
 * watches the screen mid-print, or fail the print through printError. The tests then read screen
 * text, attributes, tones and the settings table to see what the operator saw and that no edit was
 * lost.
 */
#include "app/SettingsListing.h"

#include <gtest/gtest.h>

#include "console/ScreenPrimitives.h"
#include "support/TestProgram.h"

namespace cnf {
namespace {

using test::Keys;
using test::TestProgram;

// The page's lines: each ended by LF but the last, the form feed, which has
// nothing after it; fails the test when the page is shaped otherwise.
std::vector<std::string> Lines(const std::string& page) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Each pass takes the text from start up to the next LF and moves start past it; for "a\nb\n\f"
  // the loop yields "a" and "b" and leaves start at the form feed.
  for (std::size_t end; (end = page.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(page.substr(start, end - start));
  }
  // Whatever follows the last LF becomes the final line, so a page ending in LF would give an
  // empty last line and fail the form-feed check below.
  lines.push_back(page.substr(start));
  EXPECT_EQ(lines.back(), "\f") << "the page must end in a lone form feed";
  // The listing uses bare LF line ends, so a CR anywhere fails.
  for (const auto& line : lines) {
    EXPECT_EQ(line.find('\r'), std::string::npos) << "CR in: " << line;
  }
  return lines;
}

// A fresh table set to factory defaults, the baseline that the listing tests print or edit.
SettingsTable FactorySettings() {
  SettingsTable settings;
  SetFactoryDefaults(settings);
  return settings;
}

// Spot-checks 25 of the page's lines; lines not named in the table are not compared.
TEST(SettingsListingPage, FactoryDefaultsPage) {
  const auto lines = Lines(SettingsListingPage(FactorySettings(), "07-04-2026"));
  // 63 text lines plus the closing form feed.
  ASSERT_EQ(lines.size(), 64u);
  const std::string rule = "     " + std::string(70, '-');
  const std::pair<int, std::string> expected[] = {
      {1, ""},
      {3, ""},
      {4, "         LIST OF CURRENT DEFAULT SETTINGS FOR ORVO-MAXI    07-04-2026"},
      {5, ""},
      {6, rule},
      {7, "     NAME OF SETTING                         :     CURRENT SETTING"},
      {8, rule},
      {9, "     SALE CATEGORY #1 .......................: Sale Cat #1"},
      {19, "     SALE CATEGORY #11 ......................: LABOR CHRGS"},
      {20, ""},
      {21, "     STARTING CUSTOMER ID NUMBER ............: 0"},
      {22, "     STARTING INVOICE ID NUMBER .............: 9999"},
      {23, "     COPIES OF PRINTED INVOICES .............: 1"},
      {25, "     SALES TAX PERCENTAGE RATE ..............: .05"},
      {26, "     SALES TAX ON LABOR  (True/False) .......: TRUE"},
      {27, "     SALES TAX ON SHIPPING (True/False)......: FALSE"},
      {29, "     HORIZONTAL LINE CHARACTER ..............: -"},
      {42, "     TERMS & CONDITIONS #10 .................: SPECIAL PRE-ARRANGEMENT"},
      {46, "     TAB POSITION - FOR WINDOW ENVELOPES ....: 1"},
      {48, "                  *** LAST LINE TO BE PRINTED ON INVOICE ***"},
      {49, "Sales Rep.: ____________________            Customer Rep.: ____________________"},
      {51, "     HEADING LINE #1 ....: YOUR COMPANY'S NAME & ADDRESS GOES HERE"},
      {58, "     FOOTER LINE #1 .....: WE APPRECIATE YOUR BUSINESS"},
      {63, "     FOOTER LINE #6 .....: Menu Appears, Choose Menu Selection 'P'."},
      {64, "\f"},
  };
  // The table numbers lines from 1, so line n is lines[n - 1].
  for (const auto& [number, text] : expected) {
    EXPECT_EQ(lines[static_cast<std::size_t>(number - 1)], text) << "line " << number;
  }
  EXPECT_EQ(lines[3].size(), 69u);
  EXPECT_EQ(lines[8].size(), 58u);
  EXPECT_EQ(lines[48].size(), 79u);
}

// Each edited entry lands on a known line, so each expectation shows how that line trims, or
// keeps, blanks around its value.
TEST(SettingsListingPage, TrimsOnlyWhereTheLineSaysSo) {
  SettingsTable settings = FactorySettings();
  settings[3] = "Cat  Three  ";  // category names lose trailing blanks only
  settings[12] = "  42  ";       // starting numbers lose leading blanks only
  settings[14] = "TRUE ";
  settings[19] = " 2 ";  // the rest stay as held
  settings[20] = " PAID ";
  settings[16] = "\xCD";  // CP437 bytes go out unchanged
  settings[34] = "";
  settings[40] = "";
  const auto lines = Lines(SettingsListingPage(settings, "12-31-1999"));
  ASSERT_EQ(lines.size(), 64u);
  EXPECT_EQ(lines[10], "     SALE CATEGORY #3 .......................: Cat  Three");
  EXPECT_EQ(lines[20], "     STARTING CUSTOMER ID NUMBER ............: 42  ");
  EXPECT_EQ(lines[25], "     SALES TAX ON LABOR  (True/False) .......: TRUE");
  EXPECT_EQ(lines[22], "     COPIES OF PRINTED INVOICES .............:  2 ");
  EXPECT_EQ(lines[32], "     TERMS & CONDITIONS #1 ..................:  PAID ");
  EXPECT_EQ(lines[28], "     HORIZONTAL LINE CHARACTER ..............: \xCD");
  EXPECT_EQ(lines[48], "");
  EXPECT_EQ(lines[55], "     HEADING LINE #6 ....: ");
}

// For every answer to the ready prompt, printable or not, exactly one page goes to the printer,
// and it holds the table as edited in memory. The leading x in each script is refused with a tone
// before the real answer arrives.
TEST(PrintSettingsList, EveryAnswerPrintsTheCurrentSettings) {
  const std::vector<Key> answers = {Key('Y'), Key('n'), key::Enter, key::Esc, key::F1, key::F10};
  for (const auto& answer : answers) {
    SCOPED_TRACE(testing::PrintToString(answer));
    TestProgram t(Keys().Type("x").Press(answer));
    t.settings()[1] = "Edited";
    // Text placed on row 9 before the call must still be there afterwards, which shows the prompt
    // is drawn over the menu rather than clearing the screen.
    PrintAt(t.console, 9, 7, 7, "MENU LINE");
    PrintSettingsList(t.program);
    EXPECT_TRUE(t.console.ScriptDone());
    ASSERT_EQ(t.platform.pages.size(), 1u);
    // Compared with a page built directly from the same table, so a difference can only come from
    // what PrintSettingsList passes to the formatter.
    EXPECT_EQ(t.platform.pages[0], SettingsListingPage(t.settings(), "12-12-2026"));
    EXPECT_NE(t.platform.pages[0].find("Edited\n"), std::string::npos);
    EXPECT_EQ(t.console.Tones(), 2) << "the attention tone and the refused x";
    EXPECT_EQ(t.Text(20, 22, 38), " HIT 'ENTER' WHEN PRINTER IS READY... ");
    EXPECT_EQ(t.Attr(20, 22), 0x0F);
    EXPECT_EQ(t.Attr(19, 17), 79);
    EXPECT_EQ(t.Text(9, 7, 9), "MENU LINE") << "the menu stays on the screen";
    EXPECT_EQ(t.Row(22).find("PRINTING"), std::string::npos) << "the note goes with the print";
  }
}

// The whilePrinting hook samples rows 20 and 22 mid-print and polls cancelRequested up to ten
// times. The first poll sees x, which is dropped; the second sees Esc, so asked ends at 2 and the
// hook returns the cancel reason as a print failure. F1 then dismisses the failure notice.
TEST(PrintSettingsList, WhilePrintingTheAnswerAndAnEscNoteShowAndOnlyEscCancels) {
  TestProgram t(Keys().Press(key::Enter).Type("x").Press(key::Esc).Press(key::F1));
  t.settings()[13] = "1200";
  const SettingsTable before = t.settings();
  // A dotted row in attribute 0x1F under the note lets the test check that row 22 gets back both
  // its text and its attribute once printing ends.
  PrintAt(t.console, 22, 4, 0x1F, std::string(73, '.'));
  std::string answerRow, noteRow;
  int asked = 0;
  t.platform.whilePrinting = [&](const std::function<bool()>& cancelRequested) {
    answerRow = t.Row(20);
    noteRow = t.Row(22);
    std::optional<std::string> reason;
    while (!reason && ++asked <= 10) {
      if (cancelRequested()) reason = "Printing was cancelled with Esc.";
    }
    return reason;
  };
  PrintSettingsList(t.program);

  EXPECT_TRUE(t.console.ScriptDone());
  EXPECT_EQ(asked, 2) << "x is dropped, Esc cancels";
  EXPECT_NE(answerRow.find("PRINTER IS READY... Y"), std::string::npos) << answerRow;
  EXPECT_EQ(noteRow.substr(23, 34), " PRINTING - PRESS 'Esc' TO CANCEL ") << noteRow;
  EXPECT_EQ(t.Row(22).substr(3, 73), std::string(73, '.')) << "the note is gone again";
  EXPECT_EQ(t.Attr(22, 30), 0x1F);
  EXPECT_EQ(t.Text(8, 26, 31), " THE LIST COULD NOT BE PRINTED ");
  EXPECT_NE(t.Row(9).find("Printing was cancelled with Esc."), std::string::npos);
  EXPECT_EQ(t.settings(), before);
}

// Each reason is set as printError, so the print fails after the page is recorded. The long reason
// is 73 characters; only its first 66 are shown, centred on row 9, and nothing wraps onto row 10.
TEST(PrintSettingsList, PrinterFailureIsShownUntilAKeyAndEditsAreKept) {
  const std::string noPrinter = "lp: Error - no default destination available.";
  const std::string longReason = std::string(66, 'r') + "CUT OFF";
  for (const auto& reason : {noPrinter, longReason}) {
    // y answers the ready prompt, and F2 is the single key that dismisses the failure notice.
    TestProgram t(Keys().Type("y").Press(key::FunctionKey(2)));
    t.settings()[13] = "1200";
    const SettingsTable before = t.settings();
    t.platform.printError = reason;
    PrintSettingsList(t.program);
    EXPECT_TRUE(t.console.ScriptDone()) << "waits for exactly one key";
    EXPECT_EQ(t.platform.pages.size(), 1u);
    EXPECT_EQ(t.settings(), before);
    EXPECT_EQ(t.console.Tones(), 2) << "attention tone, then the failure";
    EXPECT_EQ(t.Text(8, 26, 31), " THE LIST COULD NOT BE PRINTED ");
    const std::string shown = reason.substr(0, 66);
    EXPECT_EQ(t.Text(9, CenterColumn(shown.size()), shown.size()), shown);
    EXPECT_EQ(t.Row(9).find("CUT OFF"), std::string::npos);
    EXPECT_EQ(t.Row(10).substr(6, 68), std::string(68, ' ')) << "nothing spills over";
    EXPECT_EQ(t.Attr(7, 5), 0x4F);
  }
}

}  // namespace
}  // namespace cnf
