// Shows the machine's text screen in the terminal: CP437 glyphs, the CGA
// colours (or monochrome attributes), the software pointer and the cursor.
// What changed is found by the frame diff, and written by the escape-sequence
// writer where the locale writes UTF-8, by curses where it cannot.
#pragma once

#include <cstdint>

#include "terminal/cell_look.h"
#include "terminal/curses_fallback.h"
#include "terminal/escape_writer.h"
#include "terminal/frame_diff.h"

namespace terminal {

class TerminalScreen {
 public:
  // Reads the terminal's colours, strings and size; the curses screen must
  // exist.  `utf8`: the locale can write Unicode, else line-drawing fallbacks.
  explicit TerminalScreen(bool utf8);

  bool monochrome() const { return palette_.monochrome; }
  // Smaller than 80 x 25: a notice is shown instead, and the editor is not.
  bool tooSmall() const { return size_.tooSmall(); }

  // Writes the cells that changed since the last present, and the cursor.
  void present();

  // Takes the terminal's new size and repaints everything on the next present.
  void handleResize();

 private:
  TerminalCell drawnAs(platform::Cell cell) const;
  bool drawChangedRows();
  void hideCursorFirst(bool visible);
  void showCursorLast(bool visible);
  void presentDirectly();
  void presentWithCurses();
  void drawNotice();

  Palette palette_;
  Rendition looks_[256];  // each attribute's rendition, made once
  bool unicode_;
  TerminalSize size_;
  FrameDiff diff_;
  EscapeWriter writer_;
  CursesFallback curses_;
};

}  // namespace terminal
