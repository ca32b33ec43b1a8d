// Measures cnf-qx21 beside dialog, whiptail and a minimal curses program (the
// floor) on an 80 x 25 pseudo-terminal: start-up time, bytes sent to the
// terminal, peak memory. Runs round-robin so drifts of the machine hit all alike.
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Pty.h"
#include "Samples.h"

namespace {

namespace fs = std::filesystem;
using bench::Burst;
using bench::Ms;
using bench::PtyChild;
using bench::Samples;

constexpr int kRows = 25, kColumns = 80;
// A screen counts as complete after 150 ms of silence. Every wait below also stops at kLimitMs,
// even if output never pauses.
constexpr int kIdleMs = 150;                  // no output for this long: the screen is complete
constexpr int kStartWaitMs = 5000;            // how long a start may take before its first byte
constexpr int kKeyWaitMs = 1000;              // how long a key may take before its first byte
constexpr int kLimitMs = 10000;               // a screen that keeps changing longer is cut off
constexpr std::string_view kF1 = "\x1bOP";    // xterm's F1 (kf1 in its terminfo entry)
constexpr std::string_view kTyped = "123";    // digits fit the customer ID field and any inputbox
constexpr std::string_view kLeft = "\x1bOD";  // xterm's cursor left (application mode)
constexpr std::string_view kInsert = "\x1b[2~";  // the Insert key
constexpr std::string_view kBackspace = "\x7f";
// This is 102400 bytes of '7'. Paste writes at most 4096 bytes per write, so the whole paste takes
// at least 25 writes.
constexpr std::size_t kPasteBytes = 100 * 1024;  // digits pasted into the field
constexpr double kBaudBytesPerSecond = 960;      // 9600 baud, 10 bits a byte

// These are tag and item pairs, passed after the menu's height arguments to dialog and whiptail
// --menu. There are nine pairs, which matches the menu height "9" that menu() passes.
const std::vector<std::string> kMenuLines = {
    "C", "CATEGORIES - SALES Rename Sales Categories On Screens & Forms",
    "D", "DEFAULT LIST ----- Print A List Of All Current Default Settings",
    "E", "ERASE DATA FILES - Delete Either/Both Customer & Invoice DATA Files",
    "L", "LABOR TAX -------- Sales Tax Charges (Yes/No) On LABOR Charges",
    "N", "NUMBERS ---------- Sales Tax Rate, Inv#/Cust#, Num Printed Invoices",
    "P", "PRINTED OUTPUT---- Select Methods Of Printing Invoices & Statements",
    "R", "RESET DEFAULTS --- Reset Everything To It's Original Default Status",
    "S", "SHIPPING TAX ----- Sales Tax Charges (Yes/No) On SHIPPING Charges",
    "T", "TERMS & COND ----- Enter Your Own Terms For Payment Of Invoices",
};

// Each value indexes both Contender::samples and kMetricNames. kMetrics must stay last because it
// is the count, so a new metric goes before it and gets its name at the same position in
// kMetricNames.
enum Metric {
  kStartMs,
  kScreenBytes,
  kScreenVt220,
  kPeakKiB,
  kBytesPerChar,
  kInsertMid,
  kBackspaceMid,
  kPaste,
  kToNumbers,
  kToMenu,
  kScreenMouseOff,
  kMetrics
};
constexpr std::array<const char*, kMetrics> kMetricNames = {
    "start-up ms",           "first screen bytes",    "vt220 LANG=C screen", "peak memory KiB",
    "bytes per typed char",  "insert mid-field",      "backspace mid-field", "100 KB paste bytes",
    "menu -> numbers bytes", "numbers -> menu bytes", "screen, CNF_MOUSE=0"};

// One program's results over all its session kinds. Several Sessions point at the same Contender,
// so its samples gather from start-up, typing, vt220 and mouse-off runs alike.
struct Contender {
  explicit Contender(std::string n) : name(std::move(n)) {}
  std::string name;
  std::array<Samples, kMetrics> samples;
  int killed = 0;    // sessions that ignored SIGTERM and had to be killed
  int noScreen = 0;  // sessions that ended or stayed silent before a first screen
};

// One process to run per round: cnf-qx21's whole walk, a menu's start-up (on
// xterm-256color in UTF-8, or only its first screen on a vt220 in LANG=C, or
// with the mouse kept off), or typing into an inputbox.
enum class Kind { kCnfWalk, kStartUp, kVt220Screen, kMouseOffScreen, kTyping };
// who points at a Contender in main that outlives every Run. argv[0] is looked up in PATH by
// execvpe.
struct Session {
  Contender* who;
  Kind kind;
  std::vector<std::string> argv;
};

const std::vector<std::string> kVt220Environment = {"TERM=vt220", "LANG=C", "LC_ALL=C"};

// env is the base environment each session copies. dir is the temporary folder that serves as
// every child's working directory and HOME.
struct Setup {
  std::vector<std::string> env;
  std::string dir;
  std::string dumpDir;  // where round 1's raw bytes go, if wanted
};

// Writes only in round 1 and only with --dump; the bursts it gets carry data only when keep was
// true. Only typing sessions get "-input": an inputbox's first key goes to
// "dialog-input-type1.bin", while cnf-qx21's walk writes "cnf-qx21-type1.bin".
void Dump(const Setup& setup, const Session& session, int round, const std::string& step,
          const Burst& burst) {
  if (setup.dumpDir.empty() || round != 1) return;
  const char* kind = session.kind == Kind::kTyping ? "-input" : "";
  std::ofstream(setup.dumpDir + "/" + session.who->name + kind + "-" + step + ".bin",
                std::ios::binary)
      << burst.data;
}

// The one-minute load average: a busy machine makes start-up times noisy.
std::string LoadAverage() {
  // Reads the first whitespace-separated field. If the file cannot be opened, first stays empty
  // and "?" is shown instead.
  std::ifstream in("/proc/loadavg");
  std::string first;
  in >> first;
  return first.empty() ? "?" : first;
}

// Sends keys and waits for the answer to settle; the bytes of the answer.
Burst Press(PtyChild& child, std::string_view keys, bool keep) {
  // A key that draws no answer costs the full kKeyWaitMs of 1000 ms. Once bytes arrive, the wait
  // ends 150 ms after the last one.
  child.Write(keys);
  return child.ReadUntilIdle(kKeyWaitMs, kIdleMs, kLimitMs, keep);
}

void TypeDigits(PtyChild& child, const Setup& setup, const Session& session, int round,
                bool record) {
  // Bytes are kept only when they will be dumped, so the 100 KB paste's echo is not held in memory
  // otherwise.
  const bool keep = !setup.dumpDir.empty();
  for (char digit : kTyped) {
    const Burst echo = Press(child, std::string_view(&digit, 1), keep);
    Dump(setup, session, round, std::string("type") + digit, echo);
    // Each recorded session adds three samples here, one per digit of "123".
    if (record) session.who->samples[kBytesPerChar].values.push_back(double(echo.bytes));
  }
  // In the middle of the field: two to the left, a digit inserted, then taken back.
  Press(child, kLeft, false);
  Press(child, kLeft, false);
  // Insert toggles cnf-qx21 into insert mode here, and the second Insert after the backspace
  // toggles it back.
  if (session.kind == Kind::kCnfWalk) Press(child, kInsert, false);  // overwrite is its default
  const Burst inserted = Press(child, "9", keep);
  Dump(setup, session, round, "insert", inserted);
  const Burst erased = Press(child, kBackspace, keep);
  Dump(setup, session, round, "backspace", erased);
  if (session.kind == Kind::kCnfWalk) Press(child, kInsert, false);
  // The paste's byte count includes the output that follows until it goes idle, not just what
  // arrived during writing.
  const Burst pasted =
      child.Paste(std::string(kPasteBytes, '7'), kKeyWaitMs, kIdleMs, kLimitMs, keep);
  Dump(setup, session, round, "paste", pasted);
  if (record) {
    session.who->samples[kInsertMid].values.push_back(double(inserted.bytes));
    session.who->samples[kBackspaceMid].values.push_back(double(erased.bytes));
    session.who->samples[kPaste].values.push_back(double(pasted.bytes));
  }
}

// Round 0 warms the caches (and lets cnf-qx21 write its settings file); it is not recorded.
void Run(const Session& session, const Setup& setup, int round) {
  // Round 0 still runs every step, so caches warm and files get written; it only stores no samples
  // and no counts.
  const bool record = round > 0;
  const bool keep = !setup.dumpDir.empty();
  Contender& who = *session.who;
  std::string error;
  // Copied per session, so the vt220 changes never reach the shared setup.env.
  std::vector<std::string> env = setup.env;
  if (session.kind == Kind::kVt220Screen) {
    for (const std::string& entry : kVt220Environment) {
      // The name keeps its '='. Thus "LC_ALL=C" removes "LC_ALL=C.UTF-8" but would leave a
      // variable such as "TERMINFO=" alone when removing "TERM=".
      const std::string name = entry.substr(0, entry.find('=') + 1);
      std::erase_if(env, [&](const std::string& e) { return e.starts_with(name); });
      env.push_back(entry);
    }
  }
  if (session.kind == Kind::kMouseOffScreen) env.push_back("CNF_MOUSE=0");
  // Failing to start any contender stops the whole benchmark with status 1, since a missing
  // program would leave a column empty.
  auto child = PtyChild::Start(session.argv, env, setup.dir, kRows, kColumns, error);
  if (!child) {
    std::fprintf(stderr, "cnf-bench: %s: %s\n", session.argv[0].c_str(), error.c_str());
    std::exit(1);
  }
  // The first screen gets up to 5 s for its first byte, then lasts until 150 ms of silence, and at
  // most 10 s in all.
  const Burst screen = child->ReadUntilIdle(kStartWaitMs, kIdleMs, kLimitMs, keep);
  // Read before any key is sent, so this is the peak up to the first screen. It is -1 if
  // unreadable, and is then skipped below.
  const long peakKiB = child->PeakResidentKiB();  // read while the first screen is shown
  // The vt220 screen is dumped under its own step name below; the mouse-off screen is never
  // dumped.
  if (session.kind != Kind::kVt220Screen && session.kind != Kind::kMouseOffScreen) {
    Dump(setup, session, round, "screen", screen);
  }
  // A session with no output, or whose terminal closed before going idle, yields no metric at all.
  // Only noScreen grows, and the child is still stopped.
  if (screen.bytes == 0 || screen.ended) {
    if (record) ++who.noScreen;
  } else if (session.kind == Kind::kTyping) {
    TypeDigits(*child, setup, session, round, record);
  } else if (session.kind == Kind::kVt220Screen) {
    Dump(setup, session, round, "vt220-screen", screen);
    if (record) who.samples[kScreenVt220].values.push_back(double(screen.bytes));
  } else if (session.kind == Kind::kMouseOffScreen) {
    if (record) who.samples[kScreenMouseOff].values.push_back(double(screen.bytes));
  } else {
    if (record) {
      // Start-up runs from just before the fork to the last byte of the first screen. The trailing
      // 150 ms of idle wait is not included.
      who.samples[kStartMs].values.push_back(Ms(screen.lastByteNs - child->StartNs()));
      who.samples[kScreenBytes].values.push_back(double(screen.bytes));
      if (peakKiB >= 0) who.samples[kPeakKiB].values.push_back(double(peakKiB));
    }
    // Only cnf-qx21's walk goes on from the menu; dialog, whiptail and floor start-up sessions end
    // after their first screen.
    if (session.kind == Kind::kCnfWalk) {
      // N opens the numbers screen in its customer ID field; F1 there returns to the menu.
      const Burst toNumbers = Press(*child, "N", keep);
      Dump(setup, session, round, "to-numbers", toNumbers);
      TypeDigits(*child, setup, session, round, record);
      const Burst toMenu = Press(*child, kF1, keep);
      Dump(setup, session, round, "to-menu", toMenu);
      if (record) {
        who.samples[kToNumbers].values.push_back(double(toNumbers.bytes));
        who.samples[kToMenu].values.push_back(double(toMenu.bytes));
      }
    }
  }
  // Stop waits up to 2 s after SIGTERM; false means SIGKILL was needed. The destructor's later
  // Stop(0) then returns at once, because the child is reaped.
  if (!child->Stop() && record) ++who.killed;
}

// 47 lines ending in CR LF, the first naming the settings version.
bool SettingsFileValid(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  // A missing file yields empty text, zero lines and therefore false.
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  std::size_t lines = 0;
  // Counts CR LF pairs only, so a line ended by a bare LF is not counted.
  for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
  // rfind with position 0 is a prefix test. ends_with rules out text after the 47th line.
  return lines == 47 && text.rfind("ORVO-MAXI 2.1\r\n", 0) == 0 && text.ends_with("\r\n");
}

std::string Cell(const Samples& s) {
  // Empty samples print "-" here, so Min and Max are never asked of an empty set.
  if (s.Empty()) return "-";
  char text[64];
  // One decimal below 100, none above. For example, 12.34 ms prints as "12.3 (11.8-14.0)", while
  // 2048 KiB prints as "2048 (2040-2060)".
  const int decimals = s.Max() < 100 ? 1 : 0;
  std::snprintf(text, sizeof text, "%.*f (%.*f-%.*f)", decimals, s.Median(), decimals, s.Min(),
                decimals, s.Max());
  return text;
}

std::string Ratio(const Samples& ours, const Samples& theirs) {
  // The result is cnf-qx21's median over the other's, so 0.50 means half as much. A zero divisor
  // prints "-".
  if (ours.Empty() || theirs.Empty() || theirs.Median() == 0) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", ours.Median() / theirs.Median());
  return text;
}

void Target(const char* what, const Samples& ours, double bound, bool boundKnown,
            const char* boundText) {
  std::string verdict = "NO DATA";
  char measured[96] = "-";
  // With no known bound the verdict is NO DATA, even when cnf-qx21 has samples. A median equal to
  // the bound passes.
  if (!ours.Empty() && boundKnown) {
    verdict = ours.Median() <= bound ? "PASS" : "MISS";
    std::snprintf(measured, sizeof measured, "%.1f vs %.1f (%s)", ours.Median(), bound, boundText);
  }
  std::printf("  %-40s %-38s %s\n", what, measured, verdict.c_str());
}

void Report(const std::vector<Contender*>& all, int rounds, const std::string& loadBefore) {
  std::printf(
      "\n%d rounds, pty %dx%d, TERM=xterm-256color, LC_ALL=C.UTF-8, load average %s -> %s; "
      "median (min-max)\n\n%-24s",
      rounds, kColumns, kRows, loadBefore.c_str(), LoadAverage().c_str(), "");
  for (const Contender* c : all) std::printf("%-24s", c->name.c_str());
  std::printf("\n");
  for (int m = 0; m < kMetrics; ++m) {
    std::printf("%-24s", kMetricNames[m]);
    for (const Contender* c : all) std::printf("%-24s", Cell(c->samples[m]).c_str());
    std::printf("\n");
  }
  // Fixed positions: main passes cnf-qx21, dialog, whiptail, floor in that order.
  const Contender& cnf = *all[0];
  const Contender& dialog = *all[1];
  const Contender& whiptail = *all[2];
  const Contender& floor = *all[3];
  std::printf("\ncnf-qx21 ratio          %-24s%-24s\n", "to dialog", "to floor");
  for (int m : {kStartMs, kScreenBytes, kScreenVt220, kPeakKiB, kBytesPerChar}) {
    std::printf("%-24s%-24s%-24s\n", kMetricNames[m],
                Ratio(cnf.samples[m], dialog.samples[m]).c_str(),
                Ratio(cnf.samples[m], floor.samples[m]).c_str());
  }

  // Seconds are median bytes over 960. For example, an 1800-byte screen takes 1800 / 960 = 1.88 s.
  std::printf("\nfirst screen at 9600 baud (bytes / %.0f), seconds\n%-24s", kBaudBytesPerSecond,
              "");
  for (const Contender* c : all) std::printf("%-24s", c->name.c_str());
  std::printf("\n");
  for (int m : {kScreenBytes, kScreenVt220}) {
    std::printf("%-24s", m == kScreenBytes ? "xterm-256color UTF-8" : "vt220 LANG=C");
    for (const Contender* c : all) {
      char text[32] = "-";
      if (!c->samples[m].Empty()) {
        std::snprintf(text, sizeof text, "%.2f", c->samples[m].Median() / kBaudBytesPerSecond);
      }
      std::printf("%-24s", text);
    }
    std::printf("\n");
  }

  if (!cnf.samples[kScreenBytes].Empty() && !cnf.samples[kScreenMouseOff].Empty()) {
    // The two medians come from separate sessions, so this is a difference of medians, not a
    // per-session difference.
    std::printf("\nthe mouse's mode switch adds %.0f bytes to cnf-qx21's first screen\n",
                cnf.samples[kScreenBytes].Median() - cnf.samples[kScreenMouseOff].Median());
  }

  const auto& s = cnf.samples;
  auto known = [](const Samples& x) { return !x.Empty(); };
  // Returns 0 for empty samples. In that case known() is false at the same call, so Target prints
  // NO DATA rather than judging against 0.
  auto median = [](const Samples& x) { return x.Empty() ? 0.0 : x.Median(); };
  std::printf("\ncnf-qx21 targets (medians)\n");
  Target("start-up <= dialog's", s[kStartMs], median(dialog.samples[kStartMs]),
         known(dialog.samples[kStartMs]), "dialog ms");
  Target("peak memory <= dialog's", s[kPeakKiB], median(dialog.samples[kPeakKiB]),
         known(dialog.samples[kPeakKiB]), "dialog KiB");
  // For example, a floor median of 2000 KiB gives a bound of 2200 KiB.
  Target("peak memory <= 1.1 x floor's", s[kPeakKiB], 1.1 * median(floor.samples[kPeakKiB]),
         known(floor.samples[kPeakKiB]), "1.1 x floor KiB");
  Target("bytes per typed char <= 2", s[kBytesPerChar], 2, true, "bytes");
  Target("insert mid-field <= 6", s[kInsertMid], 6, true, "bytes");
  Target("backspace mid-field <= 6", s[kBackspaceMid], 6, true, "bytes");
  Target("first screen <= whiptail's", s[kScreenBytes], median(whiptail.samples[kScreenBytes]),
         known(whiptail.samples[kScreenBytes]), "whiptail bytes");
  Target("vt220 LANG=C first screen <= 1800", s[kScreenVt220], 1800, true, "bytes");
  Target("menu -> numbers <= 1550", s[kToNumbers], 1550, true, "bytes");
  Target("numbers -> menu <= 2400", s[kToMenu], 2400, true, "bytes");
  Target("100 KB paste into digits <= 300", s[kPaste], 300, true, "bytes");

  for (const Contender* c : all) {
    if (c->noScreen)
      std::printf("note: %s showed no first screen in %d sessions\n", c->name.c_str(), c->noScreen);
    if (c->killed)
      std::printf("note: %s ignored SIGTERM and was killed in %d sessions\n", c->name.c_str(),
                  c->killed);
  }
}

int Usage() {
  std::fputs(
      "usage: cnf-bench [--rounds N] [--dump DIR] CNF-QX21 FLOOR\n"
      "  CNF-QX21  the program to measure; FLOOR  the minimal curses program\n"
      "  --dump DIR  also write round 1's raw terminal output to DIR\n",
      stderr);
  // Exit status 2 marks bad usage, apart from status 1 for run-time failures.
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 20;
  Setup setup;
  std::vector<std::string> programs;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // "--rounds" as the last argument falls through to the "-" branch and prints usage. atoi gives
    // 0 for a non-number, which the check below rejects.
    if (arg == "--rounds" && i + 1 < argc) {
      rounds = std::atoi(argv[++i]);
    } else if (arg == "--dump" && i + 1 < argc) {
      setup.dumpDir = fs::absolute(argv[++i]);
    } else if (arg.starts_with("-")) {
      return Usage();
    } else {
      // Made absolute because every child runs with the temporary folder as its working directory,
      // where a relative path would no longer resolve.
      programs.emplace_back(fs::absolute(arg));
    }
  }
  // Exactly two programs: the first is cnf-qx21, the second is the floor.
  if (programs.size() != 2 || rounds < 1) return Usage();
  if (!setup.dumpDir.empty()) fs::create_directories(setup.dumpDir);

  // mkdtemp rewrites the XXXXXX in place, so this must be a writable array, not a string literal.
  char folder[] = "/tmp/cnf-bench-XXXXXX";
  if (!mkdtemp(folder)) {
    std::perror("cnf-bench: mkdtemp");
    return 1;
  }
  setup.dir = folder;
  // A clean environment: the temporary folder as HOME keeps anyone's .dialogrc out.
  const char* path = std::getenv("PATH");
  // dialog and whiptail are found through this PATH; without one in the caller's environment,
  // /usr/bin:/bin is used.
  setup.env = {"TERM=xterm-256color", "LANG=C.UTF-8", "LC_ALL=C.UTF-8", "HOME=" + setup.dir,
               std::string("PATH=") + (path ? path : "/usr/bin:/bin")};

  Contender cnf{"cnf-qx21"}, dialog{"dialog"}, whiptail{"whiptail"}, floor{"floor"};
  auto menu = [](std::string program) {
    // These are the title, height 20, width 78 and menu height 9, followed by the nine tag and
    // item pairs.
    std::vector<std::string> args = {
        std::move(program), "--menu", "Enter '1st LETTER' Of Your Selection", "20", "78", "9"};
    args.insert(args.end(), kMenuLines.begin(), kMenuLines.end());
    return args;
  };
  auto inputbox = [](std::string program) {
    return std::vector<std::string>{std::move(program), "--inputbox",
                                    "Enter 'STARTING' Customer ID Number", "8", "60"};
  };
  // Eleven sessions per round. Each contender's metrics come from several of them, and the order
  // here is only the starting point of the rotation.
  const std::vector<Session> sessions = {
      {&cnf, Kind::kCnfWalk, {programs[0]}},
      {&dialog, Kind::kStartUp, menu("dialog")},
      {&whiptail, Kind::kStartUp, menu("whiptail")},
      {&floor, Kind::kStartUp, {programs[1]}},
      {&dialog, Kind::kTyping, inputbox("dialog")},
      {&whiptail, Kind::kTyping, inputbox("whiptail")},
      {&cnf, Kind::kVt220Screen, {programs[0]}},
      {&dialog, Kind::kVt220Screen, menu("dialog")},
      {&whiptail, Kind::kVt220Screen, menu("whiptail")},
      {&floor, Kind::kVt220Screen, {programs[1]}},
      {&cnf, Kind::kMouseOffScreen, {programs[0]}},
  };

  const std::string loadBefore = LoadAverage();
  // That makes rounds + 1 passes: round 0 to warm up, then rounds recorded ones.
  for (int round = 0; round <= rounds; ++round) {
    // Each round starts with a different session, so none always follows the same one.
    for (std::size_t i = 0; i < sessions.size(); ++i) {
      // With 11 sessions, round 3 begins at sessions[3] (floor's start-up) and wraps around to end
      // with sessions[2].
      Run(sessions[(i + static_cast<std::size_t>(round)) % sessions.size()], setup, round);
    }
    // By now cnf-qx21 has run in the temporary folder, its working directory, so QX.CNF should be
    // there. A bad file only warns.
    if (round == 0 && !SettingsFileValid(fs::path(setup.dir) / "QX.CNF")) {
      std::fprintf(stderr, "\ncnf-bench: warning: cnf-qx21 wrote no valid QX.CNF\n");
    }
    // The \r rewrites one progress line in place; nothing is printed when stderr is not a
    // terminal.
    if (isatty(STDERR_FILENO)) std::fprintf(stderr, "\rround %d of %d ", round, rounds);
  }
  if (isatty(STDERR_FILENO)) std::fprintf(stderr, "\n");
  Report({&cnf, &dialog, &whiptail, &floor}, rounds, loadBefore);
  // Removes the temporary folder together with QX.CNF and anything else the programs wrote there.
  fs::remove_all(setup.dir);
}
