// The lock every reader and writer of a file holds: a writer keeps everyone
// else out until its change is in place, and nobody waits for ever.
#include "platform/OrdinaryFile.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include <gtest/gtest.h>

#include "support/Failures.h"
#include "support/TempFolder.h"

namespace cnf {
namespace {

using test::FailureOf;

using namespace std::chrono_literals;
using Access = LockedFile::Access;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

const std::string kBusy = "QX.CNF: locked by another program or session for over 1 s";

// Who may hold the file beside whom: readers share it, a writer holds it alone,
// and one who waits too long is told so and gets nothing.
TEST(LockedFile, AWriterHoldsTheFileAloneReadersShareIt) {
  TempFolder folder;
  WriteBytes("QX.CNF", "old");
  const struct {
    Access holder, other;
    bool shared;
  } cases[] = {
      {Access::kRead, Access::kRead, true},
      {Access::kRead, Access::kWrite, false},
      {Access::kWrite, Access::kRead, false},
      {Access::kWrite, Access::kWrite, false},
  };
  for (const auto& c : cases) {
    LockedFile holder, other;
    ASSERT_EQ(FailureOf(holder.Open("QX.CNF", c.holder)), std::nullopt);
    const auto start = std::chrono::steady_clock::now();
    const std::optional<std::string> got = FailureOf(other.Open("QX.CNF", c.other, 200ms));
    EXPECT_EQ(got, c.shared ? std::nullopt : std::optional<std::string>(kBusy));
    EXPECT_EQ(other.Present(), c.shared);
    if (!c.shared) {
      EXPECT_GE(std::chrono::steady_clock::now() - start, 200ms);
    }
  }
  // Once the change is in place the file is free, and holds it.
  LockedFile writer, reader;
  ASSERT_EQ(FailureOf(writer.Open("QX.CNF", Access::kWrite)), std::nullopt);
  ASSERT_EQ(FailureOf(writer.Replace("new")), std::nullopt);
  ASSERT_EQ(FailureOf(reader.Open("QX.CNF", Access::kRead, 0ms)), std::nullopt);
  const Result<std::string> bytes = reader.Read(100);
  ASSERT_EQ(FailureOf(bytes), std::nullopt);
  EXPECT_EQ(*bytes, "new");
  EXPECT_EQ(FailureOf(reader.Read(2)), "QX.CNF: larger than 2 bytes, too large to be read");
}

// A writer that waited for the lock while another renamed a new file over the
// old one works on the new file, not on the one that was replaced.
TEST(LockedFile, AWaitingWriterTakesTheFileThatReplacedTheOld) {
  TempFolder folder;
  WriteBytes("QX.CNF", "first");
  int go[2];
  ASSERT_EQ(::pipe(go), 0);
  // Forked before the first writer opens the file: a child would share its lock.
  const pid_t second = ::fork();
  if (second == 0) {
    ::alarm(10);
    char ignored;
    (void)!::read(go[0], &ignored, 1);
    LockedFile file;
    const bool opened = file.Open("QX.CNF", Access::kWrite).ok();
    const Result<std::string> bytes = file.Read(100);
    const bool done = opened && bytes && file.Replace(*bytes + " second").ok();
    ::_exit(done ? 0 : 1);
  }
  LockedFile first;
  ASSERT_EQ(FailureOf(first.Open("QX.CNF", Access::kWrite)), std::nullopt);
  ASSERT_EQ(::write(go[1], "!", 1), 1);
  ::usleep(100'000);  // the second writer waits for the lock meanwhile
  ASSERT_EQ(FailureOf(first.Replace("first changed")), std::nullopt);
  int status = 0;
  ::waitpid(second, &status, 0);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadBytes("QX.CNF"), "first changed second");
}

// Two writers find no file and create it: the second one is told it appeared
// and writes nothing over it.
TEST(LockedFile, AFileIsCreatedOnlyWhereNoneAppearedMeanwhile) {
  TempFolder folder;
  LockedFile first, second;
  ASSERT_EQ(FailureOf(first.Open("QX.CNF", Access::kWrite)), std::nullopt);
  ASSERT_EQ(FailureOf(second.Open("QX.CNF", Access::kWrite)), std::nullopt);
  EXPECT_FALSE(first.Present());
  EXPECT_FALSE(second.Present());
  const Result<LockedFile::Replaced> firstReplaced = first.Replace("first");
  ASSERT_EQ(FailureOf(firstReplaced), std::nullopt);
  EXPECT_EQ(*firstReplaced, LockedFile::Replaced::kWritten);
  const Result<LockedFile::Replaced> secondReplaced = second.Replace("second");
  ASSERT_EQ(FailureOf(secondReplaced), std::nullopt);
  EXPECT_EQ(*secondReplaced, LockedFile::Replaced::kCreatedByAnother);
  EXPECT_EQ(ReadBytes("QX.CNF"), "first");
  EXPECT_EQ(test::FolderListing(), "QX.CNF\n");
}

}  // namespace
}  // namespace cnf
