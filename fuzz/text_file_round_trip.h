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

inline SavedFiles saveToMemory() {
  SavedFiles saved;
  numberAndMeasure();
  saved.text = formatTextFile();
  saved.compiledResult = writeCompiledImage(saved.compiled);
  return saved;
}

inline bool problemFits(const TextFileProblem& problem, std::size_t size) {
  bool ends = problem.text.rfind("the file ends ", 0) == 0;
  return !problem.text.empty() && problem.offset <= size && ends == (problem.offset == size);
}

// Returns false when a file that was read and saved does not read back to the
// same files, or when a refused file's problem does not fit it.
inline bool roundTripTextFile(const std::uint8_t* data, std::size_t size) {
  resetDocument();
  bool consistent = true;
  TextFileProblem problem;
  if (parseTextFile(data, size, &problem) != 0) {
    consistent = problemFits(problem, size);
  } else {
    SavedFiles first = saveToMemory();
    resetDocument();
    const auto* text = reinterpret_cast<const std::uint8_t*>(first.text.data());
    if (parseTextFile(text, first.text.size()) != 0) {
      consistent = false;
    } else {
      SavedFiles second = saveToMemory();
      consistent = second.text == first.text && second.compiled == first.compiled &&
                   second.compiledResult == first.compiledResult;
    }
  }
  menuData = MenuData{};
  return consistent;
}
