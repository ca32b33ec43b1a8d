// libFuzzer entry: any bytes as a settings file must survive a round trip.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "SettingsRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string broken =
      cnf::fuzz::CheckSettingsRoundTrip({reinterpret_cast<const char*>(data), size});
  if (!broken.empty()) {
    std::fprintf(stderr, "settings round trip: %s\n", broken.c_str());
    std::abort();
  }
  return 0;
}
