#include "console/MemoryConsole.h"

#include <algorithm>

namespace cnf {

void MemoryConsole::Feed(std::vector<std::string> keys) {
  for (auto& key : keys) keys_.push_back(std::move(key));
}

std::string MemoryConsole::ReadInput() {
  if (onEveryKey_) onEveryKey_(*this);
  if (keys_.empty()) throw ScriptEnded{};
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

std::string MemoryConsole::PollInput() {
  if (keys_.empty()) return {};
  return ReadInput();
}

int MemoryConsole::Bells() const {
  return static_cast<int>(std::count(sounds_.begin(), sounds_.end(), "bell"));
}

int MemoryConsole::Tones() const { return static_cast<int>(sounds_.size()) - Bells(); }

}  // namespace cnf
