// What the fuzz target checks for one input, shared with the test that
// replays the seed corpus: a file the reader takes is saved again, and the
// saved files read back to the very same bytes; a file it refuses gets a
// problem at a byte of the file, at its end exactly when the file ends too soon.
#pragma once

#include <stdio.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "document/compiled_file.h"
#include "document/document.h"
#include "document/text_file.h"

struct SavedFiles {
  std::string text;
  std::vector<std::uint8_t> compiled;
  CompiledWrite compiledResult = CompiledWrite::Written;
};

inline SavedFiles saveToMemory(const MenuData& document) {
  SavedFiles saved;
  saved.text = formatTextFile(document);
  CompiledImageBytes image = compiledImageBytes(document);
  saved.compiled = std::move(image.bytes);
  saved.compiledResult = image.written;
  return saved;
}

inline bool problemFits(const TextFileProblem& problem, std::size_t size) {
  bool ends = problem.text.rfind("the file ends ", 0) == 0;
  return !problem.text.empty() && problem.offset <= size && ends == (problem.offset == size);
}

// Returns false when a file that was read and saved does not read back to the
// same files, or when a refused file's problem does not fit it.
inline bool roundTripTextFile(const std::uint8_t* data, std::size_t size) {
  TextFileResult read = parseTextFile(data, size);
  if (!read.ok()) return problemFits(read.problem(), size);
  SavedFiles first = saveToMemory(read.value().document);
  TextFileResult again =
      parseTextFile(reinterpret_cast<const std::uint8_t*>(first.text.data()), first.text.size());
  if (!again.ok()) return false;
  SavedFiles second = saveToMemory(again.value().document);
  return second.text == first.text && second.compiled == first.compiled &&
         second.compiledResult == first.compiledResult;
}
