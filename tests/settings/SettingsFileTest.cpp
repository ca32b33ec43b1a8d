#include "settings/SettingsFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "support/TempFolder.h"

namespace cnf {
namespace {

using test::FileSizeLimit;
using test::FolderListing;
using test::ReadBytes;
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
  EXPECT_EQ(LoadSettings(table), std::nullopt);
  EXPECT_EQ(table, Defaults());
  EXPECT_EQ(ReadBytes("QX.CNF"), FormatSettings(Defaults()));
  EXPECT_EQ(FolderListing(), "QX.CNF\n");
}

TEST_F(SettingsDisk, ValidFileIsReadAndNotRewritten) {
  const std::string bytes = NumberedFile("\n") + "tail line\n";
  WriteBytes("QX.CNF", bytes);
  SettingsTable table;
  EXPECT_EQ(LoadSettings(table), std::nullopt);
  EXPECT_EQ(table[7], "value 7");
  EXPECT_EQ(ReadBytes("QX.CNF"), bytes);
}

TEST_F(SettingsDisk, ForeignOrEmptyFileIsReplacedByTheDefaults) {
  for (const std::string& bytes :
       std::vector<std::string>{"ORVO-MAXI 2.0\r\nmine\r\n", "", std::string(3, '\0')}) {
    WriteBytes("QX.CNF", bytes);
    SettingsTable table;
    EXPECT_EQ(LoadSettings(table), std::nullopt);
    EXPECT_EQ(table, Defaults());
    EXPECT_EQ(ReadBytes("QX.CNF"), FormatSettings(Defaults()));
  }
}

TEST_F(SettingsDisk, HugeLinesLoad) {
  const std::string big(3 << 20, 'x');
  WriteBytes("QX.CNF", "ORVO-MAXI 2.1\r\n" + big + "\r\nsecond\r\n");
  SettingsTable table;
  EXPECT_EQ(LoadSettings(table), std::nullopt);
  EXPECT_EQ(table[1], big);
  EXPECT_EQ(table[2], "second");
}

TEST_F(SettingsDisk, SaveKeepsPermissionsAndFollowsASymbolicLink) {
  std::filesystem::create_directory("real");
  WriteBytes("real/QX.CNF", "old");
  ::chmod("real/QX.CNF", 0640);
  std::filesystem::create_symlink("real/QX.CNF", "QX.CNF");
  EXPECT_EQ(SaveSettings(Defaults()), std::nullopt);
  EXPECT_TRUE(std::filesystem::is_symlink("QX.CNF"));
  EXPECT_EQ(ReadBytes("real/QX.CNF"), FormatSettings(Defaults()));
  struct stat info {};
  ::stat("real/QX.CNF", &info);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(FolderListing(), "QX.CNF\nreal\n");
}

TEST_F(SettingsDisk, FailedSaveLeavesTheOldFileAndNoTemporary) {
  std::filesystem::create_directory("QX.CNF");
  const auto error = SaveSettings(Defaults());
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find("QX.CNF: "), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_directory("QX.CNF"));
  EXPECT_EQ(FolderListing(), "QX.CNF\n");
  SettingsTable table;
  EXPECT_TRUE(LoadSettings(table).has_value()) << "a directory in the way cannot be replaced";
}

TEST_F(SettingsDisk, FullDiskLeavesTheOldFileByteForByte) {
  const std::string old = NumberedFile("\r\n");
  WriteBytes("QX.CNF", old);
  std::optional<std::string> error;
  {
    FileSizeLimit limit(200);
    error = SaveSettings(Defaults());
  }
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find("File too large"), std::string::npos) << *error;
  EXPECT_EQ(ReadBytes("QX.CNF"), old);
  EXPECT_EQ(FolderListing(), "QX.CNF\n");
  EXPECT_EQ(SaveSettings(Defaults()), std::nullopt) << "succeeds once there is room";
  EXPECT_EQ(ReadBytes("QX.CNF"), FormatSettings(Defaults()));
}

}  // namespace
}  // namespace cnf
