// A small terminal emulator for the output of build/mme: enough of xterm's
// control sequences to keep the screen that the terminal would show, so that
// the bytes an action wrote can be set against the cells it changed.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace vt {

constexpr int kRows = 25;
constexpr int kColumns = 80;
constexpr int kDefaultColour = -1;

struct Pen {
  int foreground = kDefaultColour;  // 0..255 or default
  int background = kDefaultColour;
  bool bold = false, underline = false, reverse = false, blink = false, dim = false;
  bool operator==(const Pen&) const = default;
};

struct Cell {
  char32_t glyph = U' ';
  Pen pen;
  bool operator==(const Cell&) const = default;
};

struct Screen {
  Cell cells[kRows][kColumns];
  Pen pen;
  int row = 0, column = 0;
  bool wrapPending = false;
  bool cursorVisible = true;
  int scrollTop = 0, scrollBottom = kRows - 1;
  bool eraseKeepsBackground = true;  // erased cells take the pen's background (bce)
  int savedRow = 0, savedColumn = 0;
  // Modes that change no cell, as the terminal keeps them: each DEC private
  // mode ever set or reset (on or off), those saved by XTSAVE for XTRESTORE,
  // the keypad's application mode, and the cursor's style (DECSCUSR; 0 is the
  // terminal's own).
  std::map<int, bool> privateModes;
  std::map<int, bool> savedPrivateModes;
  bool keypadApplication = false;
  int cursorStyle = 0;
  long screenErases = 0;      // erases of the whole screen (ED 2, or ED 0 from the top left)
  long unknownSequences = 0;  // sequences this emulator does not model
  std::string firstUnknown;
  // decoder state
  std::string pending;
};

// Feeds terminal output; incomplete sequences wait for the next call.
void feed(Screen& screen, std::string_view bytes);

// Whether two cells look alike: a blank shows neither its foreground nor its
// bold, dim or blink, only its background -- unless it is reversed or underlined.
bool sameLook(const Cell& a, const Cell& b);

// The row as UTF-8 text.
std::string rowText(const Screen& screen, int row);

// A cell-by-cell reference, no lower bound: the bytes of a renderer that
// writes every run of cells that look different after a cursor move (or over
// a short gap), sets each change of attributes with the smallest SGR (none for
// a blank the pen already shows, the pen kept greedily), writes each changed
// character in UTF-8, the cell under a shown cursor in its own pen, and then
// places the cursor.  It uses no erase or repeat sequence and prices a move
// one column left as a CSI, so a renderer can come in below it.
long cellByCellBytes(const Screen& before, const Screen& after);

}  // namespace vt
