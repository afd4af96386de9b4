// libFuzzer target: arbitrary bytes as a compiled menu file, as `mmetool dump`
// and `check` meet them.  The decoded blocks must lie inside the file, in
// order and apart, and every problem must name a byte of the file or its end.
#include <cstdlib>

#include "files/compiled_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CompiledImage image = readCompiledImage(data, size);
  long size_ = static_cast<long>(size);
  long next = 0;
  for (const CompiledBlock& block : image.blocks) {
    // Only the header of an empty file is empty.
    bool empty = block.size == 0 && size_ > 0;
    if (block.offset < next || block.size < 0 || empty || block.offset + block.size > size_)
      std::abort();
    if (block.size > 0 && blockAt(image, block.offset) != &block) std::abort();
    next = block.offset + block.size;
  }
  for (const CompiledProblem& problem : image.problems) {
    if (problem.offset < 0 || problem.offset > size_ || problem.text.empty()) std::abort();
  }
  return 0;
}
