// Screens that the emulator holds, drawn through plain curses as a curses
// program would draw the same cells: the one drawing of the replay of the
// editor's screens and of the minimal program its start-up is set against.
#pragma once

#include <string>

#include "vt_screen.h"

namespace peer {

// The cells of a screen and its cursor, as a file can carry them.
struct FrameCells {
  vt::Cell cells[vt::kRows][vt::kColumns];
  int row = 0, column = 0;
  bool cursorVisible = false;
};

FrameCells cellsOf(const vt::Screen& screen);
bool writeFrameCells(const std::string& path, const FrameCells& frame);
bool readFrameCells(const std::string& path, FrameCells& frame);

// Starts the colours of the current curses screen, the terminal's own
// included; call once after newterm or initscr.
void startColours();

// Puts every cell into the standard screen, each in a colour pair made on
// first use, and the cursor where the frame shows it; doupdate sends them.
// False when the terminal has too few colour pairs for the cells.
bool drawFrame(const FrameCells& frame);

// The terminal modes that `from` does not have as `to` has them (private modes
// with the ones saved, the keypad, the cursor's style), in the fewest
// sequences; the cursor's visibility is left to curses.
std::string modeChanges(const vt::Screen& from, const vt::Screen& to);

// Whether a terminal shows both screens alike: every cell, the cell under a
// shown cursor exactly, the cursor, and the modes.
bool sameScreen(const vt::Screen& a, const vt::Screen& b);

}  // namespace peer
