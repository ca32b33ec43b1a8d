#include "platform/AbnormalEnd.h"

#include <array>
#include <atomic>

namespace cnf {
namespace {

// Plain atomics, so a signal handler sees each action whole or not at all.
std::array<std::atomic<AbnormalEndAction>, 4> g_actions{};

}  // namespace

void AtAbnormalEnd(AbnormalEndAction action) {
  for (auto& slot : g_actions) {
    AbnormalEndAction expected = nullptr;
    if (slot.load() == action || slot.compare_exchange_strong(expected, action)) return;
  }
}

void RunAbnormalEndActions() {
  for (auto& slot : g_actions) {
    if (const AbnormalEndAction action = slot.load()) action();
  }
}

}  // namespace cnf
