#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <utility>

namespace cnf {

// A mouse report: the button as the terminal numbers it (0 left, 1 middle, 2
// right, 3 a release of unknown button; plus 4 Shift, 8 Alt, 16 Ctrl, 32
// motion, 64 the wheel), the cell, and whether it is a press.
struct MouseEvent {
  int button = 0;
  int column = 0;
  int row = 0;
  bool press = false;
  // The left button going down, whatever modifier is held.
  bool LeftPress() const { return press && (button & ~(4 | 8 | 16)) == 0; }
  bool operator==(const MouseEvent&) const = default;
};

// A key as the program reads it: what it is, its PC code and its text. An
// ordinary key is a character of code page 437; a function or cursor key is
// the PC keyboard's extended code (F1 is 59, Up is 72, console/Keys.h names
// them). The screens' shared LastKey text is made from a key by PcText().
class Key {
 public:
  enum class Kind : std::uint8_t {
    kNone,       // no key: none waiting, or bytes that make none yet
    kCharacter,  // an ordinary key: its character
    kExtended,   // a PC extended key: its code
    kRefused,    // a key the program has no use for: refused with one bell
    kPaste,      // pasted text, typed into a field as one key
    kReport,     // a terminal's answer to a query; never reaches a screen
    kMouse,      // a mouse report
  };

  Key() = default;
  explicit Key(char character)
      : kind_(Kind::kCharacter), code_(static_cast<unsigned char>(character)) {}
  static Key Extended(int code) { return Key(Kind::kExtended, code); }
  // An unknown sequence, a character outside code page 437.
  static Key Refused() { return Key(Kind::kRefused, 0); }
  // text in code page 437: line ends as 13, byte 0 for a character the code
  // page lacks.
  static Key Paste(std::string text) { return Key(Kind::kPaste, 0, std::move(text)); }
  // body: the sequence's parameter, intermediate and final bytes ("?2004;1$y").
  static Key Report(std::string body) { return Key(Kind::kReport, 0, std::move(body)); }
  static Key Mouse(const MouseEvent& event);

  Kind What() const { return kind_; }
  bool Empty() const { return kind_ == Kind::kNone; }
  bool IsCharacter() const { return kind_ == Kind::kCharacter; }
  bool IsExtended() const { return kind_ == Kind::kExtended; }
  bool IsRefused() const { return kind_ == Kind::kRefused; }
  bool IsPaste() const { return kind_ == Kind::kPaste; }
  bool IsReport() const { return kind_ == Kind::kReport; }
  bool IsMouse() const { return kind_ == Kind::kMouse; }

  // The character's code page 437 byte, or the extended key's code; 0 for the rest.
  int Code() const { return code_; }
  char Character() const { return static_cast<char>(code_); }
  // The pasted text, or the report's body.
  const std::string& Text() const { return text_; }
  const MouseEvent& Event() const { return mouse_; }

  // The key's text on the PC: its character, or a zero byte and the extended
  // code; empty for a key the PC has no text for (a paste, a report, a mouse
  // report, no key).
  std::string PcText() const;

  bool operator==(const Key&) const = default;

 private:
  Key(Kind kind, int code, std::string text = {})
      : kind_(kind), code_(code), text_(std::move(text)) {}

  Kind kind_ = Kind::kNone;
  int code_ = 0;
  std::string text_;
  MouseEvent mouse_;
};

// A key by its name where it has one ("F1", "Up", "'a'", "Paste(\"ab\")"), as
// test failures print it.
std::string KeyName(const Key& key);
void PrintTo(const Key& key, std::ostream* os);

}  // namespace cnf
