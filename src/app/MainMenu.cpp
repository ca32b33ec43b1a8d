#include "app/MainMenu.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "app/FailureNotice.h"
#include "app/SettingsListing.h"
#include "console/ScreenPrimitives.h"
#include "editors/EraseDataFiles.h"
#include "editors/LaborTax.h"
#include "editors/Menu.h"
#include "editors/PrintedOutput.h"
#include "editors/SalesCategories.h"
#include "editors/ShippingTax.h"
#include "editors/StartingNumbers.h"
#include "editors/Terms.h"
#include "platform/OrdinaryFile.h"
#include "settings/SettingsFile.h"

namespace cnf {
namespace {

constexpr std::string_view kTitle = " C O N F I G U R E   O R V O   M A X I ";
constexpr std::string_view kSaveNote =
    "(All Settings Are SAVED To \"QX.CNF\" During Exit With F-10 Key)";
constexpr std::string_view kPrompt = " Enter '1st LETTER' Of Your Selection: ";

// The selections by their first letter, each on its line of the menu.
using MainSelection = Selection<void (*)(Program&)>;
constexpr MainSelection kSelections[] = {
    {{9, "CATEGORIES - SALES Rename Sales Categories On Screens & Forms"}, RenameSalesCategories},
    {{10, "DEFAULT LIST ----- Print A List Of All Current Default Settings"}, PrintSettingsList},
    {{11, "ERASE DATA FILES - Delete Either/Both Customer & Invoice DATA Files"}, EraseDataFiles},
    {{12, "LABOR TAX -------- Sales Tax Charges (Yes/No) On LABOR Charges"}, SetLaborTax},
    {{13, "NUMBERS ---------- Sales Tax Rate, Inv#/Cust#, Num Printed Invoices"},
     SetStartingNumbers},
    {{14, "PRINTED OUTPUT---- Select Methods Of Printing Invoices & Statements"},
     SetUpPrintedOutput},
    {{15, "RESET DEFAULTS --- Reset Everything To It's Original Default Status"}, ResetToDefaults},
    {{16, "SHIPPING TAX ----- Sales Tax Charges (Yes/No) On SHIPPING Charges"}, SetShippingTax},
    {{17, "TERMS & COND ----- Enter Your Own Terms For Payment Of Invoices"}, CustomizeTerms},
};
void DrawMainMenu(Console& console);
constexpr Menu<void (*)(Program&)> kMainMenu = {DrawMainMenu, kSelections, 7};

constexpr std::string_view kSavingNotice = "   SAVING ALL SETTINGS - STANDBY PLEASE    ";
constexpr std::string_view kResetMessage =
    " ALL SETTINGS HAVE BEEN RESET TO THE ORIGINAL DEFAULT SETTING ";

// Shown when F10 cannot write the settings file.
constexpr std::string_view kSaveFailedTitle = " THE SETTINGS COULD NOT BE SAVED ";
// A file nobody here may write would otherwise leave no way out but a kill.
constexpr std::string_view kSaveFailedAdvice =
    "Your changes are kept. Fix the problem, then press F10 again.";
constexpr std::string_view kSaveFailedAdvice2 =
    "Q leaves without saving and starts QX; any other key returns.";

// Shown when R cannot delete the settings file.
constexpr std::string_view kResetFailedTitle = " THE SETTINGS COULD NOT BE RESET ";
constexpr std::string_view kResetFailedAdvice = "Nothing was changed. Fix the problem, then";
constexpr std::string_view kResetFailedAdvice2 = "choose R again. Press any key.";

// Asked at F10 when QX.CNF on disk is no longer what this run read or last wrote.
constexpr std::string_view kChangedTitle = " QX.CNF WAS CHANGED BY ANOTHER PROGRAM OR SESSION ";
constexpr std::string_view kChangedWarning = "SAVING NOW REPLACES THOSE CHANGES WITH YOURS.";
constexpr std::string_view kChangedAdvice = "ANY OTHER KEY RETURNS TO THE MENU, EDITS KEPT.";
constexpr std::string_view kChangedQuestion = " OVERWRITE IT? (Y/N): ";

const std::string kBlanks43(43, ' ');

void DrawMainMenu(Console& console) {
  BeginScreen(console, colour::kMenuBorder);
  DrawBox(console, 2, 3, 23, 78);
  console.SetColour(colour::kAlertFrame);
  DrawBox(console, 3, 17, 5, 64);
  console.SetColour(colour::kFrame);
  PrintAt(console, 4, 19, colour::kTitleBand, kBlanks43);
  PrintAt(console, 4, 21, colour::kTitle, kTitle);
  PrintAt(console, 7, 9, colour::kExplanation, kSaveNote);
  DrawSelections(console, kMainMenu, colour::kMenuLine);
  PromptBox(console, kPrompt);
}

// The red panel of the failure notice with a question; true when the answer is Y.
bool OverwriteConfirmed(Console& console) {
  DrawNoticePanel(console);
  CenterText(console, 8, kChangedTitle);
  CenterText(console, 10, kChangedWarning);
  CenterText(console, 11, kChangedAdvice);
  CenterText(console, 12, kChangedQuestion);
  ErrorBuzz(console);
  const Key answer = console.ReadKey(PromptLetterTargets(12, kChangedQuestion));
  return answer == Key('Y') || answer == Key('y');
}

// Says why the save failed; Q leaves without saving, any other key returns to the menu.
void SaveFailed(Program& program, const std::string& reason) {
  const Key answer = ShowFailureNotice(program.console, kSaveFailedTitle, reason, kSaveFailedAdvice,
                                       kSaveFailedAdvice2);
  if (answer == Key('Q') || answer == Key('q')) {
    ExitToInvoicing(program, "the settings were not saved: " + reason);
  }
}

}  // namespace

void MainMenu(Program& program) {
  // F1 has no menu above to go to: the menu is drawn again.
  for (;;) {
    RunMenu(program, kMainMenu);
    if (program.KeyResult == kResultF10) SaveAndExit(program);
  }
}

void SaveAndExit(Program& program) {
  Console& console = program.console;
  // The file must still be what this run read or last wrote, or the operator says Y.
  std::optional<SettingsOnDisk> expected = program.settingsOnDisk;
  for (;;) {
    console.SetColour(colour::kAlertFrame);
    DrawBox(console, 7, 17, 11, 64);
    console.SetColour(colour::kNotice);
    PrintAt(console, 8, 19, colour::kNotice, kBlanks43);
    PrintAt(console, 9, 19, colour::kSavingNotice, kSavingNotice);
    PrintAt(console, 10, 19, colour::kNotice, kBlanks43);
    console.Present();
    // Compared and written under the writer's lock: no other save comes between.
    bool changed = false;
    SettingsOnDisk seen;
    const Result<> saved = ChangeSettings(
        [&](const SettingsOnDisk& now, std::optional<SettingsTable>& save) -> Result<> {
          changed = expected && now != *expected;
          if (!changed) save = program.settings;
          return {};
        },
        seen);
    if (!saved) {
      SaveFailed(program, saved.error());
      return;
    }
    if (!changed) {
      program.settingsOnDisk = std::move(seen);
      ExitToInvoicing(program, "the settings were saved");
    }
    // Asked with the lock let go, since nobody should wait on an operator. Y saves over
    // the file as it was found; a further change meanwhile is asked about again.
    if (!OverwriteConfirmed(console)) return;
    expected = std::move(seen);
  }
}

void ResetToDefaults(Program& program) {
  Console& console = program.console;
  console.Present();
  // A file that stays would bring the old settings back at the next start.
  if (const Result<> removed = RemoveOrdinaryFile(std::string(kSettingsFileName)); !removed) {
    ShowFailureNotice(console, kResetFailedTitle, removed.error(), kResetFailedAdvice,
                      kResetFailedAdvice2);
    return;
  }
  console.SetColour(colour::kAlertFrame);
  DrawBox(console, 6, 8, 8, 74);
  console.SetColour(colour::kNotice);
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
