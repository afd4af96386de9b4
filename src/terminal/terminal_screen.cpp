#include "terminal/terminal_screen.h"

#include <curses.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/cp437_unicode.h"
#include "terminal/terminal_session.h"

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

chtype fallbackGlyph(std::uint8_t ch) {
  for (const FallbackGlyph& glyph : kFallbackGlyphs)
    if (ch != 0 && std::strchr(glyph.cp437, ch)) return NCURSES_ACS(glyph.acs);
  if (ch >= 0x20 && ch < 0x7F) return ch;
  return ch == 0 || ch == 0xFF ? ' ' : '?';
}

short pairFor(short foreground, short background) {
  short& pair = display.colourPair[foreground][background];
  if (pair == 0 && display.nextPair < COLOR_PAIRS) {
    if (init_pair(display.nextPair, foreground, background) == OK) pair = display.nextPair++;
  }
  return pair;
}

struct Rendition {
  attr_t attributes = A_NORMAL;            // only A_BOLD, A_REVERSE, A_UNDERLINE and A_BLINK
  short foreground = -1, background = -1;  // -1: the terminal's own colours
  bool blank = false;                      // an attribute that shows nothing
  bool operator==(const Rendition&) const = default;
};

// Bit 7 of an attribute blinks, where the terminal can.
attr_t blinkOf(std::uint8_t attribute) {
  return display.blink && (attribute & 0x80) ? A_BLINK : A_NORMAL;
}

// A monochrome adapter shows 70h as reverse, 01h as underline, the intensity
// bit as bold and 00h as nothing.
Rendition monochromeRendition(std::uint8_t attribute) {
  int foreground = attribute & 7, background = (attribute >> 4) & 7;
  bool intense = (attribute & 8) != 0;
  Rendition r;
  if (background == 7) {
    r.attributes = A_REVERSE;
  } else if (foreground == 0 && background == 0) {
    r.blank = true;
  } else {
    if (foreground == 1 && background == 0) r.attributes |= A_UNDERLINE;
    if (intense) r.attributes |= A_BOLD;
  }
  if (!r.blank) r.attributes |= blinkOf(attribute);
  return r;
}

Rendition colourRendition(std::uint8_t attribute) {
  short foreground = kCgaToAnsi[attribute & 7];
  short background = kCgaToAnsi[(attribute >> 4) & 7];
  Rendition r;
  r.attributes = blinkOf(attribute);
  if (attribute & 8) {
    if (display.brightColours) {
      foreground = static_cast<short>(foreground + 8);
    } else {
      r.attributes |= A_BOLD;
    }
  }
  r.foreground = foreground;
  r.background = background;
  return r;
}

Rendition renditionOf(std::uint8_t attribute) {
  return display.monochrome ? monochromeRendition(attribute) : colourRendition(attribute);
}

// Without a UTF-8 locale curses draws, for its alternate character set.
void drawCellWithCurses(int column, int row, platform::Cell cell) {
  Rendition r = renditionOf(cell.attr);
  std::uint8_t ch = r.blank ? ' ' : cell.ch;
  short pair = r.foreground < 0 ? 0 : pairFor(r.foreground, r.background);
  mvaddch(row, column, fallbackGlyph(ch) | r.attributes | COLOR_PAIR(pair));
}

// ---------------------------------------------------------------- direct output
//
// With a UTF-8 locale the changed cells are written straight to the terminal
// in one write: curses would split the colours into two sequences and end
// every update by resetting the attributes, which costs more than a pointer
// move or a keystroke needs.  The strings still come from terminfo; where the
// terminal has them, blank runs are erased, runs of one ASCII character are
// repeated, and every cursor move takes its shortest form.

struct TerminalStrings {
  std::string sgr0, bold, reverse, underline, blink, originalPair, clear;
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
  std::string foregrounds[16], backgrounds[16];
};

// A foreground the terminal chose itself: that of an erased cell.
constexpr short kUnknownColour = -2;

// A cell as the terminal shows it: the CP437 byte drawn and the pen it was
// drawn with.
struct TerminalCell {
  std::uint8_t ch = ' ';
  Rendition look;
};

// What the terminal is known to show at the end of the last direct write.
struct DirectOutput {
  TerminalStrings strings;
  std::string bytes;          // this present's output
  int row = -1, column = -1;  // the terminal's cursor; -1 when not known
  Rendition pen;
  bool penKnown = false;
  TerminalCell screen[platform::kRows][platform::kColumns];
};

DirectOutput direct;

const char* rawCapability(const char* name) {
  const char* value = tigetstr(const_cast<char*>(name));
  return value && value != reinterpret_cast<const char*>(-1) ? value : nullptr;
}

std::string capabilityText(const char* name) {
  const char* value = rawCapability(name);
  return value ? value : "";
}

std::string withParameters(const char* capability, int first, int second = 0) {
  if (!capability) return "";
  const char* text = tiparm(capability, first, second);
  return text ? text : "";
}

// A one-step move that is an escape sequence: a line feed for "down" may be
// turned into a new line by the terminal's output processing.
std::string escapeCapability(const char* name) {
  std::string text = capabilityText(name);
  return text.size() > 1 && text[0] == '\x1B' ? text : "";
}

// DECSCUSR styles, as terminfo's Ss takes them: the PC's cursor blinks.
constexpr int kBlinkingBlock = 1, kBlinkingUnderline = 3;

void loadTerminalStrings() {
  TerminalStrings& t = direct.strings;
  t.sgr0 = capabilityText("sgr0");
  t.bold = capabilityText("bold");
  t.reverse = capabilityText("rev");
  t.underline = capabilityText("smul");
  t.blink = capabilityText("blink");
  t.originalPair = capabilityText("op");
  t.clear = capabilityText("clear");
  t.carriageReturn = capabilityText("cr");
  t.cursorRightOne = capabilityText("cuf1");
  t.cursorLeftOne = capabilityText("cub1");
  t.cursorUpOne = escapeCapability("cuu1");
  t.cursorDownOne = escapeCapability("cud1");
  t.hideCursor = capabilityText("civis");
  t.showCursor = capabilityText("cnorm");
  t.eraseToEnd = capabilityText("el");
  t.setForeground = rawCapability("setaf");
  t.setBackground = rawCapability("setab");
  t.cursorAddress = rawCapability("cup");
  t.cursorRight = rawCapability("cuf");
  t.cursorLeft = rawCapability("cub");
  t.cursorUp = rawCapability("cuu");
  t.cursorDown = rawCapability("cud");
  t.columnAddress = rawCapability("hpa");
  t.rowAddress = rawCapability("vpa");
  t.eraseCharacters = rawCapability("ech");
  t.repeatCharacter = rawCapability("rep");
  if (hasCursorStyles()) {
    t.underlineCursor = withParameters(rawCapability("Ss"), kBlinkingUnderline);
    t.blockCursor = withParameters(rawCapability("Ss"), kBlinkingBlock);
  }
  t.eraseKeepsBackground = tigetflag(const_cast<char*>("bce")) > 0;
  for (int colour = 0; colour < 16; ++colour) {
    t.foregrounds[colour] = withParameters(t.setForeground, colour);
    t.backgrounds[colour] = withParameters(t.setBackground, colour);
  }
}

const std::string& colourString(const std::string (&cache)[16], short colour) {
  static const std::string none;
  return colour >= 0 && colour < 16 ? cache[colour] : none;
}

// The parameters of a plain "ESC [ ... m", so that neighbouring ones can be
// sent as one; false for anything else.
bool sgrParameters(const std::string& sequence, std::string& parameters) {
  if (sequence.size() < 3 || sequence.compare(0, 2, "\x1B[") != 0 || sequence.back() != 'm')
    return false;
  parameters = sequence.substr(2, sequence.size() - 3);
  return parameters.find_first_not_of("0123456789;") == std::string::npos;
}

void appendSgr(std::vector<std::string>& merged, const std::string& sequence) {
  if (sequence.empty()) return;
  std::string parameters, previous;
  if (!merged.empty() && sgrParameters(sequence, parameters) &&
      sgrParameters(merged.back(), previous)) {
    merged.back() = "\x1B[" + (previous.empty() ? "0" : previous) + ";" +
                    (parameters.empty() ? "0" : parameters) + "m";
  } else {
    merged.push_back(sequence);
  }
}

// Changes the pen from what is set to `look`: a mode that goes takes a reset,
// otherwise only the modes and colours that change are sent.
void setPen(const Rendition& look) {
  if (direct.penKnown && direct.pen == look) return;
  const TerminalStrings& t = direct.strings;
  std::vector<std::string> pieces;
  constexpr attr_t kModes[] = {A_BOLD, A_REVERSE, A_UNDERLINE, A_BLINK};
  Rendition from = direct.pen;
  bool dropped = false;
  for (attr_t mode : kModes)
    dropped = dropped || ((from.attributes & mode) && !(look.attributes & mode));
  if (!direct.penKnown || dropped) {
    appendSgr(pieces, t.sgr0);
    from = Rendition{};
    if (!direct.penKnown) appendSgr(pieces, t.originalPair);
  }
  if ((look.attributes & A_BOLD) && !(from.attributes & A_BOLD)) appendSgr(pieces, t.bold);
  if ((look.attributes & A_REVERSE) && !(from.attributes & A_REVERSE)) appendSgr(pieces, t.reverse);
  if ((look.attributes & A_UNDERLINE) && !(from.attributes & A_UNDERLINE))
    appendSgr(pieces, t.underline);
  if ((look.attributes & A_BLINK) && !(from.attributes & A_BLINK)) appendSgr(pieces, t.blink);
  if ((look.foreground < 0 && from.foreground >= 0) ||
      (look.background < 0 && from.background >= 0)) {
    appendSgr(pieces, t.originalPair);
    from.foreground = from.background = -1;
  }
  if (look.foreground != from.foreground)
    appendSgr(pieces, colourString(t.foregrounds, look.foreground));
  if (look.background != from.background)
    appendSgr(pieces, colourString(t.backgrounds, look.background));
  for (const std::string& piece : pieces) direct.bytes += piece;
  direct.pen = look;
  direct.penKnown = true;
}

bool plainBlank(const TerminalCell& cell) {
  return platform::kCp437ToUnicode[cell.ch] == U' ' &&
         !(cell.look.attributes & (A_REVERSE | A_UNDERLINE));
}

bool sameExactly(const TerminalCell& a, const TerminalCell& b) {
  return platform::kCp437ToUnicode[a.ch] == platform::kCp437ToUnicode[b.ch] && a.look == b.look;
}

// Whether the terminal shows two cells alike: a blank shows nothing of its
// foreground, bold or blink, only its background (unless reversed or underlined).
bool sameLook(const TerminalCell& a, const TerminalCell& b) {
  if (plainBlank(a) && plainBlank(b)) return a.look.background == b.look.background;
  return sameExactly(a, b);
}

// How a cell of video memory is drawn: an attribute that shows nothing as a
// blank in the terminal's own colours.
TerminalCell drawnAs(platform::Cell cell) {
  Rendition look = renditionOf(cell.attr);
  if (look.blank) return {' ', Rendition{}};
  return {cell.ch, look};
}

// The pen a cell is written with: the one set already when it shows the cell
// alike, else the cell's own.
Rendition penFor(const TerminalCell& cell) {
  if (direct.penKnown && sameLook({cell.ch, direct.pen}, cell)) return direct.pen;
  return cell.look;
}

// A blank run can be erased when erasing leaves its background.
bool erasable(const TerminalCell& cell) {
  return plainBlank(cell) && (direct.strings.eraseKeepsBackground || cell.look.background < 0);
}

TerminalCell erasedCell() {
  Rendition look;
  look.foreground = kUnknownColour;
  look.background = direct.strings.eraseKeepsBackground ? direct.pen.background : -1;
  return {' ', look};
}

void keepShortest(std::string& best, const std::string& candidate) {
  if (!candidate.empty() && (best.empty() || candidate.size() < best.size())) best = candidate;
}

// Along a row or a column from `from` to `to` (not equal); "" when the
// terminal has no way.
std::string lineMove(int from, int to, const std::string& backOne, const std::string& onOne,
                     const char* back, const char* on, const char* address,
                     const std::string& toStart = "") {
  std::string best;
  int distance = to - from;
  if (to == 0) keepShortest(best, toStart);
  if (distance == 1) keepShortest(best, onOne);
  if (distance == -1) keepShortest(best, backOne);
  // A one-byte move (CR, BS) cannot be beaten; the others take a parameter.
  if (best.size() != 1) {
    if (distance > 0) keepShortest(best, withParameters(on, distance));
    if (distance < 0) keepShortest(best, withParameters(back, -distance));
    keepShortest(best, withParameters(address, to));
  }
  return best;
}

std::string horizontalMove(int from, int to) {
  const TerminalStrings& t = direct.strings;
  return lineMove(from, to, t.cursorLeftOne, t.cursorRightOne, t.cursorLeft, t.cursorRight,
                  t.columnAddress, t.carriageReturn);
}

// The shortest way from the cursor to (row, column): along the row, down or
// up and then along, or by address.
std::string cursorMove(int row, int column) {
  if (direct.row == row && direct.column == column) return "";
  const TerminalStrings& t = direct.strings;
  std::string best;
  if (direct.row >= 0 && direct.column >= 0) {
    std::string along = column == direct.column ? "" : horizontalMove(direct.column, column);
    if (direct.row == row) {
      best = along;
    } else if (column == direct.column || !along.empty()) {
      std::string upOrDown = lineMove(direct.row, row, t.cursorUpOne, t.cursorDownOne, t.cursorUp,
                                      t.cursorDown, t.rowAddress);
      if (!upOrDown.empty()) best = upOrDown + along;
    }
  }
  if (best.empty() || best.size() > 3)
    keepShortest(best, withParameters(t.cursorAddress, row, column));
  return best;
}

void moveCursor(int row, int column) {
  direct.bytes += cursorMove(row, column);
  direct.row = row;
  direct.column = column;
}

// After the last column the terminal's cursor waits to wrap: place it anew.
void advanceCursor(int cells) {
  direct.column += cells;
  if (direct.column >= platform::kColumns) direct.row = direct.column = -1;
}

std::size_t glyphBytes(std::uint8_t ch) {
  char32_t glyph = platform::kCp437ToUnicode[ch];
  return glyph < 0x80 ? 1 : glyph < 0x800 ? 2 : 3;
}

void writeCell(const TerminalCell& cell, const Rendition& pen) {
  setPen(pen);
  platform::appendGlyphUtf8(direct.bytes, cell.ch);
  direct.screen[direct.row][direct.column] = {cell.ch, pen};
  advanceCursor(1);
}

// Cells between the cursor and the next change that are cheaper to write again
// than to move over: all of them shown alike by the pen set already.
bool rewriteGap(int row, int column, const TerminalCell* want, std::size_t moveBytes) {
  if (direct.row != row || direct.column < 0 || column <= direct.column || !direct.penKnown)
    return false;
  std::size_t bytes = 0;
  for (int c = direct.column; c < column; ++c) {
    bytes += glyphBytes(want[c].ch);
    if (bytes >= moveBytes || !sameLook({want[c].ch, direct.pen}, want[c])) return false;
  }
  while (direct.column < column) writeCell(want[direct.column], direct.pen);
  return true;
}

void goTo(int row, int column, const TerminalCell* want) {
  std::string move = cursorMove(row, column);
  if (move.empty() || rewriteGap(row, column, want, move.size())) return;
  direct.bytes += move;
  direct.row = row;
  direct.column = column;
}

// Erases `count` cells from the cursor with `erase`; the cursor stays.
void eraseCells(const TerminalCell& blank, int count, const std::string& erase) {
  setPen(penFor(blank));
  direct.bytes += erase;
  std::fill_n(&direct.screen[direct.row][direct.column], count, erasedCell());
}

// Draws from `column` (where the cursor is), which the terminal does not show
// alike; returns the column to go on from.  A run of cells alike is erased to
// the end of the row, repeated, or erased in place when that is shorter than
// writing it.
int drawFrom(int row, int column, const TerminalCell* want) {
  const TerminalStrings& t = direct.strings;
  const TerminalCell& cell = want[column];
  int end = column + 1;
  while (end < platform::kColumns && sameLook(want[end], cell)) ++end;
  int remaining = platform::kColumns - column;
  if (end == platform::kColumns && erasable(cell) && !t.eraseToEnd.empty() &&
      t.eraseToEnd.size() < static_cast<std::size_t>(remaining)) {
    eraseCells(cell, remaining, t.eraseToEnd);
    return platform::kColumns;
  }
  const TerminalCell* shown = direct.screen[row];
  while (end > column + 1 && sameLook(shown[end - 1], want[end - 1])) --end;
  int count = end - column;
  if (count > 1 && cell.ch >= 0x20 && cell.ch < 0x7F && t.repeatCharacter) {
    std::string repeat = withParameters(t.repeatCharacter, cell.ch, count);
    if (!repeat.empty() && repeat.size() < static_cast<std::size_t>(count)) {
      Rendition pen = penFor(cell);
      setPen(pen);
      direct.bytes += repeat;
      std::fill_n(&direct.screen[row][column], count, TerminalCell{cell.ch, pen});
      advanceCursor(count);
      return end;
    }
  }
  if (count > 1 && erasable(cell) && t.eraseCharacters) {
    std::string erase = withParameters(t.eraseCharacters, count);
    std::size_t after = end < platform::kColumns ? horizontalMove(column, end).size() : 0;
    if (!erase.empty() && erase.size() + after < static_cast<std::size_t>(count)) {
      eraseCells(cell, count, erase);
      return end;
    }
  }
  writeCell(cell, penFor(cell));
  return column + 1;
}

// Draws the cells of a row that the terminal does not show alike.
void drawRowDirectly(int row, const TerminalCell* want) {
  for (int column = 0; column < platform::kColumns;) {
    if (sameLook(direct.screen[row][column], want[column])) {
      ++column;
      continue;
    }
    goTo(row, column, want);
    column = drawFrom(row, column, want);
  }
}

// A repaint starts from a screen cleared in the look most of its blanks have,
// so that only the rest is written.
void clearScreen() {
  struct Count {
    Rendition look;
    int cells;
  };
  std::vector<Count> counts;
  for (int row = 0; row < platform::kRows; ++row) {
    for (int column = 0; column < platform::kColumns; ++column) {
      TerminalCell cell = drawnAs(platform::displayedCell(column, row));
      if (!erasable(cell)) continue;
      auto found = std::find_if(counts.begin(), counts.end(), [&](const Count& count) {
        return count.look.background == cell.look.background;
      });
      if (found == counts.end()) {
        counts.push_back({cell.look, 1});
      } else {
        ++found->cells;
      }
    }
  }
  auto most = std::max_element(counts.begin(), counts.end(),
                               [](const Count& a, const Count& b) { return a.cells < b.cells; });
  direct.penKnown = false;
  setPen(most == counts.end() ? Rendition{} : most->look);
  direct.bytes += direct.strings.clear;
  direct.row = direct.column = 0;
  std::fill_n(&direct.screen[0][0], platform::kRows * platform::kColumns, erasedCell());
}

void writeDirect() {
  std::size_t done = 0;
  while (done < direct.bytes.size()) {
    ssize_t written = write(STDOUT_FILENO, direct.bytes.data() + done, direct.bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    done += static_cast<std::size_t>(written);
  }
  direct.bytes.clear();
}

// The notice is drawn by curses in the terminal's own colours: the pen the
// direct output left (a menu's colours) is reset first, as curses does not
// know of it.
void drawNotice() {
  const TerminalStrings& t = direct.strings;
  direct.bytes += t.sgr0 + t.originalPair;
  direct.penKnown = false;
  writeDirect();
  erase();
  std::string size =
      "(now " + std::to_string(display.width) + " x " + std::to_string(display.height) + ")";
  const std::string lines[] = {kNotice[0], kNotice[1], size};
  for (int i = 0; i < 3 && i < display.height; ++i)
    mvaddnstr(i, 0, lines[i].c_str(), std::max(display.width, 0));
  leaveok(stdscr, TRUE);
  refresh();
  // The editor's text cursor belongs to its screen, which the notice replaces.
  direct.bytes += direct.strings.hideCursor;
  display.cursorShown = false;
  writeDirect();
}

// Draws every cell that differs from what the terminal shows; true if curses
// drew any.
bool drawChangedCells() {
  bool changed = false;
  const platform::MouseDriverState& mouse = platform::machine.mouse;
  int pointerRow = platform::pointerVisible() ? mouse.y / platform::kPixelsPerCell : -1;
  for (int row = 0; row < platform::kRows; ++row) {
    // A row that holds the same cells and no pointer now is shown as it is.
    const platform::Cell* cells = platform::machine.video.cells[row];
    platform::Cell* shown = display.shown[row];
    if (!display.repaintAll && row != pointerRow &&
        std::equal(cells, cells + platform::kColumns, shown))
      continue;
    if (display.unicode) {
      TerminalCell want[platform::kColumns];
      for (int column = 0; column < platform::kColumns; ++column) {
        shown[column] = platform::displayedCell(column, row);
        want[column] = drawnAs(shown[column]);
      }
      drawRowDirectly(row, want);
      continue;
    }
    for (int column = 0; column < platform::kColumns; ++column) {
      platform::Cell cell = platform::displayedCell(column, row);
      if (!display.repaintAll && cell == shown[column]) continue;
      drawCellWithCurses(column, row, cell);
      shown[column] = cell;
      changed = true;
    }
  }
  return changed;
}

bool cursorWanted() {
  const platform::VideoState& video = platform::machine.video;
  return platform::cursorVisible() && video.cursorColumn >= 0 &&
         video.cursorColumn < platform::kColumns && video.cursorRow >= 0 &&
         video.cursorRow < platform::kRows;
}

// The cursor's visibility is written from terminfo, not through curses: curses
// skips a change it believes is made already, and after a stop or a resize
// the terminal's own state is not known.  A cursor that goes is hidden before
// the cells are drawn, one that comes is shown after them.
void hideCursorFirst(bool visible) {
  if (!visible && (display.cursorShown || display.repaintAll))
    direct.bytes += direct.strings.hideCursor;
}

// The shape of the PC's cursor as the terminal's cursor style: the underline
// of scan lines 6 to 7 that the editor shows, a block for a shape that starts
// in the upper half of the character cell.
const std::string& cursorStyleOf(std::uint16_t shape) {
  constexpr int kLowerHalf = 4;  // of the 8 scan lines of a colour adapter's cell
  int firstLine = (shape >> 8) & 0x1F;
  return firstLine >= kLowerHalf ? direct.strings.underlineCursor : direct.strings.blockCursor;
}

void showCursorLast(bool visible) {
  const platform::VideoState& video = platform::machine.video;
  bool appears = visible && (!display.cursorShown || display.repaintAll);
  if (appears) direct.bytes += direct.strings.showCursor;
  const std::string& style = cursorStyleOf(video.cursorShape);
  if (visible && !style.empty() && (appears || video.cursorShape != display.cursorShape)) {
    // Set before the bytes go out: a way out from now on puts the style back.
    session.cursorStyled = 1;
    direct.bytes += style;
  }
  display.cursorShape = video.cursorShape;
  display.cursorShown = visible;
  display.cursorColumn = video.cursorColumn;
  display.cursorRow = video.cursorRow;
}

// The cell under the cursor is drawn in its own pen, not one that only shows
// it alike: a terminal may draw the cursor in that cell's colours.
void placeCursorDirectly() {
  const platform::VideoState& video = platform::machine.video;
  int row = video.cursorRow, column = video.cursorColumn;
  TerminalCell want = drawnAs(platform::displayedCell(column, row));
  if (!sameExactly(direct.screen[row][column], want)) {
    moveCursor(row, column);
    writeCell(want, want.look);
  }
  moveCursor(row, column);
}

void presentDirectly() {
  bool cursor = cursorWanted();
  hideCursorFirst(cursor);
  if (display.repaintAll) clearScreen();
  drawChangedCells();
  if (cursor) placeCursorDirectly();
  showCursorLast(cursor);
  display.repaintAll = false;
  writeDirect();
}

// Through curses; true when the cursor must be put in its place: curses
// leaves it after the last cell drawn while it was hidden.
bool placeCursorWithCurses(bool visible) {
  const platform::VideoState& video = platform::machine.video;
  bool moved = visible && (!display.cursorShown || video.cursorColumn != display.cursorColumn ||
                           video.cursorRow != display.cursorRow);
  leaveok(stdscr, visible ? FALSE : TRUE);
  if (visible) move(video.cursorRow, video.cursorColumn);
  return moved;
}

}  // namespace

void initDisplay(bool utf8) {
  display = DisplayState{};
  display.unicode = utf8;
  const char* noColor = std::getenv("NO_COLOR");
  bool colours = has_colors() && !(noColor && *noColor);
  if (colours) colours = start_color() == OK && COLORS >= 8;
  // Curses otherwise takes the terminal's own colours for grey on black and
  // leaves cells of attribute 07h unwritten on a cleared screen.
  if (colours) use_default_colors();
  display.monochrome = !colours;
  display.brightColours = colours && COLORS >= 16;
  // Curses holds what it wrote for the colours (a reset of the pen) until it
  // next writes, as the bell does: it goes out now, not in the middle of the
  // direct output, which keeps track of the pen.
  refresh();
  direct = DirectOutput{};
  loadTerminalStrings();
  display.blink = !direct.strings.blink.empty();
  getmaxyx(stdscr, display.height, display.width);
  display.tooSmall = display.height < platform::kRows || display.width < platform::kColumns;
}

void presentScreen() {
  if (display.tooSmall) {
    if (display.repaintAll) drawNotice();
    display.repaintAll = false;
    return;
  }
  if (display.unicode) {
    presentDirectly();
    return;
  }
  bool cursor = cursorWanted();
  hideCursorFirst(cursor);
  writeDirect();
  if (display.repaintAll) erase();
  bool changed = drawChangedCells();
  changed = placeCursorWithCurses(cursor) || changed || display.repaintAll;
  if (changed) refresh();
  showCursorLast(cursor);
  display.repaintAll = false;
  writeDirect();
}

void handleResize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
    resizeterm(size.ws_row, size.ws_col);
  getmaxyx(stdscr, display.height, display.width);
  display.tooSmall = display.height < platform::kRows || display.width < platform::kColumns;
  clearok(curscr, TRUE);
  display.repaintAll = true;
  direct.row = direct.column = -1;
}

}  // namespace terminal
