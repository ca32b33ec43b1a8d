/*
 * Tests the DOS-style file services: FileExists reports -1 for a readable ordinary file and 0
 * otherwise, DeleteFile reports DOS error numbers, DosErrorNumber folds any errno into those
 * numbers, and RemoveOrdinaryFile returns the system's reason as text. Each test makes its files
 * by relative name after creating a TempFolder.
 */
#include "platform/FileServices.h"
#include "platform/OrdinaryFile.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <set>

#include "support/Failures.h"
#include "support/TempFolder.h"

namespace cnf {
namespace {

using test::FailureOf;

using test::TempFolder;
using test::WriteBytes;

TEST(FileExists, ReportsOnlyFilesThatCanBeOpenedForReading) {
  TempFolder folder;
  WriteBytes("FILE.DTA", "x");
  ::mkdir("FOLDER", 0755);
  // Starting at 99 proves each call overwrites the result.
  int result = 99;
  FileExists("FILE.DTA", result);
  EXPECT_EQ(result, -1);
  FileExists("MISSING.DTA", result);
  EXPECT_EQ(result, 0);
  FileExists("FOLDER", result);
  EXPECT_EQ(result, 0) << "a directory is not a file";
  FileExists("", result);
  EXPECT_EQ(result, 0);
  // Thirteen bytes: the name, a NUL and junk; only FILE.DTA may be looked up.
  FileExists(std::string("FILE.DTA\0junk", 13), result);
  EXPECT_EQ(result, -1) << "the name ends at its first NUL";
}

TEST(FileExists, NamesAreCutTo79Characters) {
  TempFolder folder;
  // Only the 79-character name exists on disk, so the longer name is found only if it is cut back
  // to 79 characters.
  const std::string name79(79, 'n');
  WriteBytes(name79, "x");
  int result = 0;
  FileExists(name79 + "EXTRA", result);
  EXPECT_EQ(result, -1);
}

TEST(DeleteFile, DeletesAndReportsDosErrorNumbers) {
  TempFolder folder;
  WriteBytes("INVOICE.DTA", "x");
  ::mkdir("FOLDER", 0755);
  // Expected numbers: 0 done, 2 file not found (also for an empty name or a missing folder), 3
  // path not found, 5 access denied for a folder.
  int result = 99;
  DeleteFile("INVOICE.DTA", result);
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(std::filesystem::exists("INVOICE.DTA"));
  DeleteFile("INVOICE.DTA", result);
  EXPECT_EQ(result, 2);
  DeleteFile("", result);
  EXPECT_EQ(result, 2);
  DeleteFile("NOFOLDER/X.DTA", result);
  EXPECT_EQ(result, 2);
  WriteBytes("PLAIN", "x");
  // PLAIN is an ordinary file, so using it as a folder fails as a path error, 3.
  DeleteFile("PLAIN/X.DTA", result);
  EXPECT_EQ(result, 3);
  DeleteFile("FOLDER", result);
  EXPECT_EQ(result, 5);
}

// A device, FIFO, socket or folder is never deleted, nor through a link to it;
// a link to an ordinary file is itself deleted, the file stays.
TEST(DeleteFile, DeletesOnlyOrdinaryFiles) {
  TempFolder folder;
  ASSERT_EQ(::mkfifo("CUSTOMER.DTA", 0666), 0);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // One byte of sun_path is left free so the zeroed address keeps its terminating NUL.
  std::string("INVOICE.DTA").copy(address.sun_path, sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(fd);
  std::vector<std::string> refused = {"CUSTOMER.DTA", "INVOICE.DTA", "FIFO.LNK"};
  ::symlink("CUSTOMER.DTA", "FIFO.LNK");
  // mknod usually needs privilege, so the device joins the refused names only when it could be
  // made.
  if (::mknod("NULL.DEV", S_IFCHR | 0666, makedev(1, 3)) == 0) refused.push_back("NULL.DEV");
  for (const std::string& name : refused) {
    int result = 0;
    FileExists(name, result);
    EXPECT_EQ(result, -1) << name << " is there";
    DeleteFile(name, result);
    EXPECT_EQ(result, 5) << name;
    // symlink_status looks at the entry itself, so the link to the FIFO must also still exist.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(name))) << name;
  }
  WriteBytes("PLAIN.DTA", "x");
  ::symlink("PLAIN.DTA", "PLAIN.LNK");
  int result = 99;
  // Deleting through the link removes only the link; the ordinary file it points to stays.
  DeleteFile("PLAIN.LNK", result);
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(std::filesystem::is_symlink("PLAIN.LNK"));
  EXPECT_TRUE(std::filesystem::exists("PLAIN.DTA"));
}

// The erase screen knows only DOS numbers: every reason of the system becomes
// one of them, so an EIO (5 on Linux) never reads as "access denied" (DOS 5).
TEST(DosErrorNumber, NeverPassesTheSystemsNumberThrough) {
  // Several reasons share a number: ELOOP goes to 3 like ENOTDIR, and EIO and ENOSPC both go to
  // 31.
  const std::pair<int, int> cases[] = {{ENOENT, 2}, {ENOTDIR, 3}, {ELOOP, 3},  {EMFILE, 4},
                                       {EACCES, 5}, {EPERM, 5},   {EROFS, 5},  {EISDIR, 5},
                                       {ENOMEM, 8}, {EIO, 31},    {ENOSPC, 31}};
  for (const auto& [error, dos] : cases) EXPECT_EQ(DosErrorNumber(error), dos) << error;
  const std::set<int> dosNumbers = {2, 3, 4, 5, 8, 31};
  // Every errno from 1 to 133 must land in the DOS set, so no system number passes through
  // unchanged.
  for (int error = 1; error < 134; ++error) {
    EXPECT_TRUE(dosNumbers.contains(DosErrorNumber(error))) << error;
  }
}

// The reset's removal reports the system's reason; only a missing file is no error.
TEST(RemoveOrdinaryFile, RemovesOrSaysWhyNot) {
  TempFolder folder;
  WriteBytes("QX.CNF", "x");
  // FailureOf gives nullopt on success and the failure text otherwise; a second removal of the
  // gone file also succeeds.
  EXPECT_EQ(FailureOf(RemoveOrdinaryFile("QX.CNF")), std::nullopt);
  EXPECT_FALSE(std::filesystem::exists("QX.CNF"));
  EXPECT_EQ(FailureOf(RemoveOrdinaryFile("QX.CNF")), std::nullopt) << "already gone";

  WriteBytes("PLAIN", "x");
  // The message is the name, a colon and the system's text for the error.
  EXPECT_EQ(FailureOf(RemoveOrdinaryFile("PLAIN/QX.CNF")), "PLAIN/QX.CNF: Not a directory");

  ASSERT_EQ(::mkfifo("FIFO", 0666), 0);
  // A FIFO is refused with the reason in parentheses, and symlink_status then confirms it is still
  // present.
  EXPECT_EQ(FailureOf(RemoveOrdinaryFile("FIFO")),
            "FIFO: access denied (Is a FIFO, not an ordinary file)");
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status("FIFO")));
}

}  // namespace
}  // namespace cnf
