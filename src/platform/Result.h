#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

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
  Result(T value) : outcome_(std::in_place_index<0>, std::move(value)) {}
  Result(Failure failure) : outcome_(std::in_place_index<1>, std::move(failure)) {}

  bool ok() const { return outcome_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& operator*() { return std::get<0>(outcome_); }
  const T& operator*() const { return std::get<0>(outcome_); }
  T* operator->() { return &std::get<0>(outcome_); }
  const T* operator->() const { return &std::get<0>(outcome_); }
  const Failure& failure() const { return std::get<1>(outcome_); }
  // The failure's message; empty when it worked.
  const std::string& error() const { return ok() ? kNoError : failure().message; }

 private:
  static inline const std::string kNoError;
  std::variant<T, Failure> outcome_;
};

// An operation with no value: it worked, or why not.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Failure failure) : failure_(std::move(failure)) {}

  bool ok() const { return !failure_; }
  explicit operator bool() const { return ok(); }
  const Failure& failure() const { return *failure_; }
  // The failure's message; empty when it worked.
  const std::string& error() const { return ok() ? kNoError : failure_->message; }

 private:
  static inline const std::string kNoError;
  std::optional<Failure> failure_;
};

}  // namespace cnf
