#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cnf {

// What CUPS says of the queue lp prints on when given no -d: the one LPDEST
// names, else PRINTER, else the user's or the system's default destination.
struct PrintQueue {
  enum class Kind {
    kUnknown,      // CUPS could not be asked, or named no destination
    kNoScheduler,  // no CUPS scheduler answers
    kText,         // a text-only queue: lines go to the printer as characters
    kPages,        // the queue lays text out on pages (PostScript, PDF, raster)
  };
  Kind kind = Kind::kUnknown;
  // kPages: the default paper and the margins the printer cannot print on, in
  // points; a paper of 0 x 0 when CUPS did not say.
  double width = 0, length = 0;
  double left = 0, right = 0, top = 0, bottom = 0;
};

// The lp options (without "-o") that lay the page of 80 columns and 64 lines
// out on the queue. A page queue gets it centred on its paper, at least 0.2 in
// and the printer's own margin from every edge, at 10 characters and 6 lines
// per inch, or as little closer as it takes to fit. A text-only queue takes
// margins as columns and lines: none there, so column 1 is the printer's
// first column. A queue CUPS said nothing of is laid out as a text-only one.
// A text-only queue also gets code page 437 for the characters beyond ASCII
// (its default, ASCII, printed nothing at all for such a page); page queues
// ignore that option.
std::vector<std::string> LayoutOptions(const PrintQueue& queue);

// The one line ReportPrintQueue writes, read back; Kind::kUnknown when it is
// not such a line.
PrintQueue ParseQueueReport(std::string_view report);

// In a child process of its own: asks CUPS through its client library, loaded
// only now so that the program's start does not pay for it, writes the report
// line on fd and ends the process.
[[noreturn]] void ReportPrintQueue(int fd);

// What the screen shows when lp failed because nothing answers for CUPS.
inline constexpr std::string_view kNoScheduler =
    "The print service is not running: no CUPS scheduler answers.";

}  // namespace cnf
