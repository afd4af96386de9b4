// What curses does for the screen: it starts the colours and knows the
// terminal's size, draws the cells where the locale cannot write UTF-8 (the
// line drawing then in the terminal's alternate character set), and draws
// the notice that the terminal is too small.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "terminal/cell_look.h"

namespace terminal {

// The terminal's size as curses has it.
struct TerminalSize {
  int height = 0, width = 0;
  bool tooSmall() const { return height < platform::kRows || width < platform::kColumns; }
};

class CursesFallback {
 public:
  // What the colours the terminal has can show (none when NO_COLOR is set);
  // the blink is for the caller to tell.  Curses starts its colours only
  // where it draws (`cursesDraws`): starting them has it set the pen and
  // clear the screen anew at its next refresh.
  static Palette startColours(bool cursesDraws);
  // The size curses has.
  static TerminalSize size();
  // Takes the size the terminal on standard output has now, where it tells,
  // and has curses redraw all it draws next.
  static TerminalSize takeNewSize();

  // Draws a cell into curses' screen, for the next refresh.
  void drawCell(int column, int row, platform::Cell cell, const Palette& palette);
  // Where curses leaves the cursor: in its place when it is visible, else
  // wherever the last cell drawn leaves it.
  static void placeCursor(bool visible, int column, int row);
  // Blanks curses' screen and has curses clear the terminal's, for a repaint.
  static void eraseAll();
  // Sends what was drawn.
  static void update();
  // The notice, in the terminal's own colours: "(now W x H)" below it.
  static void drawNotice(TerminalSize size);

 private:
  short pairFor(short foreground, short background);

  short colourPair_[16][8] = {};  // curses pair for (foreground, background); 0 = not made yet
  short nextPair_ = 1;
};

}  // namespace terminal
