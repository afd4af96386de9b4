// libFuzzer target: arbitrary bytes as a menu data text file.
#include <cstdlib>

#include "text_file_round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!roundTripTextFile(data, size)) std::abort();
  return 0;
}
