#pragma once

#include <optional>
#include <string>
#include <utility>

namespace cnf {

// Why something failed: the message for the operator ("QX.CNF: No space left
// on device") and the errno behind it, for the few callers that act on the
// kind of failure (DOS numbers, the shells' exit status, a missing file that
// is no error); 0 where the program refused on its own.
struct Failure {
  std::string message;
  int systemError = 0;
};

// What an operation that can fail gives back: its value, or why it failed.
template <typename T = void>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}
  Result(Failure failure) : failure_(std::move(failure)) {}

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }
  // Why it failed; an empty Failure when it worked.
  const Failure& failure() const { return failure_; }
  const std::string& error() const { return failure_.message; }

 private:
  std::optional<T> value_;
  Failure failure_;
};

// An operation with no value: it worked, or why not.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Failure failure) : failed_(true), failure_(std::move(failure)) {}

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  // Why it failed; an empty Failure when it worked.
  const Failure& failure() const { return failure_; }
  const std::string& error() const { return failure_.message; }

 private:
  bool failed_ = false;
  Failure failure_;
};

}  // namespace cnf
