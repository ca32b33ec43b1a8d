// The binary as a command: its arguments, and a start-up without a terminal.
// No terminal is needed for either.
#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include "app/SettingsListing.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsSchema.h"
#include "support/TempFolder.h"
#include "text/CodePage437.h"

namespace cnf {
namespace {

// The result of one run: status is the exit code, or -1 when the child did not exit normally; out
// and err are the bytes it wrote to stdout and stderr.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the binary with arguments in the current folder, with input on stdin
// (none: /dev/null), in a UTF-8 locale or with exactly the environment given.
Outcome RunBinary(const std::vector<std::string>& arguments,
                  const std::optional<std::string>& input = std::nullopt,
                  const std::optional<std::vector<std::string>>& environment = std::nullopt) {
  // Relative names put the capture files in the test's TempFolder; they are removed after each
  // run, so a later FolderListing shows only what the binary itself left there.
  const std::string inPath = "stdin.txt", outPath = "stdout.txt", errPath = "stderr.txt";
  // Written before the fork so the child can open it as its stdin.
  if (input) test::WriteBytes(inPath, *input);
  const pid_t child = ::fork();
  if (child == 0) {
    // With an environment given, the child starts from an empty one and gets only those variables,
    // as with env -i; an empty vector therefore runs with no locale variables at all.
    if (environment) {
      ::clearenv();
      for (const std::string& variable : *environment)
        ::putenv(const_cast<char*>(variable.c_str()));
    } else {
      ::setenv("LC_ALL", "C.UTF-8", 1);
    }
    ::dup2(::open(input ? inPath.c_str() : "/dev/null", O_RDONLY), STDIN_FILENO);
    ::dup2(::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDOUT_FILENO);
    ::dup2(::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
    // argv[0] is the binary's own path, and the list ends with the null pointer execv needs.
    std::vector<char*> argv{const_cast<char*>(CNF_BINARY)};
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(CNF_BINARY, argv.data());
    ::_exit(99);
  }
  Outcome outcome;
  int status = 0;
  ::waitpid(child, &status, 0);
  // WEXITSTATUS is read only after a normal exit, so a child ended by a signal reports -1, and an
  // execv that fails reports the child's own _exit code, 99.
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // Read only after waitpid has returned, so the files hold everything the child wrote.
  outcome.out = test::ReadBytes(outPath);
  outcome.err = test::ReadBytes(errPath);
  std::filesystem::remove(inPath);
  std::filesystem::remove(outPath);
  std::filesystem::remove(errPath);
  return outcome;
}

TEST(CommandLine, HelpAndVersionAnswerOnStandardOutput) {
  test::TempFolder folder;
  const Outcome help = RunBinary({"--help"});
  EXPECT_EQ(help.status, 0);
  // The usage text names the program cnf-qx21, and the help must contain it.
  EXPECT_NE(help.out.find("usage: cnf-qx21"), std::string::npos);
  // How the printer is chosen, and the folder option of the screens.
  for (const char* word : {"LPDEST", "PRINTER", "default destination", "-C DIR     work in DIR"}) {
    EXPECT_NE(help.out.find(word), std::string::npos) << word;
  }
  EXPECT_EQ(help.err, "");
  const Outcome version = RunBinary({"--version"});
  EXPECT_EQ(version.status, 0);
  // rfind from position 0 matches only at the very start, so this checks that the version output
  // begins with "cnf-qx21 ".
  EXPECT_EQ(version.out.rfind("cnf-qx21 ", 0), 0u) << version.out;
  // Empty, because RunBinary has already deleted its capture files: --help and --version leave
  // nothing behind.
  EXPECT_EQ(test::FolderListing(), "") << "answering writes no settings file";
}

TEST(CommandLine, AnyOtherArgumentIsAUsageErrorThatSaysWhatIsWrong) {
  test::TempFolder folder;
  // Every usage error prints this whole text on stderr, after a single line that names the
  // problem.
  const std::string usage =
      "usage: cnf-qx21 [-C DIR]\n"
      "       cnf-qx21 --help | --version\n"
      "       cnf-qx21 [-C DIR] list | get NAME... | get --all | reset | check\n"
      "       cnf-qx21 [-C DIR] set [--dry-run] [NAME=VALUE...]\n";
  // Each case pairs arguments with the line naming the problem; the last shows that anything after
  // --help is refused rather than ignored.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--frobnicate"}, "cnf-qx21: unknown option \"--frobnicate\"\n"},
      {{"frobnicate"}, "cnf-qx21: unknown command \"frobnicate\"\n"},
      {{"--help", "list"}, "cnf-qx21: --help takes no arguments\n"},
  };
  for (const auto& [arguments, problem] : cases) {
    const Outcome outcome = RunBinary(arguments);
    // Status 2 marks a usage error, apart from 1, which is a failure of the work itself.
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, problem + usage);
  }
}

// The terminal is checked first; a settings file of another version stays as it was.
TEST(StartUp, WithoutATerminalNoFileIsTouched) {
  test::TempFolder folder;
  // The header names another version, so start-up must neither rewrite nor replace this file.
  test::WriteBytes("QX.CNF", "ORVO-MAXI 2.0\r\nmine\r\n");
  // No arguments starts the screens, but stdin is /dev/null and the output goes to files, so there
  // is no terminal.
  const Outcome outcome = RunBinary({});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.err.find("terminal"), std::string::npos) << outcome.err;
  EXPECT_EQ(test::ReadBytes("QX.CNF"), "ORVO-MAXI 2.0\r\nmine\r\n");
  // QX.CNF is the only entry: no backup or new file was made.
  EXPECT_EQ(test::FolderListing(), "QX.CNF\n");
}

TEST(StartUp, WithoutATerminalItSaysSo) {
  test::TempFolder folder;
  const Outcome outcome = RunBinary({});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.err.find("terminal"), std::string::npos) << outcome.err;
}

// A settings file as the screens leave it: padded names and numbers, upper-case
// terms, a graphic set, CP437 letters, LF line ends from another editor.
std::string ScreenWrittenFile() {
  SettingsTable table;
  // Factory defaults first, so every entry has a value and only the entries set below differ from
  // a fresh file.
  SetFactoryDefaults(table);
  // Stored as CP437 bytes; get prints this one as the UTF-8 é, as the next test checks.
  table[1] = "Caf\x82       ";
  // Padded with blanks to six characters, as the screens leave numbers.
  table[12] = "1000  ";
  // The literal is split because A is a hex digit, and an unbroken \xA1AS would be read as a
  // single escape. 8 + 1 + 2 + 14 blanks make the 25 characters the screens store.
  table[20] =
      "NET 30 D\xA1"
      "AS" +
      std::string(14, ' ');
  table[30] = ".0625";
  // Writes the first graphics set into its entries; get --all shows it as graphics=A.
  StoreGraphicsSet(table, kGraphicsSets[0]);
  // Split for the same reason: \x9C5 would otherwise be one escape.
  table[35] =
      "ACME \x9C"
      "5 OFFERS";
  // FormatSettings writes CRLF line ends; dropping every CR gives the LF file another editor would
  // leave.
  std::string bytes = FormatSettings(table);
  std::erase(bytes, '\r');
  return bytes;
}

// Empty when ParseSettings does not accept the file's bytes.
std::optional<SettingsTable> FileSettings(const std::string& path) {
  return ParseSettings(test::ReadBytes(path));
}

TEST(Subcommands, GetAllIntoSetLeavesTheFileByteForByte) {
  test::TempFolder folder;
  const std::string original = ScreenWrittenFile();
  test::WriteBytes("QX.CNF", original);
  const Outcome got = RunBinary({"get", "--all"});
  ASSERT_EQ(got.status, 0) << got.err;
  // The first line is category.1, with its CP437 byte printed as UTF-8 and its trailing blanks
  // kept.
  EXPECT_EQ(got.out.rfind("category.1=Caf\u00e9       \n", 0), 0u) << got.out;
  EXPECT_NE(got.out.find("\ngraphics=A\ncopies=1\n"), std::string::npos) << got.out;
  EXPECT_NE(got.out.find("\nheading.1=ACME \u00a35 OFFERS\n"), std::string::npos) << got.out;
  // get's output goes back in as set's stdin.
  const Outcome set = RunBinary({"set"}, got.out);
  EXPECT_EQ(set.status, 0) << set.err;
  EXPECT_EQ(set.err, "");
  // set prints one line per changed entry, so empty output means nothing changed.
  EXPECT_EQ(set.out, "") << "nothing changed";
  // Since nothing changed the file is not rewritten, and it keeps even its LF line ends.
  EXPECT_EQ(test::ReadBytes("QX.CNF"), original);

  // A settings file kept by hand may carry comments and blank lines.
  const Outcome commented =
      RunBinary({"set"}, "# invoicing settings\n\n  # the rate from January\ntax.rate=.065\n");
  EXPECT_EQ(commented.status, 0) << commented.err;
  EXPECT_EQ(RunBinary({"get", "tax.rate"}).out, ".065\n");
}

TEST(Subcommands, GetAllIntoSetKeepsEvenValuesTheScreensWouldRefuse) {
  test::TempFolder folder;
  SettingsTable table;
  SetFactoryDefaults(table);
  // Graphics entries that match none of the sets; get --all then lists them one by one instead of
  // as graphics=letter.
  table[16] = "*";
  table[17] = "(";
  table[18] = ")";
  // copies holds a non-number, which the screens would refuse.
  table[19] = "x";
  table[30] = "5";
  const std::string original = FormatSettings(table);
  test::WriteBytes("QX.CNF", original);
  const Outcome got = RunBinary({"get", "--all"});
  EXPECT_NE(got.out.find("\ngraphics.line=*\ngraphics.left=(\ngraphics.right=)\ncopies=x\n"),
            std::string::npos)
      << got.out;
  const Outcome set = RunBinary({"set"}, got.out);
  EXPECT_EQ(set.status, 0) << set.err;
  // set stores them back unchanged: values that don't change are not checked.
  EXPECT_EQ(test::ReadBytes("QX.CNF"), original);
  // check is the command that reports them, with status 1.
  EXPECT_EQ(RunBinary({"check"}).status, 1) << "check is where such values show";
  // Changing one of the three makes them answer for the set.
  EXPECT_EQ(RunBinary({"set", "graphics.line=-"}).status, 1);
  // "17=<" names an entry by its number. With all three changed to - < > they form set E, which
  // get graphics reports.
  EXPECT_EQ(RunBinary({"set", "graphics.line=-", "17=<", "graphics.right=>"}).status, 0);
  EXPECT_EQ(RunBinary({"get", "graphics"}).out, "E\n");
}

TEST(Subcommands, SettingsKeptInAFileCarryOverToAnotherFolder) {
  test::TempFolder folder;
  test::WriteBytes("QX.CNF", ScreenWrittenFile());
  const Outcome got = RunBinary({"get", "--all"});
  std::filesystem::create_directory("other");
  // A new machine has no settings file yet.
  const Outcome set = RunBinary({"-C", "other", "set"}, got.out);
  EXPECT_EQ(set.status, 0) << set.err;
  // The same bytes, padded names and numbers included; only the line ends are this program's.
  std::string original = ScreenWrittenFile();
  // Puts a CR before each LF; stepping at by 2 passes both the new CR and the LF, so the same LF
  // is not found again. For "a\nb\n": LF found at 1, giving "a\r\nb\n", then the search goes on
  // from 3 and finds the next LF at 4.
  for (std::size_t at = 0; (at = original.find('\n', at)) != std::string::npos; at += 2) {
    original.insert(at, 1, '\r');
  }
  // The new file gets this program's CRLF ends even though the input had LF.
  EXPECT_EQ(test::ReadBytes("other/QX.CNF"), original);
  EXPECT_EQ(RunBinary({"-C", "other", "get", "--all"}).out, got.out);
}

// get prints a value as the file holds it, so a copy made with get --all and
// set is the same file byte for byte.
TEST(Subcommands, GetKeepsTheBlanksAtBothEndsSoACopyIsTheSameFile) {
  test::TempFolder folder;
  std::filesystem::create_directory("a");
  std::filesystem::create_directory("b");
  // Leading and trailing blanks in the arguments are stored as given.
  ASSERT_EQ(RunBinary({"-C", "a", "set", "heading.1=   ACME", "footer.1=Thanks  "}).status, 0);
  EXPECT_EQ(RunBinary({"-C", "a", "get", "heading.1", "footer.1"}).out, "   ACME\nThanks  \n");
  const Outcome got = RunBinary({"-C", "a", "get", "--all"});
  ASSERT_EQ(got.status, 0) << got.err;
  EXPECT_EQ(RunBinary({"-C", "b", "set"}, got.out).status, 0);
  EXPECT_EQ(test::ReadBytes("b/QX.CNF"), test::ReadBytes("a/QX.CNF"));
}

// A rewrite through a new file changes the inode, and a rewrite in place changes the modification
// time, so comparing both shows whether the file was touched.
struct FileStamp {
  ino_t inode;
  timespec modified;
};

FileStamp StampOf(const std::string& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return {info.st_ino, info.st_mtim};
}

// A set that changes nothing, and every dry run, leaves the file as it was:
// not rewritten, its time kept; a dry run on a new machine creates no file.
TEST(Subcommands, ASetThatChangesNothingLeavesTheFileUntouched) {
  test::TempFolder folder;
  test::WriteBytes("QX.CNF", ScreenWrittenFile());
  // Puts the file in this program's own format first, so the cases below compare against bytes set
  // itself wrote.
  ASSERT_EQ(RunBinary({"set", "heading.2=  spaced  "}).status, 0);
  // Access and modification times are set 1e9 seconds after the epoch, so a rewrite would move the
  // seconds by far more than any clock step.
  const timespec longAgo[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, "QX.CNF", longAgo, 0), 0);
  const std::string bytes = test::ReadBytes("QX.CNF");
  const FileStamp before = StampOf("QX.CNF");
  // The full listing, fed back as input in the first case.
  const std::string all = RunBinary({"get", "--all"}).out;
  const struct {
    std::vector<std::string> arguments;
    std::optional<std::string> input;
    std::string out;
  } cases[] = {
      {{"set"}, all, ""},
      {{"set", "copies=1", "graphics=a", "heading.2=  spaced  "}, std::nullopt, ""},
      {{"set", "--dry-run", "copies=4"}, std::nullopt, "copies: \"1\" -> \"4\"\n"},
      {{"set", "--dry-run"}, "copies=4\n", "copies: \"1\" -> \"4\"\n"},
  };
  for (const auto& c : cases) {
    // Labels each failure with the case's last argument.
    SCOPED_TRACE(c.arguments.back());
    const Outcome outcome = RunBinary(c.arguments, c.input);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, c.out);
    const FileStamp after = StampOf("QX.CNF");
    EXPECT_EQ(after.inode, before.inode);
    EXPECT_EQ(after.modified.tv_sec, before.modified.tv_sec);
    EXPECT_EQ(test::ReadBytes("QX.CNF"), bytes);
  }
  std::filesystem::create_directory("new");
  // In a folder with no file, a dry run compares against the factory defaults (copies 1) and
  // writes nothing.
  const Outcome preview = RunBinary({"-C", "new", "set", "--dry-run", "copies=2"});
  EXPECT_EQ(preview.out, "copies: \"1\" -> \"2\"\n");
  EXPECT_FALSE(std::filesystem::exists("new/QX.CNF"));
}

// The environment that selects locale name: the system's where it has it,
// else the one the build made (tests/e2e/CMakeLists.txt); nothing when neither.
std::optional<std::vector<std::string>> LocaleEnvironment(const std::string& name) {
  // Only whether the system has the locale matters, so it is freed at once.
  if (const locale_t found = ::newlocale(LC_CTYPE_MASK, name.c_str(), nullptr)) {
    ::freelocale(found);
    return std::vector<std::string>{"LC_ALL=" + name};
  }
  // Otherwise it looks for a locale compiled by the build; LOCPATH tells the C library where to
  // find it.
  if (!std::filesystem::exists(std::string(CNF_LOCALE_DIR) + "/" + name + "/LC_CTYPE")) {
    return std::nullopt;
  }
  return std::vector<std::string>{"LC_ALL=" + name, "LOCPATH=" CNF_LOCALE_DIR};
}

// In every kind of locale get --all writes the whole file and set takes it
// back exactly; the C and POSIX locales (cron, env -i, ssh without LANG) write
// UTF-8, where their ASCII would hold no accented letter.
TEST(Subcommands, GetAllIntoSetIsExactInEveryLocale) {
  test::TempFolder folder;
  SettingsTable table;
  SetFactoryDefaults(table);
  table[1] = "Caf\x82       ";
  table[35] =
      "  \x9C"
      "5 M\x81NCHEN \xAB  ";  // £5 MÜNCHEN ½
  StoreGraphicsSet(table, kGraphicsSets[0]);
  // The bytes that every locale's round trip must reproduce exactly.
  const std::string original = FormatSettings(table);
  // \xC3\xA9 is é in UTF-8.
  const std::string utf8 = "category.1=Caf\xC3\xA9       \n";
  const struct {
    std::string kind;
    std::optional<std::vector<std::string>> environment;
    std::string firstLine;
  } cases[] = {
      {"no locale at all (env -i)", std::vector<std::string>{}, utf8},
      {"C", std::vector<std::string>{"LC_ALL=C"}, utf8},
      {"POSIX", std::vector<std::string>{"LANG=POSIX"}, utf8},
      {"C.UTF-8", std::vector<std::string>{"LC_CTYPE=C.UTF-8"}, utf8},
      {"en_US.UTF-8", LocaleEnvironment("en_US.UTF-8"), utf8},
      {"Latin-1", LocaleEnvironment("en_US.ISO-8859-1"), "category.1=Caf\xE9       \n"},
  };
  // Names of the locales that could not be set up, reported together once the loop ends.
  std::string missing;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    // A missing locale skips only its own case; the others still run.
    if (!c.environment) {
      missing += " " + c.kind;
      continue;
    }
    std::filesystem::create_directories("from");
    // to is emptied each time, so set always starts without a file.
    std::filesystem::remove_all("to");
    std::filesystem::create_directories("to");
    test::WriteBytes("from/QX.CNF", original);
    const Outcome got = RunBinary({"-C", "from", "get", "--all"}, std::nullopt, c.environment);
    EXPECT_EQ(got.status, 0) << got.err;
    // The first line of get's output, including its LF. Under Latin-1 the é comes out as the
    // single byte \xE9.
    EXPECT_EQ(got.out.substr(0, got.out.find('\n') + 1), c.firstLine);
    const Outcome set = RunBinary({"-C", "to", "set"}, got.out, c.environment);
    EXPECT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(test::ReadBytes("to/QX.CNF"), original);
  }
  if (!missing.empty()) {
    // Skipping after the loop keeps the results of the locales that were tried.
    GTEST_SKIP() << "not tried, the locale is missing (Debian's locales makes it):" << missing;
  }
}

TEST(Subcommands, SetStoresAsTheScreensDoAndSaysWhatItChanged) {
  test::TempFolder folder;
  // reset writes the factory defaults, which the changes below are measured against.
  ASSERT_EQ(RunBinary({"reset"}).status, 0);
  const Outcome set = RunBinary({"set", "terms.1=net 30 d\u00edas", "customer.start=1000",
                                 "graphics=b", "tax.labor=false", "33=12"});
  EXPECT_EQ(set.status, 0) << set.err;
  // Lower-case terms are stored in upper case with a notice on stderr, and the set still succeeds.
  EXPECT_EQ(set.err, "cnf-qx21: terms.1: stored in upper case\n");
  // Changes are listed in entry order (12, 14, the graphics entries, 20, 33), not argument order.
  // Each shows the stored form: padded, upper-cased, letters capitalised.
  EXPECT_EQ(set.out,
            "customer.start: \"0\" -> \"1000  \"\n"
            "tax.labor: \"TRUE\" -> \"FALSE\"\n"
            "graphics: \"F\" -> \"B\"\n"
            "terms.1: \"PAID - CASH\" -> \"NET 30 D\u00edAS              \"\n"
            "envelope.tab: \"1\" -> \"12\"\n");
  const std::string bytes = test::ReadBytes("QX.CNF");
  // í is stored as the CP437 byte \xA1; the literal is split so that "AS" is not read as part of
  // the escape.
  EXPECT_NE(bytes.find("\r\nNET 30 D\xA1"
                       "AS              \r\n"),
            std::string::npos);
  EXPECT_NE(bytes.find("\r\n1000  \r\n"), std::string::npos);
  const auto table = FileSettings("QX.CNF");
  ASSERT_TRUE(table);
  // Set B puts \xDB in entry 17.
  EXPECT_EQ((*table)[17], "\xDB");
  EXPECT_EQ((*table)[14], "FALSE");
  EXPECT_EQ((*table)[33], "12");
  EXPECT_EQ(RunBinary({"get", "terms.1", "graphics", "envelope.tab"}).out,
            "NET 30 D\u00edAS              \nB\n12\n");
}

TEST(Subcommands, ARefusedValueChangesNothing) {
  test::TempFolder folder;
  const std::string original = ScreenWrittenFile();
  const struct {
    std::vector<std::string> arguments;
    std::string says;
  } cases[] = {
      {{"set", "copies=3", "envelope.tab=46"}, "envelope.tab: \"46\" refused: must be 1 to 45"},
      {{"set", "tax.rate=.5", "tax.rate=1.5"}, "tax.rate: \"1.5\" refused: must not be above .999"},
      {{"set", "heading.1=Price \u20ac5"}, "\"\u20ac\" has no form in code page 437"},
      {{"set", "customer.start=1234567"}, "customer.start: \"1234567\" refused: takes at most 6"},
      {{"set", "graphics.line=*"}, "entries 16 to 18 hold none of the graphics sets"},
      {{"set", "letterhead=maybe"}, "letterhead: \"maybe\" refused: must be TRUE or FALSE"},
      {{"set", "letterhead=TRUE", "start-line=7"}, "letterhead TRUE is blank paper"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    // A fresh copy for each case, so every case starts from the same bytes.
    test::WriteBytes("QX.CNF", original);
    const Outcome outcome = RunBinary(c.arguments);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find(c.says), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.err.find("nothing was saved"), std::string::npos) << outcome.err;
    EXPECT_EQ(test::ReadBytes("QX.CNF"), original);
    // The refusal leaves no temporary or backup file behind.
    EXPECT_EQ(test::FolderListing(), "QX.CNF\n");
  }
}

TEST(Subcommands, ListIsThePagePrintedThroughLp) {
  test::TempFolder folder;
  test::WriteBytes("QX.CNF", ScreenWrittenFile());
  const Outcome listed = RunBinary({"list"});
  EXPECT_EQ(listed.status, 0) << listed.err;
  // Today's date in the month-day-year form the listing prints.
  char today[16];
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  std::strftime(today, sizeof today, "%m-%d-%Y", &local);
  // list writes the listing page converted from CP437 to UTF-8.
  EXPECT_EQ(listed.out, Cp437ToUtf8(SettingsListingPage(*FileSettings("QX.CNF"), today)));
  EXPECT_NE(listed.out.find('\f'), std::string::npos) << "not a terminal: the form feed stays";
}

TEST(Subcommands, CheckReportsWhatTheScreensWouldNotAcceptAndChangesNothing) {
  test::TempFolder folder;
  ASSERT_EQ(RunBinary({"reset"}).status, 0);
  const Outcome clean = RunBinary({"check"});
  EXPECT_EQ(clean.status, 0) << clean.out << clean.err;
  EXPECT_EQ(clean.out, "");

  std::string bytes = test::ReadBytes("QX.CNF");
  // Each search includes the CRLF on both sides, so only a whole entry matches; 8 is the length of
  // "\r\n9999\r\n".
  bytes.replace(bytes.find("\r\n9999\r\n"), 8, "\r\n99x9\r\n");
  bytes.replace(bytes.find("\r\n|\r\n"), 5, "\r\n/\r\n");
  bytes.replace(bytes.find("\r\nPAID - CASH\r\n"), 15, "\r\nPaid - cash\r\n");
  // The tax rate is emptied; check says what its screen would store instead.
  bytes.replace(bytes.find("\r\n.05\r\n"), 7, "\r\n\r\n");
  test::WriteBytes("QX.CNF", bytes);
  const Outcome found = RunBinary({"check"});
  EXPECT_EQ(found.status, 1);
  // Lower-case terms are what the terms screen leaves when it is left part-way.
  EXPECT_EQ(found.out,
            "QX.CNF: invoice.start \"99x9\": \"x\" cannot be typed here (only digits)\n"
            "QX.CNF: tax.rate \"\": its screen would store \".050\"\n"
            "QX.CNF: graphics: entries 16 to 18 hold none of the graphics sets A to F\n");
  EXPECT_EQ(test::ReadBytes("QX.CNF"), bytes);

  // A file cut short: what it lacks reads as the defaults, which check says.
  const std::string cut = test::ReadBytes("QX.CNF").substr(0, 300);
  test::WriteBytes("QX.CNF", cut);
  const Outcome shortFile = RunBinary({"check"});
  EXPECT_EQ(shortFile.status, 1);
  EXPECT_EQ(shortFile.out.rfind("QX.CNF: the file ends after entry ", 0), 0u) << shortFile.out;
  // A full file has 46 entries; the missing ones read as their defaults.
  EXPECT_NE(shortFile.out.find(" to 46 read as their factory defaults\n"), std::string::npos);
  EXPECT_EQ(test::ReadBytes("QX.CNF"), cut);
}

TEST(Subcommands, DashCWorksOnTheNamedFolderOnly) {
  test::TempFolder folder;
  std::filesystem::create_directory("shop");
  EXPECT_EQ(RunBinary({"-C", "shop", "reset"}).status, 0);
  EXPECT_EQ(RunBinary({"-C", "shop", "set", "copies=2"}).status, 0);
  EXPECT_EQ(RunBinary({"-C", "shop", "get", "copies"}).out, "2\n");
  // -C puts nothing in the current folder.
  EXPECT_EQ(test::FolderListing(), "shop\n") << "the current folder stays as it was";
  const Outcome missing = RunBinary({"-C", "nowhere", "get", "copies"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "cnf-qx21: nowhere/QX.CNF: No such file or directory\n");
  // Each -C is taken relative to the folder before it, so "." after shop stays in shop.
  EXPECT_EQ(RunBinary({"-C", "shop", "-C", ".", "get", "copies"}).out, "2\n")
      << "the second folder is taken from the first";
  // With no command, -C still applies before the screens start, and a folder that is missing fails
  // with 1.
  const Outcome screens = RunBinary({"-C", "nowhere"});
  EXPECT_EQ(screens.status, 1);
  EXPECT_EQ(screens.err, "cnf-qx21: cannot work in nowhere: No such file or directory\n");
  EXPECT_EQ(test::FolderListing(), "shop\n");
}

// The cases share one folder in order, so each depends on what the earlier ones left: the first
// three fail because no file exists yet, and reset creates it.
TEST(Subcommands, ExitStatuses) {
  test::TempFolder folder;
  const struct {
    std::vector<std::string> arguments;
    int status;
  } cases[] = {
      {{"get", "copies"}, 1},  // no settings file yet
      {{"check"}, 1},
      {{"list"}, 1},
      {{"reset"}, 0},
      {{"get", "copies"}, 0},
      {{"get", "19", "graphics", "category.11"}, 0},
      {{"set", "copies=2"}, 0},
      {{"check"}, 0},
      {{"list"}, 0},
      {{"set", "copies=x"}, 1},
      {{"get"}, 2},
      {{"get", "nosuch"}, 2},
      {{"get", "--all", "copies"}, 2},
      {{"set", "copies"}, 2},
      {{"set", "nosuch=1"}, 2},
      {{"list", "extra"}, 2},
      {{"reset", "now"}, 2},
      {{"-C"}, 2},
      {{"-C", ".", "-C"}, 2},
      {{"-C", "."}, 1},  // the screens, without a terminal
      {{"-C", "nowhere"}, 1},
      {{"frobnicate"}, 2},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const auto& argument : c.arguments) line += argument + " ";
    const Outcome outcome = RunBinary(c.arguments);
    EXPECT_EQ(outcome.status, c.status) << line << "\n" << outcome.err;
    // Every usage error prints the usage text as well.
    if (c.status == 2) {
      EXPECT_NE(outcome.err.find("usage: cnf-qx21"), std::string::npos) << line;
    }
  }
  // copies=2 was the last accepted set; the refused and malformed ones after it changed nothing.
  EXPECT_EQ(RunBinary({"get", "copies"}).out, "2\n") << "refused and malformed sets saved nothing";
}

TEST(Subcommands, AFileThatIsNotASettingsFileIsNamedAndKept) {
  test::TempFolder folder;
  // A header naming another version, which every command but reset must refuse and keep.
  test::WriteBytes("QX.CNF", "ORVO-MAXI 1.0\r\nold\r\n");
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"get", "copies"}, {"set", "copies=2"}, {"check"}}) {
    const Outcome outcome = RunBinary(arguments);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "cnf-qx21: QX.CNF: not a settings file of ORVO-MAXI 2.1\n");
  }
  EXPECT_EQ(test::ReadBytes("QX.CNF"), "ORVO-MAXI 1.0\r\nold\r\n");
  // reset overwrites the unknown file with factory defaults, so get reads copies as 1.
  EXPECT_EQ(RunBinary({"reset"}).status, 0) << "reset replaces it";
  EXPECT_EQ(RunBinary({"get", "copies"}).out, "1\n");
}

}  // namespace
}  // namespace cnf
