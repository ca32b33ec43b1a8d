#include "settings/SettingsSchema.h"

#include "settings/NumericValue.h"
#include "settings/SettingText.h"
#include "text/Ascii.h"

namespace cnf {
namespace {

// How a refused character is named: printable ASCII as itself, others by code.
std::string CharacterName(unsigned char ch) {
  if (ch >= 33 && ch < 127) return std::string("\"") + static_cast<char>(ch) + "\"";
  if (ch == ' ') return "a blank";
  return "the character " + std::to_string(ch);
}

std::string WhatIsTyped(int typed) {
  if (typed == kDigits) return "only digits";
  if (typed == (kDigits | kOtherPrintable)) {
    return "only digits, the point and other signs";
  }
  return "no control characters";
}

StoredValue Refuse(std::string reason) { return {std::nullopt, std::move(reason), {}}; }

std::optional<std::string> FirstRefusedCharacter(int typed, std::string_view value) {
  for (char ch : value) {
    const auto byte = static_cast<unsigned char>(ch);
    if (!MayBeTyped(typed, byte)) {
      return CharacterName(byte) + " cannot be typed here (" + WhatIsTyped(typed) + ")";
    }
  }
  return std::nullopt;
}

StoredValue StoreText(const SettingDescription& setting, std::string_view value) {
  if (auto refused = FirstRefusedCharacter(setting.typed, value)) return Refuse(*refused);
  StoredValue result;
  const auto width = static_cast<std::size_t>(setting.width);
  std::string text(value.substr(0, width));
  if (value.size() > width) {
    result.changes.push_back("cut to " + std::to_string(width) + " characters");
  }
  if (setting.trimTrailing) text = TrimTrailingBlanks(text);
  if (setting.upperCase) {
    const std::string before = text;
    UpperCaseLetters(text);
    if (text != before) result.changes.push_back("stored in upper case");
  }
  if (setting.padded) text.resize(width, ' ');
  result.stored = std::move(text);
  return result;
}

StoredValue StoreNumber(const SettingDescription& setting, std::string_view value) {
  if (auto refused = FirstRefusedCharacter(setting.typed, value)) return Refuse(*refused);
  const auto width = static_cast<std::size_t>(setting.width);
  if (value.size() > width) {
    return Refuse("takes at most " + std::to_string(width) + (width == 1 ? " digit" : " digits"));
  }
  StoredValue result;
  std::string number(value);
  if (number.empty()) {
    number = setting.whenEmpty;
    if (!number.empty()) result.changes.push_back("empty, stored as " + number);
  } else {
    const double amount = NumericValue(number);
    if (setting.most != 0 && (amount < setting.least || amount > setting.most)) {
      return Refuse("must be " + std::to_string(setting.least) + " to " +
                    std::to_string(setting.most));
    }
    if (amount == 0 && !setting.whenZero.empty()) {
      number = setting.whenZero;
      result.changes.push_back("zero, stored as " + number);
    }
  }
  if (setting.padded) number.resize(width, ' ');
  result.stored = std::move(number);
  return result;
}

StoredValue StoreFlag(std::string_view value) {
  std::string word(value);
  UpperCaseLetters(word);
  if (word != kTrue && word != kFalse) return Refuse("must be TRUE or FALSE");
  return {word, {}, {}};
}

StoredValue StoreTaxRate(const SettingDescription& setting, std::string_view value) {
  if (auto refused = FirstRefusedCharacter(setting.typed, value)) return Refuse(*refused);
  const auto width = static_cast<std::size_t>(setting.width);
  if (value.size() > width) {
    return Refuse("takes at most " + std::to_string(width) + " characters");
  }
  if (value.empty()) {
    return {
        std::string(setting.whenEmpty), {}, {"empty, stored as " + std::string(setting.whenEmpty)}};
  }
  if (TaxRateTooHigh(value)) return Refuse("must not be above .999 (5% is .05)");
  return {std::string(value), {}, {}};
}

}  // namespace

bool TaxRateTooHigh(std::string_view rate) {
  return static_cast<float>(NumericValue(rate)) > kHighestTaxRate;
}

const GraphicsSet* FindGraphicsSet(std::string_view letter) {
  if (letter.size() != 1) return nullptr;
  const char wanted = AsciiUpper(letter[0]);
  for (const GraphicsSet& set : kGraphicsSets) {
    if (set.letter == wanted) return &set;
  }
  return nullptr;
}

const GraphicsSet* GraphicsSetOf(const SettingsTable& table) {
  for (const GraphicsSet& set : kGraphicsSets) {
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
  if (name.empty() || name.size() > 2 || name[0] == '0') return nullptr;
  int entry = 0;
  for (char ch : name) {
    if (ch < '0' || ch > '9') return nullptr;
    entry = entry * 10 + (ch - '0');
  }
  if (entry < 1 || entry > SettingsTable::kEntryCount) return nullptr;
  return &Describe(entry);
}

StoredValue StoreValue(const SettingDescription& setting, std::string_view value) {
  switch (setting.form) {
    case SettingForm::kText:
      return StoreText(setting, value);
    case SettingForm::kNumber:
      return StoreNumber(setting, value);
    case SettingForm::kFlag:
      return StoreFlag(value);
    case SettingForm::kTaxRate:
      return StoreTaxRate(setting, value);
    case SettingForm::kCharacter:
      if (value.size() != 1) return Refuse("must be one character");
      if (auto refused = FirstRefusedCharacter(setting.typed, value)) return Refuse(*refused);
      return {std::string(value), {}, {}};
  }
  return Refuse("unknown form");
}

}  // namespace cnf
