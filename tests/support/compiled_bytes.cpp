#include "support/compiled_bytes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "document/compiled_file.h"

std::vector<std::uint8_t> compiledBytesOfDocument() {
  numberAndMeasure();
  std::vector<std::uint8_t> bytes;
  EXPECT_EQ(writeCompiledImage(bytes), CompiledWrite::Written);
  return bytes;
}
