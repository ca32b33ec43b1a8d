/*
 * Turns text into entry values by each setting's StoreRules, and checks values read from the file
 * against them. StoreValue judges a typed answer's characters and length and then calls
 * StoreField. StoreField cuts the text to the width, trims it, replaces empty or zero answers and
 * pads it, and AfterPass adds the upper-casing and padding of a completed pass. ScreenFinding runs
 * these steps on a file value to see whether some screen could have left it so. The rest looks up
 * settings by name or number, factory defaults and the graphics sets of entries 16 to 18.
 */
#include "settings/SettingsSchema.h"

#include "settings/NumericValue.h"
#include "settings/SettingText.h"
#include "text/Ascii.h"

namespace cnf {
namespace {

// How a refused character is named: printable ASCII as itself, others by code.
std::string CharacterName(unsigned char ch) {
  // The blank, code 32, falls below the printable range and is named in words; a byte such as 200
  // reads "the character 200".
  if (ch >= 33 && ch < 127) return std::string("\"") + static_cast<char>(ch) + "\"";
  if (ch == ' ') return "a blank";
  return "the character " + std::to_string(ch);
}

// The mask must match exactly; any other set of classes is described as refusing only control
// characters.
std::string WhatIsTyped(int typed) {
  if (typed == kDigits) return "only digits";
  if (typed == (kDigits | kOtherPrintable)) {
    return "only digits, the point and other signs";
  }
  return "no control characters";
}

// An empty stored value is what marks a refusal to every caller.
StoredValue Refuse(std::string reason) { return {std::nullopt, std::move(reason), {}}; }

std::optional<std::string> FirstRefusedCharacter(int typed, std::string_view value) {
  for (char ch : value) {
    // Taken as unsigned so that CP437 bytes above 127 reach MayBeTyped as 128 to 255, not as
    // negatives.
    const auto byte = static_cast<unsigned char>(ch);
    if (!MayBeTyped(typed, byte)) {
      return CharacterName(byte) + " cannot be typed here (" + WhatIsTyped(typed) + ")";
    }
  }
  return std::nullopt;
}

// A number's or a rate's text as its field leaves it (an empty one replaced,
// a zero one too), or why it is out of bounds.
StoredValue StoreAmount(const SettingDescription& setting, std::string text) {
  const StoreRules& rules = setting.rules;
  StoredValue result;
  // An empty answer that has a replacement skips every bound: an empty envelope tab stores "1"
  // without its 1 to 45 check.
  if (text.empty() && !rules.whenEmpty.empty()) {
    text = rules.whenEmpty;
    result.changes.push_back("empty, stored as " + text);
  } else if (setting.form == SettingForm::kTaxRate) {
    // Rates are only bounded from above, and by TaxRateTooHigh.
    if (TaxRateTooHigh(text)) return Refuse("must not be above .999 (5% is .05)");
  } else {
    const double amount = NumericValue(text);
    // Empty text is never range-checked, so the start line, 0 to 15, may stay empty; most 0 turns
    // the check off.
    if (!text.empty() && rules.most != 0 && (amount < rules.least || amount > rules.most)) {
      return Refuse("must be " + std::to_string(rules.least) + " to " + std::to_string(rules.most));
    }
    // For copies, "0" stores as "1" and the change is reported.
    if (amount == 0 && !rules.whenZero.empty()) {
      text = rules.whenZero;
      result.changes.push_back("zero, stored as " + text);
    }
  }
  result.stored = std::move(text);
  return result;
}

StoredValue StoreFlag(std::string_view value) {
  std::string word(value);
  // So "true" stores as "TRUE"; any other word is refused.
  UpperCaseLetters(word);
  if (word != kTrue && word != kFalse) return Refuse("must be TRUE or FALSE");
  return {word, {}, {}};
}

std::string Padded(std::string text, int width) {
  // Padded only lengthens; a longer text is returned whole.
  if (text.size() < static_cast<std::size_t>(width)) text.resize(width, ' ');
  return text;
}

}  // namespace

std::string FactoryDefault(int entry) { return std::string(Describe(entry).factoryDefault); }

void SetFactoryDefaults(SettingsTable& table) {
  for (const SettingDescription& setting : kSettingDescriptions) {
    table[setting.entry] = setting.factoryDefault;
  }
}

bool TaxRateTooHigh(std::string_view rate) {
  // In single precision ".999" equals kHighestTaxRate and passes.
  return static_cast<float>(NumericValue(rate)) > kHighestTaxRate;
}

const GraphicsSet* FindGraphicsSet(std::string_view letter) {
  if (letter.size() != 1) return nullptr;
  // Only one character, in either case: "b" finds set B, "BB" nothing.
  const char wanted = AsciiUpper(letter[0]);
  for (const GraphicsSet& set : kGraphicsSets) {
    if (set.letter == wanted) return &set;
  }
  return nullptr;
}

const GraphicsSet* GraphicsSetOf(const SettingsTable& table) {
  for (const GraphicsSet& set : kGraphicsSets) {
    // All three entries must match the same set, or no set is returned.
    if (table[setting::kGraphicsLine] == std::string{set.line} &&
        table[setting::kGraphicsLeft] == std::string{set.leftFiller} &&
        table[setting::kGraphicsRight] == std::string{set.rightFiller}) {
      return &set;
    }
  }
  return nullptr;
}

void StoreGraphicsSet(SettingsTable& table, const GraphicsSet& set) {
  table[setting::kGraphicsLine] = std::string{set.line};
  table[setting::kGraphicsLeft] = std::string{set.leftFiller};
  table[setting::kGraphicsRight] = std::string{set.rightFiller};
}

const SettingDescription* FindSetting(std::string_view name) {
  for (const SettingDescription& setting : kSettingDescriptions) {
    if (setting.name == name) return &setting;
  }
  // A name wins over digits; then only 1 to 46 in at most two digits without a leading zero: "7"
  // finds entry 7, while "07", "0" and "47" find nothing.
  if (name.empty() || name.size() > 2 || name[0] == '0') return nullptr;
  int entry = 0;
  for (char ch : name) {
    if (ch < '0' || ch > '9') return nullptr;
    entry = entry * 10 + (ch - '0');
  }
  if (entry < 1 || entry > SettingsTable::kEntryCount) return nullptr;
  return &Describe(entry);
}

std::string OpenField(const SettingDescription& setting, std::string_view entry) {
  // An empty entry opens as its unset text, e.g. the rate as ".050", and is not trimmed.
  if (entry.empty()) return std::string(setting.rules.whenUnset);
  switch (setting.rules.openTrim) {
    case OpenTrim::kTrailing:
      return std::string(TrimTrailingBlanks(entry));
    case OpenTrim::kBoth:
      return std::string(TrimBlanks(entry));
    case OpenTrim::kNone:
      break;
  }
  return std::string(entry);
}

StoredValue StoreField(const SettingDescription& setting, std::string_view text) {
  switch (setting.form) {
    case SettingForm::kFlag:
      return StoreFlag(text);
    // Characters must be exactly one byte; flags and characters skip the cutting below.
    case SettingForm::kCharacter:
      if (text.size() != 1) return Refuse("must be one character");
      return {std::string(text), {}, {}};
    case SettingForm::kNumber:
    case SettingForm::kTaxRate:
    case SettingForm::kText:
      break;
  }
  const StoreRules& rules = setting.rules;
  const auto width = static_cast<std::size_t>(setting.width);
  std::vector<std::string> cut;
  if (text.size() > width) cut.push_back("cut to " + std::to_string(width) + " characters");
  std::string kept(text.substr(0, width));
  // Trimmed after the cut, so blanks the cut leaves at the end go too.
  if (rules.trimTrailing) kept.resize(TrimTrailingBlanks(kept).size());
  StoredValue result;
  if (setting.form == SettingForm::kText) {
    result.stored = std::move(kept);
  } else {
    result = StoreAmount(setting, std::move(kept));
  }
  // Only a stored value is padded: a starting number "42" becomes "42" and four blanks.
  if (result.stored && rules.padded) *result.stored = Padded(*result.stored, setting.width);
  // The cut is reported before what StoreAmount changed, in the order the steps ran.
  result.changes.insert(result.changes.begin(), cut.begin(), cut.end());
  return result;
}

std::string AfterPass(const SettingDescription& setting, std::string_view stored) {
  std::string text(stored);
  if (setting.rules.upperCaseAfterPass) UpperCaseLetters(text);
  if (setting.rules.paddedAfterPass) text = Padded(std::move(text), setting.width);
  return text;
}

StoredValue StoreValue(const SettingDescription& setting, std::string_view value) {
  // The blanks a padded field fills up with are not typed: a value as the file
  // holds it ("1000  ") is the answer without them.
  if (setting.rules.padded || setting.rules.paddedAfterPass) value = TrimTrailingBlanks(value);
  // A flag's word is judged by StoreFlag alone.
  if (setting.form != SettingForm::kFlag) {
    if (auto refused = FirstRefusedCharacter(setting.rules.typed, value)) return Refuse(*refused);
  }
  const auto width = static_cast<std::size_t>(setting.width);
  // Numbers and rates longer than the field are refused here, before StoreField could cut them.
  if (setting.form == SettingForm::kNumber && value.size() > width) {
    return Refuse("takes at most " + std::to_string(width) + (width == 1 ? " digit" : " digits"));
  }
  if (setting.form == SettingForm::kTaxRate && value.size() > width) {
    return Refuse("takes at most " + std::to_string(width) + " characters");
  }
  StoredValue result = StoreField(setting, value);
  if (!result.stored) return result;
  const std::string passed = AfterPass(setting, *result.stored);
  // Trailing blanks are ignored, so padding is not reported; "net 30" as a term becomes "NET 30"
  // and reports the upper case.
  if (TrimTrailingBlanks(passed) != TrimTrailingBlanks(*result.stored)) {
    result.changes.push_back("stored in upper case");
  }
  result.stored = passed;
  return result;
}

std::optional<StoredValue> ScreenFinding(const SettingDescription& setting,
                                         std::string_view value) {
  StoredValue asAnswer = StoreValue(setting, value);
  if (!asAnswer.stored) return asAnswer;
  // A field left with F1 or F10 keeps the text as its field stores it, before
  // any pass; the blanks a field pads with are not kept by the file.
  const StoredValue left = StoreField(setting, value);
  // A value its field leaves unchanged, up to trailing blanks, is one a pass left part-way could
  // store, so there is no finding.
  if (TrimTrailingBlanks(*left.stored) == TrimTrailingBlanks(value)) return std::nullopt;
  // Otherwise the finding is what the field makes of the value once opened on it and left, after a
  // completed pass.
  StoredValue passed = StoreField(setting, OpenField(setting, value));
  if (passed.stored) passed.stored = AfterPass(setting, *passed.stored);
  return passed;
}

bool PaperFitsStartLine(const SettingsTable& table) {
  // Only a letterhead of TRUE ties the start line to "0"; any other letterhead value fits every
  // start line.
  return table[setting::kLetterhead] != kTrue || table[setting::kStartLine] == kBlankPaperStartLine;
}

}  // namespace cnf
