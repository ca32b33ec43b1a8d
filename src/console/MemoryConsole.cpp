/*
 * Plays back the scripted keys in order and counts the logged sounds; every key read first runs
 * the OnEveryKey check.
 */
#include "console/MemoryConsole.h"

#include <algorithm>

namespace cnf {

void MemoryConsole::Feed(std::vector<Key> keys) {
  for (auto& key : keys) keys_.push_back(std::move(key));
}

Key MemoryConsole::ReadInput() {
  if (onEveryKey_) onEveryKey_(*this);
  if (keys_.empty()) throw ScriptEnded{};
  Key key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

Key MemoryConsole::PollInput() {
  // An empty queue gives an empty key here instead of throwing ScriptEnded.
  if (keys_.empty()) return {};
  return ReadInput();
}

int MemoryConsole::Bells() const {
  return static_cast<int>(std::count(sounds_.begin(), sounds_.end(), "bell"));
}

int MemoryConsole::Tones() const { return static_cast<int>(sounds_.size()) - Bells(); }

}  // namespace cnf
