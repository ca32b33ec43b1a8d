#include "console/TerminalConsole.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <wchar.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "console/CodePage437.h"
#include "console/KeyDecoder.h"
#include "console/TerminalModes.h"

namespace cnf {
namespace {

// Signals that end the program; the terminal is put back before they do.
constexpr std::array<int, 9> kEndingSignals = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV,
                                               SIGABRT, SIGBUS, SIGFPE, SIGILL};

// What the signal handlers may touch: plain data, prepared while the terminal
// is taken over, so a handler needs nothing but write(), tcsetattr() and sigaction().
char g_restoreBytes[1024];
std::size_t g_restoreLength = 0;
struct termios g_savedTermios;
volatile sig_atomic_t g_armed = 0;
volatile sig_atomic_t g_wakeFd = -1;
std::array<struct sigaction, kEndingSignals.size()> g_previousActions;
std::array<bool, kEndingSignals.size()> g_caught{};
struct sigaction g_previousResize;

void WriteAll(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    const ssize_t written = ::write(fd, bytes, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes += written;
    length -= static_cast<std::size_t>(written);
  }
}

void PutTerminalBack() {
  if (!g_armed) return;
  g_armed = 0;
  WriteAll(STDOUT_FILENO, g_restoreBytes, g_restoreLength);
  ::tcsetattr(STDIN_FILENO, TCSANOW, &g_savedTermios);
}

extern "C" void OnEndingSignal(int signo, siginfo_t* info, void*) {
  const int savedErrno = errno;
  PutTerminalBack();
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    if (kEndingSignals[i] == signo) ::sigaction(signo, &g_previousActions[i], nullptr);
  }
  // A real fault strikes again on return, now under the previous handler;
  // a signal sent from outside has to be sent again.
  const bool fault = signo == SIGSEGV || signo == SIGBUS || signo == SIGFPE || signo == SIGILL;
  if (!fault || info == nullptr || info->si_code <= 0) ::raise(signo);
  errno = savedErrno;
}

extern "C" void OnResize(int) {
  const int savedErrno = errno;
  if (g_wakeFd >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(g_wakeFd, &byte, 1);
  }
  errno = savedErrno;
}

// A terminfo string, or empty when the terminal lacks it.
std::string Capability(const char* name) {
  const char* value = ::tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

// Terminfo padding ("$<5>") is a delay for curses to make; raw writes drop it.
std::string WithoutPadding(std::string text) {
  for (std::size_t at = text.find("$<"); at != std::string::npos; at = text.find("$<", at)) {
    const std::size_t end = text.find('>', at);
    if (end == std::string::npos) break;
    text.erase(at, end - at + 1);
  }
  return text;
}

bool StartsWithAny(std::string_view text, std::initializer_list<std::string_view> prefixes) {
  for (auto prefix : prefixes) {
    if (text.starts_with(prefix)) return true;
  }
  return false;
}

// How the cursor shape is set: the terminal's Ss/Se, else xterm's DECSCUSR or
// the Linux console's own sequence where TERM says so, else not at all.
struct CursorStyle {
  std::string underline, block, reset;
};

CursorStyle CursorStyleFor(std::string_view term) {
  const std::string set = Capability("Ss");
  if (!set.empty()) {
    CursorStyle style{::tiparm(set.c_str(), 4), ::tiparm(set.c_str(), 2), Capability("Se")};
    // Se usually forces a block; DECSCUSR 0 gives back the user's own choice.
    if (set.find(" q") != std::string::npos) style.reset = "\x1b[0 q";
    return style;
  }
  if (StartsWithAny(term, {"xterm", "rxvt", "screen", "tmux", "vte", "gnome", "konsole",
                           "alacritty", "kitty", "foot", "st-", "wezterm"})) {
    return {"\x1b[4 q", "\x1b[2 q", "\x1b[0 q"};
  }
  if (term == "linux" || term.starts_with("linux-")) return {"\x1b[?2c", "\x1b[?6c", "\x1b[?0c"};
  return {};
}

// The ANSI colour number of each PC colour 0-7 (PC 1 is blue, ANSI 1 is red).
constexpr std::array<short, 8> kAnsiColour = {0, 4, 2, 6, 1, 5, 3, 7};

// Visible ASCII for CP437 bytes 128-255 where the locale cannot show them.
constexpr std::string_view kHighStandIns =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--%%!<>"
    "###|++++++|+++++"
    "++++-++++++++-++"
    "+++++++++++#####"
    "aBGpSsutFOOd8fen"
    "=+><()/~o..vn2# ";

// Stand-ins for the PC glyphs of bytes 0-31 and 127.
constexpr std::string_view kLowStandIns = " OO*****#o#Mf**o><|!PS-|^v><L-^v";
static_assert(kHighStandIns.size() == 128 && kLowStandIns.size() == 32);

enum class Line : std::uint8_t { V, H, UL, UR, LL, LR, LT, RT, TT, BT, X };
struct BoxGlyph {
  Line line;
  bool doubled;
};
// CP437 179-218: the shape of each box character, and whether it is all double lines.
constexpr std::array<BoxGlyph, 40> kBoxGlyphs = {{
    {Line::V, false},  {Line::RT, false}, {Line::RT, false}, {Line::RT, false}, {Line::UR, false},
    {Line::UR, false}, {Line::RT, true},  {Line::V, true},   {Line::UR, true},  {Line::LR, true},
    {Line::LR, false}, {Line::LR, false}, {Line::UR, false}, {Line::LL, false}, {Line::BT, false},
    {Line::TT, false}, {Line::LT, false}, {Line::H, false},  {Line::X, false},  {Line::LT, false},
    {Line::LT, false}, {Line::LL, true},  {Line::UL, true},  {Line::BT, true},  {Line::TT, true},
    {Line::LT, true},  {Line::H, true},   {Line::X, true},   {Line::BT, false}, {Line::BT, false},
    {Line::TT, false}, {Line::TT, false}, {Line::LL, false}, {Line::LL, false}, {Line::UL, false},
    {Line::UL, false}, {Line::X, false},  {Line::X, false},  {Line::LR, false}, {Line::UL, false},
}};

// The size message, cut at blanks into lines no wider than the terminal.
std::vector<std::string> SizeMessage(int rows, int columns) {
  const std::string text = "This program needs a terminal of at least " + std::to_string(kColumns) +
                           " x " + std::to_string(kRows) + "; this one is " +
                           std::to_string(columns) + " x " + std::to_string(rows) + ".";
  const std::size_t width = static_cast<std::size_t>(std::max(columns, 1));
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = std::min(start + width, text.size());
    if (end < text.size()) {
      const std::size_t blank = text.rfind(' ', end);
      if (blank != std::string::npos && blank > start) end = blank;
    }
    lines.push_back(text.substr(start, end - start));
    start = end;
    while (start < text.size() && text[start] == ' ') ++start;
  }
  return lines;
}

}  // namespace

struct TerminalConsole::State {
  enum class Colours : std::uint8_t { None, Eight, Sixteen };
  using Clock = KeyDecoder::Clock;

  SCREEN* screen = nullptr;
  bool open = false;
  int wakeRead = -1;
  int wakeWrite = -1;
  KeyDecoder decoder;
  Colours colours = Colours::None;
  bool utf8 = true;
  CursorStyle cursorStyle;
  TerminalModes modes;

  std::array<short, 16 * 8> pairs{};  // colour pair per (foreground, background); 0 = none yet
  short nextPair = 1;
  std::array<chtype, 11> singleLines{};  // line-drawing characters, indexed by Line
  std::array<chtype, 11> doubleLines{};

  Surface rendered;
  bool redrawAll = true;
  bool tooSmall = false;
  int cursorVisible = -1;  // as last given to curs_set; -1 before the first render
  int sentShape = -1;      // the CursorShape last sent; -1 when unknown

  std::string NextKey(const Surface& surface, const Cursor& cursor, bool wait);
  void Render(const Surface& surface, const Cursor& cursor);
  void Resized();
  void DrawCell(int row, int column, Cell cell);
  void Style(std::uint8_t attribute, attr_t& attributes, short& pair);
  short Pair(short foreground, short background);
  [[noreturn]] void TerminalLost();
};

std::string TerminalConsole::State::NextKey(const Surface& surface, const Cursor& cursor,
                                            bool wait) {
  if (!open) return {};
  for (;;) {
    std::string key = decoder.Next(Clock::now());
    if (!key.empty()) return key;
    Render(surface, cursor);

    int timeout = wait ? -1 : 0;
    if (const auto deadline = decoder.Deadline(); wait && deadline) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
      timeout = static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
    }
    struct pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wakeRead, POLLIN, 0}};
    if (::poll(fds, 2, timeout) < 0) {
      if (errno == EINTR) continue;
      TerminalLost();
    }
    if ((fds[1].revents & POLLIN) != 0) {
      char drain[64];
      while (::read(wakeRead, drain, sizeof drain) > 0) {
      }
      Resized();
    }
    if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
      char bytes[512];
      const ssize_t got = ::read(STDIN_FILENO, bytes, sizeof bytes);
      if (got > 0) {
        decoder.Feed(std::string_view(bytes, static_cast<std::size_t>(got)), Clock::now());
      } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
        TerminalLost();
      }
    }
    if (!wait) return decoder.Next(Clock::now());
  }
}

// The terminal is gone (hung up, closed): nobody is left to answer.
void TerminalConsole::State::TerminalLost() {
  g_armed = 0;
  ::endwin();
  ::tcsetattr(STDIN_FILENO, TCSANOW, &g_savedTermios);
  std::_Exit(1);
}

void TerminalConsole::State::Render(const Surface& surface, const Cursor& cursor) {
  if (tooSmall) return;  // the size message stays until the terminal grows
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      const Cell& cell = surface.At(row, column);
      if (redrawAll || cell != rendered.At(row, column)) DrawCell(row, column, cell);
    }
  }
  rendered = surface;
  redrawAll = false;

  const bool visible = cursor.visible && cursor.row >= 1 && cursor.row <= kRows &&
                       cursor.column >= 1 && cursor.column <= kColumns + 1;
  ::wmove(stdscr, std::clamp(cursor.row, 1, kRows) - 1, std::clamp(cursor.column, 1, kColumns) - 1);
  bool shapeLost = false;
  if (static_cast<int>(visible) != cursorVisible) {
    ::curs_set(visible ? 1 : 0);  // sent at once
    cursorVisible = visible ? 1 : 0;
    shapeLost = true;  // the Linux console's cnorm resets the shape too
  }
  // The shape goes out before the screen update, so the update ends the output.
  const int shape = static_cast<int>(cursor.shape);
  if (visible && (shape != sentShape || shapeLost)) {
    const std::string& bytes =
        cursor.shape == CursorShape::Block ? cursorStyle.block : cursorStyle.underline;
    WriteAll(STDOUT_FILENO, bytes.data(), bytes.size());
    sentShape = shape;
  }
  ::wnoutrefresh(stdscr);
  ::doupdate();
}

void TerminalConsole::State::Resized() {
  struct winsize size {};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    ::resizeterm(size.ws_row, size.ws_col);
  }
  int rows = 0;
  int columns = 0;
  getmaxyx(stdscr, rows, columns);
  tooSmall = rows < kRows || columns < kColumns;
  wattrset(stdscr, A_NORMAL);
  ::werase(stdscr);
  ::clearok(curscr, TRUE);
  redrawAll = true;
  if (!tooSmall) return;  // the next render draws the whole surface
  int row = 0;
  for (const std::string& line : SizeMessage(rows, columns)) {
    if (row >= rows) break;
    mvwaddnstr(stdscr, row++, 0, line.c_str(), columns);
  }
  ::curs_set(0);
  cursorVisible = 0;
  ::wnoutrefresh(stdscr);
  ::doupdate();
}

short TerminalConsole::State::Pair(short foreground, short background) {
  short& pair = pairs[static_cast<std::size_t>(foreground * 8 + background)];
  if (pair == 0 && nextPair < COLOR_PAIRS && ::init_pair(nextPair, foreground, background) == OK) {
    pair = nextPair++;
  }
  return pair;
}

void TerminalConsole::State::Style(std::uint8_t attribute, attr_t& attributes, short& pair) {
  const int foreground = attribute & 15;
  const int background = (attribute >> 4) & 7;
  attributes = (attribute & 0x80) != 0 ? A_BLINK : A_NORMAL;
  pair = 0;
  if (colours == Colours::None) {
    // Light and red backgrounds mark title bands and prompt frames: show them reversed.
    if (background == 7 || background == 4) attributes |= A_REVERSE;
    if (foreground >= 8) attributes |= A_BOLD;
    return;
  }
  short ansi = kAnsiColour[static_cast<std::size_t>(foreground & 7)];
  if (foreground >= 8) {
    if (colours == Colours::Sixteen) {
      ansi = static_cast<short>(ansi + 8);
    } else {
      attributes |= A_BOLD;
    }
  }
  pair = Pair(ansi, kAnsiColour[static_cast<std::size_t>(background)]);
}

void TerminalConsole::State::DrawCell(int row, int column, Cell cell) {
  attr_t attributes = 0;
  short pair = 0;
  Style(cell.attr, attributes, pair);
  wchar_t text[CCHARW_MAX + 1] = {};
  if (utf8) {
    text[0] = static_cast<wchar_t>(Cp437ToUnicode(cell.ch));
    if (::wcwidth(text[0]) != 1) text[0] = L'?';
  } else if (cell.ch >= 179 && cell.ch <= 218) {
    const BoxGlyph glyph = kBoxGlyphs[cell.ch - 179];
    const chtype line =
        (glyph.doubled ? doubleLines : singleLines)[static_cast<std::size_t>(glyph.line)];
    text[0] = static_cast<wchar_t>(line & A_CHARTEXT);
    attributes |= line & A_ALTCHARSET;
  } else if (cell.ch >= 128) {
    text[0] = static_cast<wchar_t>(kHighStandIns[cell.ch - 128]);
  } else if (cell.ch < 32) {
    text[0] = static_cast<wchar_t>(kLowStandIns[cell.ch]);
  } else {
    text[0] = cell.ch == 127 ? L'^' : static_cast<wchar_t>(cell.ch);
  }
  cchar_t glyph;
  ::setcchar(&glyph, text, attributes, pair, nullptr);
  mvwadd_wch(stdscr, row - 1, column - 1, &glyph);
}

TerminalConsole::TerminalConsole() : state_(std::make_unique<State>()) {}
TerminalConsole::~TerminalConsole() { Restore(); }

std::unique_ptr<TerminalConsole> TerminalConsole::Open(std::string& error) {
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
    error = "standard input and output must be a terminal";
    return nullptr;
  }
  if (::tcgetattr(STDIN_FILENO, &g_savedTermios) != 0) {
    error = std::string("cannot read the terminal settings: ") + std::strerror(errno);
    return nullptr;
  }
  std::unique_ptr<TerminalConsole> console(new TerminalConsole());
  State& s = *console->state_;
  int wake[2];
  if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
    error = std::string("cannot make a pipe: ") + std::strerror(errno);
    return nullptr;
  }
  s.wakeRead = wake[0];
  s.wakeWrite = wake[1];

  // The handlers go in before curses starts, so it keeps its own out of the way.
  g_wakeFd = s.wakeWrite;
  struct sigaction resize {};
  resize.sa_handler = OnResize;
  sigemptyset(&resize.sa_mask);
  resize.sa_flags = SA_RESTART;
  ::sigaction(SIGWINCH, &resize, &g_previousResize);
  struct sigaction ending {};
  ending.sa_sigaction = OnEndingSignal;
  sigemptyset(&ending.sa_mask);
  ending.sa_flags = SA_SIGINFO;
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    ::sigaction(kEndingSignals[i], nullptr, &g_previousActions[i]);
    // A signal ignored by whoever started us (nohup) stays ignored.
    g_caught[i] = g_previousActions[i].sa_handler != SIG_IGN;
    if (g_caught[i]) ::sigaction(kEndingSignals[i], &ending, nullptr);
  }

  const char* termName = std::getenv("TERM");
  const std::string term = termName != nullptr ? termName : "";
  if (term.empty()) {
    error = "the TERM environment variable is not set";
    console->Restore();
    return nullptr;
  }
  s.screen = ::newterm(nullptr, stdout, stdin);
  if (s.screen == nullptr) {
    error = "cannot use the terminal type '" + term + "' (is TERM set right?)";
    console->Restore();
    return nullptr;
  }
  ::set_term(s.screen);
  s.open = true;
  if (Capability("cup").empty()) {
    console->Restore();
    error = "the terminal type '" + term + "' cannot place the cursor";
    return nullptr;
  }

  ::raw();
  ::noecho();
  ::nonl();
  ::keypad(stdscr, FALSE);
  ::intrflush(stdscr, FALSE);
  ::typeahead(-1);  // always finish an update: the keys are ours to read
  ::leaveok(stdscr, FALSE);
  // Every byte as typed: no flow control (Ctrl-S, Ctrl-Q), no signals (Ctrl-C,
  // Ctrl-Z), no literal-next (Ctrl-V), no CR/NL translation, all eight bits.
  struct termios raw {};
  if (::tcgetattr(STDIN_FILENO, &raw) == 0) {
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT |
                                          PARMRK | INPCK);
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    raw.c_cflag = (raw.c_cflag & ~static_cast<tcflag_t>(CSIZE | PARENB)) | CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    ::def_prog_mode();
  }

  const char* noColour = std::getenv("NO_COLOR");
  if (::has_colors() && (noColour == nullptr || *noColour == '\0') && ::start_color() == OK) {
    s.colours = COLORS >= 16 ? State::Colours::Sixteen : State::Colours::Eight;
    // Every cell carries its own colour pair; with the terminal's default colours
    // as pair 0, curses does not set white on black again after each update.
    ::use_default_colors();
  }
  s.utf8 = std::strcmp(::nl_langinfo(CODESET), "UTF-8") == 0;
  if (!s.utf8) {
    // Single lines from the terminal's own line-drawing set; double lines only
    // where the terminal has them too.
    s.singleLines = {ACS_VLINE, ACS_HLINE, ACS_ULCORNER, ACS_URCORNER, ACS_LLCORNER, ACS_LRCORNER,
                     ACS_LTEE,  ACS_RTEE,  ACS_TTEE,     ACS_BTEE,     ACS_PLUS};
    const std::array<const cchar_t*, 11> doubleLines = {
        WACS_D_VLINE,    WACS_D_HLINE,    WACS_D_ULCORNER, WACS_D_URCORNER,
        WACS_D_LLCORNER, WACS_D_LRCORNER, WACS_D_LTEE,     WACS_D_RTEE,
        WACS_D_TTEE,     WACS_D_BTEE,     WACS_D_PLUS};
    const std::string acsc = Capability("acsc");  // pairs: line character, terminal's byte
    for (std::size_t i = 0; i < doubleLines.size(); ++i) {
      wchar_t text[CCHARW_MAX + 1];
      attr_t attributes = 0;
      short pair = 0;
      ::getcchar(doubleLines[i], text, &attributes, &pair, nullptr);
      bool listed = false;
      for (std::size_t at = 0; at + 1 < acsc.size(); at += 2) {
        listed = listed || static_cast<wchar_t>(acsc[at]) == text[0];
      }
      s.doubleLines[i] = (attributes & A_ALTCHARSET) != 0 && listed
                             ? (static_cast<chtype>(text[0]) & A_CHARTEXT) | A_ALTCHARSET
                             : s.singleLines[i];
    }
  }

  std::vector<KeyDecoder::Binding> bindings;
  for (const auto& capability : KeyDecoder::TerminfoKeys()) {
    std::string bytes = Capability(capability.name);
    if (!bytes.empty()) bindings.push_back({std::move(bytes), capability.key});
  }
  s.decoder = KeyDecoder(bindings, KeyDecoder::EscapeWaitFrom(std::getenv("ESCDELAY")));
  s.cursorStyle = CursorStyleFor(term);
  s.modes = ModesFor(term);
  WriteAll(STDOUT_FILENO, s.modes.on.data(), s.modes.on.size());

  const std::string restore = WithoutPadding(Capability("sgr0") + s.cursorStyle.reset +
                                             Capability("cnorm") + Capability("rmcup")) +
                              s.modes.off;
  g_restoreLength = std::min(restore.size(), sizeof g_restoreBytes);
  std::memcpy(g_restoreBytes, restore.data(), g_restoreLength);
  g_armed = 1;

  s.Resized();  // a terminal too small from the start gets the size message at once
  return console;
}

void TerminalConsole::Restore() {
  State& s = *state_;
  if (s.open) {
    s.open = false;
    g_armed = 0;
    ::endwin();
    WriteAll(STDOUT_FILENO, s.cursorStyle.reset.data(), s.cursorStyle.reset.size());
    WriteAll(STDOUT_FILENO, s.modes.off.data(), s.modes.off.size());
    ::tcsetattr(STDIN_FILENO, TCSANOW, &g_savedTermios);
    ::delscreen(s.screen);
    s.screen = nullptr;
  }
  if (s.wakeWrite >= 0) {
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
      if (g_caught[i]) ::sigaction(kEndingSignals[i], &g_previousActions[i], nullptr);
      g_caught[i] = false;
    }
    ::sigaction(SIGWINCH, &g_previousResize, nullptr);
    g_wakeFd = -1;
    ::close(s.wakeRead);
    ::close(s.wakeWrite);
    s.wakeRead = s.wakeWrite = -1;
  }
}

std::string TerminalConsole::ReadKey() { return state_->NextKey(surface_, cursor_, true); }
std::string TerminalConsole::PollKey() { return state_->NextKey(surface_, cursor_, false); }

void TerminalConsole::Bell() {
  if (state_->open) ::beep();
}

void TerminalConsole::Tone(int, int) {
  if (state_->open) ::beep();
}

}  // namespace cnf
