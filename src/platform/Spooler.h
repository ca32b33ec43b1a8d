#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace cnf {

// How long a print job may take before it is given up, and how long lp gets
// to end after SIGTERM before SIGKILL follows.
struct SpoolLimits {
  std::chrono::milliseconds timeLimit{60'000};
  std::chrono::milliseconds grace{2'000};
};

// The options that make CUPS' text filters print the page as laid out: no page
// margins of their own, 10 characters and 6 lines per inch, so a line of 79
// characters stays whole and 64 lines fill one Letter or A4 sheet.
// The page's margins and pitch as laid out; a text-only queue sends the printer
// code page 437 (its default is ASCII, and a page with any other character came
// out as nothing at all), which PostScript queues ignore.
inline constexpr std::string_view kSpoolerOptions[] = {
    "page-left=0", "page-right=0", "page-top=0",           "page-bottom=0",
    "cpi=10",      "lpi=6",        "PrinterEncoding=CP437"};

// Ends the print under way, if any: lp's process group is killed. Safe in a
// signal handler, for a program that ends (a hang-up, a signal) while lp runs:
// lp has a session of its own, so nothing else would end it.
void EndPrintingNow();

// Hands one page of CP437 text to the system's print spooler (lp, found
// through PATH, run without a shell, in a session of its own with no terminal),
// converted to UTF-8 on its standard input. While lp runs, cancelRequested is
// asked about every 50 ms; when it answers true, or the time limit passes, lp
// and everything it started are ended. Returns nothing once lp has taken the
// page, else the reason as one line of CP437 text: lp's own first message line,
// the cancellation or time-out, or what kept lp from starting.
std::optional<std::string> SpoolPage(std::string_view page,
                                     const std::function<bool()>& cancelRequested,
                                     SpoolLimits limits = {});

// The reasons SpoolPage gives when it ended lp itself.
inline constexpr std::string_view kSpoolCancelled = "Printing was cancelled with Esc.";
std::string SpoolTimedOut(std::chrono::milliseconds timeLimit);

}  // namespace cnf
