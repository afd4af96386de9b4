// One line of a menu's box as the resident driver draws it: the option list
// editor paints these lines and the compiled menu file stores them.
#pragma once

#include "model/document.h"

enum MenuBoxLineKind {
  kBoxTextLine = 1,
  kBoxTopBorder = 2,
  kBoxSeparator = 3,
  kBoxBottomBorder = 4,
};

// A box line is width + 4 characters: a left end, width + 2 inner cells, a right end.
constexpr int kMaxBoxLine = kMaxTitle + 4;

struct MenuBoxLineState {
  char line[kMaxBoxLine + 1];  // scratch buffer, NUL-terminated
};

extern MenuBoxLineState menuBoxLine;

// Builds the line of kind `kind` for a box of `width` into the scratch buffer
// and returns it; `text` is centred on a text line and ignored otherwise.
const char* formatBoxLine(int width, const char* text, int kind);

// The same for the box of `currentMenu`.
const char* formatMenuBoxLine(const char* text, int kind);
