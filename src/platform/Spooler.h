#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/PrintQueue.h"

namespace cnf {

// How long a print job may take before it is given up, and how long lp gets
// to end after SIGTERM before SIGKILL follows.
struct SpoolLimits {
  std::chrono::milliseconds timeLimit{60'000};
  std::chrono::milliseconds grace{2'000};
};

// Ends the print under way, if any: lp's process group is killed. Safe in a
// signal handler, for a program that ends (a hang-up, a signal) while lp runs:
// lp has a session of its own, so nothing else would end it.
void EndPrintingNow();

// Asks CUPS about the queue lp will print on (PrintQueue.h), in a child process
// of its own that is cancelled and timed as lp is. Returns nothing when the
// print goes on, queue holding what CUPS said (Kind::kUnknown when it said
// nothing), else the reason: the cancellation or the time-out.
std::optional<std::string> AskPrintQueue(PrintQueue& queue,
                                         const std::function<bool()>& cancelRequested,
                                         SpoolLimits limits = {});

// Hands one page of CP437 text to the system's print spooler (lp, found
// through PATH, run without a shell, in a session of its own with no terminal),
// converted to UTF-8 on its standard input, with the options that lay it out
// for the queue. While lp runs, cancelRequested is
// asked about every 50 ms; when it answers true, or the time limit passes, lp
// and everything it started are ended. Returns nothing once lp has taken the
// page, else the reason as one line of CP437 text: lp's own first message line
// (or, when no CUPS scheduler answered, that), the cancellation or time-out,
// or what kept lp from starting.
std::optional<std::string> SpoolPage(std::string_view page, const PrintQueue& queue,
                                     const std::function<bool()>& cancelRequested,
                                     SpoolLimits limits = {});

// The reasons given when the print was ended here.
inline constexpr std::string_view kSpoolCancelled = "Printing was cancelled with Esc.";
std::string SpoolTimedOut(std::chrono::milliseconds timeLimit);
std::string QueueTimedOut(std::chrono::milliseconds timeLimit);

}  // namespace cnf
