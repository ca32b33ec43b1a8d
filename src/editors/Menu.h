#pragma once

#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "console/KeyChoice.h"
#include "console/Palette.h"
#include "console/ScreenPrimitives.h"
#include "editors/AfterSelection.h"
#include "editors/Program.h"

namespace cnf {

// A menu's selection: its line, and what it runs (a screen procedure; a
// printed-output one says where it ends). The first letter of its line chooses it.
template <typename Run>
struct Selection {
  ScreenLine line;
  Run run;
  char Letter() const { return line.text.front(); }
};

// A menu: its screen (which draws the selections' lines with
// DrawSelections), the selections, and the column their lines start in.
template <typename Run>
struct Menu {
  void (*draw)(Console&);
  std::span<const Selection<Run>> selections;
  int column;
};

template <typename Run>
void DrawSelections(Console& console, const Menu<Run>& menu, Colour colour) {
  for (const Selection<Run>& selection : menu.selections) {
    PrintAt(console, selection.line.row, menu.column, colour, selection.line.text);
  }
}

// Runs a menu: draws it, waits for a selection's letter (in either case) or a
// click on its line, runs the selection, and draws the menu again; Esc draws
// it again too. Returns at F1 or F10 (KeyResult says which), or after a
// selection that ends at the main menu.
template <typename Run>
void RunMenu(Program& program, const Menu<Run>& menu) {
  std::string letters;
  std::vector<ClickTarget> targets;
  for (const Selection<Run>& selection : menu.selections) {
    letters += selection.Letter();
    targets.push_back(
        TextTarget(selection.line.row, menu.column, selection.line.text, Key(selection.Letter())));
  }
  for (;;) {
    menu.draw(program.console);
    // The selection leaves its own last key behind: the choice is the key read here.
    const Key choice = ChooseKey(program, letters, targets);
    if (LeftWithF1OrF10(program)) return;
    for (const Selection<Run>& selection : menu.selections) {
      if (choice != Key(selection.Letter())) continue;
      if constexpr (std::is_void_v<decltype(selection.run(program))>) {
        selection.run(program);
      } else if (selection.run(program) == AfterSelection::kMainMenu) {
        return;
      }
      break;
    }
  }
}

}  // namespace cnf
