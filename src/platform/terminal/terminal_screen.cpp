/*
 * Shows the machine's text screen in the terminal through curses, writing only what has changed.
 * `initDisplay` must run first, after curses has started, to settle colours, character set and
 * size in `display`; `presentScreen` then compares each cell with the copy in `display.shown`,
 * draws the differences, places the cursor and refreshes. `handleResize` takes the new size and
 * sets `repaintAll`, which makes the next `presentScreen` draw everything again, or a notice when
 * the terminal is too small.
 */
#include "platform/terminal/terminal_screen.h"

#include <curses.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/terminal/cp437_unicode.h"

namespace terminal {

DisplayState display;

namespace {

// CGA colour numbers (blue = 1, red = 4) to ANSI ones (red = 1, blue = 4).
constexpr short kCgaToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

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

// The table is tried first, then printable ASCII goes through as it is; 0 and FFh become a space
// and what is left a question mark. Byte BAh, a doubled vertical line, is found in the first entry
// and drawn as the single line 'x'. Zero is kept from `strchr`, which would match the string's
// terminator and so give a vertical line.
chtype fallbackGlyph(std::uint8_t ch) {
  for (const FallbackGlyph& glyph : kFallbackGlyphs)
    if (ch != 0 && std::strchr(glyph.cp437, ch)) return NCURSES_ACS(glyph.acs);
  if (ch >= 0x20 && ch < 0x7F) return ch;
  return ch == 0 || ch == 0xFF ? ' ' : '?';
}

// A colour pair is made on first use and remembered by its two colours; 0 in the table means not
// made yet. When the pairs run out or `init_pair` fails, the slot stays 0 and the cell gets pair
// 0, the default colours.
short pairFor(short foreground, short background) {
  short& pair = display.colourPair[foreground][background];
  if (pair == 0 && display.nextPair < COLOR_PAIRS) {
    if (init_pair(display.nextPair, foreground, background) == OK) pair = display.nextPair++;
  }
  return pair;
}

struct Rendition {
  attr_t attributes = A_NORMAL;
  short pair = 0;
  bool blank = false;  // an attribute that shows nothing
};

// A monochrome adapter shows 70h as reverse, 01h as underline, the intensity
// bit as bold and 00h as nothing; the blink bit is ignored.
Rendition monochromeRendition(std::uint8_t attribute) {
  int foreground = attribute & 7, background = (attribute >> 4) & 7;
  bool intense = (attribute & 8) != 0;
  Rendition r;
  // Background 7 wins over the rest, so 78h is reverse without bold; 08h is blank although its
  // intensity bit is set.
  if (background == 7) {
    r.attributes = A_REVERSE;
  } else if (foreground == 0 && background == 0) {
    r.blank = true;
  } else {
    if (foreground == 1 && background == 0) r.attributes |= A_UNDERLINE;
    if (intense) r.attributes |= A_BOLD;
  }
  return r;
}

// With 16 colours, 1Eh gives foreground 6, ANSI 3, raised to 11, on background 1, ANSI 4. With 8
// colours the foreground stays 3 and bold stands for the intensity.
Rendition colourRendition(std::uint8_t attribute) {
  short foreground = kCgaToAnsi[attribute & 7];
  short background = kCgaToAnsi[(attribute >> 4) & 7];
  Rendition r;
  if (attribute & 8) {
    if (display.brightColours) {
      foreground = static_cast<short>(foreground + 8);
    } else {
      r.attributes |= A_BOLD;
    }
  }
  r.pair = pairFor(foreground, background);
  return r;
}

void drawCell(int column, int row, platform::Cell cell) {
  Rendition r = display.monochrome ? monochromeRendition(cell.attr) : colourRendition(cell.attr);
  std::uint8_t ch = r.blank ? ' ' : cell.ch;
  if (display.unicode) {
    wchar_t text[2] = {static_cast<wchar_t>(kCp437ToUnicode[ch]), L'\0'};
    cchar_t glyph;
    setcchar(&glyph, text, r.attributes, r.pair, nullptr);
    mvadd_wch(row, column, &glyph);
  } else {
    mvaddch(row, column, fallbackGlyph(ch) | r.attributes | COLOR_PAIR(r.pair));
  }
}

void drawNotice() {
  erase();
  std::string size =
      "(now " + std::to_string(display.width) + " x " + std::to_string(display.height) + ")";
  const std::string lines[] = {kNotice[0], kNotice[1], size};
  for (int i = 0; i < 3 && i < display.height; ++i)
    mvaddnstr(i, 0, lines[i].c_str(), std::max(display.width, 0));
  leaveok(stdscr, TRUE);
  refresh();
}

// Draws every cell that differs from what the terminal shows; true if any did.
bool drawChangedCells() {
  bool changed = false;
  for (int row = 0; row < platform::kRows; ++row) {
    for (int column = 0; column < platform::kColumns; ++column) {
      platform::Cell cell = platform::displayedCell(column, row);
      if (!display.repaintAll && cell == display.shown[row][column]) continue;
      drawCell(column, row, cell);
      display.shown[row][column] = cell;
      changed = true;
    }
  }
  return changed;
}

// Must run after the cells are drawn, since drawing moves the curses cursor. The result is true
// for a change of the cursor alone, so that it too leads to a refresh.
bool placeCursor() {
  const platform::VideoState& video = platform::machine.video;
  bool visible = platform::cursorVisible() && video.cursorColumn >= 0 &&
                 video.cursorColumn < platform::kColumns && video.cursorRow >= 0 &&
                 video.cursorRow < platform::kRows;
  bool changed = display.repaintAll || visible != display.cursorShown ||
                 (visible && (video.cursorColumn != display.cursorColumn ||
                              video.cursorRow != display.cursorRow));
  if (visible != display.cursorShown || display.repaintAll) curs_set(visible ? 1 : 0);
  leaveok(stdscr, visible ? FALSE : TRUE);
  if (visible) move(video.cursorRow, video.cursorColumn);
  display.cursorShown = visible;
  display.cursorColumn = video.cursorColumn;
  display.cursorRow = video.cursorRow;
  return changed;
}

}  // namespace

void initDisplay(bool utf8) {
  display = DisplayState{};
  display.unicode = utf8;
  const char* noColor = std::getenv("NO_COLOR");
  bool colours = has_colors() && !(noColor && *noColor);
  // `COLORS` has its value only after `start_color`, so the order of these two tests matters.
  if (colours) colours = start_color() == OK && COLORS >= 8;
  // Curses otherwise takes the terminal's own colours for grey on black and
  // leaves cells of attribute 07h unwritten on a cleared screen.
  if (colours) use_default_colors();
  display.monochrome = !colours;
  display.brightColours = colours && COLORS >= 16;
  getmaxyx(stdscr, display.height, display.width);
  display.tooSmall = display.height < platform::kRows || display.width < platform::kColumns;
}

void presentScreen() {
  if (display.tooSmall) {
    // The notice is drawn once; later calls do nothing until a resize sets `repaintAll` again.
    if (display.repaintAll) drawNotice();
    display.repaintAll = false;
    return;
  }
  if (display.repaintAll) erase();
  bool changed = drawChangedCells();
  // `placeCursor` stands first so that `||` cannot skip it when cells have changed.
  changed = placeCursor() || changed;
  display.repaintAll = false;
  if (changed) refresh();
}

void handleResize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
    resizeterm(size.ws_row, size.ws_col);
  getmaxyx(stdscr, display.height, display.width);
  display.tooSmall = display.height < platform::kRows || display.width < platform::kColumns;
  // Makes the next refresh clear the terminal and write it whole, because after a resize it may no
  // longer show what curses remembers.
  clearok(curscr, TRUE);
  display.repaintAll = true;
}

}  // namespace terminal
