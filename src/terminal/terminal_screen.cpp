#include "terminal/terminal_screen.h"

#include "terminal/terminal_session.h"

namespace terminal {

TerminalScreen::TerminalScreen(bool utf8)
    : palette_(CursesFallback::startColours(!utf8)), unicode_(utf8) {
  // Curses holds what it has to send (its colours' reset of the pen) until it
  // next writes, as the bell does: it goes out now, not in the middle of the
  // direct output, which keeps track of the pen.
  CursesFallback::update();
  palette_.blink = writer_.canBlink();
  for (int attribute = 0; attribute < 256; ++attribute)
    looks_[attribute] = palette_.renditionOf(static_cast<std::uint8_t>(attribute));
  size_ = CursesFallback::size();
}

// How a cell of video memory is drawn: an attribute that shows nothing as a
// blank in the terminal's own colours.
TerminalCell TerminalScreen::drawnAs(platform::Cell cell) const {
  const Rendition& look = looks_[cell.attr];
  if (look.blank) return {' ', Rendition{}};
  return {cell.ch, look};
}

namespace {

bool cursorWanted() {
  const platform::VideoState& video = platform::machine.video;
  return platform::cursorVisible() && video.cursorColumn >= 0 &&
         video.cursorColumn < platform::kColumns && video.cursorRow >= 0 &&
         video.cursorRow < platform::kRows;
}

}  // namespace

// Draws every cell that differs from what the terminal shows; true if curses
// drew any.
bool TerminalScreen::drawChangedRows() {
  bool cursesDrew = false;
  const platform::MouseDriverState& mouse = platform::machine.mouse;
  int pointerRow = platform::pointerVisible() ? mouse.y / platform::kPixelsPerCell : -1;
  for (int row = 0; row < platform::kRows; ++row) {
    if (!diff_.rowMayDiffer(row, pointerRow)) continue;
    platform::Cell cells[platform::kColumns];
    platform::displayedRow(row, cells);
    if (unicode_) {
      ColumnSpan changed = diff_.takeRow(row, cells);
      if (changed.empty()) continue;
      TerminalCell want[platform::kColumns];
      for (int column = 0; column < platform::kColumns; ++column)
        want[column] = drawnAs(cells[column]);
      writer_.drawRow(row, want, changed.first, changed.end);
      continue;
    }
    for (int column = 0; column < platform::kColumns; ++column) {
      if (!diff_.takeCell(column, row, cells[column])) continue;
      curses_.drawCell(column, row, cells[column], palette_);
      cursesDrew = true;
    }
  }
  return cursesDrew;
}

// The cursor's visibility is written from terminfo, not through curses: curses
// skips a change it believes is made already, and after a stop or a resize
// the terminal's own state is not known.
void TerminalScreen::hideCursorFirst(bool visible) {
  if (diff_.cursorGoes(visible)) writer_.hideCursor();
}

// The shape of the PC's cursor as the terminal's cursor style.
void TerminalScreen::showCursorLast(bool visible) {
  const platform::VideoState& video = platform::machine.video;
  bool appears = diff_.cursorComes(visible);
  if (appears) writer_.showCursor();
  const std::string& style = writer_.cursorStyleOf(video.cursorShape);
  if (visible && !style.empty() && (appears || diff_.cursorReshaped(video.cursorShape))) {
    // Set before the bytes go out: a way out from now on puts the style back.
    noteCursorStyled();
    writer_.setCursorStyle(style);
  }
  diff_.takeCursor(visible, video.cursorShape, video.cursorColumn, video.cursorRow);
}

void TerminalScreen::presentDirectly() {
  bool cursor = cursorWanted();
  hideCursorFirst(cursor);
  if (diff_.repainting()) {
    TerminalCell frame[platform::kRows][platform::kColumns];
    for (int row = 0; row < platform::kRows; ++row)
      for (int column = 0; column < platform::kColumns; ++column)
        frame[row][column] = drawnAs(platform::displayedCell(column, row));
    writer_.clearScreen(frame);
  }
  drawChangedRows();
  if (cursor) {
    const platform::VideoState& video = platform::machine.video;
    writer_.placeCursor(video.cursorRow, video.cursorColumn,
                        drawnAs(platform::displayedCell(video.cursorColumn, video.cursorRow)));
  }
  showCursorLast(cursor);
  diff_.framePresented();
  writer_.flush();
}

void TerminalScreen::presentWithCurses() {
  const platform::VideoState& video = platform::machine.video;
  bool cursor = cursorWanted();
  hideCursorFirst(cursor);
  writer_.flush();
  if (diff_.repainting()) CursesFallback::eraseAll();
  bool changed = drawChangedRows();
  // Curses leaves the cursor after the last cell drawn while it was hidden:
  // one that comes back or moves is put in its place.
  bool moved = diff_.cursorMoved(cursor, video.cursorColumn, video.cursorRow);
  CursesFallback::placeCursor(cursor, video.cursorColumn, video.cursorRow);
  if (moved || changed || diff_.repainting()) CursesFallback::update();
  showCursorLast(cursor);
  diff_.framePresented();
  writer_.flush();
}

// The notice is drawn by curses in the terminal's own colours: the pen the
// direct output left (a menu's colours) is reset first, as curses does not
// know of it.
void TerminalScreen::drawNotice() {
  writer_.resetPen();
  writer_.flush();
  CursesFallback::drawNotice(size_);
  // The editor's text cursor belongs to its screen, which the notice replaces.
  writer_.hideCursor();
  diff_.cursorHidden();
  writer_.flush();
}

void TerminalScreen::present() {
  if (size_.tooSmall()) {
    if (diff_.repainting()) drawNotice();
    diff_.framePresented();
    return;
  }
  if (unicode_) {
    presentDirectly();
  } else {
    presentWithCurses();
  }
}

void TerminalScreen::handleResize() {
  size_ = CursesFallback::takeNewSize();
  diff_.forgetShown();
  writer_.forgetCursorPosition();
}

}  // namespace terminal
