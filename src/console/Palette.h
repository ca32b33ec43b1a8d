#pragma once

#include <cstdint>

namespace cnf {

// A PC text colour: foreground 0-15 on background 0-7, optionally blinking.
struct Colour {
  int foreground;
  int background;
  bool blink = false;

  // The cell attribute byte: background * 16 + foreground, plus 128 for blink.
  constexpr std::uint8_t Attribute() const {
    return static_cast<std::uint8_t>((blink ? 0x80 : 0) | ((background & 7) << 4) |
                                     (foreground & 15));
  }
  bool operator==(const Colour&) const = default;
};

// The colours of the screens by role: a role says why a cell has its colour,
// so several roles may share one value.
namespace colour {

// The blue every screen is cleared to before its frames are drawn.
inline constexpr Colour kScreen{15, 1};
// The light-blue border colour of the menus and the sales-tax screens.
inline constexpr int kMenuBorder = 9;
// Frames, and text printed at the cursor once the footer is drawn.
inline constexpr Colour kFrame{15, 0};
// A screen's title.
inline constexpr Colour kTitle{15, 0};
// The lettered options of the paper, envelope and sales-tax screens.
inline constexpr Colour kOption{15, 0};
// A question that waits for a key or a field, and the answer echoed after it.
inline constexpr Colour kPrompt{15, 0};
// A question asked in the yellow of the explanation around it.
inline constexpr Colour kQuestion{14, 0};
// Running text that explains a screen, warns, or says what its letters choose.
inline constexpr Colour kExplanation{14, 0};
// The name before a field, and the selection lines of the printed-output menu.
inline constexpr Colour kLabel{14, 0};
// The grey lines of the main menu and the labels of the sales categories.
inline constexpr Colour kMenuLine{7, 0};
// A setting's value shown in its field while the field is closed.
inline constexpr Colour kValue{15, 0};
// The field open for editing.
inline constexpr Colour kField{14, 0};
// A field open for editing in the white of the values (text lines, number answers).
inline constexpr Colour kPlainField{15, 0};
// A hint about the open field, on the blue of the screen.
inline constexpr Colour kHint{7, 1};
// The key-help footer: the rule across row 24 and the keys on row 25.
inline constexpr Colour kFooterRule{7, 1};
inline constexpr Colour kFooterKeys{7, 0};
// Red frames that draw the eye: the prompt box, the main title, notices, the replace band.
inline constexpr Colour kAlertFrame{15, 4};
// The text of a notice inside a red frame.
inline constexpr Colour kNotice{15, 0};
// The grey strip inside the prompt box, on either side of the prompt.
inline constexpr Colour kPromptStrip{15, 7};
// The band behind the main menu's title.
inline constexpr Colour kTitleBand{9, 7};
// The notice that blinks while the settings are saved.
inline constexpr Colour kSavingNotice{15, 0, true};
// The panel of printed-heading samples.
inline constexpr Colour kSamplePanel{0, 7};

}  // namespace colour
}  // namespace cnf
