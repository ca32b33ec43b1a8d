#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "console/Console.h"

namespace cnf {

// The console of the tests: the surface, a queue of scripted keys (clicks
// among them: key::Click) and a log of bells and tones. When the script runs
// dry, ReadKey throws ScriptEnded, so a screen's loop always ends.
class MemoryConsole : public Console {
 public:
  struct ScriptEnded {};

  MemoryConsole() = default;
  explicit MemoryConsole(std::vector<Key> keys) { Feed(std::move(keys)); }

  void Feed(std::vector<Key> keys);
  // Called each time a key is about to be read, with the screen as it stands.
  void OnEveryKey(std::function<void(const MemoryConsole&)> check) {
    onEveryKey_ = std::move(check);
  }
  bool ScriptDone() const { return keys_.empty(); }

  void Present() override { ++presents_; }
  // How often the screen was presented outside a key read.
  int Presents() const { return presents_; }
  void Bell() override { sounds_.push_back("bell"); }
  void Tone(int hertz, int ticks) override {
    sounds_.push_back("tone " + std::to_string(hertz) + "/" + std::to_string(ticks));
  }

  // Every bell and tone so far, in order ("bell", "tone 100/1").
  const std::vector<std::string>& Sounds() const { return sounds_; }
  int Bells() const;
  int Tones() const;
  void ClearSounds() { sounds_.clear(); }

 protected:
  Key ReadInput() override;
  Key PollInput() override;

 private:
  std::deque<Key> keys_;
  std::vector<std::string> sounds_;
  std::function<void(const MemoryConsole&)> onEveryKey_;
  int presents_ = 0;
};

}  // namespace cnf
