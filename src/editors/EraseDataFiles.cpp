#include "editors/EraseDataFiles.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/KeyChoice.h"
#include "console/ScreenPrimitives.h"
#include "platform/FileServices.h"

namespace cnf {
namespace {

constexpr std::string_view kTitle = " ERASE EXISTING DATA FILES ";

// Warning screen.
constexpr std::string_view kCaution =
    "CAUTION: CARELESS USE OF THIS ROUTINE CAN DELETE IMPORTANT FILES";
constexpr std::array<std::string_view, 8> kWarningLines = {
    "This routine is intended for use ONLY when you wish to clear out",
    "ALL existing records in either the Customer or Invoice (or both)",
    "files. You might use this routine to eliminate the 'Sample' data",
    "files we included with QX,  or you might use this routine at the",
    "end of a year (or any period of time) to delete the old records,",
    "(after you have Backup Copies made). Once these routines are run",
    "the selected file will be erased and then overwritten with a new",
    "and Empty data file when 'QX' is run again.  USE WITH CAUTION!! ",
};
constexpr std::string_view kContinuePrompt = "Continue Or Quit? (C/Q): ";

// Choice screen.
constexpr std::string_view kCustomerChoice = "CUSTOMER DATA FILE - 'CUSTOMER.DTA'";
constexpr std::string_view kInvoiceChoice = "INVOICE DATA FILE -- 'INVOICE.DTA'";
constexpr std::string_view kQuitChoice = "QUIT -- DON'T DELETE ANYTHING";
// The choices by row, each standing for its letter of "CIQ".
constexpr std::array<ScreenLine, 3> kFileChoices = {
    {{8, kCustomerChoice}, {10, kInvoiceChoice}, {12, kQuitChoice}}};
constexpr std::string_view kWhichPrompt = "Delete Which File? (C/I/Q): ";
constexpr std::string_view kGoneForever = " Once Erased - Gone Forever ";

// The files that can be erased, by the letter that chooses them, with the
// question asked before on row 18.
struct DataFile {
  std::string_view letter;
  std::string_view name;
  std::string_view question;
};
constexpr std::array<DataFile, 2> kDataFiles = {{
    {"C", "CUSTOMER.DTA", "DELETE CUSTOMER.DTA - Are You Sure? (Y/N): "},
    {"I", "INVOICE.DTA", "DELETE INVOICE.DTA - Are You Sure? (Y/N): "},
}};

// Result line on row 20; the name goes between the pieces.
const std::string kClearResultLine(40, ' ');
constexpr std::string_view kNoSuchFile = " NO SUCH FILE - ";
constexpr std::string_view kNotDeleted = " COULD NOT BE DELETED ";
constexpr std::string_view kDeleted = " HAS BEEN DELETED ";

// The header shared by both screens: blue screen, title frame; leaves the frame colour current.
void DrawTitle(Console& console) {
  console.SetColour(colour::kScreen);
  console.Clear();
  console.SetColour(colour::kFrame);
  DrawBox(console, 2, 26, 4, 57);
  CenterText(console, 3, kTitle);
}

// Returns false when the operator quits.
bool ShowWarning(Program& program) {
  Console& console = program.console;
  DrawTitle(console);
  DrawBox(console, 6, 4, 20, 78);
  CenterText(console, 7, kCaution);
  console.SetColour(colour::kExplanation);
  int row = 9;
  for (auto line : kWarningLines) CenterText(console, row++, line);
  console.SetColour(colour::kPrompt);
  CenterText(console, 18, kContinuePrompt);
  ChooseKey(program, "CQ", PromptLetterTargets(18, kContinuePrompt));
  return program.LastKey != "Q";
}

// The chosen file, none (an empty name) when an exit key ended the choice;
// nothing when the operator quits.
std::optional<DataFile> ChooseFile(Program& program) {
  Console& console = program.console;
  DrawTitle(console);
  DrawBox(console, 6, 21, 16, 61);
  console.SetColour(colour::kExplanation);
  for (const ScreenLine& choice : kFileChoices) CenterText(console, choice.row, choice.text);
  console.SetColour(colour::kPrompt);
  CenterText(console, 14, kWhichPrompt);
  ChooseKey(program, "CIQ",
            WithPromptLetters(CenteredLineTargets(kFileChoices, "CIQ"), 14, kWhichPrompt));
  if (program.LastKey == "Q") return std::nullopt;
  CenterText(console, 20, kGoneForever);
  for (const DataFile& file : kDataFiles) {
    if (program.LastKey == file.letter) {
      CenterText(console, 18, file.question);
      return file;
    }
  }
  return DataFile{};
}

}  // namespace

void EraseDataFiles(Program& program) {
  Console& console = program.console;
  if (!ShowWarning(program)) return;
  const std::optional<DataFile> chosen = ChooseFile(program);
  if (!chosen) return;
  const std::string name(chosen->name);

  // The question shown on row 18, if any, offers Y and N to the mouse.
  ChooseKey(program, "YN", PromptLetterTargets(18, chosen->question));
  if (program.LastKey != "Y") return;
  CenterText(console, 20, kClearResultLine);

  // The file services' DOS results stay here: KeyResult holds how input ended.
  int dosResult = 0;
  FileExists(name, dosResult);
  if (dosResult == 0) {
    ErrorBuzz(console);
    CenterText(console, 20, std::string(kNoSuchFile) + name + " ");
    console.ReadKey();
    return;
  }
  console.Present();
  DeleteFile(name, dosResult);
  if (dosResult != 0) {
    // The file stays; the operator must know it was not erased.
    ErrorBuzz(console);
    CenterText(console, 20, " " + name + std::string(kNotDeleted));
    console.ReadKey();
    return;
  }
  CenterText(console, 20, " " + name + std::string(kDeleted));
  console.Bell();
  console.ReadKey();
}

}  // namespace cnf
