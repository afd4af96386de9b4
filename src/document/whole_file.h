// The one reader of a whole file that the editor and mmetool share: the rest
// of an open file into memory, bounded so that a wrong file cannot fill it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

enum class WholeFileRead {
  Read,
  TooLarge,  // the file holds more than the limit; `bytes` holds the part read
  Failed,    // a read failed; errno says why
};

// Reads the rest of `file` into `bytes`.  Throws std::bad_alloc when memory
// cannot be had.
WholeFileRead readWholeFile(std::FILE* file, std::size_t limit, std::vector<std::uint8_t>& bytes);
