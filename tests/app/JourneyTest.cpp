// Every way out of every question a selection asks, from the main menu: the
// screen the operator lands on and what changed. Each row is data (a key
// script, the landing, the changes), so other kinds of input can drive the
// same journeys.
#include <array>
#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

#include "app/MenuRun.h"
#include "app/Subcommands.h"
#include "settings/SettingsFile.h"
#include "support/TempFolder.h"
#include "support/TestProgram.h"

namespace cnf {
namespace {

using test::TestProgram;

// Where a journey ends: the screen that waits for the next key, or the
// invoicing program started.
enum class Landing {
  kInvoicing,
  kResetNotice,
  kPrinterQuestion,
  kMainMenu,
  kEraseDone,
  kNoSuchFile,
  kEraseConfirm,
  kEraseChoice,
  kEraseWarning,
  kCategories,
  kNumbers,
  kLaborTax,
  kShippingTax,
  kTerms,
  kPrintedOutputMenu,
  kGraphicsExplanation,
  kGraphicsChoice,
  kHeader,
  kFooter,
  kLastLine,
  kStartLine,
  kPaper,
  kTabPosition,
  kEnvelope,
};

// A text only that screen shows. A question drawn over a screen comes before
// the screen, so the first marker found names the landing.
struct Marker {
  Landing landing;
  std::string_view name;
  std::string_view text;
};
constexpr std::array<Marker, 24> kMarkers = {{
    {Landing::kInvoicing, "the invoicing program", ""},
    {Landing::kResetNotice, "the reset notice", "ALL SETTINGS HAVE BEEN RESET"},
    {Landing::kPrinterQuestion, "the printer question", "HIT 'ENTER' WHEN PRINTER IS READY"},
    {Landing::kMainMenu, "the main menu", "Enter '1st LETTER' Of Your Selection"},
    {Landing::kEraseDone, "the erased notice", "HAS BEEN DELETED"},
    {Landing::kNoSuchFile, "the missing-file notice", "NO SUCH FILE - "},
    {Landing::kEraseConfirm, "the erase confirmation", "Once Erased - Gone Forever"},
    {Landing::kEraseChoice, "the erase choice", "Delete Which File? (C/I/Q)"},
    {Landing::kEraseWarning, "the erase warning", "Continue Or Quit? (C/Q)"},
    {Landing::kCategories, "the categories screen", "RENAME ALL SALES CATEGORIES"},
    {Landing::kNumbers, "the numbers screen", "SET STARTING NUMBERS & COPIES"},
    {Landing::kLaborTax, "the labor tax screen", "SALES TAX & LABOR CHARGES"},
    {Landing::kShippingTax, "the shipping tax screen", "SALES TAX & SHIPPING CHARGES"},
    {Landing::kTerms, "the terms screen", "CUSTOMIZE TERMS & CONDITIONS"},
    {Landing::kPrintedOutputMenu, "the printed-output menu", "SET UP FOR VARIED TYPES"},
    {Landing::kGraphicsExplanation, "the graphics explanation", "CONTINUE OR QUIT (C/Q)"},
    {Landing::kGraphicsChoice, "the graphics choice", "MAKE YOUR SELECTION (A/B/C/D/E/F)"},
    {Landing::kHeader, "the header screen", "HEADER DATA - YOUR NAME"},
    {Landing::kFooter, "the footer screen", "FOOTER DATA - MOTTOS"},
    {Landing::kLastLine, "the last-line screen", "CUSTOMIZED 'LAST PRINTED LINE'"},
    {Landing::kStartLine, "the start-line question", "BEGIN PRINTING HOW MANY LINES"},
    {Landing::kPaper, "the paper screen", "USE PLAIN PAPER OR PRINTED STATIONERY"},
    {Landing::kTabPosition, "the tab question", "Enter TAB Position For Address"},
    {Landing::kEnvelope, "the envelope screen", "USE WINDOW ENVELOPES OR MAILING LABELS"},
}};

std::string_view NameOf(Landing landing) {
  for (const Marker& marker : kMarkers) {
    if (marker.landing == landing) return marker.name;
  }
  return "?";
}

std::string_view LandingOf(const std::string& screen) {
  for (const Marker& marker : kMarkers) {
    if (!marker.text.empty() && screen.find(marker.text) != std::string::npos) return marker.name;
  }
  return "no known screen";
}

// The files of the folder before a journey.
constexpr std::string_view kAllFiles = "CUSTOMER.DTA\nINVOICE.DTA\nQX.CNF\n";

// What a journey changed. Entries are those that differ from the start, with
// their values; files the folder's listing afterwards.
struct Changes {
  std::vector<std::pair<int, std::string>> entries = {};
  std::string_view files = kAllFiles;
  int printed = 0;     // pages handed to the printer
  bool saved = false;  // QX.CNF holds the run's settings
};

struct Journey {
  std::string_view script;  // see Script()
  Landing lands;
  Changes changes;
};

// A mouse word: "@9,20" a left click (press and release, as terminals send
// them) on row 9, column 20; "right@9,20" the right button's; "wheel@9,20"
// the wheel turned there. Nothing for any other word.
std::vector<Key> MouseWord(const std::string& word) {
  const auto at = word.find('@');
  if (at == std::string::npos) return {};
  const std::string button = word.substr(0, at);
  const int row = std::stoi(word.substr(at + 1));
  const int column = std::stoi(word.substr(word.find(',', at) + 1));
  if (button == "wheel") return {Key::Mouse({64, column, row, true})};
  const int number = button == "right" ? 2 : 0;
  return {Key::Mouse({number, column, row, true}), Key::Mouse({number, column, row, false})};
}

// A script's words: Enter, Esc, F1, F10, Up, Down, Home, CtrlEnd, and Refused
// (a key the terminal sent that the program has no use for) are keys; mouse
// words (MouseWord) are clicks; any other word is typed character by
// character. "Enter*11" repeats a key.
std::vector<Key> Script(std::string_view script) {
  const std::pair<std::string_view, Key> named[] = {
      {"Enter", key::Enter}, {"Esc", key::Esc},         {"F1", key::F1},
      {"F10", key::F10},     {"Up", key::Up},           {"Down", key::Down},
      {"Home", key::Home},   {"CtrlEnd", key::CtrlEnd}, {"Refused", key::Refused},
  };
  std::vector<Key> keys;
  std::istringstream words{std::string(script)};
  for (std::string word; words >> word;) {
    int times = 1;
    if (const auto star = word.find('*'); star != std::string::npos) {
      times = std::stoi(word.substr(star + 1));
      word.resize(star);
    }
    bool isKey = false;
    for (const auto& [name, text] : named) {
      if (word == name) {
        keys.insert(keys.end(), static_cast<std::size_t>(times), text);
        isKey = true;
      }
    }
    const std::vector<Key> mouse = MouseWord(word);
    keys.insert(keys.end(), mouse.begin(), mouse.end());
    if (!isKey && mouse.empty()) {
      for (char ch : word) keys.emplace_back(ch);
    }
  }
  return keys;
}

// The settings a journey starts from: what the screens leave, and a few values
// that show each store: a short category and lower-case terms not yet passed,
// stationery at line 7, a tab of 12, a last line with trailing blanks.
void SetStart(SettingsTable& settings) {
  SetFactoryDefaults(settings);
  settings[1] = "Food";
  settings[13] = "9999  ";
  settings[20] = "net 60 days";
  for (int entry = 21; entry <= 29; ++entry) settings[entry].resize(25, ' ');
  settings[31] = "FALSE";
  settings[32] = "7";
  settings[33] = "12";
  settings[34] = "Thank you   ";
}

const std::string kNet60 = "NET 60 DAYS" + std::string(14, ' ');
const std::string kHeading1 = "YOUR COMPANY'S NAME & ADDRESS GOES HERE";

using enum Landing;

// clang-format off
const Journey kJourneys[] = {
    // The main menu itself.
    {"Esc", kMainMenu, {}},
    {"F1", kMainMenu, {}},
    {"x", kMainMenu, {}},
    {"Enter", kMainMenu, {}},
    {"Refused", kMainMenu, {}},
    {"F10", kInvoicing, {.saved = true}},
    {"r", kResetNotice, {.files = "CUSTOMER.DTA\nINVOICE.DTA\n"}},
    {"R Enter", kInvoicing, {.files = "CUSTOMER.DTA\nINVOICE.DTA\n"}},
    {"R N", kInvoicing, {.files = "CUSTOMER.DTA\nINVOICE.DTA\n"}},

    // C: eleven fields.
    {"c Enter*11", kMainMenu, {.entries = {{1, "Food       "}}}},
    {"C Esc*11", kMainMenu, {.entries = {{1, "Food       "}}}},
    {"C F1", kMainMenu, {}},
    {"C F10", kMainMenu, {}},
    {"C Enter*10 F1", kMainMenu, {}},
    {"C Enter", kCategories, {}},
    {"C Up", kCategories, {}},
    {"C Refused", kCategories, {}},
    {"C N F1", kMainMenu, {.entries = {{1, "FoodN"}}}},

    // D: the printer question; every answer prints, other keys wait.
    {"d y", kMainMenu, {.printed = 1}},
    {"D Y", kMainMenu, {.printed = 1}},
    {"D n", kMainMenu, {.printed = 1}},
    {"D N", kMainMenu, {.printed = 1}},
    {"D Enter", kMainMenu, {.printed = 1}},
    {"D Esc", kMainMenu, {.printed = 1}},
    {"D F1", kMainMenu, {.printed = 1}},
    {"D F10", kMainMenu, {.printed = 1}},
    {"D x", kPrinterQuestion, {}},
    {"D Refused", kPrinterQuestion, {}},

    // E: the warning.
    {"e c", kEraseChoice, {}},
    {"E C", kEraseChoice, {}},
    {"E q", kMainMenu, {}},
    {"E Q", kMainMenu, {}},
    {"E Esc", kEraseChoice, {}},
    {"E F1", kEraseChoice, {}},
    {"E F10", kEraseChoice, {}},
    {"E Enter", kEraseWarning, {}},
    {"E Refused", kEraseWarning, {}},
    // E: which file.
    {"E C c", kEraseConfirm, {}},
    {"E C C", kEraseConfirm, {}},
    {"E C i", kEraseConfirm, {}},
    {"E C I", kEraseConfirm, {}},
    {"E C q", kMainMenu, {}},
    {"E C Q", kMainMenu, {}},
    {"E C Esc", kEraseConfirm, {}},
    {"E C F1", kEraseConfirm, {}},
    {"E C F10", kEraseConfirm, {}},
    {"E C Enter", kEraseChoice, {}},
    {"E C x", kEraseChoice, {}},
    // E: the confirmation, and the key that ends the notice.
    {"E C C y", kEraseDone, {.files = "INVOICE.DTA\nQX.CNF\n"}},
    {"E C I Y", kEraseDone, {.files = "CUSTOMER.DTA\nQX.CNF\n"}},
    {"E C C Y N", kMainMenu, {.files = "INVOICE.DTA\nQX.CNF\n"}},
    {"E C I Y Esc", kMainMenu, {.files = "CUSTOMER.DTA\nQX.CNF\n"}},
    {"E C C n", kMainMenu, {}},
    {"E C I N", kMainMenu, {}},
    {"E C C Esc", kMainMenu, {}},
    {"E C C F1", kMainMenu, {}},
    {"E C C F10", kMainMenu, {}},
    {"E C C Enter", kEraseConfirm, {}},
    {"E C C x", kEraseConfirm, {}},
    {"E C Esc Y", kNoSuchFile, {}},
    {"E C Esc Y N", kMainMenu, {}},
    {"E C Esc N", kMainMenu, {}},

    // L and S: one letter.
    {"l a", kMainMenu, {.entries = {{14, "FALSE"}}}},
    {"L A", kMainMenu, {.entries = {{14, "FALSE"}}}},
    {"L b", kMainMenu, {}},
    {"L B", kMainMenu, {}},
    {"L Esc", kMainMenu, {}},
    {"L F1", kMainMenu, {}},
    {"L F10", kMainMenu, {}},
    {"L Enter", kLaborTax, {}},
    {"L x", kLaborTax, {}},
    {"s a", kMainMenu, {}},
    {"S A", kMainMenu, {}},
    {"S b", kMainMenu, {.entries = {{15, "TRUE"}}}},
    {"S B", kMainMenu, {.entries = {{15, "TRUE"}}}},
    {"S Esc", kMainMenu, {}},
    {"S F1", kMainMenu, {}},
    {"S F10", kMainMenu, {}},
    {"S Enter", kShippingTax, {}},
    {"S Refused", kShippingTax, {}},

    // N: four fields; F1 and F10 go on from the copies, and a rate above
    // .999 keeps the operator in its field.
    {"n Enter*4", kMainMenu, {.entries = {{12, "0     "}}}},
    {"N Esc*4", kMainMenu, {.entries = {{12, "0     "}}}},
    {"N F1", kMainMenu, {.entries = {{12, "0     "}}}},
    {"N F10", kMainMenu, {.entries = {{12, "0     "}}}},
    {"N Enter F10", kMainMenu, {.entries = {{12, "0     "}}}},
    {"N Enter*2 F1", kNumbers, {.entries = {{12, "0     "}}}},
    {"N Enter*3 F1", kMainMenu, {.entries = {{12, "0     "}}}},
    {"N Enter*3 F10", kMainMenu, {.entries = {{12, "0     "}}}},
    {"N Enter*3 Home CtrlEnd 2 F10", kNumbers, {.entries = {{12, "0     "}, {30, "2"}}}},
    {"N Up", kNumbers, {}},
    {"N Refused", kNumbers, {}},

    // T: ten fields; leaving part-way keeps lower case.
    {"t Enter*10", kMainMenu, {.entries = {{20, kNet60}}}},
    {"T Esc*10", kMainMenu, {.entries = {{20, kNet60}}}},
    {"T F1", kMainMenu, {}},
    {"T F10", kMainMenu, {}},
    {"T Enter F10", kMainMenu, {.entries = {{21, "PAID - CHECK"}}}},
    {"T Enter", kTerms, {}},
    {"T Up", kTerms, {}},
    {"T Refused", kTerms, {}},

    // P: the printed-output menu.
    {"p F1", kMainMenu, {}},
    {"P F10", kMainMenu, {}},
    {"P Esc", kPrintedOutputMenu, {}},
    {"P Enter", kPrintedOutputMenu, {}},
    {"P x", kPrintedOutputMenu, {}},
    {"P e", kEnvelope, {}},
    {"P E", kEnvelope, {}},
    {"P f", kFooter, {}},
    {"P F", kFooter, {}},
    {"P g", kGraphicsExplanation, {}},
    {"P G", kGraphicsExplanation, {}},
    {"P h", kHeader, {}},
    {"P H", kHeader, {}},
    {"P l", kLastLine, {}},
    {"P L", kLastLine, {}},
    {"P p", kPaper, {}},
    {"P P", kPaper, {}},
    // P G: continue or quit, then the set.
    {"P G c", kGraphicsChoice, {}},
    {"P G C", kGraphicsChoice, {}},
    {"P G Esc", kGraphicsChoice, {}},
    {"P G q", kPrintedOutputMenu, {}},
    {"P G Q", kPrintedOutputMenu, {}},
    {"P G F1", kPrintedOutputMenu, {}},
    {"P G F10", kPrintedOutputMenu, {}},
    {"P G Enter", kGraphicsExplanation, {}},
    {"P G Refused", kGraphicsExplanation, {}},
    {"P G C a", kPrintedOutputMenu, {.entries = {{16, "\xC4"}, {17, "\xB1"}, {18, "\xB1"}}}},
    {"P G C A", kPrintedOutputMenu, {.entries = {{16, "\xC4"}, {17, "\xB1"}, {18, "\xB1"}}}},
    {"P G C b", kPrintedOutputMenu, {.entries = {{16, "\xC4"}, {17, "\xDB"}, {18, "\xDB"}}}},
    {"P G C B", kPrintedOutputMenu, {.entries = {{16, "\xC4"}, {17, "\xDB"}, {18, "\xDB"}}}},
    {"P G C c", kPrintedOutputMenu, {.entries = {{16, "\xC4"}, {17, "\xF0"}, {18, "\xF0"}}}},
    {"P G C C", kPrintedOutputMenu, {.entries = {{16, "\xC4"}, {17, "\xF0"}, {18, "\xF0"}}}},
    {"P G C d", kPrintedOutputMenu, {.entries = {{16, "="}, {17, "\\"}, {18, "/"}}}},
    {"P G C D", kPrintedOutputMenu, {.entries = {{16, "="}, {17, "\\"}, {18, "/"}}}},
    {"P G C e", kPrintedOutputMenu, {.entries = {{17, "<"}, {18, ">"}}}},
    {"P G C E", kPrintedOutputMenu, {.entries = {{17, "<"}, {18, ">"}}}},
    {"P G C f", kPrintedOutputMenu, {}},
    {"P G C F", kPrintedOutputMenu, {}},
    {"P G C Esc", kPrintedOutputMenu, {}},
    {"P G C F1", kPrintedOutputMenu, {}},
    {"P G C F10", kPrintedOutputMenu, {}},
    {"P G C Enter", kGraphicsChoice, {}},
    {"P G C x", kGraphicsChoice, {}},
    // P H and P F: six fields each.
    {"P H Enter*6", kPrintedOutputMenu, {}},
    {"P H Esc*6", kPrintedOutputMenu, {}},
    {"P H F1", kPrintedOutputMenu, {}},
    {"P H F10", kPrintedOutputMenu, {}},
    {"P H ! F1", kPrintedOutputMenu, {.entries = {{35, kHeading1 + "!"}}}},
    {"P H Enter", kHeader, {}},
    {"P H Up", kHeader, {}},
    {"P H Refused", kHeader, {}},
    {"P F Enter*6", kPrintedOutputMenu, {}},
    {"P F Esc*6", kPrintedOutputMenu, {}},
    {"P F F1", kPrintedOutputMenu, {}},
    {"P F F10", kPrintedOutputMenu, {}},
    {"P F Up", kFooter, {}},
    {"P F Refused", kFooter, {}},
    // P L: one field; every key that leaves it stores the line.
    {"P L Enter", kPrintedOutputMenu, {.entries = {{34, "Thank you"}}}},
    {"P L Esc", kPrintedOutputMenu, {.entries = {{34, "Thank you"}}}},
    {"P L F1", kPrintedOutputMenu, {.entries = {{34, "Thank you"}}}},
    {"P L F10", kPrintedOutputMenu, {.entries = {{34, "Thank you"}}}},
    {"P L Up", kPrintedOutputMenu, {.entries = {{34, "Thank you"}}}},
    {"P L Down", kPrintedOutputMenu, {.entries = {{34, "Thank you"}}}},
    {"P L Refused", kLastLine, {}},
    // P P: blank paper ends in the main menu; stationery asks the start line.
    {"P P a", kMainMenu, {.entries = {{31, "TRUE"}, {32, "0"}}}},
    {"P P A", kMainMenu, {.entries = {{31, "TRUE"}, {32, "0"}}}},
    {"P P b", kStartLine, {.entries = {{32, ""}}}},
    {"P P B", kStartLine, {.entries = {{32, ""}}}},
    {"P P Esc", kPrintedOutputMenu, {}},
    {"P P F1", kPrintedOutputMenu, {}},
    {"P P F10", kPrintedOutputMenu, {}},
    {"P P Enter", kPaper, {}},
    {"P P x", kPaper, {}},
    {"P P B 5 Enter", kPrintedOutputMenu, {.entries = {{32, "5"}}}},
    {"P P B 5 Esc", kPrintedOutputMenu, {.entries = {{32, "5"}}}},
    {"P P B 5 F1", kPrintedOutputMenu, {.entries = {{32, "5"}}}},
    {"P P B 5 F10", kPrintedOutputMenu, {.entries = {{32, "5"}}}},
    {"P P B Enter", kPrintedOutputMenu, {.entries = {{32, ""}}}},
    {"P P B 16 Enter", kStartLine, {.entries = {{32, ""}}}},
    {"P P B x", kStartLine, {.entries = {{32, ""}}}},
    // P E: mailing labels stay in the menu; window envelopes ask the tab and
    // end in the main menu.
    {"P E a", kTabPosition, {}},
    {"P E A", kTabPosition, {}},
    {"P E b", kPrintedOutputMenu, {.entries = {{33, "1"}}}},
    {"P E B", kPrintedOutputMenu, {.entries = {{33, "1"}}}},
    {"P E Esc", kPrintedOutputMenu, {}},
    {"P E F1", kPrintedOutputMenu, {}},
    {"P E F10", kPrintedOutputMenu, {}},
    {"P E Enter", kEnvelope, {}},
    {"P E Refused", kEnvelope, {}},
    {"P E A 9 Enter", kMainMenu, {.entries = {{33, "9"}}}},
    {"P E A 9 Esc", kMainMenu, {.entries = {{33, "9"}}}},
    {"P E A 9 F1", kMainMenu, {.entries = {{33, "9"}}}},
    {"P E A 9 F10", kMainMenu, {.entries = {{33, "9"}}}},
    {"P E A Enter", kMainMenu, {.entries = {{33, "1"}}}},
    {"P E A 46 Enter", kTabPosition, {}},
    {"P E A 0 Enter", kTabPosition, {}},
    {"P E A x", kTabPosition, {}},

    // The same by mouse: a click on a line, a choice or a key of the footer
    // is its key; the release that follows is taken by nothing.
    {"@9,7", kCategories, {}},
    {"@9,67", kCategories, {}},
    {"@13,40", kNumbers, {}},
    {"@15,40", kResetNotice, {.files = "CUSTOMER.DTA\nINVOICE.DTA\n"}},
    {"@15,40 @15,40", kResetNotice, {.files = "CUSTOMER.DTA\nINVOICE.DTA\n"}},
    {"@25,5", kMainMenu, {}},
    {"@25,65", kInvoicing, {.saved = true}},
    {"@10,40", kPrinterQuestion, {}},
    {"@10,40 @13,40", kPrinterQuestion, {}},
    {"@10,40 @25,5", kPrinterQuestion, {}},
    {"@10,40 @25,65", kPrinterQuestion, {}},
    {"@10,40 @13,40 y", kMainMenu, {.printed = 1}},
    {"C @25,5", kMainMenu, {}},
    {"C @25,65", kMainMenu, {}},
    {"C Enter @25,65", kMainMenu, {}},
    {"C @8,56 X Enter*11", kMainMenu, {.entries = {{1, "FoXd       "}}}},
    {"C Home @8,64 X F1", kMainMenu, {.entries = {{1, "FoodX"}}}},
    {"C Home @8,65 X F1", kMainMenu, {.entries = {{1, "Xood"}}}},
    {"C @9,60 X F1", kMainMenu, {.entries = {{1, "FoodX"}}}},
    {"E @18,47", kEraseChoice, {}},
    {"E @18,49", kMainMenu, {}},
    {"E @25,5", kEraseWarning, {}},
    {"E C @8,30", kEraseConfirm, {}},
    {"E C @10,30", kEraseConfirm, {}},
    {"E C @12,30", kMainMenu, {}},
    {"E C @14,47", kEraseConfirm, {}},
    {"E C @8,30 @18,57", kEraseDone, {.files = "INVOICE.DTA\nQX.CNF\n"}},
    {"E C @8,30 @18,59", kMainMenu, {}},
    {"E C @10,30 @18,56", kEraseDone, {.files = "CUSTOMER.DTA\nQX.CNF\n"}},
    {"E C @10,30 @18,57", kEraseConfirm, {}},
    {"E C Esc @18,57", kEraseConfirm, {}},
    {"E C C Y @18,57 @20,40", kEraseDone, {.files = "INVOICE.DTA\nQX.CNF\n"}},
    {"L @14,20", kMainMenu, {.entries = {{14, "FALSE"}}}},
    {"L @17,49", kMainMenu, {.entries = {{14, "FALSE"}}}},
    {"L @15,71", kMainMenu, {}},
    {"L @17,50", kLaborTax, {}},
    {"L @25,65", kMainMenu, {}},
    {"S @16,20", kMainMenu, {.entries = {{15, "TRUE"}}}},
    {"S @18,51", kMainMenu, {.entries = {{15, "TRUE"}}}},
    {"N @25,5", kMainMenu, {.entries = {{12, "0     "}}}},
    {"T @25,65", kMainMenu, {}},
    {"P @6,10", kEnvelope, {}},
    {"P @8,40", kFooter, {}},
    {"P @10,40", kGraphicsExplanation, {}},
    {"P @12,40", kHeader, {}},
    {"P @14,40", kLastLine, {}},
    {"P @16,40", kPaper, {}},
    {"P @6,9", kPrintedOutputMenu, {}},
    {"P @7,40", kPrintedOutputMenu, {}},
    {"P @25,5", kMainMenu, {}},
    {"P @25,65", kMainMenu, {}},
    {"P G @20,47", kGraphicsChoice, {}},
    {"P G @20,49", kPrintedOutputMenu, {}},
    {"P G @25,5", kPrintedOutputMenu, {}},
    {"P G C @13,10", kPrintedOutputMenu, {.entries = {{16, "\xC4"}, {17, "\xB1"}, {18, "\xB1"}}}},
    {"P G C @18,35", kPrintedOutputMenu, {.entries = {{16, "\xC4"}, {17, "\xDB"}, {18, "\xDB"}}}},
    {"P G C @20,4", kPrintedOutputMenu, {.entries = {{16, "\xC4"}, {17, "\xF0"}, {18, "\xF0"}}}},
    {"P G C @12,46", kPrintedOutputMenu, {.entries = {{16, "="}, {17, "\\"}, {18, "/"}}}},
    {"P G C @16,77", kPrintedOutputMenu, {.entries = {{17, "<"}, {18, ">"}}}},
    {"P G C @6,51", kPrintedOutputMenu, {.entries = {{16, "="}, {17, "\\"}, {18, "/"}}}},
    {"P G C @13,40", kGraphicsChoice, {}},
    {"P G C @15,20", kGraphicsChoice, {}},
    {"P G C @25,65", kPrintedOutputMenu, {}},
    {"P H @25,5", kPrintedOutputMenu, {}},
    {"P L @25,65", kPrintedOutputMenu, {.entries = {{34, "Thank you"}}}},
    {"P P @15,20", kMainMenu, {.entries = {{31, "TRUE"}, {32, "0"}}}},
    {"P P @16,20", kStartLine, {.entries = {{32, ""}}}},
    {"P P @18,51", kStartLine, {.entries = {{32, ""}}}},
    {"P P @16,20 5 @25,5", kPrintedOutputMenu, {.entries = {{32, "5"}}}},
    {"P P @16,20 @15,20", kStartLine, {.entries = {{32, ""}}}},
    {"P E @17,20", kTabPosition, {}},
    {"P E @18,20", kPrintedOutputMenu, {.entries = {{33, "1"}}}},
    {"P E @20,49", kTabPosition, {}},
    {"P E @17,20 9 @25,65", kMainMenu, {.entries = {{33, "9"}}}},
};
// clang-format on

// The folder and the settings a journey starts from, then the journey; true
// when it started the invoicing program.
bool Travel(const Journey& journey, TestProgram& t) {
  test::WriteBytes("CUSTOMER.DTA", "customers");
  test::WriteBytes("INVOICE.DTA", "invoices");
  test::WriteBytes("QX.CNF", "settings");
  SetStart(t.settings());
  return test::RunMainMenu(t, Script(journey.script));
}

TEST(Journeys, EveryAnswerLandsWhereItShouldAndChangesOnlyWhatItShould) {
  for (const Journey& journey : kJourneys) {
    SCOPED_TRACE(journey.script);
    test::TempFolder folder;
    TestProgram t;
    SettingsTable start;
    SetStart(start);
    const bool started = Travel(journey, t);
    const std::string_view landed =
        started ? NameOf(kInvoicing) : LandingOf(t.console.Screen().Dump());
    EXPECT_EQ(landed, NameOf(journey.lands)) << t.console.Screen().Dump();

    std::vector<std::pair<int, std::string>> changed;
    for (int entry = 1; entry <= SettingsTable::kEntryCount; ++entry) {
      if (t.settings()[entry] != start[entry]) changed.emplace_back(entry, t.settings()[entry]);
    }
    EXPECT_EQ(changed, journey.changes.entries);
    EXPECT_EQ(test::FolderListing(), journey.changes.files);
    EXPECT_EQ(t.platform.pages.size(), static_cast<std::size_t>(journey.changes.printed));
    const bool saved = std::filesystem::exists("QX.CNF") &&
                       test::ReadBytes("QX.CNF") == FormatSettings(t.settings());
    EXPECT_EQ(saved, journey.changes.saved);
  }
}

// Clicks where nothing is, other buttons and the wheel, and clicks at a
// question that shows nothing to click: the journey without them lands in the
// same place with the same changes, and not a sound more.
TEST(Journeys, ClicksWhereNothingIsChangeNothingNotEvenASound) {
  for (const std::string_view script : {
           "@3,40 right@13,20 wheel@13,20 @9,68 @9,6 @25,1 @25,30 @25,80 @30,5 @13,120 x",
           "C @9,60 wheel@8,56 right@8,56 @25,30 @24,5 X F1",
           "D @13,20 @25,5 @25,65 @20,30 N",
           "L @3,40 @17,50 right@14,20 wheel@15,20 A",
           "E @25,5 @3,40 C @20,40 @14,40 Esc @18,57 N",
           "P @7,40 @6,9 wheel@6,20 G @25,40 @5,20 Q",
           "P G C @13,40 @15,20 @10,40 right@13,10 a",
           "E C C Y @18,57 @20,40 @25,65 N",
           "R @7,40 @25,65 x",
       }) {
    SCOPED_TRACE(script);
    std::string keysOnly;
    std::istringstream words{std::string(script)};
    for (std::string word; words >> word;) {
      if (word.find('@') == std::string::npos) keysOnly += word + " ";
    }
    struct Outcome {
      bool started;
      std::string screen;
      std::vector<std::string> settings;
      std::string files;
      std::vector<std::string> sounds;
      bool operator==(const Outcome&) const = default;
    };
    std::vector<Outcome> outcomes;
    for (const std::string_view run : {script, std::string_view(keysOnly)}) {
      test::TempFolder folder;
      TestProgram t;
      const bool started = Travel({run, kMainMenu, {}}, t);
      std::vector<std::string> settings;
      for (int entry = 1; entry <= SettingsTable::kEntryCount; ++entry) {
        settings.push_back(t.settings()[entry]);
      }
      outcomes.push_back({started, t.console.Screen().Dump(), settings, test::FolderListing(),
                          t.console.Sounds()});
    }
    EXPECT_TRUE(outcomes[0] == outcomes[1]) << outcomes[0].screen << outcomes[1].screen;
  }
}

// Whatever a screen leaves behind, a pass left part-way included, check passes.
TEST(Journeys, WhatTheScreensLeaveCheckPasses) {
  for (const Journey& journey : kJourneys) {
    if (journey.lands != kMainMenu && journey.lands != kPrintedOutputMenu) continue;
    SCOPED_TRACE(journey.script);
    test::TempFolder folder;
    TestProgram t;
    Travel(journey, t);
    test::WriteBytes("QX.CNF", FormatSettings(t.settings()));
    const SubcommandResult checked = RunSubcommand({"check"}, {});
    EXPECT_EQ(checked.out, "");
    EXPECT_EQ(checked.status, 0);
  }
}

}  // namespace
}  // namespace cnf
