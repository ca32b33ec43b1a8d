/*
 * Shows, edits and finishes a column of settings fields, one setting per row. ShowColumnValues
 * paints the stored entries over the fields. EditFieldColumn then walks the fields with
 * EditSetting and decides each move from program.KeyResult. RunColumnScreen draws the frames and
 * labels first, so the values and the open fields land over a finished screen. Only after a
 * completed pass does it rewrite the entries through AfterPass.
 */
#include "editors/FieldColumn.h"

#include <string>

#include "console/ScreenPrimitives.h"
#include "settings/SettingText.h"
#include "settings/SettingsSchema.h"

namespace cnf {

void ShowColumnValues(Program& program, const FieldColumn& fields) {
  for (int k = 0; k < fields.count; ++k) {
    std::string& entry = program.settings[fields.firstEntry + k];
    // The cut is made through a reference into program.settings, so it changes the stored entry
    // itself; an entry of 35 characters under a width of 30 keeps its first 30.
    const auto width = static_cast<std::size_t>(Describe(fields.firstEntry + k).width);
    if (entry.size() > width) entry.resize(width);
    PrintAt(program.console, fields.firstRow + k, fields.column, colour::kValue,
            TrimTrailingBlanks(entry));
  }
}

bool EditFieldColumn(Program& program, const FieldColumn& fields) {
  // The loop ends only by the F1/F10 return or by k reaching count; for example, with count 6,
  // Enter on the sixth field (k 5) makes k 6 and the pass is complete.
  int k = 0;
  while (k < fields.count) {
    // Texts are never refused: every field of a column takes what it is given.
    EditSetting(program, Describe(fields.firstEntry + k), fields.firstRow + k, fields.column,
                fields.colour);

    if (program.KeyResult == kResultUp) {
      if (k == 0) {
        ErrorBuzz(program.console);
      } else {
        --k;
      }
    } else if (LeftWithF1OrF10(program)) {
      return false;
    } else {
      ++k;
    }
  }
  return true;
}

void RunColumnScreen(Program& program, const ColumnScreen& screen) {
  Console& console = program.console;
  BeginScreen(console);
  const auto& [titleTop, titleLeft, titleBottom, titleRight] = screen.titleFrame;
  DrawBox(console, titleTop, titleLeft, titleBottom, titleRight);
  // The title's row is fixed at 3, whatever rows titleFrame gives.
  PrintAt(console, 3, screen.titleColumn, colour::kTitle, screen.title);
  const auto& [top, left, bottom, right] = screen.labelFrame;
  DrawBox(console, top, left, bottom, right);
  int row = screen.fields.firstRow;
  for (auto label : screen.labels)
    PrintAt(console, row++, screen.labelColumn, screen.labelColour, label);
  ShowColumnValues(program, screen.fields);

  // A pass left with F1 or F10 skips AfterPass, so the entries stay exactly as EditSetting stored
  // them.
  if (!EditFieldColumn(program, screen.fields)) return;
  const FieldColumn& fields = screen.fields;
  for (int entry = fields.firstEntry; entry < fields.firstEntry + fields.count; ++entry) {
    program.settings[entry] = AfterPass(Describe(entry), program.settings[entry]);
  }
}

}  // namespace cnf
