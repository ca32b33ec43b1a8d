// The printed list on a real print server: a private cupsd, started by the
// test with its own configuration, socket, spool and logs, and two queues that
// write to files (PostScript and text-only); nothing of the machine's CUPS is used.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/SettingsListing.h"
#include "e2e/TerminalSession.h"
#include "platform/PrintQueue.h"
#include "platform/SystemPlatform.h"
#include "support/TempFolder.h"

namespace cnf::e2e {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;

const std::string kNoticeTitle = " THE LIST COULD NOT BE PRINTED ";
constexpr const char* kCupsd = "/usr/sbin/cupsd";

std::string WithoutBlanks(std::string text) {
  std::erase_if(text, [](char c) { return c == ' ' || c == '\r' || c == '\n'; });
  return text;
}

// Lines cut at LF, each without its CR.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string line = text.substr(start, end - start);
    if (line.ends_with('\r')) line.pop_back();
    lines.push_back(line);
  }
  lines.push_back(text.substr(start));
  return lines;
}

// The characters Ghostscript's txtwrite device found on each page, one text
// per page, each character as the code the PostScript file shows it by.
std::vector<std::vector<std::string>> PageCodes(const std::string& xml) {
  std::vector<std::vector<std::string>> pages;
  const std::string open = " c=\"";
  for (std::size_t at = 0; (at = xml.find('<', at)) != std::string::npos; ++at) {
    if (xml.compare(at, 5, "<page") == 0) pages.emplace_back();
    if (xml.compare(at, 5, "<char") != 0 || pages.empty()) continue;
    const std::size_t from = xml.find(open, at);
    const std::size_t to = xml.find("\"/>", from);
    if (from == std::string::npos || to == std::string::npos) break;
    std::string code = xml.substr(from + open.size(), to - from - open.size());
    const std::map<std::string, std::string> entities = {
        {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}};
    if (const auto named = entities.find(code); named != entities.end()) {
      code = named->second;
    } else if (code.starts_with("&#x")) {
      code = std::string(1, static_cast<char>(std::stoi(code.substr(3), nullptr, 16)));
    }
    pages.back().push_back(code);
  }
  return pages;
}

// Where ink falls on each page, in points from the lower left corner, as
// Ghostscript's bbox device finds it.
struct InkBox {
  double left, bottom, right, top;
};

std::vector<InkBox> InkBoxes(const std::string& bboxOutput) {
  std::vector<InkBox> boxes;
  const std::string tag = "%%HiResBoundingBox:";
  for (std::size_t at = 0; (at = bboxOutput.find(tag, at)) != std::string::npos; ++at) {
    InkBox box{};
    std::istringstream(bboxOutput.substr(at + tag.size())) >> box.left >> box.bottom >> box.right >>
        box.top;
    boxes.push_back(box);
  }
  return boxes;
}

// A private CUPS server for one test, stopped by its pid at the end.
class PrivateCups : public TerminalSession {
 protected:
  void SetUp() override {
    TerminalSession::SetUp();
    if (HasFatalFailure()) return;
    if (!fs::exists(kCupsd)) GTEST_SKIP() << kCupsd << " is missing: install Debian's cups";
    // cupsd runs its filters as the user lp when started by root: they must reach the folder.
    fs::permissions(folder_,
                    fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                        fs::perms::others_exec,
                    fs::perm_options::add);
    root_ = folder_ / "cups";
    for (const char* sub : {"conf", "spool/tmp", "cache", "state", "log", "out"}) {
      fs::create_directories(root_ / sub);
    }
    socket_ = (root_ / "cupsd.sock").string();
    std::ofstream(root_ / "conf/cupsd.conf") << "Listen " << socket_ << "\n"
                                             << "LogLevel info\nWebInterface No\nBrowsing No\n"
                                             << "<Location />\n  Order allow,deny\n  Allow all\n"
                                             << "</Location>\n"
                                             // Anyone may add queues: the test need not be root.
                                             << "<Policy default>\n  <Limit All>\n"
                                             << "    Order deny,allow\n  </Limit>\n</Policy>\n";
    const std::string r = root_.string();
    std::ofstream(root_ / "conf/cups-files.conf")
        << "ServerRoot " << r << "/conf\nRequestRoot " << r << "/spool\nTempDir " << r
        << "/spool/tmp\nCacheDir " << r << "/cache\nStateDir " << r << "/state\nAccessLog " << r
        << "/log/access_log\nErrorLog " << r << "/log/error_log\nPageLog " << r
        << "/log/page_log\nPrintcap " << r << "/state/printcap\nFileDevice Yes\n";

    pid_ = ::fork();
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) {
      const int log = ::open((r + "/log/cupsd.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(log, STDOUT_FILENO);
      ::dup2(log, STDERR_FILENO);
      ::execl(kCupsd, "cupsd", "-f", "-c", (r + "/conf/cupsd.conf").c_str(), "-s",
              (r + "/conf/cups-files.conf").c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    for (int tries = 0; tries < 100; ++tries) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        GTEST_SKIP() << "cupsd cannot start (" << Describe(status) << "):\n" << Logs();
      }
      // lpstat -r exits 0 either way; only its words tell whether cupsd listens yet.
      if (Cups("lpstat -r | grep -qx 'scheduler is running'") == 0) return;
      ::usleep(100'000);
    }
    FAIL() << "cupsd started but does not answer on " << socket_ << ":\n" << Logs();
  }

  void TearDown() override {
    StopCups();
    TerminalSession::TearDown();
  }

  void StopCups() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    for (int tries = 0; tries < 100 && ::waitpid(pid_, &status, WNOHANG) == 0; ++tries) {
      ::usleep(50'000);
    }
    if (::waitpid(pid_, &status, WNOHANG) == 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
    }
    pid_ = -1;
  }

  // Runs a shell command against the private server; its output goes to the log.
  int Cups(const std::string& command) const {
    const std::string line = "export CUPS_SERVER='" + socket_ + "'; { " + command + "; } >>'" +
                             (root_ / "log/commands").string() + "' 2>&1";
    return std::system(line.c_str());
  }

  std::string Logs() const {
    return ReadBytes((root_ / "log/cupsd.out").string()) +
           ReadBytes((root_ / "log/error_log").string()) +
           ReadBytes((root_ / "log/commands").string());
  }

  // Waits until the server has no job left, then gives what the queue wrote.
  std::string Printed(const std::string& queue) const {
    for (int tries = 0; tries < 200; ++tries) {
      if (Cups("test -z \"$(lpstat -o)\"") == 0 && fs::exists(root_ / "out" / queue)) {
        return ReadBytes((root_ / "out" / queue).string());
      }
      ::usleep(100'000);
    }
    ADD_FAILURE() << "the job on " << queue << " did not finish:\n" << Logs();
    return {};
  }

  // Presses D and Enter at the main menu and waits for the menu to come back.
  void PrintTheList() {
    PtyTerminal& t = *terminal_;
    t.Send("D");
    ASSERT_TRUE(t.WaitUntil([&] { return t.ScreenText().find("PRINTER IS READY") != npos; }))
        << t.ScreenText();
    t.Send("\r");
  }

  fs::path root_;
  std::string socket_;
  pid_t pid_ = -1;
  static constexpr std::size_t npos = std::string::npos;
};

TEST_F(PrivateCups, PrintsOnePageOnEachQueueAndAStoppedServerKeepsTheEdits) {
  const std::string out = (root_ / "out").string();
  const std::string postScript =
      " -m drv:///sample.drv/generic.ppd -o pdftops-renderer-default=pdftops";
  ASSERT_EQ(Cups("lpadmin -p ps -E -v file:" + out + "/ps" + postScript +
                 " && lpadmin -p a4 -E -v file:" + out + "/a4" + postScript +
                 " -o PageSize=A4 && lpadmin -p text -E -v file:" + out +
                 "/text -m drv:///cupsfilters.drv/textonly.ppd && lpadmin -d ps"),
            0)
      << Logs();

  // Which code the PostScript queue shows each character by: poppler's pdftops
  // numbers them by the font's glyphs, the same in every job.
  std::string calibration;
  for (char c = '!'; c <= '~'; ++c) calibration += c;
  std::ofstream(root_ / "calibration.txt") << calibration << "\n";
  ASSERT_EQ(Cups("lp -d ps " + (root_ / "calibration.txt").string()), 0) << Logs();
  const auto decode = [&](const std::string& ps) {
    std::ofstream(root_ / "page.ps", std::ios::binary) << ps;
    Cups("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=txtwrite -dTextFormat=0 -sOutputFile=" +
         (root_ / "page.xml").string() + " " + (root_ / "page.ps").string());
    return PageCodes(ReadBytes((root_ / "page.xml").string()));
  };
  // The sheet stands inside what printers print: at least 0.2 in of paper
  // beside the ink on every side, and about as much left as right.
  const auto expectInside = [&](const std::string& ps, double width, double length) {
    std::ofstream(root_ / "page.ps", std::ios::binary) << ps;
    const std::string bbox = (root_ / "page.bbox").string();
    Cups("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=bbox " + (root_ / "page.ps").string() + " 2>" +
         bbox);
    const std::vector<InkBox> sheets = InkBoxes(ReadBytes(bbox));
    ASSERT_EQ(sheets.size(), 1u) << "sheets printed:\n" << ReadBytes(bbox);
    const InkBox& ink = sheets[0];
    constexpr double kLeast = 0.2 * 72;
    EXPECT_GE(ink.left, kLeast) << "points of paper left of the ink";
    EXPECT_GE(width - ink.right, kLeast) << "right of the ink";
    EXPECT_GE(ink.bottom, kLeast) << "below the ink";
    EXPECT_GE(length - ink.top, kLeast) << "above the ink";
    // The longest line has 79 characters: the 80th column is paper too.
    EXPECT_NEAR(ink.left, width - ink.right, 1.5 * 72 / 10) << "centred";
  };
  const auto calibrated = decode(Printed("ps"));
  ASSERT_EQ(calibrated.size(), 1u) << Logs();
  ASSERT_EQ(calibrated[0].size(), calibration.size()) << Logs();
  std::map<std::string, char> characters;
  for (std::size_t k = 0; k < calibration.size(); ++k)
    characters[calibrated[0][k]] = calibration[k];
  fs::remove(root_ / "out/ps");

  PtyTerminal& t = Start("xterm-256color", {"CUPS_SERVER=" + socket_});
  ASSERT_TRUE(WaitForMenu());
  t.Send("C");
  ASSERT_TRUE(WaitForCategories());
  // "Edité": a character beyond ASCII, which a text-only queue must still print.
  for (const std::string& key : {kHome, kCtrlEnd, std::string("Edit\xc3\xa9")}) t.Send(key);
  ASSERT_TRUE(t.WaitUntil([&] { return t.Text(8, kCategoryColumn, 5) == "Edit\u00e9"; }))
      << t.ScreenText();
  t.Send(kF1);
  ASSERT_TRUE(WaitForMenu());
  SettingsTable settings;
  SetFactoryDefaults(settings);
  settings[1] = "Edit\x82";
  SystemPlatform clock({});
  // The list's lines as the listing lays them out, whatever their line ends.
  std::vector<std::string> expected = Lines(SettingsListingPage(settings, clock.Today()));
  if (expected.back().empty()) expected.pop_back();
  ASSERT_EQ(expected.size(), 64u);

  // The PostScript queue on Letter: one sheet holding every line of the list.
  PrintTheList();
  ASSERT_TRUE(WaitForMenu()) << Logs();
  const std::string letterSheet = Printed("ps");
  expectInside(letterSheet, 612, 792);
  const auto pages = decode(letterSheet);
  ASSERT_EQ(pages.size(), 1u) << "sheets printed";
  std::string text;
  for (const std::string& code : pages[0]) {
    const auto known = characters.find(code);
    text += known == characters.end() ? ' ' : known->second;
  }
  text = WithoutBlanks(text);
  for (std::string line : expected) {
    if (line == "\f") continue;  // the sheet's end, no text
    // Only ASCII was calibrated: the rest reads as blanks.
    for (char& c : line) c = static_cast<unsigned char>(c) >= 128 ? ' ' : c;
    EXPECT_NE(text.find(WithoutBlanks(line)), npos) << "missing: " << line << "\nin: " << text;
  }

  // The user's own default (lpoptions) over the server's: a PostScript queue on A4.
  ASSERT_EQ(Cups("HOME='" + folder_.string() + "' lpoptions -d a4"), 0) << Logs();
  PrintTheList();
  ASSERT_TRUE(WaitForMenu()) << Logs();
  expectInside(Printed("a4"), 595, 842);
  fs::remove(folder_ / ".cups" / "lpoptions");

  // The text-only queue: the lines as laid out, whole, on one sheet, column 1 first.
  ASSERT_EQ(Cups("lpadmin -d text"), 0) << Logs();
  PrintTheList();
  ASSERT_TRUE(WaitForMenu()) << Logs();
  const std::string sheet = Printed("text");
  EXPECT_EQ(std::count(sheet.begin(), sheet.end(), '\f'), 1) << sheet;
  std::vector<std::string> printed = Lines(sheet);
  for (std::string& line : printed) line.erase(line.find_last_not_of(' ') + 1);
  std::vector<std::string> laidOut = expected;
  for (std::string& line : laidOut) line.erase(line.find_last_not_of(' ') + 1);
  EXPECT_EQ(printed, laidOut);

  // A queue that takes no jobs: lp's own reason on the notice.
  ASSERT_EQ(Cups("cupsreject text"), 0) << Logs();
  Cups("echo page | lp 2>" + (root_ / "reason").string());
  const std::string refused = Lines(ReadBytes((root_ / "reason").string()))[0];
  ASSERT_FALSE(refused.empty());
  PrintTheList();
  ASSERT_TRUE(t.WaitUntil([&] {
    return t.ScreenText().find(kNoticeTitle) != npos && t.ScreenText().find(refused) != npos;
  })) << "expected: "
      << refused << "\n"
      << t.ScreenText();
  t.Send("x");
  ASSERT_TRUE(WaitForMenu());

  // No server: the notice says the scheduler is not running, not what lp says
  // ("No default destination"), and the edit reaches QX.
  StopCups();
  Cups("echo page | lp 2>" + (root_ / "reason").string());
  const std::string lpSays = Lines(ReadBytes((root_ / "reason").string()))[0];
  ASSERT_FALSE(lpSays.empty());
  PrintTheList();
  ASSERT_TRUE(t.WaitUntil([&] {
    return t.ScreenText().find(kNoticeTitle) != npos && t.ScreenText().find(kNoScheduler) != npos;
  })) << t.ScreenText();
  EXPECT_EQ(t.ScreenText().find(lpSays), npos) << t.ScreenText();
  t.Send("x");
  ASSERT_TRUE(WaitForMenu());
  std::vector<std::string> entries;
  ASSERT_TRUE(SaveAndStartQx(kF10, entries));
  EXPECT_EQ(entries[1], "Edit\x82");
}

}  // namespace
}  // namespace cnf::e2e
