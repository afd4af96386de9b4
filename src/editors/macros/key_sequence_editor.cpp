#include "editors/macros/key_sequence_editor.h"

#include <algorithm>

#include "document/key_names.h"
#include "editors/editor_state.h"
#include "editors/macros/key_layout.h"
#include "platform/platform.h"
#include "ui/frame.h"
#include "ui/input.h"
#include "ui/mouse.h"
#include "ui/screen.h"
#include "ui/status.h"
#include "ui/ui_state.h"

namespace {

constexpr int kWindowColumn = 2, kWindowRow = 4, kWindowWidth = 76, kWindowHeight = 18;

// The window's frame: single lines, the title between half blocks and the
// way out on the top border.
constexpr FrameText kExitHint[] = {{58, 0, " [ LR_Btn/Exit ] "}};
constexpr Frame kWindow{.width = kWindowWidth,
                        .height = kWindowHeight,
                        .lines = FrameLines::Single,
                        .title = {29, "Define Macro"},
                        .texts = kExitHint};
// The keys are laid out on the cells inside it.
static_assert(kWindowColumn + 1 == kLayoutFirstColumn && kWindowRow + 1 == kLayoutFirstRow &&
              kWindowRow + kWindowHeight - 2 == kLayoutLastRow);

constexpr char kHelp[] = "L_Btn/Ins, R_Btn/Del";
constexpr char kTooLong[] = "Macro Key Too Long";

// A paste of the longest sequence finds room in the type-ahead.
static_assert(platform::kTypeAheadBytes >= 2 * kMaxKeys);

// Once the end reaches this column of the last row, the sequence may grow
// no further.
constexpr int kLengthLimitColumn = 71;

enum class Mode { Replace, Insert };

bool isOneCell(KeyCode key) {
  return key >= 32 && key <= 126;
}

bool cursorMoved() {
  return editor.keyLayout.cursorColumn != editor.keyLayout.keyColumn ||
         editor.keyLayout.cursorRow != editor.keyLayout.keyRow;
}

void locateCursorKey(KeySequence& keys) {
  if (cursorMoved()) layoutKeys(keys, LayoutStart::CursorRow, 0, LayoutPass::Locate);
}

// The sequence as it would be after storing `key` at the cursor.
KeySequence afterStore(const KeySequence& sequence, KeyCode key, Mode mode) {
  KeySequence keys = sequence;
  auto at = keys.begin() + editor.keyLayout.cursorIndex;
  if (mode == Mode::Insert) {
    keys.insert(at, key);
  } else if (at == keys.end()) {
    keys.push_back(key);
  } else {
    *at = key;
  }
  return keys;
}

// The window holds rows 5 to 20 only: near the end of the last row nothing
// may be added, and no change may push a sequence that fits out of it (an
// insertion can re-wrap rows further than its own width).
bool tooLong(const KeySequence& keys, KeyCode key, Mode mode) {
  const KeyLayout& l = editor.keyLayout;
  bool appending = l.cursorIndex == static_cast<int>(keys.size());
  if (l.endRow >= kLayoutLastRow && l.endColumn >= kLengthLimitColumn) {
    if (mode == Mode::Insert || appending) return true;
    if (!isOneCell(key) && isOneCell(keys[static_cast<std::size_t>(l.cursorIndex)])) return true;
  }
  if (l.overflow || !keyImage(key)) return false;
  KeySequence changed = afterStore(keys, key, mode);
  return !keysFitWindow(changed.data(), static_cast<int>(changed.size()));
}

void typeKey(KeySequence& keys, KeyCode key, Mode mode) {
  if (tooLong(keys, key, mode)) {
    showStatus(kTooLong, StatusArea::Message);
    alert();
    showStatus(kHelp, StatusArea::Message);
    return;
  }
  KeyLayout& l = editor.keyLayout;
  auto at = static_cast<std::size_t>(l.cursorIndex);
  bool insert = mode == Mode::Insert;
  KeyCode restore = !insert && at < keys.size() ? keys[at] : 0;
  if (storeKey(keys, at, key, insert) != 0) {
    ringBell();
    return;
  }
  ++l.cursorIndex;
  layoutKeys(keys, LayoutStart::AfterStore, restore, LayoutPass::Draw);
}

void deleteKey(KeySequence& keys) {
  locateCursorKey(keys);
  KeyLayout& l = editor.keyLayout;
  if (l.cursorIndex < 0 || l.cursorIndex >= static_cast<int>(keys.size())) return;
  keys.erase(keys.begin() + l.cursorIndex);
  layoutKeys(keys, LayoutStart::CursorRow, 0, LayoutPass::Draw);
}

// Moves the text cursor by whole cells within the laid-out sequence.
void moveTextCursor(int dx, int dy) {
  KeyLayout& l = editor.keyLayout;
  int column = l.cursorColumn + dx;
  int row;
  if (column > l.endColumn) {
    if (l.cursorRow == l.endRow) {
      column = l.endColumn;
      row = l.cursorRow;
    } else {
      row = std::min(l.cursorRow + dy, l.endRow - 1);
    }
  } else {
    row = l.cursorRow + dy;
  }
  row = std::clamp(row, kLayoutFirstRow, static_cast<int>(l.endRow));
  column = std::max(column, kLayoutFirstColumn);
  if (column >= l.rowEnd[row]) column = l.rowEnd[row] - 1;
  // An end at column 77 is shown where the layout shows it, off the frame.
  TextCursorCell cell = textCursorCell(column, row);
  ui.mouse.motionX = ui.mouse.motionY = 0;
  l.cursorColumn = static_cast<std::int16_t>(cell.column);
  l.cursorRow = static_cast<std::int16_t>(cell.row);
  setCursor(cell.column, cell.row);
}

void switchMode(Mode& mode) {
  mode = mode == Mode::Insert ? Mode::Replace : Mode::Insert;
  showStatus(mode == Mode::Insert ? "INSERT" : "REPLACE", StatusArea::Detail);
}

// What the main screen leaves behind goes before the window saves its cells.
void prepareWindow() {
  mouseReadMotion();  // reading the motion counters clears them
  // Keys pressed on the main screen wait unread; they are not meant for this sequence.
  flushKeyboard();
  clearHighlight();
}

void openWindow(KeySequence& keys) {
  drawFrame(kWindowColumn, kWindowRow, kWindow, ui.palette.attrMacroWindow);
  showStatus(kHelp, StatusArea::Message);
  showStatus("Replace", StatusArea::Detail);
  showCursor();
  setCursor(kLayoutFirstColumn, kLayoutFirstRow);
  resetKeyLayout();
  editor.keyLayout.cursorIndex = static_cast<std::int16_t>(keys.size());
  ui.mouse.motionX = ui.mouse.motionY = 0;
  if (!keys.empty()) layoutKeys(keys, LayoutStart::Full, 0, LayoutPass::Draw);
}

// The releases of the closing gesture must not act as clicks underneath.
void awaitRelease() {
  do {
    pollMouse();
  } while (ui.mouse.leftButton != ButtonState::Up || ui.mouse.rightButton != ButtonState::Up);
}

}  // namespace

void editKeySequence(KeySequence& keys) {
  prepareWindow();
  {
    SavedCells under({kWindowColumn, kWindowRow, kWindowWidth, kWindowHeight});
    openWindow(keys);
    Mode mode = Mode::Replace;
    for (;;) {  // keys and motion drive this window, not clicks: no modal loop of the toolkit
      KeyCode key = waitKeyOrClick(KeyWaitEnd::Motion);
      bool leftDown = ui.mouse.leftButton == ButtonState::Down;
      bool rightDown = ui.mouse.rightButton == ButtonState::Down;
      if (leftDown && rightDown) break;
      if (leftDown || rightDown) continue;  // a key typed meanwhile is dropped too
      if (key != 0) {
        // A click was acted on when its poll ended the wait; a key returned
        // before the next poll must not see it again.
        locateCursorKey(keys);
        if (editor.keyLayout.cursorIndex >= 0) typeKey(keys, key, mode);
      } else if (ui.mouse.leftButton == ButtonState::Click) {
        switchMode(mode);
      } else if (ui.mouse.rightButton == ButtonState::Click) {
        deleteKey(keys);
      } else if (ui.mouse.pointerColumn != 0 || ui.mouse.pointerRow != 0) {
        moveTextCursor(ui.mouse.pointerColumn, ui.mouse.pointerRow);
      }
    }
    hideCursor();
  }
  awaitRelease();
}
