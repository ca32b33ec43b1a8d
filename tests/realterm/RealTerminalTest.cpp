// The real binary in a real xterm (and in GNU screen inside xterm) on a
// private Xvfb display, with keys pressed through the X server by xdotool.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace cnf::realterm {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A program started here and stopped by its pid when the test is done.
class Child {
 public:
  Child() = default;
  // Starts argv in folder with exactly the environment given; output goes to
  // the file out (or nowhere); keepFd stays open in the child.
  Child(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
        const fs::path& folder, const fs::path& out = "/dev/null", int keepFd = -1) {
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    std::vector<char*> env;
    for (const std::string& entry : environment) env.push_back(const_cast<char*>(entry.c_str()));
    env.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::setpgid(0, 0);
      const int null = ::open("/dev/null", O_RDONLY);
      const int log = ::open(out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
      if (null < 0 || log < 0 || ::chdir(folder.c_str()) != 0) ::_exit(126);
      ::dup2(null, STDIN_FILENO);
      ::dup2(log, STDOUT_FILENO);
      ::dup2(log, STDERR_FILENO);
      for (int fd = 3; fd < 256; ++fd) {
        if (fd != keepFd) ::close(fd);
      }
      ::execvpe(args[0], args.data(), env.data());
      ::_exit(127);
    }
  }
  ~Child() { Stop(); }
  Child(Child&& other) noexcept : pid_(other.pid_), status_(other.status_) { other.pid_ = -1; }
  Child& operator=(Child&& other) noexcept {
    Stop();
    pid_ = other.pid_;
    status_ = other.status_;
    other.pid_ = -1;
    return *this;
  }

  pid_t pid() const { return pid_; }

  // The wait status once the program ended within timeout.
  std::optional<int> Wait(std::chrono::milliseconds timeout) {
    const auto end = Clock::now() + timeout;
    while (pid_ > 0 && !status_) {
      int status = 0;
      const pid_t done = ::waitpid(pid_, &status, WNOHANG);
      if (done == pid_) {
        status_ = status;
      } else if (done < 0 || Clock::now() >= end) {
        break;
      } else {
        std::this_thread::sleep_for(10ms);
      }
    }
    return status_;
  }

  // Ends the program and what it started in its process group: TERM, then KILL.
  void Stop() {
    if (pid_ <= 0 || status_) return;
    ::kill(-pid_, SIGTERM);
    if (!Wait(2s)) {
      ::kill(-pid_, SIGKILL);
      Wait(2s);
    }
  }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// Runs a short command to its end; its standard output, or nothing when it
// failed or took longer than timeout.
std::optional<std::string> RunCommand(const std::vector<std::string>& argv,
                                      const std::vector<std::string>& environment,
                                      const fs::path& folder,
                                      std::chrono::milliseconds timeout = 10s) {
  const fs::path out = folder / ".run-output";
  fs::remove(out);
  Child child(argv, environment, folder, out);
  const auto status = child.Wait(timeout);
  if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0) return std::nullopt;
  std::ifstream in(out);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> FileLines(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The X server all tests share: started once, stopped at the end.
struct Display {
  std::optional<Child> server;
  std::string name;     // ":7"
  std::string failure;  // why there is none
};

Display& TheDisplay() {
  static Display display;
  return display;
}

// Starts Xvfb on a display it chooses itself and reads the number it took.
void StartDisplay() {
  Display& display = TheDisplay();
  int pipe[2];
  if (::pipe(pipe) != 0) {
    display.failure = "no pipe";
    return;
  }
  display.server.emplace(
      std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(pipe[1]), "-screen", "0",
                               "1024x768x24", "-nolisten", "tcp", "-noreset"},
      std::vector<std::string>{"PATH=/usr/bin:/bin"}, "/", "/dev/null", pipe[1]);
  ::close(pipe[1]);
  std::string number;
  struct pollfd wait = {pipe[0], POLLIN, 0};
  const auto end = Clock::now() + 10s;
  while (Clock::now() < end && number.find('\n') == std::string::npos) {
    if (::poll(&wait, 1, 100) <= 0) continue;
    char buffer[16];
    const ssize_t got = ::read(pipe[0], buffer, sizeof buffer);
    if (got <= 0) break;
    number.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(pipe[0]);
  if (number.find('\n') == std::string::npos) {
    display.server.reset();
    display.failure = "Xvfb did not start (is the xvfb package installed?)";
    return;
  }
  display.name = ":" + number.substr(0, number.find('\n'));
}

// One run of the program in a terminal window, in a folder of its own with a
// stand-in QX that keeps the settings file it was given as QX.SEEN.
class RealTerminal : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { StartDisplay(); }
  static void TearDownTestSuite() { TheDisplay().server.reset(); }

  void SetUp() override {
    if (!TheDisplay().server)
      GTEST_SKIP() << "no X display for the tests: " << TheDisplay().failure;
    std::string pattern = (fs::temp_directory_path() / "cnf-realterm-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    fs::create_directory(folder_ / "screens");
    fs::permissions(folder_ / "screens", fs::perms::owner_all);
    std::ofstream(folder_ / "screenrc") << "";  // screen as it comes, without the user's settings
    std::ofstream(folder_ / "QX") << "#!/bin/sh\ncp QX.CNF QX.SEEN\n";
    fs::permissions(folder_ / "QX", fs::perms::owner_all);
  }

  void TearDown() override {
    terminal_.Stop();
    // A tmux server leaves the terminal's process group: stopped by its socket.
    if (fs::exists(folder_ / "tmux.socket")) {
      RunCommand({"tmux", "-S", (folder_ / "tmux.socket").string(), "kill-server"}, Environment(),
                 folder_);
    }
    std::error_code ignored;
    if (!folder_.empty()) fs::remove_all(folder_, ignored);
  }

  std::vector<std::string> Environment() const {
    return {"DISPLAY=" + TheDisplay().name, "PATH=/usr/local/bin:/usr/bin:/bin",
            "HOME=" + folder_.string(), "LC_ALL=C.UTF-8",
            "SCREENDIR=" + (folder_ / "screens").string()};
  }

  static std::string Title() { return "cnf-realterm-" + std::to_string(::getpid()); }

  // Starts xterm with its default resources, running inside it the program
  // (through "through", e.g. GNU screen, when given; by the shell's script,
  // in which "$0" is the program), and waits until the program has the
  // terminal in raw mode and xterm has the keyboard focus.
  ::testing::AssertionResult StartInXterm(const std::vector<std::string>& through = {},
                                          const std::string& script = "exec \"$0\"") {
    return StartIn({"xterm", "-geometry", "80x25", "-title", Title(), "-l", "-lf",
                    (folder_ / "xterm.log").string(), "-e"},
                   through, script);
  }

  // The same in another terminal, started by terminal (its command line up to -e).
  ::testing::AssertionResult StartIn(std::vector<std::string> argv,
                                     const std::vector<std::string>& through = {},
                                     const std::string& script = "exec \"$0\"") {
    const std::string title = Title();
    argv.insert(argv.end(), through.begin(), through.end());
    argv.insert(argv.end(), {"sh", "-c", "echo $$ > program.pid; " + script, CNF_BINARY});
    terminal_ = Child(argv, Environment(), folder_, folder_ / "xterm.out");

    const auto end = Clock::now() + 15s;
    bool raw = false;
    while (!raw && Clock::now() < end) {
      std::this_thread::sleep_for(20ms);
      std::ifstream pidFile(folder_ / "program.pid");
      int pid = 0;
      if (!(pidFile >> pid)) continue;
      const std::string tty = "/proc/" + std::to_string(pid) + "/fd/0";
      const int fd = ::open(tty.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
      struct termios settings {};
      raw = fd >= 0 && ::tcgetattr(fd, &settings) == 0 && (settings.c_lflag & ICANON) == 0;
      if (fd >= 0) ::close(fd);
    }
    if (!raw) return ::testing::AssertionFailure() << "the program never took the terminal";

    std::optional<std::string> window;
    while (Clock::now() < end) {
      window = RunCommand({"xdotool", "search", "--name", title}, Environment(), folder_);
      if (window && !window->empty()) break;
      std::this_thread::sleep_for(50ms);
    }
    if (!window || window->empty()) return ::testing::AssertionFailure() << "no xterm window";
    window_ = window->substr(0, window->find('\n'));
    if (!RunCommand({"xdotool", "windowfocus", "--sync", window_}, Environment(), folder_)) {
      return ::testing::AssertionFailure() << "cannot focus the xterm window";
    }
    std::this_thread::sleep_for(200ms);  // the first screen is drawn
    return ::testing::AssertionSuccess();
  }

  // Presses keys (xdotool key names: "Home", "ctrl+Home", "alt+2") one after the other.
  void Press(const std::vector<std::string>& keys) {
    std::vector<std::string> argv = {"xdotool", "key", "--delay", "40"};
    argv.insert(argv.end(), keys.begin(), keys.end());
    ASSERT_TRUE(RunCommand(argv, Environment(), folder_)) << "xdotool key failed";
  }

  void Type(const std::string& text) {
    ASSERT_TRUE(RunCommand({"xdotool", "type", "--delay", "40", text}, Environment(), folder_))
        << "xdotool type failed";
  }

  // The window's pixel at the middle of the screen's cell (row, column): the
  // window is 80 x 25 cells inside a border of `border` pixels.
  std::pair<int, int> CellPixel(int row, int column, int border = 2) {
    const auto geometry =
        RunCommand({"xdotool", "getwindowgeometry", "--shell", window_}, Environment(), folder_);
    int width = 0;
    int height = 0;
    std::istringstream lines(geometry.value_or(""));
    for (std::string line; std::getline(lines, line);) {
      if (line.starts_with("WIDTH=")) width = std::stoi(line.substr(6));
      if (line.starts_with("HEIGHT=")) height = std::stoi(line.substr(7));
    }
    const double cellWidth = (width - 2 * border) / 80.0;
    const double cellHeight = (height - 2 * border) / 25.0;
    return {border + static_cast<int>((column - 0.5) * cellWidth),
            border + static_cast<int>((row - 0.5) * cellHeight)};
  }

  // Clicks a button on the cell, clicks times (two: a double click).
  void Click(int row, int column, int times = 1) {
    const auto [x, y] = CellPixel(row, column);
    ASSERT_TRUE(RunCommand(
        {"xdotool", "mousemove", "--window", window_, std::to_string(x), std::to_string(y), "click",
         "--repeat", std::to_string(times), "--delay", "80", "1"},
        Environment(), folder_))
        << "xdotool click failed";
    std::this_thread::sleep_for(150ms);  // the screen it opens is drawn
  }

  // Waits for the stand-in QX to have run; entries then holds the settings it
  // was given, [n] being entry n.
  ::testing::AssertionResult QxRan(std::vector<std::string>& entries) {
    const auto end = Clock::now() + 10s;
    while (!fs::exists(folder_ / "QX.SEEN") && Clock::now() < end)
      std::this_thread::sleep_for(20ms);
    if (!fs::exists(folder_ / "QX.SEEN")) {
      return ::testing::AssertionFailure() << "QX never ran";
    }
    if (!terminal_.Wait(5s)) return ::testing::AssertionFailure() << "xterm did not end";
    entries = FileLines(folder_ / "QX.SEEN");
    if (entries.size() != 47) {
      return ::testing::AssertionFailure() << "QX was given " << entries.size() << " lines";
    }
    return ::testing::AssertionSuccess();
  }

  // The bells the program rang, as xterm logged its output.
  int Bells() const {
    std::ifstream in(folder_ / "xterm.log", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string log = text.str();
    return static_cast<int>(std::count(log.begin(), log.end(), '\a'));
  }

  fs::path folder_;
  Child terminal_;
  std::string window_;
};

// Default xterm: the editing keys; Alt-2 in a field is F2 and ends it (not
// "²"); Ctrl-Home ends a field; at the menu F11 rings the bell, Alt-1 is F1
// (the menu stays, no bell) and Alt-0 is F10 (save and start QX).
TEST_F(RealTerminal, XtermEditingModifiedAndAltKeys) {
  ASSERT_TRUE(StartInXterm());
  Press({"C", "Home", "ctrl+End"});
  Type("X");
  Press({"alt+2", "Home", "ctrl+End"});
  Type("Y");
  Press({"ctrl+Home", "Home", "ctrl+End"});
  Type("abc def");
  Press({"Left", "Left", "Delete", "Home", "Right", "Insert", "Q", "Insert", "End", "BackSpace",
         "ctrl+Left", "ctrl+End"});
  Type("!");
  Press({"Down", "F1"});
  const int bellsAtMenu = Bells();
  Press({"F11", "alt+1", "alt+0"});
  std::vector<std::string> entries;
  ASSERT_TRUE(QxRan(entries));
  EXPECT_EQ(entries[1], "X");
  EXPECT_EQ(entries[2], "Y");
  EXPECT_EQ(entries[3], "aQbc !");
  EXPECT_EQ(entries[4], "Sale Cat #4");
  EXPECT_EQ(Bells() - bellsAtMenu, 1) << "F11 rings once; Alt-1 and Alt-0 ring nothing";
}

// GNU screen inside xterm: the editing keys and Ctrl-Home pass through it;
// Ctrl-A a gives the program the Ctrl-A that screen keeps for itself.
TEST_F(RealTerminal, ScreenInXtermEditingKeysAndItsCtrlA) {
  ASSERT_TRUE(StartInXterm({"screen", "-c", (folder_ / "screenrc").string(), "-S", "cnf"}));
  Press({"C", "Home", "ctrl+End"});
  Type("ab cd");
  Press({"ctrl+a", "a"});
  Type("X");
  Press({"ctrl+Home", "Home", "ctrl+End"});
  Type("abc def");
  Press({"Left", "Left", "Delete", "Home", "Right", "Insert", "Q", "Insert", "End", "BackSpace",
         "F1", "F11", "F10"});
  std::vector<std::string> entries;
  ASSERT_TRUE(QxRan(entries));
  EXPECT_EQ(entries[1], "ab Xd");
  EXPECT_EQ(entries[2], "aQbc d");
  EXPECT_EQ(entries[3], "Sale Cat #3");
}

// rxvt-unicode sends Alt with a key as Esc and the key's sequence: Alt-F10
// ends a field like any Alt-function key, and at the menu it only sounds the
// tone; F10 alone still saves and starts QX.
TEST_F(RealTerminal, RxvtAltF10IsAltNotEscAndF10) {
  if (!RunCommand({"sh", "-c", "command -v urxvt"}, Environment(), folder_)) {
    GTEST_SKIP() << "rxvt-unicode is not installed";
  }
  ASSERT_TRUE(StartIn({"urxvt", "-geometry", "80x25", "-title", Title(), "-e"}));
  Press({"C", "Home", "ctrl+End"});
  Type("X");
  Press({"alt+F10", "Home", "ctrl+End"});
  Type("Y");
  Press({"alt+Left", "Home", "ctrl+End"});
  Type("Z");
  Press({"F1", "alt+F10"});
  std::this_thread::sleep_for(500ms);
  EXPECT_FALSE(fs::exists(folder_ / "QX.SEEN")) << "Alt-F10 at the menu saved and started QX";
  Press({"F10"});
  std::vector<std::string> entries;
  ASSERT_TRUE(QxRan(entries));
  EXPECT_EQ(entries[1], "X");
  EXPECT_EQ(entries[2], "Y");
  EXPECT_EQ(entries[3], "Z");
}

// Clicks in a default xterm: a click on a menu line opens its screen, in a
// field it places the cursor, on the footer's keys it is F1 or F10 (F10 at
// the menu saves and starts QX); a double click on F1 goes back one menu only.
TEST_F(RealTerminal, XtermClicksAreKeys) {
  ASSERT_TRUE(StartInXterm());
  Click(9, 20);  // CATEGORIES - SALES
  Press({"Home", "ctrl+End"});
  Type("abc");
  Click(8, 55);  // the second cell of the first category's field
  Type("Z");
  Click(25, 10);  // F1 = Previous Menu
  Click(14, 20);  // PRINTED OUTPUT
  Click(12, 20);  // HEADER
  Click(25, 10, 2);
  Press({"H", "Home", "ctrl+End"});  // the printed-output menu's H, not a key of the main menu
  Type("Q");
  Press({"F1", "F1"});
  Click(25, 70);  // F10 = Exit Configure
  std::vector<std::string> entries;
  ASSERT_TRUE(QxRan(entries));
  EXPECT_EQ(entries[1], "aZc");
  EXPECT_EQ(entries[35], "Q");
  EXPECT_EQ(Bells(), 0);
}

// Shift with the mouse is the terminal's own: a Shift-drag over the title
// selects it in xterm, and the program sees nothing of it.
TEST_F(RealTerminal, XtermShiftDragStillSelects) {
  if (!RunCommand({"sh", "-c", "command -v xclip"}, Environment(), folder_)) {
    GTEST_SKIP() << "xclip is not installed";
  }
  ASSERT_TRUE(StartInXterm());
  const auto [x1, y1] = CellPixel(4, 22);
  const auto [x2, y2] = CellPixel(4, 59);
  ASSERT_TRUE(RunCommand(
      {"xdotool", "mousemove", "--window", window_, std::to_string(x1), std::to_string(y1),
       "keydown", "shift", "mousedown", "1", "mousemove", "--window", window_, std::to_string(x2),
       std::to_string(y2), "mouseup", "1", "keyup", "shift"},
      Environment(), folder_));
  std::this_thread::sleep_for(200ms);
  const auto selected =
      RunCommand({"xclip", "-o", "-selection", "primary"}, Environment(), folder_);
  ASSERT_TRUE(selected) << "nothing was selected";
  EXPECT_EQ(*selected, "C O N F I G U R E   O R V O   M A X I");
  Press({"F10"});
  std::vector<std::string> entries;
  ASSERT_TRUE(QxRan(entries));
  EXPECT_EQ(Bells(), 0);
}

struct ClickingTerminal {
  const char* name;
  std::vector<std::string> terminal;  // its command line up to -e
  std::vector<std::string> through;   // what runs the program inside it
};

void PrintTo(const ClickingTerminal& c, std::ostream* os) { *os << c.name; }

class ClicksIn : public RealTerminal, public ::testing::WithParamInterface<ClickingTerminal> {};

// GNU screen and tmux inside xterm, and rxvt-unicode, pass clicks on: a click
// on a menu line opens its screen, one on F10 saves and starts QX.
TEST_P(ClicksIn, MenuLineAndF10) {
  const ClickingTerminal& c = GetParam();
  if (!RunCommand({"sh", "-c", "command -v " + c.terminal[0]}, Environment(), folder_)) {
    GTEST_SKIP() << c.terminal[0] << " is not installed";
  }
  std::ofstream(folder_ / "tmux.conf") << "set -g status off\n";
  std::vector<std::string> terminal = c.terminal;
  terminal.insert(terminal.begin() + 1, {"-geometry", "80x25", "-title", Title()});
  std::vector<std::string> through;
  for (const std::string& arg : c.through) {
    through.push_back(arg.starts_with("./") ? (folder_ / arg.substr(2)).string() : arg);
  }
  ASSERT_TRUE(StartIn(terminal, through));
  Click(9, 20);  // CATEGORIES - SALES
  Press({"Home", "ctrl+End"});
  Type("X");
  Press({"F1"});
  Click(25, 70);  // F10 = Exit Configure
  std::vector<std::string> entries;
  ASSERT_TRUE(QxRan(entries));
  EXPECT_EQ(entries[1], "X");
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, ClicksIn,
    ::testing::Values(
        ClickingTerminal{
            "ScreenInXterm", {"xterm", "-e"}, {"screen", "-c", "./screenrc", "-S", "cnf"}},
        ClickingTerminal{"TmuxInXterm",
                         {"xterm", "-e"},
                         {"tmux", "-S", "./tmux.socket", "-f", "./tmux.conf", "new-session"}},
        ClickingTerminal{"RxvtUnicode", {"urxvt", "+sb", "-e"}, {}}),
    [](const auto& param) { return std::string(param.param.name); });

struct FoundModes {
  const char* name;
  const char* before;  // what the shell sets before the program starts
  const char* after;   // the states xterm reports for 1036, 1039, 2004, 1000, 1006 after it
};

void PrintTo(const FoundModes& c, std::ostream* os) { *os << c.name; }

class XtermModes : public RealTerminal, public ::testing::WithParamInterface<FoundModes> {};

// xterm's Alt modes, bracketed paste and mouse reports are put back as the
// program found them; QX, started after it, asks xterm for their states.
TEST_P(XtermModes, PutBackAsFound) {
  const FoundModes& c = GetParam();
  std::ofstream(folder_ / "QX") << "#!/bin/sh\nstty raw -echo min 0 time 5\n"
                                   "printf '\\033[?1036$p\\033[?1039$p\\033[?2004$p'\n"
                                   "printf '\\033[?1000$p\\033[?1006$p\\033[c'\n"
                                   "cat > MODES.SEEN\ncp QX.CNF QX.SEEN\n";
  ASSERT_TRUE(StartInXterm({}, std::string("printf '") + c.before + "'; exec \"$0\""));
  Press({"F10"});
  std::vector<std::string> entries;
  ASSERT_TRUE(QxRan(entries));
  std::ifstream in(folder_ / "MODES.SEEN", std::ios::binary);
  std::stringstream answers;
  answers << in.rdbuf();
  std::string states;
  for (const char* mode : {"1036", "1039", "2004", "1000", "1006"}) {
    const std::string answer = std::string("\x1b[?") + mode + ";";
    const std::size_t at = answers.str().find(answer);
    states += at == std::string::npos ? '?' : answers.str()[at + answer.size()];
  }
  EXPECT_EQ(states, c.after) << "1036, 1039, 2004, 1000, 1006 (1 set, 2 reset)";
}

INSTANTIATE_TEST_SUITE_P(
    Found, XtermModes,
    ::testing::Values(FoundModes{"PasteMetaAndMouseOn", "\\033[?2004h\\033[?1036h\\033[?1000h",
                                 "12112"},
                      FoundModes{"AllOff", "\\033[?2004l\\033[?1036l", "22222"}),
    [](const auto& param) { return std::string(param.param.name); });

struct ScreenExit {
  const char* name;
  bool qx;            // a QX that shows a line and waits, or none at all
  const char* shown;  // what stays on the screen's first row
};

void PrintTo(const ScreenExit& c, std::ostream* os) { *os << c.name; }

class ScreenWithoutAlternateScreen : public RealTerminal,
                                     public ::testing::WithParamInterface<ScreenExit> {};

// GNU screen as it comes has no alternate screen: the program leaves it
// clean, QX's first line at the top and no menu beside it; the report that
// QX cannot start stays readable.
TEST_P(ScreenWithoutAlternateScreen, LeftCleanForWhatFollows) {
  const ScreenExit& c = GetParam();
  fs::remove(folder_ / "QX");
  if (c.qx) {
    std::ofstream(folder_ / "QX") << "#!/bin/sh\necho QX-STARTED\nexec sleep 60\n";
    fs::permissions(folder_ / "QX", fs::perms::owner_all);
  }
  ASSERT_TRUE(StartInXterm({"screen", "-c", (folder_ / "screenrc").string(), "-S", "cnf"},
                           "\"$0\"; exec sleep 60"));
  Press({"F10"});
  const fs::path copy = folder_ / "hardcopy";
  std::string shown;
  const auto end = Clock::now() + 10s;
  while (shown.find(c.shown) == std::string::npos && Clock::now() < end) {
    std::this_thread::sleep_for(100ms);
    fs::remove(copy);
    RunCommand({"screen", "-S", "cnf", "-X", "hardcopy", copy.string()}, Environment(), folder_);
    std::this_thread::sleep_for(100ms);
    std::ifstream in(copy, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    shown = text.str();
  }
  EXPECT_EQ(shown.substr(0, shown.find('\n')).find(c.shown), 0u) << shown;
  EXPECT_EQ(shown.find("Exit Configure"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("Enter '1st LETTER'"), std::string::npos) << shown;
}

INSTANTIATE_TEST_SUITE_P(QxStart, ScreenWithoutAlternateScreen,
                         ::testing::Values(ScreenExit{"QxStarts", true, "QX-STARTED"},
                                           ScreenExit{"QxCannotStart", false,
                                                      "cnf-qx21: cannot start QX"}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace cnf::realterm
