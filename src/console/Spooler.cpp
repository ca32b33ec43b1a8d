#include "console/Spooler.h"

namespace cnf {

std::optional<std::string> SpoolPage(std::string_view page) {
  (void)page;
  return std::string("printing is not available yet");
}

}  // namespace cnf
