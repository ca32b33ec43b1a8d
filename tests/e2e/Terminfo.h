#pragma once

#include <map>
#include <string>
#include <vector>

namespace cnf::e2e {

// The string capabilities named ("kf1", "kLFT5") in the terminfo entry for
// term, as the bytes they stand for; a capability the entry lacks is left out.
// Empty when the system has no entry for term.
std::map<std::string, std::string> ReadTerminfo(const std::string& term,
                                                const std::vector<std::string>& names);

}  // namespace cnf::e2e
