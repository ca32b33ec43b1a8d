#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace cnf {

// A capability with its parameters filled in (terminfo's %-language).
// ncurses' tiparm does the same, but only for the terminal setupterm set up:
// the renderer expands capabilities long after the entry was read and let go,
// and its tests give capabilities by hand, with no terminfo entry at all.
std::string Expand(std::string_view capability, std::initializer_list<int> parameters);

}  // namespace cnf
