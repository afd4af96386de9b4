// Writes the screen's changes straight to the terminal in escape sequences,
// in one write: curses would split the colours into two sequences and end
// every update by resetting the attributes, which costs more than a pointer
// move or a keystroke needs.  The strings come from the terminfo entry; where
// the terminal has them, blank runs are erased, runs of one ASCII character
// are repeated, and every cursor move takes its shortest form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "terminal/cell_look.h"

namespace terminal {

// One of the strings a pen change is made of, and whether it is a plain
// "ESC [ ... m" with the parameters between.
struct PenSequence {
  std::string bytes;
  std::string parameters;
  bool plain = false;
};

// A cell as the terminal shows it: the CP437 byte drawn and the pen it was
// drawn with.
struct TerminalCell {
  std::uint8_t ch = ' ';
  Rendition look;
};

class EscapeWriter {
 public:
  // Takes its strings from the terminfo entry set up last.
  EscapeWriter();

  bool canBlink() const { return !strings_.blink.bytes.empty(); }

  // Clears the screen in the look most of the blanks of `frame` have, so
  // that only the rest is written.
  void clearScreen(const TerminalCell (&frame)[platform::kRows][platform::kColumns]);
  // Draws the cells of a row's columns [first, end) that the terminal does
  // not show alike; the terminal shows the rest of `want` alike already.
  void drawRow(int row, const TerminalCell (&want)[platform::kColumns], int first, int end);
  // Draws the cell under the cursor in its own pen, not one that only shows
  // it alike (a terminal may draw the cursor in that cell's colours), and
  // leaves the cursor there.
  void placeCursor(int row, int column, const TerminalCell& want);

  void hideCursor() { bytes_ += strings_.hideCursor; }
  void showCursor() { bytes_ += strings_.showCursor; }
  // The cursor style that shows the PC's cursor `shape`; "" where the entry
  // cannot set the style back.
  const std::string& cursorStyleOf(std::uint16_t shape) const;
  void setCursorStyle(const std::string& style) { bytes_ += style; }

  // Back to the terminal's own colours, for drawing that does not go
  // through this writer: the pen is not known after it.
  void resetPen();
  // The terminal's cursor has gone where this writer cannot tell.
  void forgetCursorPosition() { row_ = column_ = -1; }

  // Sends what the present has written.
  void flush();

 private:
  struct Strings {
    PenSequence sgr0, bold, reverse, underline, blink, originalPair;
    std::string clear;
    std::string carriageReturn, cursorRightOne, cursorLeftOne, cursorUpOne, cursorDownOne;
    std::string hideCursor, showCursor, eraseToEnd;
    std::string underlineCursor, blockCursor;  // cursor styles, where terminfo can set them back
    const char* setForeground = nullptr;
    const char* setBackground = nullptr;
    const char* cursorAddress = nullptr;
    const char* cursorRight = nullptr;
    const char* cursorLeft = nullptr;
    const char* cursorUp = nullptr;
    const char* cursorDown = nullptr;
    const char* columnAddress = nullptr;
    const char* rowAddress = nullptr;
    const char* eraseCharacters = nullptr;
    const char* repeatCharacter = nullptr;
    bool eraseKeepsBackground = false;  // erased cells take the pen's background colour
    // The sixteen colours the attributes use, made once.
    PenSequence foregrounds[16], backgrounds[16];
  };

  void appendPenChange(std::string& out, Rendition from, bool known, const Rendition& look) const;
  std::size_t penChangeSize(const Rendition& from, const Rendition& look) const;
  void setPen(const Rendition& look);
  std::size_t penChangeBytes(const Rendition& pen, const TerminalCell& cell) const;
  Rendition penFor(const TerminalCell& cell, const TerminalCell* next = nullptr) const;
  bool erasable(const TerminalCell& cell) const;
  TerminalCell erasedCell() const;
  std::string horizontalMove(int from, int to) const;
  std::string cursorMove(int row, int column) const;
  void moveCursor(int row, int column);
  void advanceCursor(int cells);
  void writeCell(const TerminalCell& cell, const Rendition& pen);
  bool rewriteGap(int row, int column, const TerminalCell* want, std::size_t moveBytes);
  void goTo(int row, int column, const TerminalCell* want);
  void eraseCells(const TerminalCell& blank, const TerminalCell* next, int count,
                  const std::string& erase);
  int drawFrom(int row, int column, const TerminalCell* want);

  Strings strings_;
  // What the terminal is known to show at the end of the last write.
  std::string bytes_;           // this present's output
  mutable std::string scratch_;  // a pen change being sized
  int row_ = -1, column_ = -1;  // the terminal's cursor; -1 when not known
  Rendition pen_;
  bool penKnown_ = false;
  TerminalCell screen_[platform::kRows][platform::kColumns];
};

}  // namespace terminal
