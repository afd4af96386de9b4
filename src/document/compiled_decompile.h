// Rebuilds the document that a compiled menu file (.KMU) was saved from, so
// that a menu set whose text file is lost can be edited again.  The compiled
// file holds everything but the macro titles: the global mouse state, every
// menu with its place, attribute and box image, every option's keys, follow
// action and own mouse state, and every macro's keys.
//
// Titles come back from the box images.  A text line shows a title centred in
// its box, so blanks at a title's ends are drawn like any other blank: each
// line gets the shortest title that draws exactly that line, and one line of
// a box that no such title fills takes the box's whole width (see the .cpp).
// Macro titles are invented: the first four macros take the names of the new
// document's reserved macros ("Up", "Down", "Left", "Right") when they hold
// its keys for them; every other macro is named after the images of its
// keys ("[F2]^PGUP"), or "Macro N" after its place when it has no keys or
// that name is taken.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "document/compiled_reader.h"
#include "document/document.h"
#include "document/result.h"

// Why a compiled file gives no document.
enum class Decompiled {
  Refused,  // no save writes this file: the problems say where and why
  // The checks passed, yet the text file of the rebuilt document does not
  // load, or a save of it writes other bytes: a check that the file needed
  // is missing.  The problems say where the bytes part.
  SavesDifferently,
};

struct DecompileRefusal {
  Decompiled outcome = Decompiled::Refused;
  std::vector<CompiledProblem> problems;  // in order of offset
};

// The document, numbered and measured as a save leaves it, or why there is none.
using DecompileResult = Result<MenuData, DecompileRefusal>;

// Decodes `data` as readCompiledImage does and rebuilds the document it was
// saved from, after checking that a save could have written the file: laid
// out block after block as the writer lays it out, within the writer's
// limits and holding nothing that the text file cannot hold.  The document
// is verified the way a user would: its text file is loaded as File, Load
// loads it and saved again, and must give `data` byte for byte; the document
// returned is the one loaded.
DecompileResult decompileCompiledFile(const std::uint8_t* data, std::size_t size);
