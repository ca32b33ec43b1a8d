/*
 * Draws the question again and opens an empty numeric field on each round. It loops until
 * StoreField accepts the digits, then leaves the stored form in the entry.
 */
#include "editors/NumberQuestion.h"

#include <string>

#include "console/FieldEditor.h"
#include "settings/SettingsSchema.h"

namespace cnf {

void AskNumber(Program& program, const NumberQuestion& question) {
  Console& console = program.console;
  const SettingDescription& setting = Describe(question.entry);
  std::string& entry = program.settings[question.entry];
  const std::string_view prompt = question.prompt.text;
  // The field starts just after the centred prompt: if CenterColumn gives 25 for a 30-character
  // prompt, the field opens at column 55.
  const int fieldColumn = CenterColumn(prompt.size()) + static_cast<int>(prompt.size());
  for (;;) {
    console.SetColour(question.colour);
    if (question.lead) CenterText(console, question.lead->row, question.lead->text);
    CenterText(console, question.prompt.row, prompt);
    // When emptiedWhileAsked is set, the entry is empty while the field is open. It then takes the
    // typed digits before they are judged, so a refused answer stays there until the next round
    // clears it.
    if (question.emptiedWhileAsked) entry.clear();
    // The digits start fresh on each round, so a refused answer is never shown again in the field.
    std::string digits;
    const Field field{.row = question.prompt.row,
                      .column = fieldColumn,
                      .width = setting.width,
                      .characters = setting.rules.typed,
                      .colour = colour::kPlainField};
    EditField(program, field, digits);
    if (question.emptiedWhileAsked) entry = digits;
    StoredValue answer = StoreField(setting, digits);
    if (answer.stored) {
      entry = std::move(*answer.stored);
      return;
    }
    ErrorBuzz(console);
  }
}

}  // namespace cnf
