#pragma once

namespace cnf {

// What must still be done when the run ends abnormally (a deadly signal, the
// terminal lost, a leave forced while the terminal is too small): the room
// that owns the work registers it (the spooler: end lp's group), the room that
// sees the end does it (the terminal), and neither knows the other. Each
// action must be safe in a signal handler.
using AbnormalEndAction = void (*)();
// Registers action once, however often it is given; a few fit.
void AtAbnormalEnd(AbnormalEndAction action);
// Does every registered action. Safe in a signal handler.
void RunAbnormalEndActions();

}  // namespace cnf
