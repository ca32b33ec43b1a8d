#include "console/FieldEditor.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "console/Keys.h"

namespace cnf {
namespace {

constexpr char kCtrlA = 1, kCtrlC = 3, kCtrlD = 4, kCtrlE = 5, kCtrlF = 6, kCtrlG = 7, kCtrlQ = 17,
               kCtrlR = 18, kCtrlS = 19, kCtrlV = 22, kCtrlX = 24, kCtrlY = 25, kDel = 127;

// What a key does in a field.
enum class Edit : std::uint8_t {
  kRefuse,  // the bell
  kLeft,
  kRight,
  kHome,
  kEnd,
  kWordLeft,
  kWordRight,
  kDeleteUnder,
  kBackspace,
  kEraseToEnd,
  kToggleInsert,
  kLeave,  // ends the field as the key the binding leaves as
};

// The field's keys: an extended key by its code, a control character by
// itself. Ctrl-Q before a key may give it another meaning (WordStar's
// Ctrl-Q S, Ctrl-Q D, Ctrl-Q Y). A key that leaves ends the field as itself,
// or as the extended key it stands for; an extended key not listed leaves as
// itself; a control character not listed is refused.
struct Binding {
  bool extended;
  int code;
  Edit edit;
  Edit afterCtrlQ;
  int leavesAs = 0;  // the extended code of the key it stands for, when it leaves
};

constexpr Binding kBindings[] = {
    {true, key::kDeleteCode, Edit::kDeleteUnder, Edit::kDeleteUnder},
    {true, key::kLeftCode, Edit::kLeft, Edit::kLeft},
    {true, key::kRightCode, Edit::kRight, Edit::kRight},
    {true, key::kHomeCode, Edit::kHome, Edit::kHome},
    {true, key::kEndCode, Edit::kEnd, Edit::kEnd},
    {true, key::kCtrlLeftCode, Edit::kWordLeft, Edit::kWordLeft},
    {true, key::kCtrlRightCode, Edit::kWordRight, Edit::kWordRight},
    {true, key::kCtrlEndCode, Edit::kEraseToEnd, Edit::kEraseToEnd},
    {true, key::kInsertCode, Edit::kToggleInsert, Edit::kToggleInsert},
    {false, key::kBackspace, Edit::kBackspace, Edit::kBackspace},
    {false, kDel, Edit::kBackspace, Edit::kBackspace},
    {false, kCtrlG, Edit::kDeleteUnder, Edit::kDeleteUnder},
    {false, kCtrlS, Edit::kLeft, Edit::kHome},
    {false, kCtrlD, Edit::kRight, Edit::kEnd},
    {false, kCtrlA, Edit::kWordLeft, Edit::kWordLeft},
    {false, kCtrlF, Edit::kWordRight, Edit::kWordRight},
    {false, kCtrlY, Edit::kRefuse, Edit::kEraseToEnd},
    {false, kCtrlV, Edit::kToggleInsert, Edit::kToggleInsert},
    {false, key::kEnter, Edit::kLeave, Edit::kLeave},
    {false, key::kEsc, Edit::kLeave, Edit::kLeave},
    {false, kCtrlE, Edit::kLeave, Edit::kLeave, key::kUpCode},
    {false, kCtrlX, Edit::kLeave, Edit::kLeave, key::kDownCode},
    {false, kCtrlR, Edit::kLeave, Edit::kLeave, key::kPgUpCode},
    {false, kCtrlC, Edit::kLeave, Edit::kLeave, key::kPgDnCode},
};

// What the key does, after Ctrl-Q when prefixed; leavesAs receives the key a
// kLeave ends the field as.
Edit Lookup(const Key& key, bool prefixed, Key& leavesAs) {
  leavesAs = key;
  for (const Binding& binding : kBindings) {
    if (binding.extended == key.IsExtended() && binding.code == key.Code()) {
      if (binding.leavesAs != 0) leavesAs = Key::Extended(binding.leavesAs);
      return prefixed ? binding.afterCtrlQ : binding.edit;
    }
  }
  return key.IsExtended() ? Edit::kLeave : Edit::kRefuse;
}

CursorShape ShapeFor(bool insert) { return insert ? CursorShape::Block : CursorShape::Underline; }

// What a field shows beyond its text.
constexpr char kFill = '-';

// The editing state of one call.
class OpenField {
 public:
  OpenField(Console& console, std::string& buffer, int& length, int mask, std::uint8_t attribute)
      : console_(console),
        buffer_(buffer),
        length_(length),
        mask_(mask),
        attribute_(attribute),
        row_(console.CursorState().row),
        column_(console.CursorState().column),
        width_(static_cast<int>(buffer.size())),
        index_(length) {}

  void Draw() {
    std::string cells = buffer_.substr(0, static_cast<std::size_t>(length_));
    cells.append(static_cast<std::size_t>(width_ - length_), kFill);
    console_.WriteCells(row_, column_, attribute_, cells);
  }

  void PlaceCursor() { console_.MoveCursor(row_, std::min(column_ + index_, kColumns)); }

  void Reject() { console_.Bell(); }

  // What became of a character offered to the field.
  enum class Typed : std::uint8_t { Stored, Dropped, Refused, AtEnd };

  Typed Store(unsigned char ch) {
    if (index_ == width_) return Typed::AtEnd;
    if (mask_ == 0) return Typed::Dropped;
    if (!MayBeTyped(mask_, ch)) return Typed::Refused;
    if (console_.InsertState()) {
      if (length_ == width_) return Typed::Dropped;
      std::copy_backward(buffer_.begin() + index_, buffer_.begin() + length_,
                         buffer_.begin() + length_ + 1);
      ++length_;
    } else if (index_ == length_) {
      ++length_;
    }
    buffer_[static_cast<std::size_t>(index_++)] = static_cast<char>(ch);
    return Typed::Stored;
  }

  // The sound for what could not be typed: the bell at the end, or the refusal.
  void Signal(Typed typed) {
    if (typed == Typed::AtEnd) console_.Bell();
    if (typed == Typed::Refused) Reject();
  }

  void Type(unsigned char ch) {
    const Typed typed = Store(ch);
    if (typed == Typed::Stored) {
      Draw();
      PlaceCursor();
    }
    Signal(typed);
  }

  // Pasted text is typed as the field's rules allow, a line end as a blank
  // (none at the end); one sound at most for all that could not be typed.
  void TypePasted(std::string_view text) {
    while (!text.empty() && text.back() == key::kEnter) text.remove_suffix(1);
    Typed worst = Typed::Stored;
    bool stored = false;
    for (char c : text) {
      const auto ch = static_cast<unsigned char>(c == key::kEnter || c == '\t' ? ' ' : c);
      const Typed typed = Store(ch);
      stored = stored || typed == Typed::Stored;
      if (typed == Typed::AtEnd || (typed == Typed::Refused && worst != Typed::AtEnd)) {
        worst = typed;
      }
      if (typed == Typed::AtEnd) break;
    }
    if (stored) Draw();
    PlaceCursor();
    Signal(worst);
  }

  void Backspace() {
    if (index_ == 0) return Reject();
    --index_;
    Delete();
  }

  void Delete() {
    if (index_ < length_) {
      std::copy(buffer_.begin() + index_ + 1, buffer_.begin() + length_, buffer_.begin() + index_);
      buffer_[static_cast<std::size_t>(--length_)] = ' ';
      Draw();
    }
    PlaceCursor();
  }

  void EraseToEnd() {
    std::fill(buffer_.begin() + index_, buffer_.begin() + length_, ' ');
    length_ = index_;
    Draw();
    PlaceCursor();
  }

  void MoveTo(int index) {
    index_ = std::clamp(index, 0, length_);
    PlaceCursor();
  }

  // The field's cells, where a click places the cursor.
  ClickTarget Cells() const {
    return {row_, column_, std::min(column_ + width_ - 1, kColumns), Key{}};
  }
  // A click in the field: the cursor to that cell, or to the end of the text.
  void ClickAt(int column) { MoveTo(column - column_); }

  void ToggleInsert() {
    console_.ToggleInsert();
    console_.SetCursorShape(ShapeFor(console_.InsertState()));
  }

  int index() const { return index_; }
  int length() const { return length_; }
  bool Full() const { return length_ == width_; }

 private:
  Console& console_;
  std::string& buffer_;
  int& length_;
  int mask_;
  std::uint8_t attribute_;
  int row_;
  int column_;
  int width_;
  int index_;
};

}  // namespace

int PreviousWordStart(const std::string& buffer, int index) {
  // Position 1 is never a stop: a word there follows a lone leading blank, and
  // Ctrl-Left goes past that blank to the field's start (0) instead.
  for (int p = index - 1; p >= 2; --p) {
    if (buffer[static_cast<std::size_t>(p)] != ' ' &&
        buffer[static_cast<std::size_t>(p - 1)] == ' ') {
      return p;
    }
  }
  return 0;
}

int NextWordStart(const std::string& buffer, int length, int index) {
  for (int p = index + 1; p < length; ++p) {
    if (buffer[static_cast<std::size_t>(p)] != ' ' &&
        buffer[static_cast<std::size_t>(p - 1)] == ' ') {
      return p;
    }
  }
  return length;
}

namespace {

// Where a cursor move takes the cursor from index in a text of length.
int MoveTarget(Edit move, const std::string& buffer, int index, int length) {
  switch (move) {
    case Edit::kLeft:
      return index - 1;
    case Edit::kRight:
      return index + 1;
    case Edit::kHome:
      return 0;
    case Edit::kEnd:
      return length;
    case Edit::kWordLeft:
      return PreviousWordStart(buffer, index);
    default:
      return NextWordStart(buffer, length, index);
  }
}

// The editor itself: edits buffer (its size is the field's width) in place,
// starting at the cursor position; length is in and out. Returns the key
// that ended the field.
Key LineEditor(Console& console, std::string& buffer, int& length, int mask, bool fillRequired,
               std::uint8_t attribute) {
  const CursorShape savedShape = console.GetCursorShape();
  const bool wasVisible = console.CursorState().visible;
  if (buffer.empty()) return {};
  OpenField field(console, buffer, length, mask, attribute);
  field.Draw();
  field.PlaceCursor();
  // The cursor shows where typing goes, and its shape tells insert from overwrite.
  console.ShowCursor();
  console.SetCursorShape(ShapeFor(console.InsertState()));

  auto leave = [&] {
    if (fillRequired && !field.Full()) {
      field.Reject();
      return false;
    }
    console.SetCursorShape(savedShape);
    if (!wasVisible) console.HideCursor();
    return true;
  };

  // Clicks in the field and on the screen's keys (the footer's F1 and F10).
  const ClickTarget cells[] = {field.Cells()};
  const std::vector<ClickTarget> clicks = console.WithScreenTargets(cells);

  for (;;) {
    Key key = console.ReadKey(clicks);
    bool prefix = false;
    while (key == Key(kCtrlQ)) {
      prefix = true;
      key = console.ReadKey(clicks);
    }
    if (key.Empty()) continue;
    if (key.IsMouse()) {
      field.ClickAt(key.Event().column);
      continue;
    }
    if (key.IsRefused()) {
      field.Reject();
      continue;
    }
    if (key.IsPaste()) {
      field.TypePasted(key.Text());
      continue;
    }

    if (key.IsCharacter() && key.Code() >= 32 && key.Code() != kDel) {
      field.Type(static_cast<unsigned char>(key.Code()));
      continue;
    }
    Key leavesAs;
    const Edit edit = Lookup(key, prefix, leavesAs);
    switch (edit) {
      case Edit::kRefuse:
        field.Reject();
        break;
      case Edit::kLeft:
      case Edit::kRight:
      case Edit::kHome:
      case Edit::kEnd:
      case Edit::kWordLeft:
      case Edit::kWordRight:
        field.MoveTo(MoveTarget(edit, buffer, field.index(), field.length()));
        break;
      case Edit::kDeleteUnder:
        field.Delete();
        break;
      case Edit::kBackspace:
        field.Backspace();
        break;
      case Edit::kEraseToEnd:
        field.EraseToEnd();
        break;
      case Edit::kToggleInsert:
        field.ToggleInsert();
        break;
      case Edit::kLeave:
        if (leave()) return leavesAs;
        break;
    }
  }
}

}  // namespace

Key EditField(Console& console, const Field& field, std::string& text) {
  const auto size = static_cast<std::size_t>(std::max(field.width, 0));
  std::string buffer = (text + std::string(size, ' ')).substr(0, size);
  int length = static_cast<int>(std::min(text.size(), size));
  console.MoveCursor(field.row, field.column);
  const Key ended = LineEditor(console, buffer, length, field.characters, field.fillRequired,
                               field.colour.Attribute());
  text = buffer.substr(0, static_cast<std::size_t>(length));
  return ended;
}

}  // namespace cnf
