/*
 * Draws cells through curses with ASCII and the terminal's alternate character set. `startColours`
 * settles the palette, which the caller hands back to `drawCell` to turn an attribute byte into
 * modes and a colour pair. Drawing cells, placing the cursor and erasing change only curses' own
 * picture; `update` sends it to the terminal, while `drawNotice` does its own refresh.
 */
#include "terminal/curses_fallback.h"

#include <curses.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace terminal {
namespace {

constexpr const char* kNotice[] = {"Please make the terminal", "at least 80 x 25 to use mme."};

// Line drawing for a locale that cannot write Unicode: the terminal's
// alternate character set (by its VT100 letters), doubled lines drawn single.
struct FallbackGlyph {
  const char* cp437;  // the CP437 bytes drawn with this glyph
  char acs;
};
constexpr FallbackGlyph kFallbackGlyphs[] = {
    {"\xB3\xBA", 'x'},
    {"\xC4\xCD", 'q'},
    {"\xDA\xC9\xD5\xD6", 'l'},
    {"\xBF\xBB\xB8\xB7", 'k'},
    {"\xC0\xC8\xD4\xD3", 'm'},
    {"\xD9\xBC\xBE\xBD", 'j'},
    {"\xC3\xCC\xC6\xC7", 't'},
    {"\xB4\xB9\xB5\xB6", 'u'},
    {"\xC2\xCB\xD1\xD2", 'w'},
    {"\xC1\xCA\xCF\xD0", 'v'},
    {"\xC5\xCE\xD7\xD8", 'n'},
    {"\xB0\xB1\xB2", 'a'},
    {"\xDB\xDC\xDD\xDE\xDF", '0'},
    {"\x18\x1E", '-'},
    {"\x19\x1F", '.'},
    {"\x1A\x10", '+'},
    {"\x1B\x11", ','},
    {"\xF8", 'f'},
    {"\xF1", 'g'},
    {"\xFE\x07", '~'},
};

// Zero must not reach `strchr`, which would find the terminator and so pick the first entry. Bytes
// found neither in the table nor in printable ASCII show as a question mark, except 0 and FFh,
// which are blank.
chtype fallbackGlyph(std::uint8_t ch) {
  for (const FallbackGlyph& glyph : kFallbackGlyphs)
    if (ch != 0 && std::strchr(glyph.cp437, ch)) return NCURSES_ACS(glyph.acs);
  if (ch >= 0x20 && ch < 0x7F) return ch;
  return ch == 0 || ch == 0xFF ? ' ' : '?';
}

attr_t cursesAttributes(std::uint8_t modes) {
  attr_t attributes = A_NORMAL;
  if (modes & Rendition::kBold) attributes |= A_BOLD;
  if (modes & Rendition::kReverse) attributes |= A_REVERSE;
  if (modes & Rendition::kUnderline) attributes |= A_UNDERLINE;
  if (modes & Rendition::kBlink) attributes |= A_BLINK;
  return attributes;
}

}  // namespace

// With `cursesDraws` false, curses colours are not started and the count comes from terminfo;
// `tigetnum` answers below zero when there is none, which gives monochrome. Otherwise `COLORS`
// replaces it, once `start_color` has set it.
Palette CursesFallback::startColours(bool cursesDraws) {
  const char* noColor = std::getenv("NO_COLOR");
  bool colours = has_colors() && !(noColor && *noColor);
  int count = tigetnum(const_cast<char*>("colors"));
  if (colours && cursesDraws) {
    colours = start_color() == OK;
    count = COLORS;
    // Curses otherwise takes the terminal's own colours for grey on black and
    // leaves cells of attribute 07h unwritten on a cleared screen.
    if (colours) use_default_colors();
  }
  colours = colours && count >= 8;
  Palette palette;
  palette.monochrome = !colours;
  palette.brightColours = colours && count >= 16;
  return palette;
}

TerminalSize CursesFallback::size() {
  TerminalSize size;
  getmaxyx(stdscr, size.height, size.width);
  return size;
}

TerminalSize CursesFallback::takeNewSize() {
  winsize told{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &told) == 0 && told.ws_row > 0 && told.ws_col > 0)
    resizeterm(told.ws_row, told.ws_col);
  // Read after `resizeterm`, as `size` asks curses and not the terminal; if the terminal told no
  // usable size, the one curses holds stands.
  TerminalSize now = size();
  clearok(curscr, TRUE);
  return now;
}

// A pair is made on first use and kept; 0 marks one not made yet, and is also the answer once the
// pairs run out.
short CursesFallback::pairFor(short foreground, short background) {
  short& pair = colourPair_[foreground][background];
  if (pair == 0 && nextPair_ < COLOR_PAIRS) {
    if (init_pair(nextPair_, foreground, background) == OK) pair = nextPair_++;
  }
  return pair;
}

void CursesFallback::drawCell(int column, int row, platform::Cell cell, const Palette& palette) {
  Rendition r = palette.renditionOf(cell.attr);
  std::uint8_t ch = r.blank ? ' ' : cell.ch;
  // A monochrome rendition leaves the foreground at -1, which must not index the pair table.
  short pair = r.foreground < 0 ? 0 : pairFor(r.foreground, r.background);
  mvaddch(row, column, fallbackGlyph(ch) | cursesAttributes(r.modes) | COLOR_PAIR(pair));
}

// Belongs after the last `drawCell`, since adding a character moves the curses cursor.
void CursesFallback::placeCursor(bool visible, int column, int row) {
  leaveok(stdscr, visible ? FALSE : TRUE);
  if (visible) move(row, column);
}

void CursesFallback::eraseAll() {
  erase();
  // The session took the terminal without clearing it.
  clearok(curscr, TRUE);
}

void CursesFallback::update() {
  refresh();
}

void CursesFallback::drawNotice(TerminalSize size) {
  eraseAll();
  std::string now =
      "(now " + std::to_string(size.width) + " x " + std::to_string(size.height) + ")";
  const std::string notice[] = {kNotice[0], kNotice[1], now};
  // A terminal 2 rows high gets the two fixed lines and not its size.
  for (int i = 0; i < 3 && i < size.height; ++i)
    mvaddnstr(i, 0, notice[i].c_str(), std::max(size.width, 0));
  leaveok(stdscr, TRUE);
  refresh();
}

}  // namespace terminal
