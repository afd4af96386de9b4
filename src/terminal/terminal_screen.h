// Shows the machine's text screen in the terminal: CP437 glyphs, the CGA
// colours (or monochrome attributes), the software pointer and the cursor.
#pragma once

#include "platform/platform.h"

namespace terminal {

struct DisplayState {
  bool monochrome = false;     // bold, reverse and underline instead of colours
  bool brightColours = false;  // 16 colours: intensity as a bright colour, else as bold
  bool unicode = true;         // the locale can write Unicode; else line-drawing fallbacks
  bool blink = false;          // the terminal can blink: attribute bit 7 shows
  int height = 0, width = 0;   // the terminal's size
  bool tooSmall = false;       // smaller than 80 x 25: a notice is shown instead
  bool repaintAll = true;      // the terminal's screen is unknown
  platform::Cell shown[platform::kRows][platform::kColumns];
  bool cursorShown = false;
  std::uint16_t cursorShape = 0;  // the shape shown last
  int cursorColumn = -1, cursorRow = -1;
  short colourPair[16][8] = {};  // curses pair for (foreground, background); 0 = not made yet
  short nextPair = 1;
};

extern DisplayState display;

// Reads the terminal's colours and size; call once the curses screen exists.
void initDisplay(bool utf8);

// Writes the cells that changed since the last present, and the cursor.
void presentScreen();

// Takes the terminal's new size and repaints everything on the next present.
void handleResize();

}  // namespace terminal
