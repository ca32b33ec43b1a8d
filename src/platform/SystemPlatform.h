#pragma once

#include <functional>

#include "platform/Platform.h"

namespace cnf {

// The platform of a real run: the print spooler, the local clock and exec.
class SystemPlatform : public Platform {
 public:
  // beforeStart puts the terminal back before another program takes it over.
  explicit SystemPlatform(std::function<void()> beforeStart)
      : beforeStart_(std::move(beforeStart)) {}

  Result<> Print(std::string_view page, const std::function<bool()>& cancelRequested) override;
  std::string Today() override;
  [[noreturn]] void StartInvoicing(std::string_view settingsState) override;

 private:
  std::function<void()> beforeStart_;
};

}  // namespace cnf
