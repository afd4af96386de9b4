#include "terminal/escape_writer.h"

#include <curses.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <vector>

#include "platform/cp437_unicode.h"
#include "terminal/terminal_session.h"

namespace terminal {
namespace {

// A foreground the terminal chose itself: that of an erased cell.
constexpr short kUnknownColour = -2;

// DECSCUSR styles, as terminfo's Ss takes them: the PC's cursor blinks.
constexpr int kBlinkingBlock = 1, kBlinkingUnderline = 3;

std::string withParameters(const char* capability, int first, int second = 0) {
  if (!capability) return "";
  const char* text = tiparm(capability, first, second);
  return text ? text : "";
}

// A one-step move that is an escape sequence: a line feed for "down" may be
// turned into a new line by the terminal's output processing.
std::string escapeCapability(const char* name) {
  std::string text = terminfoString(name);
  return text.size() > 1 && text[0] == '\x1B' ? text : "";
}

// A piece of a pen change, read once: whether it is a plain "ESC [ ... m",
// which can be sent together with its neighbours, and its parameters.
PenSequence penSequence(std::string bytes) {
  PenSequence sequence;
  if (bytes.size() >= 3 && bytes.starts_with("\x1B[") && bytes.back() == 'm') {
    std::string parameters = bytes.substr(2, bytes.size() - 3);
    sequence.plain = std::all_of(parameters.begin(), parameters.end(),
                                 [](char c) { return (c >= '0' && c <= '9') || c == ';'; });
    if (sequence.plain) sequence.parameters = parameters;
  }
  sequence.bytes = std::move(bytes);
  return sequence;
}

const PenSequence& colourSequence(const PenSequence (&cache)[16], short colour) {
  static const PenSequence none;
  return colour >= 0 && colour < 16 ? cache[colour] : none;
}

// Appends pen changes one after another, neighbouring plain SGR ones sent
// as one ("ESC [ 1 m" and "ESC [ 3 4 m" as "ESC [ 1 ; 3 4 m").
class SgrRun {
 public:
  explicit SgrRun(std::string& out) : out_(out) {}

  void add(const PenSequence& sequence) {
    if (sequence.bytes.empty()) return;
    if (!sequence.plain || !open_) {
      out_ += sequence.bytes;
      open_ = sequence.plain;
      openEmpty_ = sequence.parameters.empty();
      return;
    }
    out_.pop_back();  // the open sequence's 'm'
    if (openEmpty_) out_ += '0';
    out_ += ';';
    out_ += sequence.parameters.empty() ? std::string_view("0") : sequence.parameters;
    out_ += 'm';
    openEmpty_ = false;
  }

 private:
  std::string& out_;
  bool open_ = false;       // out_ ends with a plain SGR of this run
  bool openEmpty_ = false;  // which has no parameters
};

bool plainBlank(const TerminalCell& cell) {
  return platform::kCp437ToUnicode[cell.ch] == U' ' &&
         !(cell.look.modes & (Rendition::kReverse | Rendition::kUnderline));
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

std::size_t glyphBytes(std::uint8_t ch) {
  char32_t glyph = platform::kCp437ToUnicode[ch];
  return glyph < 0x80 ? 1 : glyph < 0x800 ? 2 : 3;
}

bool sameExactly(const TerminalCell& a, const TerminalCell& b) {
  return platform::kCp437ToUnicode[a.ch] == platform::kCp437ToUnicode[b.ch] && a.look == b.look;
}

// Whether the terminal shows two cells alike: a blank shows nothing of its
// foreground, bold or blink, only its background (unless reversed or underlined).
bool sameLook(const TerminalCell& a, const TerminalCell& b) {
  if (a.ch == b.ch && a.look == b.look) return true;
  if (plainBlank(a) && plainBlank(b)) return a.look.background == b.look.background;
  return sameExactly(a, b);
}

}  // namespace

EscapeWriter::EscapeWriter() {
  Strings& t = strings_;
  t.sgr0 = penSequence(terminfoString("sgr0"));
  t.bold = penSequence(terminfoString("bold"));
  t.reverse = penSequence(terminfoString("rev"));
  t.underline = penSequence(terminfoString("smul"));
  t.blink = penSequence(terminfoString("blink"));
  t.originalPair = penSequence(terminfoString("op"));
  t.clear = terminfoString("clear");
  t.carriageReturn = terminfoString("cr");
  t.cursorRightOne = terminfoString("cuf1");
  t.cursorLeftOne = terminfoString("cub1");
  t.cursorUpOne = escapeCapability("cuu1");
  t.cursorDownOne = escapeCapability("cud1");
  t.hideCursor = terminfoString("civis");
  t.showCursor = terminfoString("cnorm");
  t.eraseToEnd = terminfoString("el");
  t.setForeground = terminfoCapability("setaf");
  t.setBackground = terminfoCapability("setab");
  t.cursorAddress = terminfoCapability("cup");
  t.cursorRight = terminfoCapability("cuf");
  t.cursorLeft = terminfoCapability("cub");
  t.cursorUp = terminfoCapability("cuu");
  t.cursorDown = terminfoCapability("cud");
  t.columnAddress = terminfoCapability("hpa");
  t.rowAddress = terminfoCapability("vpa");
  t.eraseCharacters = terminfoCapability("ech");
  t.repeatCharacter = terminfoCapability("rep");
  if (hasCursorStyles()) {
    t.underlineCursor = withParameters(terminfoCapability("Ss"), kBlinkingUnderline);
    t.blockCursor = withParameters(terminfoCapability("Ss"), kBlinkingBlock);
  }
  t.eraseKeepsBackground = tigetflag(const_cast<char*>("bce")) > 0;
  for (int colour = 0; colour < 16; ++colour) {
    t.foregrounds[colour] = penSequence(withParameters(t.setForeground, colour));
    t.backgrounds[colour] = penSequence(withParameters(t.setBackground, colour));
  }
}

// Appends the bytes that change the pen from `from` (not known when `known`
// is false) to `look`: a mode that goes takes a reset, otherwise only the
// modes and colours that change are sent.
void EscapeWriter::appendPenChange(std::string& out, Rendition from, bool known,
                                   const Rendition& look) const {
  if (known && from == look) return;
  const Strings& t = strings_;
  SgrRun run(out);
  bool dropped = (from.modes & ~look.modes) != 0;
  if (!known || dropped) {
    run.add(t.sgr0);
    from = Rendition{};
    if (!known) run.add(t.originalPair);
  }
  auto gains = [&](std::uint8_t mode) { return (look.modes & mode) && !(from.modes & mode); };
  if (gains(Rendition::kBold)) run.add(t.bold);
  if (gains(Rendition::kReverse)) run.add(t.reverse);
  if (gains(Rendition::kUnderline)) run.add(t.underline);
  if (gains(Rendition::kBlink)) run.add(t.blink);
  if ((look.foreground < 0 && from.foreground >= 0) ||
      (look.background < 0 && from.background >= 0)) {
    run.add(t.originalPair);
    from.foreground = from.background = -1;
  }
  if (look.foreground != from.foreground) run.add(colourSequence(t.foregrounds, look.foreground));
  if (look.background != from.background) run.add(colourSequence(t.backgrounds, look.background));
}

// How many bytes the change from `from` (known) to `look` takes.
std::size_t EscapeWriter::penChangeSize(const Rendition& from, const Rendition& look) const {
  scratch_.clear();
  appendPenChange(scratch_, from, true, look);
  return scratch_.size();
}

void EscapeWriter::setPen(const Rendition& look) {
  appendPenChange(bytes_, pen_, penKnown_, look);
  pen_ = look;
  penKnown_ = true;
}

// What `cell`, written straight after, needs changed of `pen`: nothing when
// the pen shows it alike.
std::size_t EscapeWriter::penChangeBytes(const Rendition& pen, const TerminalCell& cell) const {
  return sameLook({cell.ch, pen}, cell) ? 0 : penChangeSize(pen, cell.look);
}

// The pen a cell is written with: the one set already when it shows the cell
// alike, else the cell's own -- or, for a blank, which shows only its
// background, the one set with only the background changed, where that costs
// less together with the change that `next` needs (the cell written after
// it, if any).
Rendition EscapeWriter::penFor(const TerminalCell& cell, const TerminalCell* next) const {
  if (!penKnown_) return cell.look;
  if (sameLook({cell.ch, pen_}, cell)) return pen_;
  if (!plainBlank(cell) || (pen_.modes & (Rendition::kReverse | Rendition::kUnderline)))
    return cell.look;
  Rendition kept = pen_;
  kept.background = cell.look.background;
  // The terminal's own background comes with its own foreground.
  if (kept.background < 0) kept.foreground = -1;
  std::size_t keptBytes = penChangeSize(pen_, kept);
  std::size_t ownBytes = penChangeSize(pen_, cell.look);
  if (next) {
    keptBytes += penChangeBytes(kept, *next);
    ownBytes += penChangeBytes(cell.look, *next);
  }
  return keptBytes < ownBytes ? kept : cell.look;
}

// A blank run can be erased when erasing leaves its background.
bool EscapeWriter::erasable(const TerminalCell& cell) const {
  return plainBlank(cell) && (strings_.eraseKeepsBackground || cell.look.background < 0);
}

TerminalCell EscapeWriter::erasedCell() const {
  Rendition look;
  look.foreground = kUnknownColour;
  look.background = strings_.eraseKeepsBackground ? pen_.background : -1;
  return {' ', look};
}

std::string EscapeWriter::horizontalMove(int from, int to) const {
  const Strings& t = strings_;
  return lineMove(from, to, t.cursorLeftOne, t.cursorRightOne, t.cursorLeft, t.cursorRight,
                  t.columnAddress, t.carriageReturn);
}

// The shortest way from the cursor to (row, column): along the row, down or
// up and then along, or by address.
std::string EscapeWriter::cursorMove(int row, int column) const {
  if (row_ == row && column_ == column) return "";
  const Strings& t = strings_;
  std::string best;
  if (row_ >= 0 && column_ >= 0) {
    std::string along = column == column_ ? "" : horizontalMove(column_, column);
    if (row_ == row) {
      best = along;
    } else if (column == column_ || !along.empty()) {
      std::string upOrDown = lineMove(row_, row, t.cursorUpOne, t.cursorDownOne, t.cursorUp,
                                      t.cursorDown, t.rowAddress);
      if (!upOrDown.empty()) best = upOrDown + along;
    }
  }
  if (best.empty() || best.size() > 3)
    keepShortest(best, withParameters(t.cursorAddress, row, column));
  return best;
}

void EscapeWriter::moveCursor(int row, int column) {
  bytes_ += cursorMove(row, column);
  row_ = row;
  column_ = column;
}

// After the last column the terminal's cursor waits to wrap: place it anew.
void EscapeWriter::advanceCursor(int cells) {
  column_ += cells;
  if (column_ >= platform::kColumns) row_ = column_ = -1;
}

void EscapeWriter::writeCell(const TerminalCell& cell, const Rendition& pen) {
  setPen(pen);
  platform::appendGlyphUtf8(bytes_, cell.ch);
  screen_[row_][column_] = {cell.ch, pen};
  advanceCursor(1);
}

// Cells between the cursor and the next change that are cheaper to write again
// than to move over: all of them shown alike by the pen set already.
bool EscapeWriter::rewriteGap(int row, int column, const TerminalCell* want,
                              std::size_t moveBytes) {
  if (row_ != row || column_ < 0 || column <= column_ || !penKnown_) return false;
  std::size_t bytes = 0;
  for (int c = column_; c < column; ++c) {
    bytes += glyphBytes(want[c].ch);
    if (bytes >= moveBytes || !sameLook({want[c].ch, pen_}, want[c])) return false;
  }
  while (column_ < column) writeCell(want[column_], pen_);
  return true;
}

void EscapeWriter::goTo(int row, int column, const TerminalCell* want) {
  std::string move = cursorMove(row, column);
  if (move.empty() || rewriteGap(row, column, want, move.size())) return;
  bytes_ += move;
  row_ = row;
  column_ = column;
}

// Erases `count` cells from the cursor with `erase`; the cursor stays.
// `next` is the cell written after them, if any.
void EscapeWriter::eraseCells(const TerminalCell& blank, const TerminalCell* next, int count,
                              const std::string& erase) {
  setPen(penFor(blank, next));
  bytes_ += erase;
  std::fill_n(&screen_[row_][column_], count, erasedCell());
}

// Draws from `column` (where the cursor is), which the terminal does not show
// alike; returns the column to go on from.  A run of cells alike is erased to
// the end of the row, repeated, or erased in place when that is shorter than
// writing it.
int EscapeWriter::drawFrom(int row, int column, const TerminalCell* want) {
  const Strings& t = strings_;
  const TerminalCell& cell = want[column];
  int end = column + 1;
  while (end < platform::kColumns && sameLook(want[end], cell)) ++end;
  int remaining = platform::kColumns - column;
  if (end == platform::kColumns && erasable(cell) && !t.eraseToEnd.empty() &&
      t.eraseToEnd.size() < static_cast<std::size_t>(remaining)) {
    eraseCells(cell, nullptr, remaining, t.eraseToEnd);
    return platform::kColumns;
  }
  const TerminalCell* shown = screen_[row];
  while (end > column + 1 && sameLook(shown[end - 1], want[end - 1])) --end;
  int count = end - column;
  // The cell written after the run, if one is.
  auto writtenAt = [&](int at) -> const TerminalCell* {
    return at < platform::kColumns && !sameLook(shown[at], want[at]) ? &want[at] : nullptr;
  };
  if (count > 1 && cell.ch >= 0x20 && cell.ch < 0x7F && t.repeatCharacter) {
    std::string repeat = withParameters(t.repeatCharacter, cell.ch, count);
    if (!repeat.empty() && repeat.size() < static_cast<std::size_t>(count)) {
      Rendition pen = penFor(cell, writtenAt(end));
      setPen(pen);
      bytes_ += repeat;
      std::fill_n(&screen_[row][column], count, TerminalCell{cell.ch, pen});
      advanceCursor(count);
      return end;
    }
  }
  if (count > 1 && erasable(cell) && t.eraseCharacters) {
    std::string erase = withParameters(t.eraseCharacters, count);
    std::size_t after = end < platform::kColumns ? horizontalMove(column, end).size() : 0;
    if (!erase.empty() && erase.size() + after < static_cast<std::size_t>(count)) {
      eraseCells(cell, writtenAt(end), count, erase);
      return end;
    }
  }
  writeCell(cell, penFor(cell, writtenAt(column + 1)));
  return column + 1;
}

void EscapeWriter::drawRow(int row, const TerminalCell (&want)[platform::kColumns], int first,
                           int end) {
  for (int column = first; column < end;) {
    if (sameLook(screen_[row][column], want[column])) {
      ++column;
      continue;
    }
    goTo(row, column, want);
    column = drawFrom(row, column, want);
  }
}

void EscapeWriter::clearScreen(const TerminalCell (&frame)[platform::kRows][platform::kColumns]) {
  struct Count {
    Rendition look;
    int cells;
  };
  std::vector<Count> counts;
  for (const auto& row : frame) {
    for (const TerminalCell& cell : row) {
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
  penKnown_ = false;
  setPen(most == counts.end() ? Rendition{} : most->look);
  bytes_ += strings_.clear;
  row_ = column_ = 0;
  std::fill_n(&screen_[0][0], platform::kRows * platform::kColumns, erasedCell());
}

void EscapeWriter::placeCursor(int row, int column, const TerminalCell& want) {
  if (!sameExactly(screen_[row][column], want)) {
    moveCursor(row, column);
    writeCell(want, want.look);
  }
  moveCursor(row, column);
}

// The underline of scan lines 6 to 7 that the editor shows, a block for a
// shape that starts in the upper half of the character cell.
const std::string& EscapeWriter::cursorStyleOf(std::uint16_t shape) const {
  constexpr int kLowerHalf = 4;  // of the 8 scan lines of a colour adapter's cell
  int firstLine = (shape >> 8) & 0x1F;
  return firstLine >= kLowerHalf ? strings_.underlineCursor : strings_.blockCursor;
}

void EscapeWriter::resetPen() {
  bytes_ += strings_.sgr0.bytes;
  bytes_ += strings_.originalPair.bytes;
  penKnown_ = false;
}

void EscapeWriter::flush() {
  std::size_t done = 0;
  while (done < bytes_.size()) {
    ssize_t written = write(STDOUT_FILENO, bytes_.data() + done, bytes_.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    done += static_cast<std::size_t>(written);
  }
  bytes_.clear();
}

}  // namespace terminal
