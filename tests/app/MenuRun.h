#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/MainMenu.h"
#include "support/TestProgram.h"

namespace cnf::test {

// Runs the main menu of t with keys until the script ends; true when the
// invoicing program was started, its settings state then left in state.
inline bool RunMainMenu(TestProgram& t, std::vector<Key> keys, std::string* state = nullptr) {
  t.console.Feed(std::move(keys));
  try {
    MainMenu(t.program);
  } catch (const MemoryConsole::ScriptEnded&) {
    return false;
  } catch (const InvoicingStarted& started) {
    if (state) *state = started.settingsState;
    return true;
  }
}

}  // namespace cnf::test
