#include "support/compiled_bytes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "files/compiled_file.h"

std::vector<std::uint8_t> compiledBytesOfDocument() {
  numberAndMeasure();
  char* buffer = nullptr;
  std::size_t size = 0;
  EXPECT_EQ(writeCompiledFile(open_memstream(&buffer, &size)), CompiledWrite::Written);
  std::vector<std::uint8_t> bytes(buffer, buffer + size);
  std::free(buffer);
  return bytes;
}
