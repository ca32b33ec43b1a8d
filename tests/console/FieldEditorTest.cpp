/*
 * Drives EditField through a scripted MemoryConsole and checks the edited text, the key that ended
 * the field, the bells rung and where the cursor was left. Most cases are EditCase rows run by one
 * parameterised test, grouped as keys, mouse clicks, extended keys and pastes. The remaining tests
 * set up the console by hand to check drawing, insert mode, cursor shape and visibility, and
 * required fill. They also check the two word-stop helpers directly and through Ctrl-Left and one
 * other key.
 */
#include "console/FieldEditor.h"

#include <gtest/gtest.h>

#include "console/MemoryConsole.h"
#include "support/TestProgram.h"

namespace cnf {
namespace {

using test::Keys;

// One table row holds the starting text, field width, character mask and insert mode, and the keys
// to feed. It also holds the text, ending key, bell count and cursor column expected afterwards.
struct EditCase {
  const char* name;
  std::string text;
  int width;
  // Passed as the field's characters. In these rows -1 takes everything typed, 0 takes nothing and
  // rings nothing, 2 takes digits only, and 6 also takes '.' and '-'.
  int mask;
  bool insert;
  std::vector<Key> keys;
  std::string expected;
  Key result;  // the key that ended the field
  // Bells the console counted; a paste rings at most once however many characters it loses.
  int bells;
  // So it is 10 plus the cursor's index in the text: typing "cd" after "ab" leaves it at 14.
  int cursorColumn;  // field starts in column 10
};

// Googletest prints a parameter through this, so a failing row shows its name instead of a dump of
// its fields.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class FieldEditorTable : public ::testing::TestWithParam<EditCase> {};

// Insert mode lives in the console, so a row asks for it by toggling there before EditField
// starts.
TEST_P(FieldEditorTable, Edits) {
  const EditCase& c = GetParam();
  MemoryConsole console(c.keys);
  if (c.insert) console.ToggleInsert();
  std::string text = c.text;
  // Every row edits a field at row 5, column 10, and the click rows and cursor columns are
  // measured from there.
  const Key result = EditField(
      console, {.row = 5, .column = 10, .width = c.width, .characters = c.mask, .colour = {14, 0}},
      text);
  EXPECT_EQ(text, c.expected);
  EXPECT_EQ(result, c.result);
  EXPECT_EQ(console.Bells(), c.bells);
  EXPECT_EQ(console.CursorState().column, c.cursorColumn);
  // The script must be used up exactly: a field that ends before its last key fails here, and one
  // that reads past it throws.
  EXPECT_TRUE(console.ScriptDone());
}

const Key Enter = key::Enter;
const Key CtrlQ('\x11');

// The lambda turns each row's name into its test name, so names must stay unique and usable as
// identifiers. For example, DigitsAndSigns types "a.- 5" with mask 6: the a and the blank ring,
// which leaves ".-5" and puts the cursor at 10 + 3 = 13. A full field drops an insert silently but
// rings on a character typed past its end.
INSTANTIATE_TEST_SUITE_P(
    Keys, FieldEditorTable,
    ::testing::Values(
        EditCase{"TypeAppends", "ab", 5, -1, false, Keys().Type("cd").Press(Enter), "abcd", Enter,
                 0, 14},
        EditCase{"FullFieldRingsAtEnd", "abcde", 5, -1, false, Keys().Type("x").Press(Enter),
                 "abcde", Enter, 1, 15},
        EditCase{"LeftThenOverwriteLast", "abcde", 5, -1, false,
                 Keys().Press(key::Left).Type("x").Press(Enter), "abcdx", Enter, 0, 15},
        EditCase{"InsertOnFullDropsSilently", "abcde", 5, -1, true,
                 Keys().Press(key::Home).Type("x").Press(Enter), "abcde", Enter, 0, 10},
        EditCase{"InsertShiftsRight", "abc", 5, -1, true,
                 Keys().Press(key::Home).Type("x").Press(Enter), "xabc", Enter, 0, 11},
        EditCase{"OverwriteReplaces", "abc", 5, -1, false,
                 Keys().Press(key::Home).Type("x").Press(Enter), "xbc", Enter, 0, 11},
        EditCase{"BackspaceAtStartRings", "abc", 5, -1, false,
                 Keys().Press(key::Home).Press(Key('\b')).Press(Enter), "abc", Enter, 1, 10},
        EditCase{"BackspaceAtEndRemovesLast", "abc", 5, -1, false,
                 Keys().Press(Key('\x7f')).Press(Enter), "ab", Enter, 0, 12},
        EditCase{"DeleteAtEndDoesNothing", "abc", 5, -1, false,
                 Keys().Press(key::Delete).Press(Enter), "abc", Enter, 0, 13},
        EditCase{"CtrlGDeletesUnderCursor", "abc", 5, -1, false,
                 Keys().Press(key::Home).Press(Key('\x07')).Press(Enter), "bc", Enter, 0, 10},
        EditCase{"DigitsOnly", "", 5, 2, false, Keys().Type("a. 7").Press(Enter), "7", Enter, 3,
                 11},
        EditCase{"DigitsAndSigns", "", 5, 6, false, Keys().Type("a.- 5").Press(Enter), ".-5", Enter,
                 2, 13},
        EditCase{"MaskZeroIgnoresSilently", "", 5, 0, false, Keys().Type("a1").Press(Enter), "",
                 Enter, 0, 10},
        EditCase{"HighCharactersNeedTheirBit", "", 5, 1 | 16, false,
                 Keys()
                     .Type("\x82"
                           "a")
                     .Press(Enter),
                 "\x82"
                 "a",
                 Enter, 0, 12},
        EditCase{"EscKeepsEdits", "ab", 5, -1, false, Keys().Type("c").Press(key::Esc), "abc",
                 key::Esc, 0, 13},
        EditCase{"F1", "ab", 5, -1, false, Keys().Press(key::F1), "ab", key::F1, 0, 12},
        EditCase{"F10", "ab", 5, -1, false, Keys().Press(key::F10), "ab", key::F10, 0, 12},
        EditCase{"UpAndCtrlE", "", 5, -1, false, Keys().Press(Key('\x05')), "", key::Up, 0, 10},
        EditCase{"CtrlXIsDown", "", 5, -1, false, Keys().Press(Key('\x18')), "", key::Down, 0, 10},
        EditCase{"CtrlRIsPgUp", "", 5, -1, false, Keys().Press(Key('\x12')), "", key::PgUp, 0, 10},
        EditCase{"CtrlCIsPgDn", "", 5, -1, false, Keys().Press(Key('\x03')), "", key::PgDn, 0, 10},
        EditCase{"OtherExtendedKeyEnds", "", 5, -1, false, Keys().Press(key::FunctionKey(5)), "",
                 Key::Extended(63), 0, 10},
        EditCase{"TabAndCtrlYRing", "ab", 5, -1, false,
                 Keys().Press(Key('\t')).Press(Key('\x19')).Press(Enter), "ab", Enter, 2, 12},
        EditCase{"CtrlQThenPlainSTypesS", "", 5, -1, false,
                 Keys().Press(CtrlQ).Type("S").Press(Enter), "S", Enter, 0, 11},
        EditCase{"CtrlQCtrlSGoesHome", "ab", 5, -1, false,
                 Keys().Press(CtrlQ).Press(Key('\x13')).Type("x").Press(Enter), "xb", Enter, 0, 11},
        EditCase{"CtrlSMovesLeftOnly", "ab", 5, -1, false,
                 Keys().Press(Key('\x13')).Type("x").Press(Enter), "ax", Enter, 0, 12},
        EditCase{"CtrlQCtrlDGoesToEnd", "abc", 5, -1, false,
                 Keys()
                     .Press(key::Home)
                     .Press(CtrlQ)
                     .Press(CtrlQ)
                     .Press(Key('\x04'))
                     .Type("d")
                     .Press(Enter),
                 "abcd", Enter, 0, 14},
        EditCase{"CtrlQCtrlYErasesToEnd", "abcd", 5, -1, false,
                 Keys().Press(key::Left, 2).Press(CtrlQ).Press(Key('\x19')).Press(Enter), "ab",
                 Enter, 0, 12},
        EditCase{"CtrlEndAtStartEmpties", "abcd", 5, -1, false,
                 Keys().Press(key::Home).Press(key::CtrlEnd).Press(Enter), "", Enter, 0, 10},
        EditCase{"RightStopsAtText", "ab", 5, -1, false, Keys().Press(key::Right, 3).Press(Enter),
                 "ab", Enter, 0, 12},
        EditCase{"TypedBlanksAreKept", "", 5, -1, false, Keys().Type("a  ").Press(Enter), "a  ",
                 Enter, 0, 13},
        EditCase{"LongTextIsCut", "abcdefg", 5, -1, false, Keys().Press(Enter), "abcde", Enter, 0,
                 15},
        EditCase{"CursorOfAFullFieldStandsAfterItsLastCell", "abcde", 5, -1, false,
                 Keys().Press(Enter), "abcde", Enter, 0, 15}),
    [](const auto& param) { return std::string(param.param.name); });

// A left click in the field (row 5, columns 10-14) puts the cursor on that
// cell, or after the text when it falls beyond; a click anywhere else, or
// another button, does nothing and rings nothing.
INSTANTIATE_TEST_SUITE_P(
    Clicks, FieldEditorTable,
    ::testing::Values(
        EditCase{"ClickPlacesTheCursor", "abcde", 5, -1, false,
                 Keys().Press(key::Click(5, 12)).Type("x").Press(Enter), "abxde", Enter, 0, 13},
        EditCase{"ClickOnTheFirstCell", "abcde", 5, -1, false,
                 Keys().Press(key::Click(5, 10)).Type("x").Press(Enter), "xbcde", Enter, 0, 11},
        EditCase{"ClickAfterTheTextIsEnd", "ab", 5, -1, false,
                 Keys().Press(key::Home).Press(key::Click(5, 14)).Type("c").Press(Enter), "abc",
                 Enter, 0, 13},
        EditCase{"ClickAfterCtrlQStillPlaces", "abc", 5, -1, false,
                 Keys().Press(CtrlQ).Press(key::Click(5, 10)).Type("x").Press(Enter), "xbc", Enter,
                 0, 11},
        EditCase{"ClicksElsewhereDoNothing", "ab", 5, -1, false,
                 Keys()
                     .Press(key::Home)
                     .Press(key::Click(4, 11))
                     .Press(key::Click(5, 9))
                     .Press(key::Click(5, 15))
                     .Press(key::Click(25, 5))
                     .Press(Key::Mouse({2, 11, 5, true}))
                     .Press(Key::Mouse({64, 11, 5, true}))
                     .Press(Key::Mouse({0, 11, 5, false}))
                     .Type("x")
                     .Press(Enter),
                 "xb", Enter, 0, 11}),
    [](const auto& param) { return std::string(param.param.name); });

// Keys of the full PC keyboard that the editor does not handle end the field
// with their own code; a refused key rings once and the field stays.
INSTANTIATE_TEST_SUITE_P(
    ModifiedKeys, FieldEditorTable,
    ::testing::Values(EditCase{"CtrlHomeEnds", "ab", 5, -1, false, Keys().Press(Key::Extended(119)),
                               "ab", Key::Extended(119), 0, 12},
                      EditCase{"CtrlUpIsNoUp", "ab", 5, -1, false, Keys().Press(Key::Extended(141)),
                               "ab", Key::Extended(141), 0, 12},
                      EditCase{"CtrlDownIsNoDown", "ab", 5, -1, false,
                               Keys().Press(Key::Extended(145)), "ab", Key::Extended(145), 0, 12},
                      EditCase{"F11Ends", "ab", 5, -1, false, Keys().Press(Key::Extended(133)),
                               "ab", Key::Extended(133), 0, 12},
                      EditCase{"AltLetterEnds", "ab", 5, -1, false, Keys().Press(Key::Extended(30)),
                               "ab", Key::Extended(30), 0, 12},
                      EditCase{"RefusedKeyRingsAndStays", "ab", 5, -1, false,
                               Keys().Press(key::Refused).Type("c").Press(Enter), "abc", Enter, 1,
                               13},
                      EditCase{"RefusedKeyAfterCtrlQRings", "ab", 5, -1, false,
                               Keys().Press(CtrlQ).Press(key::Refused).Press(Enter), "ab", Enter, 1,
                               12}),
    [](const auto& param) { return std::string(param.param.name); });

// A paste is typed as the field's rules allow, with one sound at most, and
// never leaves the field.
INSTANTIATE_TEST_SUITE_P(
    Pastes, FieldEditorTable,
    ::testing::Values(
        EditCase{"TypedAtTheCursor", "ad", 8, -1, false,
                 Keys().Press(key::Left).Press(Key::Paste("bc")).Press(Enter), "abc", Enter, 0, 13},
        EditCase{"InsertModeShifts", "ad", 8, -1, true,
                 Keys().Press(key::Left).Press(Key::Paste("bc")).Press(Enter), "abcd", Enter, 0,
                 13},
        EditCase{"LineEndsInsideAreBlanksAtTheEndNothing", "", 10, -1, false,
                 Keys().Press(Key::Paste("ab\rcd\r\r")).Press(Enter), "ab cd", Enter, 0, 15},
        EditCase{"OneBellForAllRefused", "", 5, 2, false,
                 Keys().Press(Key::Paste("1a2.3 ")).Press(Enter), "123", Enter, 1, 13},
        EditCase{"CharacterOutsideTheCodePageRefused", "", 5, -1, false,
                 Keys().Press(Key::Paste(std::string("a\0b", 3))).Press(Enter), "ab", Enter, 1, 12},
        EditCase{"ControlCharactersAreNoCommands", "", 5, -1, false,
                 Keys()
                     .Press(Key::Paste("a\x05\x18"
                                       "b"))
                     .Press(Enter),
                 "ab", Enter, 1, 12},
        EditCase{"OverflowRingsOnce", "", 3, -1, false,
                 Keys().Press(Key::Paste("abcdefgh")).Press(Enter), "abc", Enter, 1, 13},
        EditCase{"FullInsertDropsSilently", "abc", 3, -1, true,
                 Keys().Press(key::Home).Press(Key::Paste("xy")).Press(Enter), "abc", Enter, 0, 10},
        EditCase{"MaskZeroSilent", "", 3, 0, false, Keys().Press(Key::Paste("ab")).Press(Enter), "",
                 Enter, 0, 10}),
    [](const auto& param) { return std::string(param.param.name); });

// The field covers columns 76 to 80, and full text would put the cursor at 81. The test expects it
// to stay at 80.
TEST(FieldEditor, CursorOfAFullFieldEndingInColumn80StaysInColumn80) {
  MemoryConsole console(Keys().Press(key::Enter));
  std::string text = "abcde";
  EditField(console, {.row = 3, .column = 76, .width = 5, .colour = {14, 0}}, text);
  EXPECT_EQ(console.CursorState().column, 80);
}

TEST(FieldEditor, DrawsTextAndFillInTheAttribute) {
  // Home then Delete removes the a, so the field shows "bc" and fill in its four empty cells.
  MemoryConsole console(Keys().Press(key::Home).Press(key::Delete).Press(key::Enter));
  std::string text = "abc";
  EditField(console, {.row = 7, .column = 20, .width = 6, .colour = {15, 0}}, text);
  // The seven characters from index 19 cover the six field cells and the cell after them, which
  // must stay blank.
  EXPECT_EQ(console.Screen().RowText(7).substr(19, 7), "bc---- ");
  for (int column = 20; column < 26; ++column) EXPECT_EQ(console.Screen().At(7, column).attr, 15);
  // Column 26 lies just past the width-6 field that starts at column 20, so it must keep its
  // attribute from before editing.
  EXPECT_EQ(console.Screen().At(7, 26).attr, 0x07) << "nothing written past the field";
}

TEST(FieldEditor, InsertTogglesOncePerPressAndSetsTheCursorShape) {
  // The console starts with Insert queued, and Feed adds the other keys behind it.
  MemoryConsole console(Keys().Press(key::Insert));
  std::string text;
  // Set before editing so the test can see the editor put it back.
  console.SetCursorShape(CursorShape::Underline);
  console.Feed(Keys().Press(Key('\x16')).Press(key::Insert).Press(key::Esc));
  // Insert, Ctrl-V, Insert: three toggles end in insert mode; the shape is put back on leaving.
  EditField(console, {.row = 1, .column = 1, .width = 4, .colour = {14, 0}}, text);
  EXPECT_TRUE(console.InsertState());
  EXPECT_EQ(console.GetCursorShape(), CursorShape::Underline);
}

TEST(FieldEditor, CursorShowsWhileEditingAndItsShapeFollowsTheInsertState) {
  MemoryConsole console;
  // Cursor hidden and insert mode on before editing, so the editor must show the cursor and pick
  // the insert shape itself.
  console.HideCursor();
  console.ToggleInsert();
  std::string text;
  console.Feed({Key('a')});
  // The script holds only 'a', so the editor runs out of keys mid-edit and throws. The checks then
  // see the cursor as it stood while editing: visible and shaped Block for insert mode.
  EXPECT_THROW(EditField(console, {.row = 1, .column = 1, .width = 4, .colour = {14, 0}}, text),
               MemoryConsole::ScriptEnded);
  EXPECT_EQ(console.GetCursorShape(), CursorShape::Block);
  EXPECT_TRUE(console.CursorState().visible);

  // Hidden again before a plain Enter; leaving the field must hide the cursor once more.
  console.HideCursor();
  console.Feed({key::Enter});
  EditField(console, {.row = 1, .column = 1, .width = 4, .colour = {14, 0}}, text);
  EXPECT_FALSE(console.CursorState().visible) << "put back as it was found";
}

TEST(FieldEditor, FillRequiredRefusesEveryExitUntilFull) {
  // In the width-3 field, Enter after "ab" and then F1 each ring, because the field is not full.
  // After "c" the Enter is accepted, which gives two bells.
  MemoryConsole console(
      Keys().Type("ab").Press(key::Enter).Press(key::F1).Type("c").Press(key::Enter));
  std::string text;
  const Key result = EditField(
      console, {.row = 1, .column = 1, .width = 3, .fillRequired = true, .colour = {14, 0}}, text);
  EXPECT_EQ(text, "abc");
  EXPECT_EQ(console.Bells(), 2);
  EXPECT_EQ(result, key::Enter);
}

TEST(WordStops, PreviousAndNext) {
  // Previous: never position 1; from 0 or 1 it is 0.
  EXPECT_EQ(PreviousWordStart(" abc", 4), 0);
  EXPECT_EQ(PreviousWordStart("ab cd", 5), 3);
  EXPECT_EQ(PreviousWordStart("ab cd", 3), 0);
  // From 6, the start of "ef", the stop is the previous word "cd" at 3, not 6 itself.
  EXPECT_EQ(PreviousWordStart("ab cd ef", 6), 3);
  EXPECT_EQ(PreviousWordStart("ab cd", 1), 0);
  // Next: the character under the cursor is never the stop; none gives the length.
  EXPECT_EQ(NextWordStart("ab cd", 5, 0), 3);
  // From the start of "cd" no later word exists, so the length 5 is returned.
  EXPECT_EQ(NextWordStart("ab cd", 5, 3), 5);
  // From a leading blank at 0 the stop is the first letter at 2.
  EXPECT_EQ(NextWordStart("  ab", 4, 0), 2);
  EXPECT_EQ(NextWordStart("abcd", 4, 1), 4);
}

TEST(WordStops, CtrlLeftAndCtrlRightMoveTheCursor) {
  // Ctrl-Left from the end moves to 3, where X overwrites the c. Home and '\x06' then move from 0
  // to the next word start 3, where Y overwrites the X.
  MemoryConsole console(Keys()
                            .Press(key::CtrlLeft)
                            .Type("X")
                            .Press(key::Home)
                            .Press(Key('\x06'))
                            .Type("Y")
                            .Press(key::Enter));
  std::string text = "ab cd";
  EditField(console, {.row = 1, .column = 1, .width = 8, .colour = {14, 0}}, text);
  EXPECT_EQ(text, "ab Yd");
}

}  // namespace
}  // namespace cnf
