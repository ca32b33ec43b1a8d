/*
 * Saves the terminal's settings as found, switches standard input between a raw mode built from
 * them and those settings, and keeps ready the bytes that put the screen back. SaveFound must run
 * first, because EnterRaw and LineMode both copy g_found. PutBack acts only while Arm has set the
 * flag.
 */
#include "terminal/Tty.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/FileDescriptor.h"

namespace cnf::tty {
namespace {

char g_restoreBytes[1024];
std::size_t g_restoreLength = 0;
struct termios g_found;
volatile sig_atomic_t g_armed = 0;

}  // namespace

Result<> SaveFound() {
  if (::tcgetattr(STDIN_FILENO, &g_found) != 0) {
    return Failure{std::string("cannot read the terminal settings: ") + std::strerror(errno)};
  }
  return {};
}

void EnterRaw(bool dropTyped) {
  struct termios raw = g_found;
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT |
                                        PARMRK | INPCK);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  raw.c_cflag = (raw.c_cflag & ~static_cast<tcflag_t>(CSIZE | PARENB)) | CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  ::tcsetattr(STDIN_FILENO, dropTyped ? TCSAFLUSH : TCSANOW, &raw);
}

void LineMode() { ::tcsetattr(STDIN_FILENO, TCSANOW, &g_found); }

void SetRestoreBytes(std::string_view bytes) {
  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  ::sigprocmask(SIG_BLOCK, &all, &previous);
  // Bytes beyond the buffer's 1024 are dropped.
  g_restoreLength = std::min(bytes.size(), sizeof g_restoreBytes);
  std::memcpy(g_restoreBytes, bytes.data(), g_restoreLength);
  ::sigprocmask(SIG_SETMASK, &previous, nullptr);
}

void Arm(bool armed) { g_armed = armed ? 1 : 0; }

void PutBack() {
  if (!g_armed) return;
  // Cleared before restoring, so a signal that arrives while PutBack runs finds it disarmed and
  // does nothing.
  g_armed = 0;
  LineMode();
  WriteAll(STDOUT_FILENO, std::string_view(g_restoreBytes, g_restoreLength));
}

}  // namespace cnf::tty
