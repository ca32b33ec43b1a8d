#include "editors/NumberQuestion.h"

#include <string>

#include "console/FieldEditor.h"
#include "settings/NumericValue.h"
#include "settings/SettingsSchema.h"

namespace cnf {

void AskNumber(Program& program, const NumberQuestion& question) {
  Console& console = program.console;
  const SettingDescription& rules = Describe(question.entry);
  std::string& entry = program.settings[question.entry];
  const std::string_view prompt = question.prompt.text;
  const int fieldColumn = CenterColumn(prompt.size()) + static_cast<int>(prompt.size());
  for (;;) {
    console.SetColour(question.colour);
    if (question.lead) CenterText(console, question.lead->row, question.lead->text);
    CenterText(console, question.prompt.row, prompt);
    if (question.emptiedWhileAsked) entry.clear();
    std::string digits;
    const Field field{.row = question.prompt.row,
                      .column = fieldColumn,
                      .width = rules.width,
                      .characters = rules.typed,
                      .colour = colour::kPlainField};
    EditField(console, field, digits, program.KeyResult);
    if (question.emptiedWhileAsked) entry = digits;
    const double value = NumericValue(digits);
    if (digits.empty() || (value >= rules.least && value <= rules.most)) {
      entry = digits.empty() ? std::string(rules.whenEmpty) : digits;
      return;
    }
    ErrorBuzz(console);
  }
}

}  // namespace cnf
