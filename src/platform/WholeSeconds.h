#pragma once

#include <chrono>
#include <string>

namespace cnf {

// A time limit as the operator reads it: whole seconds, rounded up ("3 s").
inline std::string WholeSeconds(std::chrono::milliseconds limit) {
  return std::to_string((limit.count() + 999) / 1000) + " s";
}

}  // namespace cnf
