#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "platform/PrintQueue.h"
#include "platform/Result.h"

namespace cnf {

// Printing through the system's print spooler, lp, found through PATH. lp, and
// the child that asks CUPS about its queue first, run without a shell in a
// session of their own with no terminal. While either runs, cancelRequested is
// asked every 50 ms; when it answers true, or the time limit passes, the child
// and everything it started are ended.

// How long a print job may take before it is given up, and how long lp gets
// to end after SIGTERM before SIGKILL follows.
struct SpoolLimits {
  std::chrono::milliseconds timeLimit{60'000};
  std::chrono::milliseconds grace{2'000};
};

// Asks CUPS about the queue lp will print on (PrintQueue.h). When the print
// goes on, gives what CUPS said (Kind::kUnknown when it said nothing); fails
// with the cancellation or the time-out.
Result<PrintQueue> AskPrintQueue(const std::function<bool()>& cancelRequested,
                                 SpoolLimits limits = {});

// Hands one page of CP437 text to lp, converted to UTF-8 on its standard
// input, with the options that lay it out for the queue. Works once lp has
// taken the page; else fails with one line of CP437 text: lp's own first
// message line (or, when no CUPS scheduler answered, that), the cancellation
// or time-out, or what kept lp from starting.
Result<> SpoolPage(std::string_view page, const PrintQueue& queue,
                   const std::function<bool()>& cancelRequested, SpoolLimits limits = {});

// The reasons given when the print was ended here.
inline constexpr std::string_view kSpoolCancelled = "Printing was cancelled with Esc.";
std::string SpoolTimedOut(std::chrono::milliseconds timeLimit);
std::string QueueTimedOut(std::chrono::milliseconds timeLimit);

}  // namespace cnf
