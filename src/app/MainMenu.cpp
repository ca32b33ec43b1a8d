#include "app/MainMenu.h"

#include <array>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/FailureNotice.h"
#include "app/SettingsListing.h"
#include "console/FileServices.h"
#include "console/KeyChoice.h"
#include "console/Keys.h"
#include "console/ScreenPrimitives.h"
#include "editors/EraseDataFiles.h"
#include "editors/LaborTax.h"
#include "editors/PrintedOutput.h"
#include "editors/SalesCategories.h"
#include "editors/ShippingTax.h"
#include "editors/StartingNumbers.h"
#include "editors/Terms.h"
#include "settings/SettingsFile.h"

namespace cnf {
namespace {

constexpr std::string_view kTitle = " C O N F I G U R E   O R V O   M A X I ";
constexpr std::string_view kSaveNote =
    "(All Settings Are SAVED To \"QX.CNF\" During Exit With F-10 Key)";
constexpr std::array<std::string_view, 9> kMenuLines = {
    "CATEGORIES - SALES Rename Sales Categories On Screens & Forms",
    "DEFAULT LIST ----- Print A List Of All Current Default Settings",
    "ERASE DATA FILES - Delete Either/Both Customer & Invoice DATA Files",
    "LABOR TAX -------- Sales Tax Charges (Yes/No) On LABOR Charges",
    "NUMBERS ---------- Sales Tax Rate, Inv#/Cust#, Num Printed Invoices",
    "PRINTED OUTPUT---- Select Methods Of Printing Invoices & Statements",
    "RESET DEFAULTS --- Reset Everything To It's Original Default Status",
    "SHIPPING TAX ----- Sales Tax Charges (Yes/No) On SHIPPING Charges",
    "TERMS & COND ----- Enter Your Own Terms For Payment Of Invoices",
};
constexpr std::string_view kPrompt = " Enter '1st LETTER' Of Your Selection: ";
constexpr std::string_view kLetters = "CDELNPRST";

constexpr std::string_view kSavingNotice = "   SAVING ALL SETTINGS - STANDBY PLEASE    ";
constexpr std::string_view kResetMessage =
    " ALL SETTINGS HAVE BEEN RESET TO THE ORIGINAL DEFAULT SETTING ";

// Shown when F10 cannot write the settings file.
constexpr std::string_view kSaveFailedTitle = " THE SETTINGS COULD NOT BE SAVED ";
constexpr std::string_view kSaveFailedAdvice = "Your changes are kept. Free some space or fix the";
constexpr std::string_view kSaveFailedAdvice2 = "problem, then press F10 again. Press any key.";

// Shown when R cannot delete the settings file.
constexpr std::string_view kResetFailedTitle = " THE SETTINGS COULD NOT BE RESET ";
constexpr std::string_view kResetFailedAdvice = "Nothing was changed. Fix the problem, then";
constexpr std::string_view kResetFailedAdvice2 = "choose R again. Press any key.";
constexpr int kFileNotFound = 2;

const std::string kBlanks43(43, ' ');

void DrawMainMenu(Console& console) {
  BeginScreen(console, 9);
  DrawBox(console, 2, 3, 23, 78);
  console.SetColour(15, 4);
  DrawBox(console, 3, 17, 5, 64);
  console.SetColour(15, 0);
  PrintAt(console, 4, 19, 121, kBlanks43);
  PrintAt(console, 4, 21, 15, kTitle);
  PrintAt(console, 7, 9, 14, kSaveNote);
  int row = 9;
  for (auto line : kMenuLines) PrintAt(console, row++, 7, 7, line);
  PromptBox(console, kPrompt);
}

}  // namespace

void MainMenu(Program& program) {
  for (;;) {
    DrawMainMenu(program.console);
    ChooseKey(program.console, kLetters, program.LastKey, program.KeyResult);
    const std::string choice = program.LastKey;
    if (choice == "C") {
      RenameSalesCategories(program);
    } else if (choice == "D") {
      PrintSettingsList(program);
    } else if (choice == "E") {
      EraseDataFiles(program);
    } else if (choice == "L") {
      SetLaborTax(program);
    } else if (choice == "N") {
      SetStartingNumbers(program);
    } else if (choice == "P") {
      SetUpPrintedOutput(program);
    } else if (choice == "R") {
      ResetToDefaults(program);
    } else if (choice == "S") {
      SetShippingTax(program);
    } else if (choice == "T") {
      CustomizeTerms(program);
    } else if (choice == key::F10) {
      SaveAndExit(program);
    }
  }
}

void SaveAndExit(Program& program) {
  Console& console = program.console;
  console.SetColour(15, 4);
  DrawBox(console, 7, 17, 11, 64);
  console.SetColour(15, 0);
  PrintAt(console, 8, 19, 15, kBlanks43);
  PrintAt(console, 9, 19, 143, kSavingNotice);
  PrintAt(console, 10, 19, 15, kBlanks43);
  console.Present();
  if (const auto error = SaveSettings(program.settings)) {
    ShowFailureNotice(console, kSaveFailedTitle, *error, kSaveFailedAdvice, kSaveFailedAdvice2);
    return;
  }
  ExitToInvoicing(program, "the settings were saved");
}

void ResetToDefaults(Program& program) {
  Console& console = program.console;
  int result = 0;
  console.Present();
  DeleteFile(kSettingsFileName, result);
  // A file that stays would bring the old settings back at the next start.
  if (result != 0 && result != kFileNotFound) {
    ShowFailureNotice(console, kResetFailedTitle,
                      std::string(kSettingsFileName) + ": " + DosErrorText(result),
                      kResetFailedAdvice, kResetFailedAdvice2);
    return;
  }
  console.SetColour(15, 4);
  DrawBox(console, 6, 8, 8, 74);
  console.SetColour(15, 0);
  CenterText(console, 7, kResetMessage);
  console.ReadKey();
  ExitToInvoicing(
      program, "the settings file was deleted; the factory defaults are written at the next start");
}

void ExitToInvoicing(Program& program, std::string_view settingsState) {
  program.platform.StartInvoicing(settingsState);
  std::abort();  // not reached: the platform never comes back from starting the program
}

}  // namespace cnf
