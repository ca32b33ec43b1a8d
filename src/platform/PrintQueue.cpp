#include "platform/PrintQueue.h"

#include <cups/cups.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace cnf {
namespace {

// The page as SettingsListingPage lays it out.
constexpr int kColumns = 80;
constexpr int kLines = 64;
constexpr double kCharactersPerInch = 10;
constexpr double kLinesPerInch = 6;

constexpr double kPointsPerInch = 72;
// Most printers cannot print the outermost 0.15 to 0.25 in of a sheet.
constexpr double kLeastMargin = 0.2 * kPointsPerInch;
// The paper when CUPS does not say: the part Letter and A4 share.
constexpr double kA4Width = 595;
constexpr double kLetterLength = 11 * kPointsPerInch;

constexpr std::string_view kPagesWord = "pages";
constexpr std::string_view kTextWord = "text";
constexpr std::string_view kNoSchedulerWord = "no-scheduler";

// One direction of the page: its margin on both sides in whole points (as
// CUPS' text filter reads them) and the pitch that fits the cells between.
struct Fit {
  int margin;
  double pitch;
};

// Cells at the nominal pitch centred on extent, kept at least `least` from
// both edges; where that leaves too little room the pitch grows, in steps of
// a hundredth rounded up, so that all the cells still fit.
std::optional<Fit> FitCells(int cells, double perInch, double extent, double least) {
  const double centred = (extent - cells * kPointsPerInch / perInch) / 2;
  const double margin = std::max(std::ceil(least - 1e-6), std::floor(centred + 1e-6));
  const double room = extent - 2 * margin;
  if (room <= 0) return std::nullopt;
  const double needed = std::ceil(cells * kPointsPerInch / room * 100 - 1e-6) / 100;
  return Fit{static_cast<int>(margin), std::max(perInch, needed)};
}

// "10", "10.2", "6.05": hundredths as the filter reads them. Integers only,
// so that formatting doubles does not bring the maths library in.
std::string Decimal(double value) {
  const auto hundredths = static_cast<long>(value * 100 + 0.5);
  std::string out = std::to_string(hundredths / 100);
  if (const long fraction = hundredths % 100; fraction != 0) {
    out += '.' + std::to_string(fraction / 10);
    if (fraction % 10 != 0) out += std::to_string(fraction % 10);
  }
  return out;
}

// The options for margins across and down, the same on both sides, at these pitches.
std::vector<std::string> Layout(int across, int down, double cpi, double lpi) {
  return {"page-left=" + std::to_string(across),
          "page-right=" + std::to_string(across),
          "page-top=" + std::to_string(down),
          "page-bottom=" + std::to_string(down),
          "cpi=" + Decimal(cpi),
          "lpi=" + Decimal(lpi),
          "PrinterEncoding=CP437"};
}

// No margins, the nominal pitches: column 1 is the printer's first column.
std::vector<std::string> TextLayout() { return Layout(0, 0, kCharactersPerInch, kLinesPerInch); }

// Hundredths of a millimetre, as CUPS gives sizes, in points.
double Points(long hundredths) { return static_cast<double>(hundredths) * kPointsPerInch / 2540; }

template <typename Function>
Function* Find(void* library, const char* name) {
  return reinterpret_cast<Function*>(::dlsym(library, name));
}

// The report line: what the queue lp prints on takes, and its paper.
std::string AskCups() {
  void* cups = ::dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
  if (cups == nullptr) return "unknown: no libcups";
  const auto server = Find<decltype(cupsServer)>(cups, "cupsServer");
  const auto port = Find<decltype(ippPort)>(cups, "ippPort");
  const auto encryption = Find<decltype(cupsEncryption)>(cups, "cupsEncryption");
  const auto connect = Find<decltype(httpConnect2)>(cups, "httpConnect2");
  const auto namedDest = Find<decltype(cupsGetNamedDest)>(cups, "cupsGetNamedDest");
  const auto lastError = Find<decltype(cupsLastError)>(cups, "cupsLastError");
  const auto destInfo = Find<decltype(cupsCopyDestInfo)>(cups, "cupsCopyDestInfo");
  const auto supported = Find<decltype(cupsCheckDestSupported)>(cups, "cupsCheckDestSupported");
  const auto media = Find<decltype(cupsGetDestMediaDefault)>(cups, "cupsGetDestMediaDefault");
  if (!server || !port || !encryption || !connect || !namedDest || !lastError || !destInfo ||
      !supported || !media) {
    return "unknown: an older libcups";
  }
  // The process ends right after: nothing here is freed.
  http_t* http = connect(server(), port(), nullptr, AF_UNSPEC, encryption(), 1, 10'000, nullptr);
  if (http == nullptr) return std::string(kNoSchedulerWord);
  // No name: the destination lp itself would choose.
  cups_dest_t* dest = namedDest(http, nullptr, nullptr);
  if (dest == nullptr) {
    return lastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE ? std::string(kNoSchedulerWord)
                                                               : "unknown: no destination";
  }
  cups_dinfo_t* info = destInfo(http, dest);
  if (info == nullptr) return "unknown: no information on the destination";
  // A queue that takes PDF or PostScript turns text into pages.
  if (!supported(http, dest, info, "document-format", "application/pdf") &&
      !supported(http, dest, info, "document-format", "application/postscript")) {
    return std::string(kTextWord);
  }
  cups_size_t size{};
  if (!media(http, dest, info, 0, &size)) return std::string(kPagesWord);
  std::string line(kPagesWord);
  for (int value : {size.width, size.length, size.left, size.right, size.top, size.bottom}) {
    line += ' ' + std::to_string(value);
  }
  return line;
}

}  // namespace

std::vector<std::string> LayoutOptions(const PrintQueue& queue) {
  if (queue.kind != PrintQueue::Kind::kPages) return TextLayout();
  const bool paperKnown = queue.width > 0 && queue.length > 0;
  const auto across = FitCells(kColumns, kCharactersPerInch, paperKnown ? queue.width : kA4Width,
                               std::max({kLeastMargin, queue.left, queue.right}));
  const auto down = FitCells(kLines, kLinesPerInch, paperKnown ? queue.length : kLetterLength,
                             std::max({kLeastMargin, queue.top, queue.bottom}));
  if (!across || !down) return TextLayout();
  return Layout(across->margin, down->margin, across->pitch, down->pitch);
}

PrintQueue ParseQueueReport(std::string_view report) {
  if (report.ends_with('\n')) report.remove_suffix(1);
  const std::string_view kind = report.substr(0, report.find(' '));
  PrintQueue queue;
  if (kind == kNoSchedulerWord && kind == report) queue.kind = PrintQueue::Kind::kNoScheduler;
  if (kind == kTextWord && kind == report) queue.kind = PrintQueue::Kind::kText;
  if (kind != kPagesWord) return queue;
  queue.kind = PrintQueue::Kind::kPages;
  long sizes[6];
  const char* at = report.data() + kind.size();
  const char* const end = report.data() + report.size();
  for (long& size : sizes) {
    if (at == end || *at != ' ') return queue;  // pages of a paper CUPS did not say
    const auto [next, error] = std::from_chars(at + 1, end, size);
    if (error != std::errc() || size < 0) return queue;
    at = next;
  }
  if (at != end) return queue;
  queue.width = Points(sizes[0]);
  queue.length = Points(sizes[1]);
  queue.left = Points(sizes[2]);
  queue.right = Points(sizes[3]);
  queue.top = Points(sizes[4]);
  queue.bottom = Points(sizes[5]);
  return queue;
}

void ReportPrintQueue(int fd) {
  const std::string report = AskCups() + "\n";
  [[maybe_unused]] const ssize_t written = ::write(fd, report.data(), report.size());
  ::_exit(0);
}

}  // namespace cnf
