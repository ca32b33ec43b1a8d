#include "platform/AbnormalEnd.h"

#include <gtest/gtest.h>

namespace cnf {
namespace {

int g_done = 0;
void CountIt() { ++g_done; }

// The terminal's handlers do what the rooms registered, each action once
// however often it was registered.
TEST(AbnormalEnd, RunsEachRegisteredActionOnce) {
  AtAbnormalEnd(CountIt);
  AtAbnormalEnd(CountIt);
  g_done = 0;
  RunAbnormalEndActions();
  EXPECT_EQ(g_done, 1);
}

}  // namespace
}  // namespace cnf
