#include "e2e/Terminfo.h"

#include <curses.h>
#include <fcntl.h>
#include <term.h>
#include <unistd.h>

namespace cnf::e2e {

std::map<std::string, std::string> ReadTerminfo(const std::string& term,
                                                const std::vector<std::string>& names) {
  std::map<std::string, std::string> found;
  // setupterm wants a descriptor to ask for the size; /dev/null keeps the test's own terminal out.
  const int fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  int error = 0;
  if (::setupterm(term.c_str(), fd, &error) != OK) {
    ::close(fd);
    return found;
  }
  for (const std::string& name : names) {
    const char* value = ::tigetstr(name.c_str());
    if (value != nullptr && value != reinterpret_cast<const char*>(-1)) found[name] = value;
  }
  ::del_curterm(cur_term);
  ::close(fd);
  return found;
}

}  // namespace cnf::e2e
