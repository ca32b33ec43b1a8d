#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace cnf::test {

// What bash's completion offers for the command line typed so far (the cursor
// at its end), with the completion script sourced and its function called as
// bash calls it; wordBreaks replaces COMP_WORDBREAKS when given. The last
// entry is "registered" when the script bound the function to cnf-qx21.
inline std::vector<std::string> Complete(const std::string& script, const std::string& line,
                                         const std::string& wordBreaks = {}) {
  static const char* const kProgram =
      "source \"$1\" || exit 1\n"
      "COMP_LINE=$2 COMP_POINT=${#2}\n"
      "[ -n \"$3\" ] && COMP_WORDBREAKS=$3\n"
      "_cnf_qx21 cnf-qx21\n"
      "[ ${#COMPREPLY[@]} -gt 0 ] && printf '%s\\n' \"${COMPREPLY[@]}\"\n"
      "complete -p cnf-qx21 | grep -q -- '-F _cnf_qx21 cnf-qx21$' && echo registered\n";
  int channel[2];
  if (::pipe(channel) != 0) return {"pipe failed"};
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(channel[1], STDOUT_FILENO);
    ::close(channel[0]);
    ::close(channel[1]);
    ::execlp("bash", "bash", "--norc", "--noprofile", "-c", kProgram, "bash", script.c_str(),
             line.c_str(), wordBreaks.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(channel[1]);
  std::string output;
  char chunk[4096];
  for (ssize_t got; (got = ::read(channel[0], chunk, sizeof chunk)) > 0;) {
    output.append(chunk, static_cast<std::size_t>(got));
  }
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  std::vector<std::string> offered;
  for (std::size_t start = 0, end; (end = output.find('\n', start)) != std::string::npos;
       start = end + 1) {
    offered.push_back(output.substr(start, end - start));
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) offered.push_back("bash failed");
  return offered;
}

}  // namespace cnf::test
