// One line of a menu's box as the resident driver draws it: the option list
// editor paints these lines and the compiled menu file stores them.
#pragma once

#include "document/document.h"

enum class BoxLineKind { Text, TopBorder, Separator, BottomBorder };

// A box line is width + 4 characters: a left end, width + 2 inner cells, a right end.
constexpr int kMaxBoxLine = kMaxTitle + 4;

struct BoxLine {
  char text[kMaxBoxLine + 1];  // NUL-terminated
  int length;
};

// The line of kind `kind` for a box of `width` (0 to kMaxTitle); `text` is
// centred on a text line and ignored otherwise.
BoxLine formatBoxLine(int width, const char* text, BoxLineKind kind);
