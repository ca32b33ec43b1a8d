#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace cnf::test {

inline constexpr uid_t kNobody = 65534;
inline constexpr gid_t kNoGroup = 65534;

struct ChildResult {
  int status = -1;     // the exit status, or 128 + the signal that ended the child
  std::string output;  // what the body returned
};

// Runs body in a forked child, as the user nobody when asNobody, with a time
// limit, so a test can take the view of another user and survive a step that
// would block. The body's text comes back through a pipe.
inline ChildResult RunInChild(const std::function<std::string()>& body, bool asNobody = false,
                              unsigned seconds = 10) {
  int channel[2];
  if (::pipe(channel) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    ::alarm(seconds);
    if (asNobody &&
        (::setgroups(0, nullptr) != 0 || ::setresgid(kNoGroup, kNoGroup, kNoGroup) != 0 ||
         ::setresuid(kNobody, kNobody, kNobody) != 0)) {
      ::_exit(120);
    }
    const std::string text = body();
    if (::write(channel[1], text.data(), text.size()) < 0) ::_exit(121);
    ::_exit(0);
  }
  ::close(channel[1]);
  ChildResult result;
  char chunk[4096];
  for (ssize_t got; (got = ::read(channel[0], chunk, sizeof chunk)) > 0;) {
    result.output.append(chunk, static_cast<std::size_t>(got));
  }
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

}  // namespace cnf::test
