/*
 * Plays the byte stream of a terminal program onto a Screen, then estimates how many bytes a
 * cell-by-cell renderer would need to turn one screen into another. feed cuts the stream into
 * complete items with itemLength and passes them to put, control, escapeSequence or
 * controlSequence, which all work on the same cells, cursor, pen and modes. An item cut off at the
 * end of a call waits in the Screen's pending text for the next one. cellByCellBytes changes
 * neither of its screens: it walks the cells that look different and prices them with
 * cursorMoveBytes and penChangeBytes.
 */
#include "vt_screen.h"

#include <algorithm>
#include <vector>

namespace vt {
namespace {

// Blanks the columns from `from` up to but not including `to`. Both ends are clamped, so callers
// may pass a column past the edge, but `row` must be valid. The blanks drop the pen's attributes
// and take over at most its background.
void eraseCells(Screen& s, int row, int from, int to) {
  for (int c = std::max(from, 0); c < std::min(to, kColumns); ++c) {
    s.cells[row][c] =
        Cell{U' ', Pen{kDefaultColour, s.eraseKeepsBackground ? s.pen.background : kDefaultColour}};
  }
}

// `bottom` is inclusive. Copying from the top down reads each row before it is overwritten. With
// top equal to bottom nothing is copied and the row is just blanked.
void scrollUp(Screen& s, int top, int bottom, int count) {
  for (int n = 0; n < count; ++n) {
    for (int r = top; r < bottom; ++r)
      std::copy(s.cells[r + 1], s.cells[r + 1] + kColumns, s.cells[r]);
    eraseCells(s, bottom, 0, kColumns);
  }
}

void scrollDown(Screen& s, int top, int bottom, int count) {
  for (int n = 0; n < count; ++n) {
    // Runs upwards from the bottom, the reverse of scrollUp, because a downward run would copy the
    // top row into every row below it.
    for (int r = bottom; r > top; --r)
      std::copy(s.cells[r - 1], s.cells[r - 1] + kColumns, s.cells[r]);
    eraseCells(s, top, 0, kColumns);
  }
}

// Only the bottom row of the scroll region scrolls, and the cursor then stays where it is. Below
// the region the cursor moves down until the last screen row and stops there. The column is left
// alone.
void lineFeed(Screen& s) {
  if (s.row == s.scrollBottom) {
    scrollUp(s, s.scrollTop, s.scrollBottom, 1);
  } else if (s.row < kRows - 1) {
    ++s.row;
  }
}

void put(Screen& s, char32_t glyph) {
  // The wrap is delayed: a glyph in the last column leaves the cursor on it, and only the next
  // glyph moves to a new line. Filling the bottom right cell therefore does not scroll the screen
  // by itself.
  if (s.wrapPending) {
    s.column = 0;
    lineFeed(s);
    s.wrapPending = false;
  }
  s.cells[s.row][s.column] = Cell{glyph, s.pen};
  if (s.column == kColumns - 1) {
    s.wrapPending = true;
  } else {
    ++s.column;
  }
}

// A zero counts as missing, so ESC [ 0 A moves up one row just like ESC [ A.
int param(const std::vector<int>& p, std::size_t i, int fallback) {
  return i < p.size() && p[i] > 0 ? p[i] : fallback;
}

// Takes zero-based positions and limits them to the screen, not to the scroll region. It cancels a
// delayed wrap even if the cursor does not move.
void moveTo(Screen& s, int row, int column) {
  s.row = std::clamp(row, 0, kRows - 1);
  s.column = std::clamp(column, 0, kColumns - 1);
  s.wrapPending = false;
}

// 38;5;n picks a palette colour; 38;2;r;g;b (not used by curses here) is skipped.
int extendedColour(const std::vector<int>& p, std::size_t& i) {
  // `i` enters on the 38 or 48 and leaves on the last parameter used, as the caller's loop then
  // steps past it. For 38;5;200;1 it goes from 0 to 2, returns 200, and the loop goes on with 1 as
  // bold.
  if (i + 2 < p.size() && p[i + 1] == 5) {
    i += 2;
    return p[i];
  }
  // Stepping over r, g and b keeps them from being read as attributes, where a red of 4 would
  // switch on underline.
  if (i + 4 < p.size() && p[i + 1] == 2) i += 4;
  return kDefaultColour;
}

void selectGraphics(Screen& s, std::vector<int> p) {
  // ESC [ m has no parameters and means a full reset, the same as 0.
  if (p.empty()) p.push_back(0);
  Pen& pen = s.pen;
  // Parameters apply from left to right, so 0;1 ends in bold alone. The bright ranges map to
  // colours 8 to 15: 91 gives 9. Numbers not listed are ignored and not counted as unknown.
  for (std::size_t i = 0; i < p.size(); ++i) {
    int v = p[i];
    if (v == 0)
      pen = Pen{};
    else if (v == 1)
      pen.bold = true;
    else if (v == 2)
      pen.dim = true;
    else if (v == 4)
      pen.underline = true;
    else if (v == 5)
      pen.blink = true;
    else if (v == 7)
      pen.reverse = true;
    else if (v == 22)
      pen.bold = pen.dim = false;
    else if (v == 24)
      pen.underline = false;
    else if (v == 25)
      pen.blink = false;
    else if (v == 27)
      pen.reverse = false;
    else if (v >= 30 && v <= 37)
      pen.foreground = v - 30;
    else if (v == 38)
      pen.foreground = extendedColour(p, i);
    else if (v == 39)
      pen.foreground = kDefaultColour;
    else if (v >= 40 && v <= 47)
      pen.background = v - 40;
    else if (v == 48)
      pen.background = extendedColour(p, i);
    else if (v == 49)
      pen.background = kDefaultColour;
    else if (v >= 90 && v <= 97)
      pen.foreground = v - 90 + 8;
    else if (v >= 100 && v <= 107)
      pen.background = v - 100 + 8;
  }
}

void unknown(Screen& s, const std::string& sequence) {
  if (s.unknownSequences++ == 0) s.firstUnknown = sequence;
}

// Restoring a saved mode also comes through here, which keeps cursorVisible in step with mode 25.
void setPrivateMode(Screen& s, int mode, bool on) {
  s.privateModes[mode] = on;
  if (mode == 25) s.cursorVisible = on;
}

// CSI ? Pm h, l (set, reset), s (XTSAVE) and r (XTRESTORE).
void privateModes(Screen& s, const std::vector<int>& modes, char final) {
  for (int mode : modes) {
    if (final == 'h' || final == 'l') {
      setPrivateMode(s, mode, final == 'h');
    } else if (final == 's') {
      auto found = s.privateModes.find(mode);
      // A mode that was never set or reset is saved as off.
      s.savedPrivateModes[mode] = found != s.privateModes.end() && found->second;
    } else if (final == 'r') {
      auto saved = s.savedPrivateModes.find(mode);
      if (saved != s.savedPrivateModes.end()) setPrivateMode(s, mode, saved->second);
    }
  }
}

void controlSequence(Screen& s, const std::string& sequence) {
  // sequence: ESC [ private? params final
  std::size_t at = 2;
  char privateMark = 0;
  if (at < sequence.size() && std::string_view("?>=<").find(sequence[at]) != std::string::npos)
    privateMark = sequence[at++];
  std::vector<int> p;
  // -1 means no digit since the last separator, which tells an empty parameter from none at all.
  // ESC [ 5 ; H gives 5 and 0, while ESC [ H gives an empty list.
  int value = -1;
  // Stops before the last byte, which is the final one. Other bytes, such as the space in a cursor
  // style sequence, are passed over.
  for (; at + 1 < sequence.size(); ++at) {
    char c = sequence[at];
    if (c >= '0' && c <= '9') {
      value = (value < 0 ? 0 : value * 10) + (c - '0');
    } else if (c == ';' || c == ':') {
      p.push_back(value < 0 ? 0 : value);
      value = -1;
    }
  }
  if (value >= 0 || !p.empty()) p.push_back(value < 0 ? 0 : value);
  char final = sequence.back();
  if (privateMark == '?') {
    privateModes(s, p, final);
    return;  // the alternate screen's own cells are not kept
  }
  // Sequences marked with >, = or < are dropped without being counted as unknown.
  if (privateMark) return;
  if (final == 'q' && sequence.size() >= 4 && sequence[sequence.size() - 2] == ' ') {
    s.cursorStyle = p.empty() ? 0 : p[0];
    return;
  }
  int n = param(p, 0, 1);
  switch (final) {
    case 'H':
    case 'f':
      // The sequence counts from 1 and the cells from 0, so ESC [ 5 ; 10 H goes to row 4, column
      // 9.
      moveTo(s, param(p, 0, 1) - 1, param(p, 1, 1) - 1);
      break;
    case 'A':
      moveTo(s, s.row - n, s.column);
      break;
    case 'B':
      moveTo(s, s.row + n, s.column);
      break;
    case 'C':
      moveTo(s, s.row, s.column + n);
      break;
    case 'D':
      moveTo(s, s.row, s.column - n);
      break;
    case 'G':
    case '`':
      moveTo(s, s.row, n - 1);
      break;
    case 'd':
      moveTo(s, n - 1, s.column);
      break;
    case 'E':
      moveTo(s, s.row + n, 0);
      break;
    case 'F':
      moveTo(s, s.row - n, 0);
      break;
    case 'J': {
      int mode = p.empty() ? 0 : p[0];
      // Erasing to the end from the top left corner clears as much as mode 2, so both count as a
      // screen erase.
      if (mode == 2 || (mode == 0 && s.row == 0 && s.column == 0)) ++s.screenErases;
      if (mode == 0) {
        eraseCells(s, s.row, s.column, kColumns);
        for (int r = s.row + 1; r < kRows; ++r) eraseCells(s, r, 0, kColumns);
      } else if (mode == 1) {
        for (int r = 0; r < s.row; ++r) eraseCells(s, r, 0, kColumns);
        // The end is exclusive, so the + 1 takes in the cell under the cursor.
        eraseCells(s, s.row, 0, s.column + 1);
      } else {
        for (int r = 0; r < kRows; ++r) eraseCells(s, r, 0, kColumns);
      }
      break;
    }
    case 'K': {
      int mode = p.empty() ? 0 : p[0];
      if (mode == 0)
        eraseCells(s, s.row, s.column, kColumns);
      else if (mode == 1)
        eraseCells(s, s.row, 0, s.column + 1);
      else
        eraseCells(s, s.row, 0, kColumns);
      break;
    }
    case 'X':
      eraseCells(s, s.row, s.column, s.column + n);
      break;
    case 'P': {
      Cell* line = s.cells[s.row];
      // Without this limit the copy would start beyond the end of the row. With 5 cells left and n
      // = 9, count is 5, nothing is shifted and all 5 are blanked.
      int count = std::min(n, kColumns - s.column);
      std::copy(line + s.column + count, line + kColumns, line + s.column);
      eraseCells(s, s.row, kColumns - count, kColumns);
      break;
    }
    case '@': {
      Cell* line = s.cells[s.row];
      int count = std::min(n, kColumns - s.column);
      // The cells move right over themselves, so they must be copied from the end; a forward copy
      // would overwrite cells before reading them.
      std::copy_backward(line + s.column, line + kColumns - count, line + kColumns);
      eraseCells(s, s.row, s.column, s.column + count);
      break;
    }
    case 'L':
      // Scrolls only from the cursor row down to the region's bottom, so rows above the cursor
      // stay. Outside the region the sequence does nothing.
      if (s.row >= s.scrollTop && s.row <= s.scrollBottom) scrollDown(s, s.row, s.scrollBottom, n);
      break;
    case 'M':
      if (s.row >= s.scrollTop && s.row <= s.scrollBottom) scrollUp(s, s.row, s.scrollBottom, n);
      break;
    case 'S':
      scrollUp(s, s.scrollTop, s.scrollBottom, n);
      break;
    case 'T':
      scrollDown(s, s.scrollTop, s.scrollBottom, n);
      break;
    case 'b': {
      char32_t last = s.column > 0 ? s.cells[s.row][s.column - 1].glyph : U' ';
      // The copies go through put, so they take the current pen and wrap at the edge like typed
      // text.
      for (int i = 0; i < n; ++i) put(s, last);
      break;
    }
    case 'm':
      selectGraphics(s, p);
      break;
    case 'r':
      s.scrollTop = param(p, 0, 1) - 1;
      // Without parameters the fallbacks 1 and kRows restore the full screen as the region.
      s.scrollBottom = std::min(param(p, 1, kRows), kRows) - 1;
      moveTo(s, 0, 0);
      break;
    case 't':
    case 'h':
    case 'l':
      break;  // window operations and ANSI modes change no cells
    default:
      unknown(s, sequence);
  }
}

void escapeSequence(Screen& s, const std::string& sequence) {
  char c = sequence[1];
  switch (c) {
    case '7':
      s.savedRow = s.row;
      s.savedColumn = s.column;
      break;
    case '8':
      moveTo(s, s.savedRow, s.savedColumn);
      break;
    case 'M':
      // The mirror of lineFeed: at the top of the region the text moves down, elsewhere the cursor
      // moves up and stops at row 0.
      if (s.row == s.scrollTop)
        scrollDown(s, s.scrollTop, s.scrollBottom, 1);
      else
        moveTo(s, s.row - 1, s.column);
      break;
    case 'D':
      lineFeed(s);
      break;
    case 'E':
      s.column = 0;
      lineFeed(s);
      break;
    case '=':
    case '>':
      s.keypadApplication = c == '=';
      break;
    case '(':
    case ')':
      break;  // character set choice
    default:
      unknown(s, sequence);
  }
}

void control(Screen& s, char c) {
  switch (c) {
    case '\r':
      s.column = 0;
      // If a delayed wrap survived the return, the next glyph would go down a line instead of
      // overwriting this one.
      s.wrapPending = false;
      break;
    case '\n':
    case '\v':
    case '\f':
      lineFeed(s);
      s.wrapPending = false;
      break;
    case '\b':
      if (s.column > 0) --s.column;
      s.wrapPending = false;
      break;
    case '\t':
      // Tab stops are 8 columns apart: columns 0 to 7 go to 8, and column 8 goes to 16, limited to
      // the last column.
      moveTo(s, s.row, std::min((s.column / 8 + 1) * 8, kColumns - 1));
      break;
    default:
      break;  // the bell and others draw nothing
  }
}

// Length of the complete item at the start of `text`, 0 when it is not complete yet.
std::size_t itemLength(std::string_view text) {
  // `text` must not be empty; the loop in feed ensures this.
  unsigned char c = static_cast<unsigned char>(text[0]);
  if (c == 0x1B) {
    if (text.size() < 2) return 0;
    if (text[1] == '[') {
      // The search starts after the bracket, which lies in the range of final bytes itself and
      // would end the sequence at once.
      for (std::size_t i = 2; i < text.size(); ++i)
        if (text[i] >= 0x40 && text[i] <= 0x7E) return i + 1;
      return 0;
    }
    if (text[1] == ']') {
      for (std::size_t i = 2; i < text.size(); ++i) {
        if (text[i] == '\a') return i + 1;
        // An ESC that is the last byte so far may be half of the terminator, so the item stays
        // incomplete until more arrives.
        if (text[i] == 0x1B && i + 1 < text.size() && text[i + 1] == '\\') return i + 2;
      }
      return 0;
    }
    // These take one more byte, so they are three bytes long.
    if (std::string_view("()*+#").find(text[1]) != std::string::npos)
      return text.size() >= 3 ? 3 : 0;
    return 2;
  }
  // The first byte tells the length: 0xE2 starts a three-byte character, and with only two bytes
  // there the result is 0.
  std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
  return text.size() >= length ? length : 0;
}

char32_t decodeUtf8(std::string_view text) {
  unsigned char c = static_cast<unsigned char>(text[0]);
  if (text.size() == 1) return c;
  // Keeps the payload bits of the first byte; each later byte adds six. E2 94 80 gives 2, then
  // 0x94, then 0x2500.
  char32_t value = c & (text.size() == 2 ? 0x1F : text.size() == 3 ? 0x0F : 0x07);
  for (std::size_t i = 1; i < text.size(); ++i) value = value << 6 | (text[i] & 0x3F);
  return value;
}

int utf8Length(char32_t glyph) {
  return glyph < 0x80 ? 1 : glyph < 0x800 ? 2 : glyph < 0x10000 ? 3 : 4;
}

int digits(int value) {
  int count = 1;
  while (value >= 10) {
    value /= 10;
    ++count;
  }
  return count;
}

// As a foreground, colour 3 gives 33, colour 9 gives 91 and colour 200 gives 38;5;200.
std::string colourParameter(int colour, bool foreground) {
  if (colour == kDefaultColour) return foreground ? "39" : "49";
  if (colour < 8) return std::to_string((foreground ? 30 : 40) + colour);
  if (colour < 16) return std::to_string((foreground ? 90 : 100) + colour - 8);
  return std::string(foreground ? "38;5;" : "48;5;") + std::to_string(colour);
}

// Separators stand only between parameters: "1" and "31" make 3 + 1 + 3 = 7 bytes.
int sequenceLength(const std::vector<std::string>& parameters) {
  int length = 3;  // ESC [ ... m
  for (std::size_t i = 0; i < parameters.size(); ++i)
    length += static_cast<int>(parameters[i].size()) + (i > 0 ? 1 : 0);
  return length;
}

// The parameters that set what differs from `from` (without a reset).
std::vector<std::string> changedParameters(const Pen& from, const Pen& to) {
  std::vector<std::string> p;
  if (from.bold != to.bold || from.dim != to.dim) {
    if (!to.bold && !to.dim) p.push_back("22");
    if (to.bold) p.push_back("1");
    if (to.dim) p.push_back("2");
  }
  if (from.underline != to.underline) p.push_back(to.underline ? "4" : "24");
  if (from.blink != to.blink) p.push_back(to.blink ? "5" : "25");
  if (from.reverse != to.reverse) p.push_back(to.reverse ? "7" : "27");
  if (from.foreground != to.foreground) p.push_back(colourParameter(to.foreground, true));
  if (from.background != to.background) p.push_back(colourParameter(to.background, false));
  return p;
}

// Takes the cheaper of switching single attributes and starting from a reset. From bold,
// underlined, reversed red to plain green, 22;24;27;32 costs 14 bytes, but a reset followed by 32
// costs 6.
int penChangeBytes(const Pen& from, const Pen& to) {
  if (from == to) return 0;
  int direct = sequenceLength(changedParameters(from, to));
  std::vector<std::string> reset = changedParameters(Pen{}, to);
  reset.insert(reset.begin(), "");  // ESC [ ; ... m resets first
  int viaReset = to == Pen{} ? 3 : sequenceLength(reset);
  return std::min(direct, viaReset);
}

int cursorMoveBytes(int fromRow, int fromColumn, int row, int column) {
  if (fromRow == row && fromColumn == column) return 0;
  // Absolute positioning works from anywhere and is the price to beat. The column is left out when
  // it is the first: row 4, column 9 costs 7 bytes, row 4, column 0 costs 4.
  int position = 3 + digits(row + 1) + (column > 0 ? 1 + digits(column + 1) : 0);
  int best = position;
  if (fromRow == row) {
    if (column == 0) best = 1;  // CR
    int gap = column - fromColumn;
    // A distance of 1 needs no number, so it costs 3 bytes, and a distance of 12 costs 5.
    if (gap > 0) best = std::min(best, 3 + (gap > 1 ? digits(gap) : 0));
    if (gap < 0) best = std::min(best, 3 + (-gap > 1 ? digits(-gap) : 0));
    best = std::min(best, 3 + (column > 0 ? digits(column + 1) : 0));
  } else if (row == fromRow + 1 && column == 0) {
    best = std::min(best, 2);  // CR LF
  } else if (fromColumn == column) {
    int gap = row - fromRow;
    best = std::min(best, 3 + (std::abs(gap) > 1 ? digits(std::abs(gap)) : 0));
  }
  return best;
}

// Such a cell shows nothing but its background, so its foreground, bold, dim and blink may differ
// unseen.
bool plainBlank(const Cell& cell) {
  return cell.glyph == U' ' && !cell.pen.reverse && !cell.pen.underline;
}

// The pen to write `cell` with when `pen` is set: the same, if it shows the cell.
const Pen& penFor(const Pen& pen, const Cell& cell) {
  // The test cell is a space, so only a blank cell can keep the current pen; other glyphs get
  // their own. The result refers to one of the arguments and must not outlive it.
  return sameLook(Cell{U' ', pen}, cell) ? pen : cell.pen;
}

}  // namespace

bool sameLook(const Cell& a, const Cell& b) {
  if (plainBlank(a) && plainBlank(b)) return a.pen.background == b.pen.background;
  return a == b;
}

void feed(Screen& s, std::string_view bytes) {
  s.pending.append(bytes);
  // This view points into `pending`, so that string must stay unchanged until the erase after the
  // loop.
  std::string_view text = s.pending;
  std::size_t done = 0;
  while (done < text.size()) {
    std::size_t length = itemLength(text.substr(done));
    if (length == 0) break;
    std::string_view item = text.substr(done, length);
    unsigned char first = static_cast<unsigned char>(item[0]);
    if (first == 0x1B) {
      std::string sequence(item);
      // Sequences that start with ESC ] match neither branch: they are consumed but change
      // nothing.
      if (item.size() >= 2 && item[1] == '[')
        controlSequence(s, sequence);
      else if (item.size() >= 2 && item[1] != ']')
        escapeSequence(s, sequence);
    } else if (first < 0x20 || first == 0x7F) {
      control(s, item[0]);
    } else {
      put(s, decodeUtf8(item));
    }
    done += length;
  }
  s.pending.erase(0, done);
}

// Trailing blanks are kept, so the text has one character for each column, though it may have more
// bytes.
std::string rowText(const Screen& s, int row) {
  std::string text;
  for (const Cell& cell : s.cells[row]) {
    char32_t g = cell.glyph;
    if (g < 0x80) {
      text += static_cast<char>(g);
    } else if (g < 0x800) {
      text += static_cast<char>(0xC0 | g >> 6);
      text += static_cast<char>(0x80 | (g & 0x3F));
    } else {
      text += static_cast<char>(0xE0 | g >> 12);
      text += static_cast<char>(0x80 | (g >> 6 & 0x3F));
      text += static_cast<char>(0x80 | (g & 0x3F));
    }
  }
  return text;
}

long cellByCellBytes(const Screen& before, const Screen& after) {
  long bytes = 0;
  // A renderer knows where it left the cursor and which attributes it set.
  Pen pen = before.pen;
  // Row -1 stands for an uncertain position, here because a delayed wrap is waiting.
  int row = before.wrapPending ? -1 : before.row, column = before.column;
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      const Cell& cell = after.cells[r][c];
      bool underCursor = after.cursorVisible && r == after.row && c == after.column;
      // The cell under a visible cursor must match exactly, including attributes that a blank
      // elsewhere would hide.
      if (underCursor ? cell == before.cells[r][c] : sameLook(cell, before.cells[r][c])) continue;
      if (row != r || column != c) {
        // -2 rules out every relative move, leaving the absolute one. With -1, row 0 would pass
        // for the next line and be priced as CR LF.
        int move = row < 0 ? cursorMoveBytes(-2, -2, r, c) : cursorMoveBytes(row, column, r, c);
        // A short gap on the same row may be cheaper to write over again.
        if (row == r && column < c) {
          int rewrite = 0;
          Pen gapPen = pen;
          for (int g = column; g < c && rewrite < move; ++g) {
            const Cell& same = after.cells[r][g];
            const Pen& samePen = penFor(gapPen, same);
            rewrite += penChangeBytes(gapPen, samePen) + utf8Length(same.glyph);
            gapPen = samePen;
          }
          // Both sides include the pen change for the target cell, as rewriting may end with
          // another pen. From column 10 to 12 with one pen and ASCII text, rewriting costs 2 bytes
          // against 4 for the move.
          if (rewrite + penChangeBytes(gapPen, underCursor ? cell.pen : penFor(gapPen, cell)) <
              move + penChangeBytes(pen, underCursor ? cell.pen : penFor(pen, cell))) {
            move = rewrite;
            pen = gapPen;
          }
        }
        bytes += move;
      }
      const Pen& cellPen = underCursor ? cell.pen : penFor(pen, cell);
      bytes += penChangeBytes(pen, cellPen) + utf8Length(cell.glyph);
      pen = cellPen;
      row = r;
      column = c + 1;
      // A glyph in the last column leaves a delayed wrap, so the next move is priced as absolute.
      if (column == kColumns) row = -1;
    }
  }
  if (after.cursorVisible != before.cursorVisible) bytes += 6;  // ESC [ ? 2 5 h
  if (after.cursorVisible) {
    bool placed = row == after.row && column == after.column;
    // With equal screens nothing was written and the cursor is already in place, so the total
    // stays 0. Any output may have moved it and makes the return count.
    if (!placed && (before.row != after.row || before.column != after.column || bytes > 0))
      bytes += row < 0 ? cursorMoveBytes(-2, -2, after.row, after.column)
                       : cursorMoveBytes(row, column, after.row, after.column);
  }
  return bytes;
}

}  // namespace vt
