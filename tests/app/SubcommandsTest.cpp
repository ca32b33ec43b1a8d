/*
 * Tests the command-line subcommands set, get, list, check and reset against the interactive
 * editor screens and the settings file. Each command goes through RunSubcommand with a
 * SubcommandContext that can mark output as a terminal, supply standard input or set today's date,
 * and returns a status with out and err text. Each test works in a TempFolder and reads the
 * settings file by its bare name. Several tests drive an editor screen with scripted keys on a
 * TestProgram and compare the bytes FormatSettings would write with the bytes set wrote, so both
 * paths must store an entry alike. The Locale guard switches LC_CTYPE, which decides how values
 * convert between the locale's text and code page 437.
 */
#include "app/Subcommands.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <clocale>
#include <functional>

#include "app/SettingsListing.h"
#include "editors/Envelope.h"
#include "editors/HeaderFooter.h"
#include "editors/LaborTax.h"
#include "editors/LastLine.h"
#include "editors/Paper.h"
#include "editors/PrintedOutput.h"
#include "editors/SalesCategories.h"
#include "editors/ShippingTax.h"
#include "editors/StartingNumbers.h"
#include "editors/Terms.h"
#include "settings/SettingsFile.h"
#include "support/Failures.h"
#include "support/TempFolder.h"
#include "support/TestProgram.h"
#include "text/CodePage437.h"

namespace cnf {
namespace {

using test::FailureOf;
using test::Keys;

// The character set of the test's locale for its lifetime.
class Locale {
 public:
  // Saves the current LC_CTYPE name before switching; setlocale with nullptr only queries. The
  // name is copied into a string because the buffer setlocale returns may be overwritten by the
  // next call.
  explicit Locale(const char* name) : old_(std::setlocale(LC_CTYPE, nullptr)) {
    // A missing locale fails the test without stopping it, and the old locale then stays in force.
    if (!std::setlocale(LC_CTYPE, name)) ADD_FAILURE() << "no locale " << name;
  }
  // Restores the saved locale when the guard leaves scope, so later tests start with the locale
  // they expect.
  ~Locale() { std::setlocale(LC_CTYPE, old_.c_str()); }

 private:
  std::string old_;
};

SubcommandResult RunCommand(const std::vector<std::string_view>& arguments,
                            SubcommandContext context = {}) {
  return RunSubcommand(arguments, context);
}

// Keys that replace field index of a column of count fields with cp437, then
// leave every field after it with Enter: a completed pass.
Keys ColumnAnswer(int index, int count, std::string_view cp437) {
  // Enter index times moves past the fields before the target, then Home and CtrlEnd come before
  // the typed bytes.
  Keys keys;
  keys.Press(key::Enter, index).Press(key::Home).Press(key::CtrlEnd).Type(cp437);
  // Enter for the edited field and each one after it: ColumnAnswer(2, 11, "Food") presses two
  // Enters, edits, then presses nine more, leaving the last field and ending the pass.
  keys.Press(key::Enter, count - index);
  return keys;
}

// One answer given to a screen by keys and to set as NAME=VALUE (in UTF-8).
struct SameAnswer {
  // A setting name as set takes it, either a word such as copies or a bare entry number such as
  // "1".
  std::string name;
  // The UTF-8 text given to set, while keys carry the same answer as CP437 bytes.
  std::string value;
  // The editor to run on the TestProgram's Program with the scripted keys.
  std::function<void(Program&)> screen;
  Keys keys;
  std::vector<int> entries;  // what both must store alike
};

// Each case pairs an editor and its keys with the set assignment that should store the same bytes.
// Edge cases cover empty values, blanks at both ends, long values, non-ASCII letters that need
// conversion, lower-case answers, and graphics, which writes three entries at once.
std::vector<SameAnswer> Answers() {
  const auto categories = [](Program& p) { RenameSalesCategories(p); };
  const auto terms = [](Program& p) { CustomizeTerms(p); };
  const auto numbers = [](Program& p) { SetStartingNumbers(p); };
  const auto header = [](Program& p) { EditHeader(p); };
  const auto footer = [](Program& p) { EditFooter(p); };
  const auto lastLine = [](Program& p) { EditLastLine(p); };
  const auto paper = [](Program& p) { ChoosePaper(p); };
  const auto envelope = [](Program& p) { ChooseEnvelope(p); };
  const auto graphics = [](Program& p) { ChooseGraphics(p); };
  const auto labor = [](Program& p) { SetLaborTax(p); };
  const auto shipping = [](Program& p) { SetShippingTax(p); };
  const std::string x30(30, 'x');
  return {
      {"category.3", "Food", categories, ColumnAnswer(2, 11, "Food"), {3}},
      {"category.11",
       "Caf\u00e9 & Bar Pub",
       categories,
       ColumnAnswer(10, 11, "Caf\x82 & Bar Pub"),
       {11}},
      {"1", "", categories, ColumnAnswer(0, 11, ""), {1}},
      {"category.5", "  Tea  ", categories, ColumnAnswer(4, 11, "  Tea  "), {5}},
      {"terms.2",
       "net 30 d\u00edas",
       terms,
       ColumnAnswer(1, 10,
                    "net 30 d\xA1"
                    "as"),
       {21}},
      {"terms.10", x30, terms, ColumnAnswer(9, 10, x30), {29}},
      {"customer.start", "1000", numbers, ColumnAnswer(0, 4, "1000"), {12}},
      {"customer.start", "", numbers, ColumnAnswer(0, 4, ""), {12}},
      {"invoice.start", "123456", numbers, ColumnAnswer(1, 4, "123456"), {13}},
      {"copies", "0", numbers, ColumnAnswer(2, 4, "0"), {19}},
      {"copies", "", numbers, ColumnAnswer(2, 4, ""), {19}},
      {"copies", "4", numbers, ColumnAnswer(2, 4, "4"), {19}},
      {"tax.rate", ".0625", numbers, ColumnAnswer(3, 4, ".0625"), {30}},
      {"tax.rate", "", numbers, ColumnAnswer(3, 4, ""), {30}},
      {"tax.rate", "-.05", numbers, ColumnAnswer(3, 4, "-.05"), {30}},
      {"tax.rate", ".999", numbers, ColumnAnswer(3, 4, ".999"), {30}},
      {"heading.2", "  ACME  ", header, ColumnAnswer(1, 6, "  ACME  "), {36}},
      {"footer.6", std::string(51, '*'), footer, ColumnAnswer(5, 6, std::string(51, '*')), {46}},
      {"last-line", "  Thank you   ", lastLine, ColumnAnswer(0, 1, "  Thank you   "), {34}},
      {"start-line", "07", paper, Keys().Type("B07").Press(key::Enter), {32}},
      {"start-line", "", paper, Keys().Type("B").Press(key::Enter), {32}},
      {"letterhead", "false", paper, Keys().Type("B").Press(key::Enter), {31}},
      {"letterhead", "TRUE", paper, Keys().Type("A"), {31}},
      {"envelope.tab", "45", envelope, Keys().Type("A45").Press(key::Enter), {33}},
      {"envelope.tab", "", envelope, Keys().Type("A").Press(key::Enter), {33}},
      {"graphics", "c", graphics, Keys().Type("CC"), {16, 17, 18}},
      {"graphics", "D", graphics, Keys().Type("CD"), {16, 17, 18}},
      {"tax.labor", "FALSE", labor, Keys().Type("A"), {14}},
      {"tax.shipping", "true", shipping, Keys().Type("B"), {15}},
  };
}

// Line n of the file is entry n - 1; the bytes as written, blanks and all.
std::string FileEntry(const std::string& bytes, int entry) {
  // Skips one CRLF per entry before the one wanted: entry 0 starts at offset 0, and entry 2 starts
  // after the second CRLF.
  std::size_t start = 0;
  for (int line = 0; line < entry; ++line) start = bytes.find("\r\n", start) + 2;
  // The slice ends at the next CRLF, so blanks at either end of the value are kept for comparison.
  return bytes.substr(start, bytes.find("\r\n", start) - start);
}

// For each answer, the screen edits a TestProgram's in-memory table, then set runs on a freshly
// reset file. Only the entries the answer touches are compared.
TEST(Subcommands, SetStoresWhatTheScreenStoresForTheSameAnswer) {
  // A UTF-8 locale lets set convert the UTF-8 value to CP437, while the keys supply those bytes
  // directly.
  const Locale utf8("C.UTF-8");
  for (const SameAnswer& answer : Answers()) {
    SCOPED_TRACE(answer.name + "=" + answer.value);
    test::TestProgram t(answer.keys);
    answer.screen(t.program);
    // The screen's edits as F10 would write them.
    const std::string screenBytes = FormatSettings(t.settings());

    // A new folder for each answer, so every set starts from a reset file and earlier answers
    // leave no trace.
    test::TempFolder folder;
    ASSERT_EQ(RunCommand({"reset"}).status, 0);
    const std::string assignment = answer.name + "=" + answer.value;
    const SubcommandResult set = RunCommand({"set", assignment});
    ASSERT_EQ(set.status, 0) << set.err;
    const std::string setBytes = test::ReadBytes("QX.CNF");
    for (int entry : answer.entries) {
      EXPECT_EQ(FileEntry(setBytes, entry), FileEntry(screenBytes, entry)) << "entry " << entry;
    }
  }
}

// The page the menu selection prints and the output of list must match once the page is converted
// to UTF-8, with both given the same date through context.today.
TEST(Subcommands, ListIsThePageTheListingSelectionPrints) {
  test::TestProgram t(Keys().Press(key::Enter));
  // Non-ASCII CP437 bytes in two entries check that list converts them to the locale's UTF-8
  // rather than passing the bytes through.
  t.settings()[1] = "Caf\x82";
  t.settings()[20] =
      "NET 30 D\xA1"
      "AS";
  PrintSettingsList(t.program);
  ASSERT_EQ(t.platform.pages.size(), 1u);

  const Locale utf8("C.UTF-8");
  test::TempFolder folder;
  ASSERT_EQ(FailureOf(SaveSettings(t.settings())), std::nullopt);
  SubcommandContext context;
  context.today = t.platform.today;
  const SubcommandResult listed = RunCommand({"list"}, context);
  EXPECT_EQ(listed.status, 0) << listed.err;
  EXPECT_EQ(listed.out, Cp437ToUtf8(t.platform.pages[0]));

  // Marking the output as a terminal changes only one thing: list drops the form feed.
  context.outputIsTerminal = true;
  std::string withoutFormFeed = Cp437ToUtf8(t.platform.pages[0]);
  std::erase(withoutFormFeed, '\f');
  EXPECT_EQ(RunCommand({"list"}, context).out, withoutFormFeed) << "a terminal gets no form feed";
}

// While the FileSizeLimit guard is alive, writing the file fails with File too large, for set and
// reset alike. Afterwards the old file is untouched and no other file is left beside it.
TEST(Subcommands, ASaveThatFailsSaysWhyAndKeepsTheFile) {
  test::TempFolder folder;
  ASSERT_EQ(RunCommand({"reset"}).status, 0);
  const std::string before = test::ReadBytes("QX.CNF");
  {
    const test::FileSizeLimit full(100);
    const SubcommandResult set = RunCommand({"set", "copies=2"});
    EXPECT_EQ(set.status, 1);
    EXPECT_EQ(set.err, "cnf-qx21: the settings could not be saved: QX.CNF: File too large\n");
    const SubcommandResult reset = RunCommand({"reset"});
    EXPECT_EQ(reset.status, 1);
    EXPECT_NE(reset.err.find("QX.CNF: File too large"), std::string::npos) << reset.err;
  }
  EXPECT_EQ(test::ReadBytes("QX.CNF"), before);
  // A listing holding only the settings file shows the failed saves left no temporary file behind.
  EXPECT_EQ(test::FolderListing(), "QX.CNF\n");

  std::filesystem::remove("QX.CNF");
  // A directory in the file's place is reported by name and left standing.
  std::filesystem::create_directory("QX.CNF");
  const SubcommandResult set = RunCommand({"set", "copies=2"});
  EXPECT_EQ(set.status, 1);
  EXPECT_EQ(set.err, "cnf-qx21: QX.CNF: Is a directory, not an ordinary file\n");
  EXPECT_TRUE(std::filesystem::is_directory("QX.CNF"));

  // A FIFO is never opened: reading it would wait for a writer for ever.
  std::filesystem::remove("QX.CNF");
  ASSERT_EQ(::mkfifo("QX.CNF", 0600), 0);
  const SubcommandResult get = RunCommand({"get", "copies"});
  EXPECT_EQ(get.status, 1);
  EXPECT_EQ(get.err, "cnf-qx21: QX.CNF: Is a FIFO, not an ordinary file\n");
}

// A settings file of the factory defaults but for changes.
void WriteSettings(const std::vector<std::pair<int, std::string>>& changes) {
  // Starts from factory defaults and applies each entry/value pair in order, so a later pair for
  // the same entry wins; the formatted table then becomes the settings file.
  SettingsTable table;
  SetFactoryDefaults(table);
  for (const auto& [entry, value] : changes) table[entry] = value;
  test::WriteBytes("QX.CNF", FormatSettings(table));
}

// check names what no screen leaves, and says what the screen makes of it;
// what a screen leaves, a pass left part-way included, passes.
TEST(Subcommands, CheckReportsOnlyWhatNoScreenLeavesAndWhatTheScreenMakesOfIt) {
  const Locale utf8("C.UTF-8");
  // The shared tail of the message for a letterhead TRUE whose start line is not 0.
  const std::string pair = ": letterhead TRUE is blank paper, which is printed from start line 0\n";
  // Files a screen could leave come first and must pass. Next come values a screen would rewrite,
  // each reported with what it would store, such as a 16-character category cut to its first 11.
  // Last come values out of range, and a letterhead and start line that do not pair.
  const struct {
    std::vector<std::pair<int, std::string>> file;
    std::string says;  // empty: nothing to report
  } cases[] = {
      {{{20, "net 60 days"}}, ""},
      {{{1, "Food"}, {12, "1000"}}, ""},
      {{{30, ".000"}, {19, "9"}}, ""},
      {{{31, "FALSE"}, {32, ""}}, ""},
      {{{31, "FALSE"}, {32, "07"}}, ""},
      {{{30, ""}}, "QX.CNF: tax.rate \"\": its screen would store \".050\"\n"},
      {{{19, "0"}}, "QX.CNF: copies \"0\": its screen would store \"1\"\n"},
      {{{13, ""}}, "QX.CNF: invoice.start \"\": its screen would store \"0\"\n"},
      {{{33, ""}}, "QX.CNF: envelope.tab \"\": its screen would store \"1\"\n"},
      {{{15, "true"}}, "QX.CNF: tax.shipping \"true\": its screen would store \"TRUE\"\n"},
      {{{1, "Food & Drink Ltd"}},
       "QX.CNF: category.1 \"Food & Drink Ltd\": its screen would store \"Food & Drin\"\n"},
      {{{30, "1"}}, "QX.CNF: tax.rate \"1\": must not be above .999 (5% is .05)\n"},
      {{{32, "16"}, {31, "FALSE"}}, "QX.CNF: start-line \"16\": must be 0 to 15\n"},
      {{{32, "7"}}, "QX.CNF: letterhead \"TRUE\", start-line \"7\"" + pair},
      {{{32, ""}}, "QX.CNF: letterhead \"TRUE\", start-line \"\"" + pair},
  };
  // Each case writes its own file in a fresh folder; the trace names only the first change.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.file[0].first) + "=\"" + c.file[0].second + "\"");
    test::TempFolder folder;
    WriteSettings(c.file);
    const SubcommandResult checked = RunCommand({"check"});
    EXPECT_EQ(checked.out, c.says);
    // The status is 1 exactly when check reports anything, and 0 when its output is empty.
    EXPECT_EQ(checked.status, c.says.empty() ? 0 : 1);
  }
}

// The paper screen stores the letterhead and the start line together: blank
// paper from line 0, or stationery from the line typed.
TEST(Subcommands, SetPairsTheLetterheadAndTheStartLineAsThePaperScreenDoes) {
  // Each case writes a file holding the given letterhead and start line, runs set, then reads both
  // back with get. Giving both with a conflict saves nothing and gives status 1. Giving just one
  // makes set adjust the other and note it on err with status 0.
  const struct {
    std::string letterhead, startLine;  // in the file
    std::vector<std::string_view> set;
    int status;
    std::string letterheadAfter, startLineAfter;
    // A says ending in a newline must be the whole of err, and an empty one means err is empty;
    // any other says need only appear somewhere in err.
    std::string says;
  } cases[] = {
      {"TRUE",
       "0",
       {"set", "letterhead=TRUE", "start-line=7"},
       1,
       "TRUE",
       "0",
       "cnf-qx21: letterhead, start-line: letterhead TRUE is blank paper, which is printed from "
       "start line 0\ncnf-qx21: nothing was saved\n"},
      {"TRUE", "0", {"set", "letterhead=TRUE", "start-line="}, 1, "TRUE", "0", "nothing was saved"},
      {"FALSE", "7", {"set", "start-line=7", "letterhead=true"}, 1, "FALSE", "7", "blank paper"},
      {"TRUE",
       "0",
       {"set", "start-line=7"},
       0,
       "FALSE",
       "7",
       "cnf-qx21: letterhead: stored as FALSE, since a start line is for stationery\n"},
      {"FALSE",
       "7",
       {"set", "letterhead=TRUE"},
       0,
       "TRUE",
       "0",
       "cnf-qx21: start-line: stored as 0, since blank paper is printed from the top\n"},
      {"FALSE", "7", {"set", "letterhead=TRUE", "start-line=0"}, 0, "TRUE", "0", ""},
      {"TRUE", "0", {"set", "letterhead=FALSE", "start-line="}, 0, "FALSE", "", ""},
      // A file's own pair is left to check while other settings change.
      {"TRUE", "7", {"set", "copies=2"}, 0, "TRUE", "7", ""},
      {"TRUE", "7", {"set", "letterhead=TRUE", "start-line=7"}, 0, "TRUE", "7", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.set.back());
    test::TempFolder folder;
    WriteSettings({{31, c.letterhead}, {32, c.startLine}});
    const SubcommandResult set = RunCommand(c.set);
    EXPECT_EQ(set.status, c.status);
    if (c.says.empty() || c.says.ends_with("\n")) {
      EXPECT_EQ(set.err, c.says);
    } else {
      EXPECT_NE(set.err.find(c.says), std::string::npos) << set.err;
    }
    EXPECT_EQ(RunCommand({"get", "letterhead", "start-line"}).out,
              c.letterheadAfter + "\n" + c.startLineAfter + "\n");
  }
}

// set prints a line for each setting it changed, those it changed unasked
// included; --dry-run prints the same and exits alike, saving nothing.
TEST(Subcommands, SetSaysWhatItChangedAndDryRunSavesNothing) {
  const Locale utf8("C.UTF-8");
  const std::string heading = "\"YOUR COMPANY'S NAME & ADDRESS GOES HERE\"";
  // Setting a value to what it already holds prints nothing, and start-line=7 also flips
  // letterhead, so both lines appear. Terms are stored upper-cased and padded with blanks, as the
  // terms.1 line shows. A refused envelope tab gives status 1 and an argument with no = gives
  // status 2, both with empty out.
  const struct {
    std::vector<std::pair<int, std::string>> file;
    std::vector<std::string_view> assignments;
    int status;
    std::string out;
  } cases[] = {
      {{}, {"copies=2"}, 0, "copies: \"1\" -> \"2\"\n"},
      {{}, {"copies=1", "35=YOUR COMPANY'S NAME & ADDRESS GOES HERE"}, 0, ""},
      {{}, {"start-line=7"}, 0, "letterhead: \"TRUE\" -> \"FALSE\"\nstart-line: \"0\" -> \"7\"\n"},
      {{}, {"graphics=a"}, 0, "graphics: \"F\" -> \"A\"\n"},
      {{{16, "*"}},
       {"graphics=D"},
       0,
       "graphics.line: \"*\" -> \"=\"\ngraphics.left: \"|\" -> \"\\\"\ngraphics.right: \"|\" -> "
       "\"/\"\n"},
      {{},
       {"35=   ACME", "heading.2="},
       0,
       "heading.1: " + heading +
           " -> \"   ACME\"\n"
           "heading.2: \"To Insert Your Own Personal Data\" -> \"\"\n"},
      {{{35, "   ACME"}}, {"heading.1=ACME"}, 0, "heading.1: \"   ACME\" -> \"ACME\"\n"},
      {{},
       {"terms.1=net 30 d\u00edas"},
       0,
       "terms.1: \"PAID - CASH\" -> \"NET 30 D\u00edAS              \"\n"},
      {{}, {"copies=2", "envelope.tab=46"}, 1, ""},
      {{}, {"copies=2", "copies"}, 2, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.assignments[0]));
    test::TempFolder folder;
    WriteSettings(c.file);
    const std::string before = test::ReadBytes("QX.CNF");
    // --dry-run goes directly after set, ahead of the assignments.
    std::vector<std::string_view> dryRun{"set", "--dry-run"};
    dryRun.insert(dryRun.end(), c.assignments.begin(), c.assignments.end());
    const SubcommandResult preview = RunCommand(dryRun);
    EXPECT_EQ(preview.status, c.status) << preview.err;
    EXPECT_EQ(preview.out, c.out);
    EXPECT_EQ(test::ReadBytes("QX.CNF"), before) << "a dry run saves nothing";

    std::vector<std::string_view> set{"set"};
    set.insert(set.end(), c.assignments.begin(), c.assignments.end());
    const SubcommandResult real = RunCommand(set);
    EXPECT_EQ(real.status, c.status) << real.err;
    EXPECT_EQ(real.out, c.out);
    EXPECT_EQ(real.err, preview.err) << "the same notes";
    // The file changes exactly when out lists a change, so a refused or no-op set leaves it byte
    // for byte.
    EXPECT_EQ(test::ReadBytes("QX.CNF") == before, c.out.empty());
  }
}

// A value whose old side holds control characters reaches a terminal escaped;
// into a pipe the line holds the bytes, as get prints them.
TEST(Subcommands, SetsLinesShowControlCharactersAsGetDoes) {
  const Locale utf8("C.UTF-8");
  test::TempFolder folder;
  WriteSettings({{35, "A\x1B]0;x\x07"}});
  SubcommandContext terminal;
  terminal.outputIsTerminal = true;
  // On a terminal, the ESC and BEL in the old value are written as \x1B and \x07.
  EXPECT_EQ(RunCommand({"set", "--dry-run", "heading.1=B"}, terminal).out,
            "heading.1: \"A\\x1B]0;x\\x07\" -> \"B\"\n");
  // Without a terminal, the old value's control bytes are printed raw, the same bytes get would
  // print.
  EXPECT_EQ(RunCommand({"set", "heading.1=B"}).out, "heading.1: \"A\x1B]0;x\x07\" -> \"B\"\n");
}

// The commands take the file as it is: what set does not change stays byte
// for byte, blanks at both ends included, and get shows those blanks.
TEST(Subcommands, SetAndGetKeepTheBlanksTheFileHolds) {
  test::TempFolder folder;
  // Blanks are placed before a heading, after a footer and after a starting number, three kinds of
  // entry that the listing trims differently.
  WriteSettings({{35, "   ACME"}, {41, "Thanks  "}, {12, "1000  "}});
  const std::string before = test::ReadBytes("QX.CNF");
  EXPECT_EQ(RunCommand({"get", "heading.1", "footer.1", "customer.start"}).out,
            "   ACME\nThanks  \n1000  \n");
  const SubcommandResult set = RunCommand({"set", "copies=2"});
  ASSERT_EQ(set.status, 0) << set.err;
  std::string expected = before;
  // Only copies changes. Its entry 19 is the first line holding just 1, ahead of envelope.tab's at
  // entry 33, so the first "\r\n1\r\n" is the one to replace.
  expected.replace(expected.find("\r\n1\r\n"), 5, "\r\n2\r\n");
  EXPECT_EQ(test::ReadBytes("QX.CNF"), expected);
}

// What set makes of a typed value: its CP437 bytes, or why it has none.
std::string TypedAsCp437(std::string_view text) {
  // Gives the CP437 bytes, or the reason prefixed with "refused: ", so one string comparison
  // covers both outcomes.
  const Result<std::string> bytes = LocaleToCp437(text);
  return bytes ? *bytes : "refused: " + bytes.error();
}

TEST(LocaleText, ConvertsBetweenTheLocaleAndCodePage437) {
  const Locale utf8("C.UTF-8");
  const std::string invalid = "refused: it is not valid text in this locale's character set";
  // Each character here maps to one CP437 byte. The euro sign has none, and a cut or invalid UTF-8
  // sequence is refused as a whole.
  EXPECT_EQ(TypedAsCp437("Caf\u00e9 \u2500\u2592 \u00a3"), "Caf\x82 \xC4\xB1 \x9C");
  EXPECT_EQ(TypedAsCp437("5 \u20ac"), "refused: \"\u20ac\" has no form in code page 437");
  EXPECT_EQ(TypedAsCp437("bad \xC3"), invalid) << "a cut UTF-8 sequence";
  EXPECT_EQ(TypedAsCp437("bad \xFF"), invalid);
  // Converting back with kQuestionMark restores the original text, and Complete is true because
  // nothing was replaced.
  const Converted shown =
      FromCp437("Caf\x82 \xC4\xB1 \x9C", Charset::kLocale, Unconvertible::kQuestionMark);
  EXPECT_EQ(shown.text, "Caf\u00e9 \u2500\u2592 \u00a3");
  EXPECT_TRUE(shown.Complete());
}

TEST(LocaleText, AnAsciiLocaleRefusesAndMarksWhatItCannotHold) {
  // In the C locale plain ASCII passes, UTF-8 bytes are refused, and a non-ASCII CP437 byte
  // becomes ? with Complete false.
  const Locale ascii("C");
  EXPECT_EQ(TypedAsCp437("plain"), "plain");
  EXPECT_EQ(TypedAsCp437("Caf\xC3\xA9").rfind("refused: ", 0), 0u);
  const Converted shown = FromCp437("Caf\x82", Charset::kLocale, Unconvertible::kQuestionMark);
  EXPECT_EQ(shown.text, "Caf?");
  EXPECT_FALSE(shown.Complete());
}

// Each -C is taken from the folder the ones before it named, as git and make do.
TEST(LeadingFolder, JoinsEachFolderToTheOnesBefore) {
  using Args = std::vector<std::string_view>;
  // used counts the leading arguments the -C options took, or is nullopt when a -C lacks its
  // folder or names an empty one. A later absolute folder replaces those before it, and trailing
  // slashes are not doubled when joining.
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
    // folder starts non-empty so each case must overwrite it; it is checked only when parsing
    // succeeds.
    std::string folder = "left over";
    const auto used = LeadingFolder(c.arguments, folder);
    EXPECT_EQ(used, c.used) << c.arguments.size();
    if (c.used) {
      EXPECT_EQ(folder, c.folder);
    }
  }
}

// Blanks around a name are ignored, but blanks after = belong to the value, so " 4" is refused for
// copies. get --all with a name is a usage error with status 2.
TEST(Subcommands, BlanksAroundANameAreLetBeAndMisplacedAllIsNamed) {
  test::TempFolder folder;
  ASSERT_EQ(RunCommand({"reset"}).status, 0);
  EXPECT_EQ(RunCommand({"set", " copies =3"}).status, 0);
  EXPECT_EQ(RunCommand({"get", "copies"}).out, "3\n");
  const SubcommandResult blank = RunCommand({"set", "copies = 4"});
  EXPECT_EQ(blank.status, 1) << "the value is taken as written";
  EXPECT_EQ(blank.err.rfind("cnf-qx21: copies: ", 0), 0u) << blank.err;
  const SubcommandResult all = RunCommand({"get", "--all", "copies"});
  EXPECT_EQ(all.status, 2);
  EXPECT_EQ(all.err.rfind("cnf-qx21: get --all takes no names\n", 0), 0u) << all.err;
}

// A value an ASCII locale cannot show is never printed as '?': set would read the '?'
// back and replace the character for good.
TEST(Subcommands, GetInALocaleThatCannotShowAValuePrintsNothing) {
  test::TempFolder folder;
  {
    // The UTF-8 guard ends with the block, so it restores the locale before the C guard below
    // records it.
    const Locale utf8("C.UTF-8");
    ASSERT_EQ(RunCommand({"set", "heading.1=Caf\u00e9"}).status, 0);
  }
  const std::string before = test::ReadBytes("QX.CNF");
  const Locale ascii("C");
  // Any get that includes heading.1 fails with status 1 and prints nothing at all, not even the
  // values it could show.
  for (const std::vector<std::string_view>& get :
       {std::vector<std::string_view>{"get", "--all"}, {"get", "copies", "heading.1"}}) {
    const SubcommandResult got = RunCommand(get);
    EXPECT_EQ(got.status, 1);
    EXPECT_EQ(got.out, "");
    EXPECT_NE(got.err.find("nothing was printed"), std::string::npos) << got.err;
  }
  EXPECT_EQ(RunCommand({"get", "copies"}).out, "1\n") << "values it can show are printed";
  // Neither failed get touched the file.
  EXPECT_EQ(test::ReadBytes("QX.CNF"), before);
}

}  // namespace
}  // namespace cnf
