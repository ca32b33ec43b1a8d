#pragma once

#include <string>
#include <vector>

#include "platform/Result.h"
#include "terminal/KeyDecoder.h"
#include "terminal/TerminalProfile.h"

namespace cnf {

// What the terminfo entry of a terminal type says, read once with ncurses'
// setupterm and then kept as plain values: the capabilities the renderer
// uses, the sequences of the keys, the size it gives (-1 where none).
struct TerminfoEntry {
  TerminalCapabilities caps;
  std::vector<KeyDecoder::Binding> keys;
  int height = -1;  // lines
  int width = -1;   // cols
};

// Fails when the type is unknown, or cannot place the cursor.
Result<TerminfoEntry> ReadTerminfo(const std::string& term);

}  // namespace cnf
