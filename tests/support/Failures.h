#pragma once

#include <optional>
#include <string>

#include "platform/Result.h"

namespace cnf::test {

// A result as a test compares it: nothing when it worked, else the failure's message.
template <typename T>
std::optional<std::string> FailureOf(const Result<T>& result) {
  if (result) return std::nullopt;
  return result.error();
}

}  // namespace cnf::test
