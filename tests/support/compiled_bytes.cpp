/*
 * Turns a document into compiled bytes in memory; a refused write fails the test without ending
 * it.
 */
#include "support/compiled_bytes.h"

#include <gtest/gtest.h>

#include "document/compiled_file.h"

std::vector<std::uint8_t> compiledBytesOf(const MenuData& document) {
  CompiledImageBytes image = compiledImageBytes(document);
  EXPECT_EQ(image.written, CompiledWrite::Written);
  return image.bytes;
}
