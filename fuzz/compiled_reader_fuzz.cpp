// libFuzzer target: arbitrary bytes as a compiled menu file, as `mmetool dump`,
// `check` and `decompile` meet them (see compiled_round_trip.h).
#include <cstdlib>

#include "compiled_round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!checkCompiledFile(data, size)) std::abort();
  return 0;
}
