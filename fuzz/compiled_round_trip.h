// What the compiled-reader fuzz target checks for one input, shared with the
// test that replays its seed corpus.  The decoded blocks lie inside the file,
// in order and apart, and every problem names a byte of the file or its end.
// Decompiling either refuses the file with such problems or rebuilds a
// document whose text file, loaded and saved as the editor does, gives the
// very same bytes; a file that passes every check of decompile and still
// saves differently means a check is missing.
#pragma once

#include <stdio.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "document/compiled_decompile.h"
#include "document/compiled_file.h"
#include "document/compiled_reader.h"
#include "document/document.h"
#include "document/text_file.h"

inline bool problemsFit(const std::vector<CompiledProblem>& problems, long size) {
  for (const CompiledProblem& problem : problems) {
    if (problem.offset < 0 || problem.offset > size || problem.text.empty()) return false;
  }
  return true;
}

inline bool blocksFit(const CompiledImage& image, long size) {
  long next = 0;
  for (const CompiledBlock& block : image.blocks) {
    // Only the header of an empty file is empty.
    bool empty = block.size == 0 && size > 0;
    if (block.offset < next || block.size < 0 || empty || block.offset + block.size > size)
      return false;
    if (block.size > 0 && blockAt(image, block.offset) != &block) return false;
    next = block.offset + block.size;
  }
  return true;
}

// The text file of `document`, loaded again and saved: the compiled file
// that gives.
inline std::vector<std::uint8_t> compiledThroughTextFile(const MenuData& document) {
  std::string text = formatTextFile(document);
  TextFileResult loaded =
      parseTextFile(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  if (!loaded.ok()) return {};
  CompiledImageBytes image = compiledImageBytes(loaded.value().document);
  return image.written == CompiledWrite::Written ? image.bytes : std::vector<std::uint8_t>{};
}

// Returns false when the reader or decompile does not keep its word for `data`.
inline bool checkCompiledFile(const std::uint8_t* data, std::size_t size) {
  long length = static_cast<long>(size);
  CompiledImage image = readCompiledImage(data, size);
  bool consistent = blocksFit(image, length) && problemsFit(image.problems, length);
  DecompileResult result = decompileCompiledFile(data, size);
  if (result.ok())
    return consistent && image.problems.empty() &&
           compiledThroughTextFile(result.value()) == std::vector<std::uint8_t>(data, data + size);
  const DecompileRefusal& refusal = result.problem();
  return consistent && refusal.outcome == Decompiled::Refused && !refusal.problems.empty() &&
         problemsFit(refusal.problems, length);
}
