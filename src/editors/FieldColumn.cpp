#include "editors/FieldColumn.h"

#include <string>

#include "console/FieldEditor.h"
#include "console/ScreenPrimitives.h"
#include "settings/SettingText.h"
#include "settings/SettingsSchema.h"

namespace cnf {

void ShowColumnValues(Program& program, const FieldColumn& fields) {
  for (int k = 0; k < fields.count; ++k) {
    std::string& entry = program.settings[fields.firstEntry + k];
    if (entry.size() > static_cast<std::size_t>(fields.width)) entry.resize(fields.width);
    PrintAt(program.console, fields.firstRow + k, fields.column, colour::kValue,
            TrimTrailingBlanks(entry));
  }
}

bool EditFieldColumn(Program& program, const FieldColumn& fields) {
  int k = 0;
  while (k < fields.count) {
    std::string& entry = program.settings[fields.firstEntry + k];
    std::string text = entry;
    const Field field{.row = fields.firstRow + k,
                      .column = fields.column,
                      .width = fields.width,
                      .characters = Describe(fields.firstEntry + k).typed,
                      .colour = fields.colour};
    EditField(program.console, field, text, program.KeyResult);
    entry = fields.trimTrailingBlanks ? std::string(TrimTrailingBlanks(text)) : text;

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
  PrintAt(console, 3, screen.titleColumn, colour::kTitle, screen.title);
  const auto& [top, left, bottom, right] = screen.labelFrame;
  DrawBox(console, top, left, bottom, right);
  int row = screen.fields.firstRow;
  for (auto label : screen.labels)
    PrintAt(console, row++, screen.labelColumn, screen.labelColour, label);
  ShowColumnValues(program, screen.fields);

  if (!EditFieldColumn(program, screen.fields)) return;
  const FieldColumn& fields = screen.fields;
  for (int i = fields.firstEntry; i < fields.firstEntry + fields.count; ++i) {
    if (Describe(i).upperCase) UpperCaseLetters(program.settings[i]);
    if (Describe(i).padded) program.settings[i].resize(fields.width, ' ');
  }
}

}  // namespace cnf
