// The program inside a real terminal program (tmux): it must show the same
// screen there as in libvterm, with nothing scrolled, the bottom-right cell
// written, and the cursor at the prompt.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>
#include <sys/wait.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "e2e/TerminalSession.h"

namespace cnf::e2e {
namespace {

// What a command printed, or nothing when it could not run or failed.
std::optional<std::string> RunCommand(const std::string& command) {
  FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  std::string out;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    out.append(buffer, got);
  }
  const int status = ::pclose(pipe);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return out;
}

// A tmux server of its own (private socket in the test's folder), one 80 x 25 window.
class InTmux : public TerminalSession {
 protected:
  void TearDown() override {
    if (serverPid_ > 0) {
      ::kill(serverPid_, SIGTERM);
      // The server may be our own child (tmux forks it from the first client).
      for (int i = 0; i < 100 && ::waitpid(serverPid_, nullptr, WNOHANG) == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
    TerminalSession::TearDown();
  }

  std::string Tmux(const std::string& arguments) const {
    return "tmux -S '" + (folder_ / "tmux.socket").string() + "' -f /dev/null " + arguments;
  }

  // The window's text, rows without trailing blanks, and the cursor as "row,column".
  std::string Pane() const { return RunCommand(Tmux("capture-pane -p -t 0")).value_or(""); }
  std::string CursorAt() const {
    return RunCommand(Tmux("display -p -t 0 '#{e|+:#{cursor_y},1},#{e|+:#{cursor_x},1}'"))
        .value_or("");
  }

  bool WaitFor(const std::function<bool()>& done) const {
    for (int i = 0; i < 250; ++i) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  pid_t serverPid_ = -1;
};

TEST_F(InTmux, ShowsTheScreenAsAnEmulatorDoes) {
  if (!RunCommand("tmux -V")) GTEST_SKIP() << "tmux cannot start here";
  const std::string program = "cd '" + folder_.string() + "' && exec env TERM=tmux-256color " +
                              "LANG=C.UTF-8 '" + std::string(CNF_BINARY) + "'";
  ASSERT_TRUE(RunCommand(Tmux("new-session -d -x 80 -y 25 \"" + program + "\"")));
  serverPid_ = std::stoi(RunCommand(Tmux("display -p '#{pid}'")).value_or("-1"));
  ASSERT_TRUE(WaitFor([&] { return CursorAt() == "20,61\n"; })) << Pane();

  // The same program and terminal type read through libvterm.
  PtyTerminal& t = Start("tmux-256color");
  ASSERT_TRUE(WaitForMenu());
  std::string expected = t.ScreenText();
  EXPECT_EQ(Pane(), expected);
  EXPECT_TRUE(Pane().starts_with("\n  ╔"));  // nothing scrolled: the blank top row is still there

  ASSERT_TRUE(RunCommand(Tmux("send-keys -t 0 C")));
  t.Send("C");
  ASSERT_TRUE(WaitForCategories());
  ASSERT_TRUE(WaitFor([&] { return Pane() == t.ScreenText(); })) << Pane();
  EXPECT_EQ(CursorAt(),
            std::to_string(t.CursorRow()) + "," + std::to_string(t.CursorColumn()) + "\n");
}

}  // namespace
}  // namespace cnf::e2e
