/*
 * Draws emulator screens through curses and works out what else the terminal needs to match them.
 * startColours has to run on a new curses screen before drawFrame, because both rely on one shared
 * table of colour pairs. drawFrame handles cells and cursor, modeChanges yields the escape
 * sequences for the remaining modes, and sameScreen checks the outcome. Frames can also go through
 * a file as raw bytes.
 */
#include "curses_frame.h"

#include <curses.h>

#include <fstream>
#include <map>
#include <utility>

namespace peer {
namespace {

// Pairs of the current curses screen, by (foreground, background).
std::map<std::pair<int, int>, short> pairs;

short pairFor(int foreground, int background) {
  // Pair 0 is built into curses and stands for the default colours, so it takes no entry in the
  // table.
  if (foreground == vt::kDefaultColour && background == vt::kDefaultColour) return 0;
  auto found = pairs.find({foreground, background});
  if (found != pairs.end()) return found->second;
  // Numbering starts at 1 because pair 0 is taken. The table grows after init_pair succeeds, so a
  // number that failed is tried again for the next new combination.
  short next = static_cast<short>(pairs.size() + 1);
  if (next >= COLOR_PAIRS ||
      init_pair(next, static_cast<short>(foreground), static_cast<short>(background)) != OK)
    return -1;
  pairs.emplace(std::make_pair(foreground, background), next);
  return next;
}

attr_t attributesOf(const vt::Pen& pen) {
  attr_t attributes = A_NORMAL;
  if (pen.bold) attributes |= A_BOLD;
  if (pen.dim) attributes |= A_DIM;
  if (pen.underline) attributes |= A_UNDERLINE;
  if (pen.reverse) attributes |= A_REVERSE;
  if (pen.blink) attributes |= A_BLINK;
  return attributes;
}

bool on(const std::map<int, bool>& modes, int mode) {
  auto found = modes.find(mode);
  return found != modes.end() && found->second;
}

// Modes set in either screen, each once: one not set is off.
std::map<int, bool> modesOfBoth(const std::map<int, bool>& a, const std::map<int, bool>& b) {
  // Where both maps hold a mode, insert keeps the value from a. Callers therefore use the keys
  // alone and look up each side's value with on().
  std::map<int, bool> both = a;
  both.insert(b.begin(), b.end());
  return both;
}

constexpr int kCursorVisible = 25;

// The list "1;7" with final 'h' becomes ESC [ ? 1 ; 7 h; an empty list yields no sequence at all.
std::string privateModeSequence(const std::string& modes, char final) {
  return modes.empty() ? "" : "\x1B[?" + modes + final;
}

void addMode(std::string& list, int mode) {
  if (!list.empty()) list += ';';
  list += std::to_string(mode);
}

}  // namespace

FrameCells cellsOf(const vt::Screen& screen) {
  FrameCells frame;
  for (int row = 0; row < vt::kRows; ++row)
    for (int column = 0; column < vt::kColumns; ++column)
      frame.cells[row][column] = screen.cells[row][column];
  frame.row = screen.row;
  frame.column = screen.column;
  frame.cursorVisible = screen.cursorVisible;
  return frame;
}

bool writeFrameCells(const std::string& path, const FrameCells& frame) {
  std::ofstream file(path, std::ios::binary);
  // The struct's memory is written as it stands, so the reader must be built with the same
  // FrameCells layout.
  file.write(reinterpret_cast<const char*>(&frame), sizeof frame);
  return static_cast<bool>(file);
}

bool readFrameCells(const std::string& path, FrameCells& frame) {
  std::ifstream file(path, std::ios::binary);
  file.read(reinterpret_cast<char*>(&frame), sizeof frame);
  // A missing or short file gives false, and a short one may already have overwritten part of the
  // frame.
  return file.gcount() == static_cast<std::streamsize>(sizeof frame);
}

void startColours() {
  // Pair numbers belong to one curses screen; entries kept from an earlier one would name pairs
  // never set up here.
  pairs.clear();
  if (has_colors()) {
    start_color();
    use_default_colors();
  }
}

bool drawFrame(const FrameCells& frame) {
  bool allPaired = true;
  for (int row = 0; row < vt::kRows; ++row) {
    for (int column = 0; column < vt::kColumns; ++column) {
      const vt::Cell& cell = frame.cells[row][column];
      short pair = pairFor(cell.pen.foreground, cell.pen.background);
      if (pair < 0) {
        // The cell is still drawn, in the default colours, and the result tells the caller that
        // its colours were lost.
        allPaired = false;
        pair = 0;
      }
      wchar_t text[2] = {static_cast<wchar_t>(cell.glyph), 0};
      cchar_t shown;
      setcchar(&shown, text, attributesOf(cell.pen), pair, nullptr);
      // The last cell cannot move the cursor on; it is kept all the same.
      mvwadd_wch(stdscr, row, column, &shown);
    }
  }
  curs_set(frame.cursorVisible ? 1 : 0);
  // With the cursor hidden, curses may leave it wherever the update ends and save the movement. A
  // shown cursor is placed after the loop, since adding cells moves it.
  leaveok(stdscr, frame.cursorVisible ? FALSE : TRUE);
  if (frame.cursorVisible) wmove(stdscr, frame.row, frame.column);
  wnoutrefresh(stdscr);
  return allPaired;
}

std::string modeChanges(const vt::Screen& from, const vt::Screen& to) {
  std::string saved, set, reset;
  // The count comparison catches a mode saved as off, which on() cannot tell from one never saved.
  for (const auto& [mode, value] : modesOfBoth(from.savedPrivateModes, to.savedPrivateModes))
    if (on(from.savedPrivateModes, mode) != on(to.savedPrivateModes, mode) ||
        from.savedPrivateModes.count(mode) != to.savedPrivateModes.count(mode))
      addMode(saved, mode);
  for (const auto& [mode, value] : modesOfBoth(from.privateModes, to.privateModes)) {
    // Cursor visibility is skipped because drawFrame already sets it with curs_set.
    if (mode == kCursorVisible || on(from.privateModes, mode) == on(to.privateModes, mode))
      continue;
    // Going from mode 1 on to mode 7 on puts 7 in set and 1 in reset.
    addMode(on(to.privateModes, mode) ? set : reset, mode);
  }
  // A mode is saved as the terminal has it now: before it is changed.
  std::string text = privateModeSequence(saved, 's') + privateModeSequence(set, 'h') +
                     privateModeSequence(reset, 'l');
  if (from.keypadApplication != to.keypadApplication)
    text += to.keypadApplication ? "\x1B=" : "\x1B>";
  if (from.cursorStyle != to.cursorStyle) text += "\x1B[" + std::to_string(to.cursorStyle) + " q";
  return text;
}

bool sameScreen(const vt::Screen& a, const vt::Screen& b) {
  for (int row = 0; row < vt::kRows; ++row)
    for (int column = 0; column < vt::kColumns; ++column)
      if (!vt::sameLook(a.cells[row][column], b.cells[row][column])) return false;
  if (a.cursorVisible != b.cursorVisible) return false;
  // A hidden cursor's position cannot be seen, so it is not compared.
  if (a.cursorVisible && (a.row != b.row || a.column != b.column ||
                          !(a.cells[a.row][a.column] == b.cells[b.row][b.column])))
    return false;
  // Saved modes take no part in this comparison, and a mode missing on one side equals one that is
  // off.
  for (const auto& [mode, value] : modesOfBoth(a.privateModes, b.privateModes))
    if (on(a.privateModes, mode) != on(b.privateModes, mode)) return false;
  return a.keypadApplication == b.keypadApplication && a.cursorStyle == b.cursorStyle;
}

}  // namespace peer
