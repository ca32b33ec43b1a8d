#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "console/Keys.h"
#include "console/MemoryConsole.h"
#include "console/Palette.h"
#include "editors/Program.h"
#include "settings/SettingsTable.h"

namespace cnf::test {

// Thrown by the fake platform where the real one would exec the invoicing program.
struct InvoicingStarted {
  std::string settingsState;
};

// The outside world of a test run: pages printed, a fixed date, exec recorded.
class FakePlatform : public Platform {
 public:
  Result<> Print(std::string_view page, const std::function<bool()>& cancelRequested) override {
    pages.emplace_back(page);
    const std::optional<std::string> error =
        whilePrinting ? whilePrinting(cancelRequested) : printError;
    if (error) return Failure{*error};
    return {};
  }
  std::string Today() override { return today; }
  [[noreturn]] void StartInvoicing(std::string_view settingsState) override {
    throw InvoicingStarted{std::string(settingsState)};
  }

  std::vector<std::string> pages;
  std::optional<std::string> printError;
  // Stands in for the printer at work when set: asks the cancel question as
  // it likes, and its answer is the print's.
  std::function<std::optional<std::string>(const std::function<bool()>&)> whilePrinting;
  std::string today = "12-12-2026";
};

// A key script: typed text becomes one key per character; other keys
// (key::F1, key::Up, Key('\x05') ...) are pressed.
class Keys {
 public:
  Keys& Type(std::string_view text) {
    for (char ch : text) keys_.emplace_back(ch);
    return *this;
  }
  Keys& Press(const Key& key, int times = 1) {
    for (int i = 0; i < times; ++i) keys_.push_back(key);
    return *this;
  }
  operator std::vector<Key>() const { return keys_; }

 private:
  std::vector<Key> keys_;
};

// A fresh run: factory settings, a memory console and the fake platform.
struct TestProgram {
  TestProgram() : program(console, platform) { SetFactoryDefaults(program.settings); }
  explicit TestProgram(std::vector<Key> keys) : TestProgram() { console.Feed(std::move(keys)); }

  SettingsTable& settings() { return program.settings; }
  std::string Row(int row) const { return console.Screen().RowText(row); }
  // count characters of row from column.
  std::string Text(int row, int column, std::size_t count) const {
    return Row(row).substr(static_cast<std::size_t>(column - 1), count);
  }
  std::uint8_t Attr(int row, int column) const { return console.Screen().At(row, column).attr; }

  MemoryConsole console;
  FakePlatform platform;
  Program program;
};

// A run of cells a screen fixes: text from (row, column), all in the colour
// of one role.
struct Span {
  int row;
  int column;
  std::string text;
  Colour colour;
};

inline void ExpectSpans(const TestProgram& t, const std::vector<Span>& spans) {
  for (const Span& span : spans) {
    for (std::size_t i = 0; i < span.text.size(); ++i) {
      const int column = span.column + static_cast<int>(i);
      const Cell& cell = t.console.Screen().At(span.row, column);
      const std::uint8_t attribute = span.colour.Attribute();
      if (cell.ch != static_cast<std::uint8_t>(span.text[i]) || cell.attr != attribute) {
        ADD_FAILURE() << "row " << span.row << " column " << column << ": expected \"" << span.text
                      << "\" in attribute " << int{attribute} << " from column " << span.column
                      << ", found \"" << t.Text(span.row, span.column, span.text.size())
                      << "\" with attribute " << int{cell.attr} << " here";
        break;
      }
    }
  }
}

}  // namespace cnf::test
