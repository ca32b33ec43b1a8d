#include "settings/SettingsFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "platform/OrdinaryFile.h"
#include "support/ChildProcess.h"
#include "support/Failures.h"
#include "support/TempFolder.h"

namespace cnf {
namespace {

using test::FailureOf;

using test::FileSizeLimit;
using test::FolderListing;
using test::kNobody;
using test::kNoGroup;
using test::ReadBytes;
using test::RunInChild;
using test::TempFolder;
using test::WriteBytes;

SettingsTable Defaults() {
  SettingsTable table;
  SetFactoryDefaults(table);
  return table;
}

// A valid file whose entry n reads "value n", with the given line end.
std::string NumberedFile(const std::string& lineEnd, int entries = 46) {
  std::string bytes = std::string(kVersionTag) + lineEnd;
  for (int n = 1; n <= entries; ++n) bytes += "value " + std::to_string(n) + lineEnd;
  return bytes;
}

TEST(FormatSettings, WritesTheTagAnd46EntriesWithCrLf) {
  SettingsTable table = Defaults();
  table[5] = "";
  const std::string bytes = FormatSettings(table);
  EXPECT_EQ(bytes.substr(0, 15), "ORVO-MAXI 2.1\r\n");
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 47);
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\r'), 47);
  EXPECT_NE(bytes.find("\r\nSale Cat #4\r\n\r\nSale Cat #6\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("\r\n" + table[34] + "\r\n"), std::string::npos);
  EXPECT_TRUE(bytes.ends_with("Menu Appears, Choose Menu Selection 'P'.\r\n"));
}

TEST(ParseSettings, LineEndsOfEveryKind) {
  for (const std::string lineEnd : {"\r\n", "\n", "\r"}) {
    const auto table = ParseSettings(NumberedFile(lineEnd));
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ((*table)[1], "value 1");
    EXPECT_EQ((*table)[46], "value 46");
  }
  const auto mixed = ParseSettings("ORVO-MAXI 2.1\r\na\nb\rc\r\n\r\nf");
  ASSERT_TRUE(mixed.has_value());
  EXPECT_EQ((*mixed)[1], "a");
  EXPECT_EQ((*mixed)[2], "b");
  EXPECT_EQ((*mixed)[3], "c");
  EXPECT_EQ((*mixed)[4], "");
  EXPECT_EQ((*mixed)[5], "f");
}

TEST(ParseSettings, VersionLineDecides) {
  EXPECT_TRUE(ParseSettings("   ORVO-MAXI 2.1  \r\n").has_value());
  EXPECT_FALSE(ParseSettings("orvo-maxi 2.1\r\n").has_value());
  EXPECT_FALSE(ParseSettings("ORVO-MAXI 2.2\r\n").has_value());
  EXPECT_FALSE(ParseSettings("\tORVO-MAXI 2.1\r\n").has_value()) << "only blanks are trimmed";
  EXPECT_FALSE(ParseSettings("").has_value());
}

TEST(ParseSettings, ValuesAreTrimmedOfBlanksOnly) {
  const std::string bytes("ORVO-MAXI 2.1\r\n  a, \"b\"  c  \r\n\tx\t\r\n\x82\xC4\x00z\r\n", 41);
  const auto table = ParseSettings(bytes);
  ASSERT_TRUE(table.has_value());
  EXPECT_EQ((*table)[1], "a, \"b\"  c");
  EXPECT_EQ((*table)[2], "\tx\t");
  EXPECT_EQ((*table)[3], std::string("\x82\xC4\x00z", 4));

  // The commands take the lines as they stand, blanks and all.
  const auto kept = ParseSettings("  ORVO-MAXI 2.1 \r\n  a  \r\n   \r\nb \r\n", EntryBlanks::kKept);
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ((*kept)[1], "  a  ");
  EXPECT_EQ((*kept)[2], "   ");
  EXPECT_EQ((*kept)[3], "b ");
  EXPECT_EQ((*kept)[4], "Sale Cat #4") << "entries the file lacks are still the defaults";
}

TEST(ParseSettings, ShortFileKeepsWhatItHasAndDefaultsTheRest) {
  const auto table = ParseSettings(NumberedFile("\r\n", 20));
  ASSERT_TRUE(table.has_value());
  EXPECT_EQ((*table)[20], "value 20");
  EXPECT_EQ((*table)[21], "PAID - CHECK");
  EXPECT_EQ((*table)[34], Defaults()[34]);
}

TEST(ParseSettings, LinesAfterTheLastEntryAreIgnored) {
  const auto table = ParseSettings(NumberedFile("\r\n") + "extra\r\nmore\r\n");
  ASSERT_TRUE(table.has_value());
  EXPECT_EQ((*table)[46], "value 46");
}

TEST(ParseSettings, RoundTripKeepsEveryByteButCrLf) {
  SettingsTable table = Defaults();
  table[16] = "\xC4";
  table[17] = "\xB1";
  table[20] = "a,\"b\";c";
  table[21] = "";
  table[22] = std::string("nul\0inside", 10);
  std::string all;
  for (int b = 0; b < 256; ++b) {
    if (b != '\r' && b != '\n') all += static_cast<char>(b);
  }
  table[23] = "x" + all + "x";
  EXPECT_EQ(ParseSettings(FormatSettings(table)), table);
}

class SettingsDisk : public ::testing::Test {
 protected:
  TempFolder folder;
};

TEST_F(SettingsDisk, MissingFileIsCreatedWithTheDefaults) {
  SettingsTable table;
  EXPECT_EQ(FailureOf(LoadSettings(table)), std::nullopt);
  EXPECT_EQ(table, Defaults());
  EXPECT_EQ(ReadBytes("QX.CNF"), FormatSettings(Defaults()));
  EXPECT_EQ(FolderListing(), "QX.CNF\n");
}

TEST_F(SettingsDisk, ValidFileIsReadAndNotRewritten) {
  const std::string bytes = NumberedFile("\n") + "tail line\n";
  WriteBytes("QX.CNF", bytes);
  SettingsTable table;
  EXPECT_EQ(FailureOf(LoadSettings(table)), std::nullopt);
  EXPECT_EQ(table[7], "value 7");
  EXPECT_EQ(ReadBytes("QX.CNF"), bytes);
}

TEST_F(SettingsDisk, ForeignOrEmptyFileIsReplacedByTheDefaults) {
  for (const std::string& bytes :
       std::vector<std::string>{"ORVO-MAXI 2.0\r\nmine\r\n", "", std::string(3, '\0')}) {
    WriteBytes("QX.CNF", bytes);
    SettingsTable table;
    EXPECT_EQ(FailureOf(LoadSettings(table)), std::nullopt);
    EXPECT_EQ(table, Defaults());
    EXPECT_EQ(ReadBytes("QX.CNF"), FormatSettings(Defaults()));
  }
}

// The settings have no length limit of their own: a long entry is read and saved
// whole. A file beyond the bound is refused whole and left as it is, never read
// in part with the defaults saved over the entries not read.
TEST_F(SettingsDisk, LongEntriesAreKeptWholeAndATooLargeFileIsRefused) {
  std::string bytes = NumberedFile("\r\n");
  const std::string longEntry(70000, 'x');
  bytes.replace(bytes.find("value 2\r\n"), 7, longEntry);
  WriteBytes("QX.CNF", bytes);
  SettingsTable table;
  SettingsOnDisk seen;
  EXPECT_EQ(FailureOf(LoadSettings(table, seen)), std::nullopt);
  EXPECT_EQ(table[2], longEntry);
  EXPECT_EQ(table[13], "value 13");
  EXPECT_EQ(table[46], "value 46");
  EXPECT_EQ(seen.bytes, bytes);
  EXPECT_EQ(FailureOf(SaveSettings(table)), std::nullopt);
  EXPECT_EQ(ReadBytes("QX.CNF"), bytes) << "saved back whole";

  const std::string huge = "ORVO-MAXI 2.1\r\n" + std::string(kSettingsReadLimit, 'x') + "\r\n";
  WriteBytes("QX.CNF", huge);
  const std::string refusal = "QX.CNF: larger than 16 MiB, too large to be read";
  EXPECT_EQ(FailureOf(LoadSettings(table)), refusal);
  EXPECT_EQ(FailureOf(SaveSettings(Defaults())), refusal);
  EXPECT_EQ(ReadBytes("QX.CNF"), huge);
}

TEST_F(SettingsDisk, SaveKeepsPermissionsAndFollowsASymbolicLink) {
  std::filesystem::create_directory("real");
  WriteBytes("real/QX.CNF", NumberedFile("\r\n"));
  ::chmod("real/QX.CNF", 0640);
  std::filesystem::create_symlink("real/QX.CNF", "QX.CNF");
  EXPECT_EQ(FailureOf(SaveSettings(Defaults())), std::nullopt);
  EXPECT_TRUE(std::filesystem::is_symlink("QX.CNF"));
  EXPECT_EQ(ReadBytes("real/QX.CNF"), FormatSettings(Defaults()));
  struct stat info {};
  ::stat("real/QX.CNF", &info);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(FolderListing(), "QX.CNF\nreal\n");
}

TEST_F(SettingsDisk, FailedSaveLeavesTheOldFileAndNoTemporary) {
  std::filesystem::create_directory("QX.CNF");
  const auto error = FailureOf(SaveSettings(Defaults()));
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find("QX.CNF: "), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_directory("QX.CNF"));
  EXPECT_EQ(FolderListing(), "QX.CNF\n");
  SettingsTable table;
  EXPECT_TRUE(FailureOf(LoadSettings(table)).has_value())
      << "a directory in the way cannot be replaced";
}

TEST_F(SettingsDisk, FullDiskLeavesTheOldFileByteForByte) {
  const std::string old = NumberedFile("\r\n");
  WriteBytes("QX.CNF", old);
  std::optional<std::string> error;
  {
    FileSizeLimit limit(200);
    error = FailureOf(SaveSettings(Defaults()));
  }
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find("File too large"), std::string::npos) << *error;
  EXPECT_EQ(ReadBytes("QX.CNF"), old);
  EXPECT_EQ(FolderListing(), "QX.CNF\n");
  EXPECT_EQ(FailureOf(SaveSettings(Defaults())), std::nullopt) << "succeeds once there is room";
  EXPECT_EQ(ReadBytes("QX.CNF"), FormatSettings(Defaults()));
}

}  // namespace
}  // namespace cnf

namespace cnf {
namespace {

struct stat StatOf(const std::string& path) {
  struct stat info {};
  ::lstat(path.c_str(), &info);
  return info;
}

// A node of each kind that is not an ordinary file, made as "name" in the current folder.
struct SpecialNode {
  const char* name;
  std::function<bool(const std::string&)> make;
  std::string reason;
};

void PrintTo(const SpecialNode& node, std::ostream* os) { *os << node.name; }

bool MakeSocket(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  path.copy(address.sun_path, sizeof address.sun_path - 1);
  const bool made = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return made;
}

class SpecialSettingsFile : public ::testing::TestWithParam<SpecialNode> {
 protected:
  void SetUp() override {
    if (!GetParam().make("NODE")) GTEST_SKIP() << "cannot make a " << GetParam().name << " here";
    ASSERT_EQ(::symlink("NODE", "QX.CNF"), 0);
  }
  TempFolder folder;
};

// Only an ordinary file is read, replaced or deleted: anything else is reported
// and stays as it is. Reading never blocks (a FIFO without a writer).
TEST_P(SpecialSettingsFile, IsReportedAndLeftAlone) {
  const struct stat before = StatOf("NODE");
  const auto loaded = RunInChild([] {
    SettingsTable table;
    return FailureOf(LoadSettings(table)).value_or("loaded");
  });
  EXPECT_EQ(loaded.status, 0) << "blocked or crashed";
  EXPECT_EQ(loaded.output, "QX.CNF: " + GetParam().reason + ", not an ordinary file");

  const auto saved = FailureOf(SaveSettings(Defaults()));
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(*saved, "QX.CNF: " + GetParam().reason + ", not an ordinary file");

  const struct stat after = StatOf("NODE");
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(FolderListing(), "NODE\nQX.CNF\n");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SpecialSettingsFile,
    ::testing::Values(
        SpecialNode{"Directory", [](const std::string& p) { return ::mkdir(p.c_str(), 0755) == 0; },
                    "Is a directory"},
        SpecialNode{"Fifo", [](const std::string& p) { return ::mkfifo(p.c_str(), 0666) == 0; },
                    "Is a FIFO"},
        SpecialNode{"Socket", MakeSocket, "Is a socket"},
        SpecialNode{"NullDevice",
                    [](const std::string& p) {
                      return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
                    },
                    "Is a character device"}),
    [](const auto& param) { return std::string(param.param.name); });

// The careful save, seen by the user nobody in a folder of its own.
class CarefulSave : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as the user nobody";
    ::chmod(".", 0777);
  }
  // The old settings file, owned as given.
  void WriteOld(const std::string& bytes, uid_t owner, gid_t group, mode_t mode) {
    WriteBytes("QX.CNF", bytes);
    ASSERT_EQ(::chown("QX.CNF", owner, group), 0);
    ASSERT_EQ(::chmod("QX.CNF", mode), 0);
  }
  // SaveSettings as nobody, under a file size limit when given; its error, or "saved".
  static std::string SaveAsNobody(rlim_t sizeLimit = RLIM_INFINITY) {
    const auto result = RunInChild(
        [sizeLimit] {
          std::optional<FileSizeLimit> limit;
          if (sizeLimit != RLIM_INFINITY) limit.emplace(sizeLimit);
          return FailureOf(SaveSettings(Defaults())).value_or("saved");
        },
        true);
    return result.status == 0 ? result.output : "child " + std::to_string(result.status);
  }
  TempFolder folder;
};

// The owner of a file that another user may write keeps it: root:staff 666 stays so.
TEST_F(CarefulSave, AFileOfAnotherOwnerIsWrittenInPlace) {
  WriteOld("old", 0, 50, 0666);
  const ino_t inode = StatOf("QX.CNF").st_ino;
  EXPECT_EQ(SaveAsNobody(), "saved");
  EXPECT_EQ(ReadBytes("QX.CNF"), FormatSettings(Defaults()));
  const struct stat info = StatOf("QX.CNF");
  EXPECT_EQ(info.st_uid, 0u);
  EXPECT_EQ(info.st_gid, 50u);
  EXPECT_EQ(info.st_mode & 07777, 0666u);
  EXPECT_EQ(info.st_ino, inode);
  EXPECT_EQ(FolderListing(), "QX.CNF\n");
}

TEST_F(CarefulSave, HardLinksKeepSharingTheNewContent) {
  WriteOld("old", kNobody, kNoGroup, 0644);
  ASSERT_EQ(::link("QX.CNF", "BACKUP.CNF"), 0);
  EXPECT_EQ(SaveAsNobody(), "saved");
  EXPECT_EQ(ReadBytes("BACKUP.CNF"), FormatSettings(Defaults()));
  EXPECT_EQ(StatOf("QX.CNF").st_nlink, 2u);
  EXPECT_EQ(FolderListing(), "BACKUP.CNF\nQX.CNF\n");
}

TEST_F(CarefulSave, AFolderThatTakesNoNewFileStillLetsTheFileBeSaved) {
  WriteOld("old", kNobody, kNoGroup, 0644);
  ::chmod(".", 0755);
  EXPECT_EQ(SaveAsNobody(), "saved");
  EXPECT_EQ(ReadBytes("QX.CNF"), FormatSettings(Defaults()));
  EXPECT_EQ(StatOf("QX.CNF").st_uid, kNobody);
}

// A file of our own with one link is replaced whole: a new file, its mode kept.
TEST_F(CarefulSave, AFileOfOurOwnIsReplacedByRename) {
  WriteOld("old", kNobody, kNoGroup, 0640);
  const ino_t inode = StatOf("QX.CNF").st_ino;
  EXPECT_EQ(SaveAsNobody(), "saved");
  EXPECT_EQ(ReadBytes("QX.CNF"), FormatSettings(Defaults()));
  const struct stat info = StatOf("QX.CNF");
  EXPECT_NE(info.st_ino, inode);
  EXPECT_EQ(info.st_uid, kNobody);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(FolderListing(), "QX.CNF\n");
}

// Write protection holds for nobody's own file and for root alike.
TEST_F(CarefulSave, AWriteProtectedFileIsNotReplaced) {
  for (const bool asNobody : {true, false}) {
    WriteOld("old", kNobody, kNoGroup, 0444);
    const std::string error =
        asNobody ? SaveAsNobody() : FailureOf(SaveSettings(Defaults())).value_or("saved");
    EXPECT_EQ(error, "QX.CNF: the file is write-protected") << (asNobody ? "nobody" : "root");
    EXPECT_EQ(ReadBytes("QX.CNF"), "old");
    EXPECT_EQ(StatOf("QX.CNF").st_mode & 07777, 0444u);
  }
  WriteOld("old", 0, 0, 0644);
  EXPECT_EQ(SaveAsNobody(), "QX.CNF: the file is write-protected") << "root's file";
  EXPECT_EQ(ReadBytes("QX.CNF"), "old");
  EXPECT_EQ(FolderListing(), "QX.CNF\n");
}

// An in-place write that fails halfway puts every old byte back.
// Whether the limit stops the write past the old length, within it, or at once, the
// old file is whole and said to be so (no false "not restored").
TEST_F(CarefulSave, AFailedInPlaceWriteLeavesTheOldFileWhole) {
  const std::string old = NumberedFile("\r\n");
  for (const rlim_t limit : {static_cast<rlim_t>(old.size() + 100), rlim_t{100}, rlim_t{0}}) {
    WriteOld(old, 0, 50, 0666);
    EXPECT_EQ(SaveAsNobody(limit), "QX.CNF: File too large") << "limit " << limit;
    EXPECT_EQ(ReadBytes("QX.CNF"), old) << "limit " << limit;
    EXPECT_EQ(FolderListing(), "QX.CNF\n");
  }
}

TEST_F(CarefulSave, AnInPlaceWriteOverALongerFileCutsItToTheNewLength) {
  WriteOld(NumberedFile("\r\n") + std::string(10000, 'z'), 0, 50, 0666);
  EXPECT_EQ(SaveAsNobody(), "saved");
  EXPECT_EQ(ReadBytes("QX.CNF"), FormatSettings(Defaults()));
}

// Sets the modification time of path this many seconds into the past.
void Age(const std::string& path, int seconds) {
  const timespec times[2] = {{::time(nullptr) - seconds, 0}, {::time(nullptr) - seconds, 0}};
  ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

// What a save cut short by kill -9 left goes at the next load; nothing else does.
TEST_F(SettingsDisk, LoadRemovesOnlyTheStaleTemporariesOfCutShortSaves) {
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  const std::string live = std::to_string(::getpid());
  const std::string dead = std::to_string(gone);
  const std::vector<std::string> removed = {
      ".QX.CNF." + live + "-a1B2c3",  // killed mid-write: content and no lock
      ".QX.CNF." + live + "-Empty1",  // killed before its first byte, long ago
      ".QX.CNF." + dead + "-Empty2",  // killed before its first byte, its process gone
  };
  std::vector<std::string> kept = {
      ".QX.CNF." + live + "-Young1",  // a save that may be about to lock it
      ".QX.CNF." + live + "-Locked",  // a live save of another session
      ".QX.CNF." + dead + "-fifo01",
      ".QX.CNF.abc",
      ".QX.CNF.a1b2c3",
      ".QX.CNF." + dead + "-a1b2c3.bak",
      "QX.CNF." + dead + "-a1b2c3",
      ".QX.CNF.0-a1b2c3",
  };
  for (const std::string& name : removed) WriteBytes(name, "half a file");
  WriteBytes(removed[1], "");
  Age(removed[1], 60);
  WriteBytes(removed[2], "");
  WriteBytes(kept[0], "");
  WriteBytes(kept[1], "being written");
  const int lock = ::open(kept[1].c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(lock, LOCK_EX), 0);
  ::mkfifo(kept[2].c_str(), 0666);
  for (std::size_t i = 3; i < kept.size(); ++i) WriteBytes(kept[i], "x");
  if (::geteuid() == 0) {
    kept.push_back(".QX.CNF." + dead + "-Other1");
    WriteBytes(kept.back(), "x");
    ASSERT_EQ(::chown(kept.back().c_str(), kNobody, kNoGroup), 0);
  }
  SettingsTable table;
  EXPECT_EQ(FailureOf(LoadSettings(table)), std::nullopt);
  ::close(lock);
  kept.push_back("QX.CNF");
  std::sort(kept.begin(), kept.end());
  std::string expected;
  for (const std::string& name : kept) expected += name + "\n";
  EXPECT_EQ(FolderListing(), expected);
}

// Saves killed at random moments leave a whole old or new file, and what they
// leave behind is gone after the next load.
TEST_F(SettingsDisk, SavesKilledMidwayLeaveNothingAfterTheNextLoad) {
  SettingsTable changed = Defaults();
  changed[1] = "Changed";
  ASSERT_EQ(FailureOf(SaveSettings(Defaults())), std::nullopt);
  for (int round = 0; round < 40; ++round) {
    const pid_t child = ::fork();
    if (child == 0) {
      for (;;) (void)SaveSettings(round % 2 ? changed : Defaults());
    }
    ::usleep(static_cast<useconds_t>(200 + 97 * round));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    const std::string bytes = ReadBytes("QX.CNF");
    EXPECT_TRUE(bytes == FormatSettings(Defaults()) || bytes == FormatSettings(changed));
  }
  SettingsTable table;
  EXPECT_EQ(FailureOf(LoadSettings(table)), std::nullopt);
  EXPECT_EQ(FolderListing(), "QX.CNF\n");
}

}  // namespace
}  // namespace cnf

namespace cnf {
namespace {

// Two versions of a large settings file, of different lengths.
struct TwoVersions {
  SettingsTable a = Defaults();
  SettingsTable b = Defaults();
  std::string aBytes, bBytes;
  TwoVersions(std::size_t aLength, std::size_t bLength) {
    a[2] = std::string(aLength, 'a');
    b[2] = std::string(bLength, 'b');
    aBytes = FormatSettings(a);
    bBytes = FormatSettings(b);
  }
  bool OneOfThem(const std::string& bytes) const { return bytes == aBytes || bytes == bBytes; }
};

// A child that saves the two versions in turn, times times or until it is ended.
pid_t StartSaving(const TwoVersions& versions, int times) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(30);
    for (int i = 0; times < 0 || i < times; ++i) {
      (void)SaveSettings(i % 2 ? versions.a : versions.b);
    }
    ::_exit(0);
  }
  return child;
}

// A file with a second hard link is rewritten in place; a reader at work
// meanwhile reads one whole version every time.
TEST_F(SettingsDisk, ReadersNeverSeeAHalfWrittenFile) {
  const TwoVersions versions(40000, 20000);
  ASSERT_EQ(FailureOf(SaveSettings(versions.a)), std::nullopt);
  ASSERT_EQ(::link("QX.CNF", "BACKUP.CNF"), 0);
  const pid_t writer = StartSaving(versions, 200);
  int reads = 0, torn = 0;
  while (::waitpid(writer, nullptr, WNOHANG) == 0) {
    const Result<SettingsOnDisk> found = ReadSettingsFile();
    if (!found || !versions.OneOfThem(found->bytes)) ++torn;
    ++reads;
  }
  EXPECT_EQ(torn, 0) << "of " << reads << " reads";
  EXPECT_GT(reads, 0);
}

// SIGTERM arriving while the file is rewritten in place waits until the file is
// whole again: never the new text with the old one's tail, never a part.
TEST_F(SettingsDisk, AnEndingSignalWaitsForTheInPlaceWriteToFinish) {
  const TwoVersions versions(4 << 20, 2 << 20);
  ASSERT_EQ(FailureOf(SaveSettings(versions.a)), std::nullopt);
  ASSERT_EQ(::link("QX.CNF", "BACKUP.CNF"), 0);
  for (int round = 0; round < 20; ++round) {
    const pid_t writer = StartSaving(versions, -1);
    ::usleep(static_cast<useconds_t>(20000 + 1700 * round));
    ::kill(writer, SIGTERM);
    int status = 0;
    ::waitpid(writer, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;
    ASSERT_TRUE(versions.OneOfThem(ReadBytes("QX.CNF")))
        << "round " << round << ": " << ReadBytes("QX.CNF").size() << " bytes";
  }
}

// Where a link named QX.CNF is followed: as the kernel follows links in a
// sticky folder, whatever folder it is in.
struct LinkCase {
  const char* name;
  mode_t folderMode;
  uid_t folderOwner;
  uid_t linkOwner;
  bool followed;
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class LinkInAFolder : public ::testing::TestWithParam<LinkCase> {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root: the links belong to other users";
  }
  TempFolder folder;
};

// Root works in a folder where QX.CNF is a link to a root-only file. A link another
// user could have put there is refused, naming it and its owner, with nothing
// read, written, created or deleted, dangling or not.
TEST_P(LinkInAFolder, IsFollowedOnlyWhereTheStickyFolderRuleAllows) {
  const LinkCase& c = GetParam();
  ASSERT_EQ(::mkdir("secret", 0700), 0);
  const std::string theirs = NumberedFile("\r\n");
  WriteBytes("secret/QX.CNF", theirs);
  ASSERT_EQ(::mkdir("shop", 0755), 0);
  ASSERT_EQ(::symlink("../secret/QX.CNF", "shop/QX.CNF"), 0);
  ASSERT_EQ(::lchown("shop/QX.CNF", c.linkOwner, kNoGroup), 0);
  ASSERT_EQ(::chown("shop", c.folderOwner, 0), 0);
  ASSERT_EQ(::chmod("shop", c.folderMode), 0);

  SettingsTable table;
  const std::optional<std::string> loaded = FailureOf(LoadSettings(table, "shop/QX.CNF"));
  if (c.followed) {
    EXPECT_EQ(loaded, std::nullopt);
    EXPECT_EQ(table[7], "value 7");
    EXPECT_EQ(FailureOf(SaveSettings(Defaults(), "shop/QX.CNF")), std::nullopt);
    EXPECT_EQ(ReadBytes("secret/QX.CNF"), FormatSettings(Defaults()));
    return;
  }
  const std::string refusal =
      "shop/QX.CNF: not followed, a link owned by nobody in a shared folder";
  EXPECT_EQ(loaded, refusal);
  EXPECT_EQ(FailureOf(SaveSettings(Defaults(), "shop/QX.CNF")), refusal);
  EXPECT_EQ(FailureOf(RemoveOrdinaryFile("shop/QX.CNF")), refusal);
  EXPECT_EQ(FailureOf(ReadSettingsFile("shop/QX.CNF")), refusal);
  EXPECT_EQ(ReadBytes("secret/QX.CNF"), theirs);
  EXPECT_TRUE(std::filesystem::is_symlink("shop/QX.CNF"));

  ASSERT_EQ(::unlink("secret/QX.CNF"), 0);
  EXPECT_EQ(FailureOf(SaveSettings(Defaults(), "shop/QX.CNF")), refusal);
  EXPECT_EQ(FailureOf(LoadSettings(table, "shop/QX.CNF")), refusal);
  EXPECT_FALSE(std::filesystem::exists("secret/QX.CNF")) << "created through a dangling link";
}

INSTANTIATE_TEST_SUITE_P(
    Owners, LinkInAFolder,
    ::testing::Values(LinkCase{"OwnLinkInAStickyFolder", 01777, 0, 0, true},
                      LinkCase{"FolderOwnersLinkInAStickyFolder", 01777, kNobody, kNobody, true},
                      LinkCase{"AnotherUsersLinkInAStickyFolder", 01777, 0, kNobody, false},
                      LinkCase{"AnotherUsersLinkInAGroupFolder", 02775, 0, kNobody, false},
                      LinkCase{"AnotherUsersLinkInAPrivateFolder", 0755, 0, kNobody, true}),
    [](const auto& param) { return std::string(param.param.name); });

// A link of our own to a file that holds no settings: the defaults never take
// its place, at start-up or by reset; the file the link names is created when missing.
TEST_F(SettingsDisk, DefaultsNeverReplaceAFileWithoutSettingsBehindALink) {
  WriteBytes("notes.txt", "my own notes\n");
  ASSERT_EQ(::symlink("notes.txt", "QX.CNF"), 0);
  const std::string refusal = "QX.CNF: a link to notes.txt, which holds no settings; not replaced";
  SettingsTable table;
  EXPECT_EQ(FailureOf(LoadSettings(table)), refusal);
  EXPECT_EQ(FailureOf(SaveSettings(Defaults())), refusal);
  EXPECT_EQ(ReadBytes("notes.txt"), "my own notes\n");

  ASSERT_EQ(::unlink("notes.txt"), 0);
  EXPECT_EQ(FailureOf(LoadSettings(table)), std::nullopt);
  EXPECT_EQ(ReadBytes("notes.txt"), FormatSettings(Defaults()));
  EXPECT_TRUE(std::filesystem::is_symlink("QX.CNF"));
}

// The output of a command, or nothing when it failed.
std::optional<std::string> Output(const std::string& command) {
  FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  std::string out;
  char chunk[4096];
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
    out.append(chunk, got);
  return ::pclose(pipe) == 0 ? std::optional(out) : std::nullopt;
}

// The access list, the extended attributes and the mode, as the tools show them.
std::string Attributes(const std::string& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return Output("getfacl -cp '" + path + "'").value_or("no getfacl") +
         Output("getfattr -d '" + path + "'").value_or("no getfattr") + "mode " +
         std::to_string(info.st_mode & 07777);
}

struct AclCase {
  const char* name;
  std::string fileAcl;        // setfacl -m on the file
  std::string folderDefault;  // setfacl -d -m on the folder: new files get it
};

void PrintTo(const AclCase& c, std::ostream* os) { *os << c.name; }

class AccessLists : public ::testing::TestWithParam<AclCase> {
 protected:
  void SetUp() override {
    WriteBytes("probe", "");
    if (!Output("setfacl -m u:nobody:r probe") || !Output("setfattr -n user.probe -v 1 probe")) {
      GTEST_SKIP() << "setfacl or setfattr missing, or this file system takes no lists";
    }
  }
  TempFolder folder;
};

// A save replaces the file by a new one, which gets the old one's access list,
// extended attributes and mode exactly: a clerk given access keeps it, the group
// gains nothing, and a folder's default list adds nothing.
TEST_P(AccessLists, SurviveASave) {
  const AclCase& c = GetParam();
  WriteBytes("QX.CNF", NumberedFile("\r\n"));
  ASSERT_EQ(::chmod("QX.CNF", 0640), 0);
  if (!c.fileAcl.empty()) {
    ASSERT_TRUE(Output("setfacl -m " + c.fileAcl + " QX.CNF"));
  }
  ASSERT_TRUE(Output("setfattr -n user.shop -v 'main street' QX.CNF"));
  if (!c.folderDefault.empty()) {
    ASSERT_TRUE(Output("setfacl -d -m " + c.folderDefault + " ."));
  }
  const std::string before = Attributes("QX.CNF");
  const ino_t inode = StatOf("QX.CNF").st_ino;

  EXPECT_EQ(FailureOf(SaveSettings(Defaults())), std::nullopt);
  EXPECT_EQ(ReadBytes("QX.CNF"), FormatSettings(Defaults()));
  EXPECT_NE(StatOf("QX.CNF").st_ino, inode) << "replaced by a new file";
  EXPECT_EQ(Attributes("QX.CNF"), before);
  EXPECT_EQ(FolderListing(), "QX.CNF\nprobe\n");
}

INSTANTIATE_TEST_SUITE_P(Lists, AccessLists,
                         ::testing::Values(AclCase{"ClerkGivenWriteAccess", "u:nobody:rw", ""},
                                           AclCase{"FolderDefaultAddsNothing", "", "u:nobody:rwx"},
                                           AclCase{"BothTogether", "u:nobody:r,g:nogroup:rw",
                                                   "g:nogroup:r"}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace cnf
