// One line of a menu's box as the resident driver draws it: the option list
// editor paints these lines and the compiled menu file stores them.
#pragma once

#include "document/document.h"

enum class BoxLineKind { Text, TopBorder, Separator, BottomBorder };

// What the frame adds to a box: a line is its width + 4 characters (a left
// end, width + 2 inner cells, a right end), and the box is its options + 4
// rows (the borders, the title and the separator).
constexpr int kBoxFrame = 4;
constexpr int kMaxBoxLine = kMaxTitle + kBoxFrame;

struct BoxLine {
  char text[kMaxBoxLine + 1];  // NUL-terminated
  int length;
};

// The line of kind `kind` for a box of `width` (0 to kMaxTitle); `text` is
// centred on a text line and ignored otherwise.
BoxLine formatBoxLine(int width, const char* text, BoxLineKind kind);
