/*
 * Checks FileExists and DeleteFile inside a temporary folder. FileExists writes -1 for a file it
 * can open for reading and 0 otherwise, and it cuts names at a NUL or at 79 characters. DeleteFile
 * writes 0 on success or the DOS error numbers 2, 3 or 5.
 */
#include "console/FileServices.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "support/TempFolder.h"

namespace cnf {
namespace {

using test::TempFolder;
using test::WriteBytes;

TEST(FileExists, ReportsOnlyFilesThatCanBeOpenedForReading) {
  TempFolder folder;
  WriteBytes("FILE.DTA", "x");
  ::mkdir("FOLDER", 0755);
  // Preset to 99 so each call is seen to write its result.
  int result = 99;
  FileExists("FILE.DTA", result);
  EXPECT_EQ(result, -1);
  FileExists("MISSING.DTA", result);
  EXPECT_EQ(result, 0);
  FileExists("FOLDER", result);
  EXPECT_EQ(result, 0) << "a directory is not a file";
  FileExists("", result);
  EXPECT_EQ(result, 0);
  // Thirteen bytes with a NUL after the name, so only "FILE.DTA" is looked up.
  FileExists(std::string("FILE.DTA\0junk", 13), result);
  EXPECT_EQ(result, -1) << "the name ends at its first NUL";
}

TEST(FileExists, NamesAreCutTo79Characters) {
  TempFolder folder;
  const std::string name79(79, 'n');
  WriteBytes(name79, "x");
  int result = 0;
  // Cut to 79 characters, the name matches the file written above.
  FileExists(name79 + "EXTRA", result);
  EXPECT_EQ(result, -1);
}

TEST(DeleteFile, DeletesAndReportsDosErrorNumbers) {
  TempFolder folder;
  WriteBytes("INVOICE.DTA", "x");
  ::mkdir("FOLDER", 0755);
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
  // A path through a plain file gives 3, while a missing folder gives 2.
  DeleteFile("PLAIN/X.DTA", result);
  EXPECT_EQ(result, 3);
  DeleteFile("FOLDER", result);
  EXPECT_EQ(result, 5);
}

}  // namespace
}  // namespace cnf
