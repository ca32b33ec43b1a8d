// Replays the fuzzer's seed corpus as an ordinary test.
#include <filesystem>

#include <gtest/gtest.h>

#include "SettingsRoundTrip.h"
#include "support/TempFolder.h"

namespace cnf {
namespace {

TEST(SettingsCorpus, EverySeedSurvivesTheRoundTrip) {
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(CNF_FUZZ_CORPUS)) {
    const std::string bytes = test::ReadBytes(entry.path().string());
    EXPECT_EQ(fuzz::CheckSettingsRoundTrip(bytes), "") << entry.path();
    ++seeds;
  }
  EXPECT_GT(seeds, 5) << "the corpus is missing";
}

}  // namespace
}  // namespace cnf
