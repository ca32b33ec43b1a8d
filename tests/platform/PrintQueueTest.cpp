/*
 * Tests how a print queue's description becomes lp options and how the queue child's report line
 * is read into a PrintQueue. LayoutOptions is checked on several paper sizes and queue kinds;
 * ParseQueueReport is checked on well-formed, short, negative, overlong and unknown reports.
 */
#include "platform/PrintQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cnf {
namespace {

using Kind = PrintQueue::Kind;

// Joins with single spaces and none at either end, as the expected strings are written; an empty
// list gives "".
std::string Joined(const std::vector<std::string>& options) {
  std::string text;
  for (const std::string& option : options) text += (text.empty() ? "" : " ") + option;
  return text;
}

// A page queue of the given size in points with the same unprintable edge on all four sides.
PrintQueue Pages(double width, double length, double edge = 12) {
  return {Kind::kPages, width, length, edge, edge, edge, edge};
}

// Text queues, unknown queues, no scheduler and unusable paper all get zero margins at the nominal
// pitch.
constexpr const char* kTextLayout =
    "page-left=0 page-right=0 page-top=0 page-bottom=0 cpi=10 lpi=6 PrinterEncoding=CP437";

// 80 columns and 64 lines centred on the paper, at least 0.2 in (14.4 points)
// and the printer's own margin from each edge; the pitch grows where the
// nominal 10 cpi and 6 lpi leave less.
TEST(LayoutOptions, CentresThePageInsideWhatThePrinterCanPrint) {
  // Letter traced: 80 columns at 10 cpi take 576 of 612 points, leaving 18 per side; 64 lines at 6
  // lpi take 768 of 792, only 12 per side, so top and bottom rise to the 14.4 minimum (shown as
  // 15) and 64 lines over 762 points give 6.05 lpi.
  const struct {
    const char* name;
    PrintQueue queue;
    const char* options;
  } cases[] = {
      {"Letter: 0.25 in either side at 10 cpi; 6 lpi would leave 0.17 in", Pages(612, 792),
       "page-left=18 page-right=18 page-top=15 page-bottom=15 cpi=10 lpi=6.05 "
       "PrinterEncoding=CP437"},
      {"A4 as CUPS gives it: 10 cpi would leave 0.13 in, 6 lpi leaves room", Pages(594.99, 842.05),
       "page-left=15 page-right=15 page-top=37 page-bottom=37 cpi=10.2 lpi=6 "
       "PrinterEncoding=CP437"},
      {"a printer that cannot print the outer half inch", Pages(612, 792, 36),
       "page-left=36 page-right=36 page-top=36 page-bottom=36 cpi=10.67 lpi=6.4 "
       "PrinterEncoding=CP437"},
      {"one wide edge keeps both sides alike",
       {Kind::kPages, 612, 792, 30, 0, 0, 0},
       "page-left=30 page-right=30 page-top=15 page-bottom=15 cpi=10.44 lpi=6.05 "
       "PrinterEncoding=CP437"},
      {"paper unknown: what Letter and A4 share",
       {Kind::kPages},
       "page-left=15 page-right=15 page-top=15 page-bottom=15 cpi=10.2 lpi=6.05 "
       "PrinterEncoding=CP437"},
      {"Legal, long enough for 6 lpi", Pages(612, 1008),
       "page-left=18 page-right=18 page-top=120 page-bottom=120 cpi=10 lpi=6 "
       "PrinterEncoding=CP437"},
      {"a paper too small to hold anything: laid out as text", Pages(20, 20), kTextLayout},
      {"text-only: margins are columns there, so none", {Kind::kText}, kTextLayout},
      {"CUPS said nothing", {Kind::kUnknown}, kTextLayout},
      {"no scheduler", {Kind::kNoScheduler}, kTextLayout},
  };
  for (const auto& c : cases) EXPECT_EQ(Joined(LayoutOptions(c.queue)), c.options) << c.name;
}

TEST(ParseQueueReport, ReadsTheChildsLine) {
  // Sizes and margins arrive in hundredths of a millimetre: 21590 is 215.9 mm, 8.5 in, 612 points,
  // and 423 is about 11.99 points.
  const struct {
    const char* report;
    Kind kind;
    double width, length, left, top;
  } cases[] = {
      {"pages 21590 27940 423 423 423 423\n", Kind::kPages, 612, 792, 11.99, 11.99},
      {"pages 20990 29704 0 0 635 635", Kind::kPages, 594.99, 842.01, 0, 18},
      {"pages\n", Kind::kPages, 0, 0, 0, 0},
      {"pages 21590 27940 423", Kind::kPages, 0, 0, 0, 0},
      {"pages 21590 27940 423 423 423 -1", Kind::kPages, 0, 0, 0, 0},
      {"pages 21590 27940 423 423 423 423 9", Kind::kPages, 0, 0, 0, 0},
      {"text\n", Kind::kText, 0, 0, 0, 0},
      {"no-scheduler\n", Kind::kNoScheduler, 0, 0, 0, 0},
      {"unknown: no destination\n", Kind::kUnknown, 0, 0, 0, 0},
      {"text and more", Kind::kUnknown, 0, 0, 0, 0},
      {"", Kind::kUnknown, 0, 0, 0, 0},
  };
  // A short, negative or overlong number list keeps the kind pages but zero size and margins; a
  // report with trailing words or no known word is kUnknown.
  for (const auto& c : cases) {
    const PrintQueue queue = ParseQueueReport(c.report);
    EXPECT_EQ(queue.kind, c.kind) << c.report;
    // Converting to points gives fractions, so values are compared to within 0.01.
    EXPECT_NEAR(queue.width, c.width, 0.01) << c.report;
    EXPECT_NEAR(queue.length, c.length, 0.01) << c.report;
    EXPECT_NEAR(queue.left, c.left, 0.01) << c.report;
    EXPECT_NEAR(queue.top, c.top, 0.01) << c.report;
  }
}

}  // namespace
}  // namespace cnf
