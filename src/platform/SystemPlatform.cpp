/*
 * Serves a real run: Print asks CUPS about the queue and then hands the page to lp, both under one
 * cancel check; Today formats the local date; StartInvoicing hands the terminal back and replaces
 * this process with QX.
 */
#include "platform/SystemPlatform.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/ProgramStart.h"
#include "platform/Spooler.h"

namespace cnf {

inline constexpr std::string_view kInvoicingProgram = "QX";

Result<> SystemPlatform::Print(std::string_view page,
                               const std::function<bool()>& cancelRequested) {
  // CUPS is asked first how the queue takes text, so the page can be laid out for it.
  const Result<PrintQueue> queue = AskPrintQueue(cancelRequested);
  // A cancel or time-out while asking stops here, before lp is started.
  if (!queue) return queue.failure();
  return SpoolPage(page, *queue, cancelRequested);
}

std::string SystemPlatform::Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%m-%d-%Y", &local);
  return text;
}

void SystemPlatform::StartInvoicing(std::string_view settingsState) {
  if (beforeStart_) beforeStart_();
  // Buffered stdio output is lost when exec replaces the process, so it is written out first.
  std::fflush(nullptr);
  const Failure failure = StartProgram(kInvoicingProgram);
  std::fprintf(stderr, "cnf-qx21: cannot start %s (%.*s)\n", failure.message.c_str(),
               static_cast<int>(settingsState.size()), settingsState.data());
  // 127 or 126 as StartFailureStatus decides; _Exit runs no exit handlers.
  std::_Exit(StartFailureStatus(failure.systemError));
}

}  // namespace cnf
