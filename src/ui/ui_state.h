// Everything the screen toolkit keeps between calls, in one value: a new run
// of the editor starts from a fresh one.
#pragma once

#include "ui/input.h"
#include "ui/screen.h"
#include "ui/status.h"

struct UiState {
  Palette palette;     // chosen at start-up for the display
  ScreenState screen;  // where the cells go
  bool monochrome;     // the display is a monochrome one
  PointerState mouse;  // the pointer and buttons as the last poll saw them
  KeyboardState keyboard;
  HighlightState highlightRun;  // the one run of cells shown inverted
};

extern UiState ui;
