#pragma once

#include <string_view>

#include "platform/Result.h"

// The terminal's line settings and the way back to them, for the adapter and
// for the signal handlers alike: what a handler needs is plain data prepared
// here beforehand, so it calls nothing but write() and tcsetattr().
namespace cnf::tty {

// Keeps the settings of the terminal on standard input as they were found.
Result<> SaveFound();
// Every byte as typed: no flow control (Ctrl-S, Ctrl-Q), no signals (Ctrl-C,
// Ctrl-Z), no literal-next (Ctrl-V), no CR/NL translation, all eight bits;
// output exactly as written. dropTyped: keys typed before are dropped.
void EnterRaw(bool dropTyped);
// The settings as found, nothing written.
void LineMode();

// The bytes that put the screen back (modes as found, the normal screen);
// no signal sees them half copied.
void SetRestoreBytes(std::string_view bytes);
// While armed, PutBack puts the terminal back, once.
void Arm(bool armed);
// Line mode first (once the normal screen is seen, the terminal is whole),
// then the restore bytes. Safe in a signal handler.
void PutBack();

}  // namespace cnf::tty
