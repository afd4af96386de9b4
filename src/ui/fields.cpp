/*
 * Runs the two modal entry fields, each in its own loop around waitKeyOrClick that ends on Enter
 * or a mouse click. textField edits the caller's buffer in place, key by key, while numberField
 * collects digits in a local buffer and writes `result` only when it closes. After an accepted key
 * both redraw the row inside the box through fieldEcho, which also sends the text to the status
 * area.
 */
#include "ui/fields.h"

#include <cstdio>
#include <cstring>

#include "document/document.h"
#include "ui/frame.h"
#include "ui/input.h"
#include "ui/status.h"
#include "ui/ui_state.h"

namespace {

constexpr std::uint16_t kFrameAttribute = 0x07;
constexpr std::uint16_t kEntryAttribute = 0x0E;
constexpr int kInnerWidth = 10;

// The box: a double-line frame around 10 blank cells.
constexpr Frame kBox{.width = kFieldWidth, .height = kFieldHeight};
static_assert(kFieldWidth - 2 == kInnerWidth);

// Also has to hold the error messages that numberField formats over the digits: "Too Large ( Max=
// 999 )" takes 23 characters and the NUL.
constexpr int kNumberBufferSize = 26;
constexpr int kMaxDigits = 5;

// The frame with the label centred inside.
void fieldBox(int column, int row, const char* label) {
  drawFrame(column, row, kBox, kFrameAttribute);
  int length = static_cast<int>(std::strlen(label));
  putText(column + (kFieldWidth - length) / 2, row + 1, label, 1, ui.palette.attrFieldLabel);
}

// The text in the field, set to its right end (its last ten characters when
// longer), and the whole text as the status detail.
void fieldEcho(int column, int row, const char* text) {
  showStatus(text, StatusArea::Detail);
  putText(column + 1, row + 1, " ", kInnerWidth, kEntryAttribute);
  int length = static_cast<int>(std::strlen(text));
  if (length <= kInnerWidth) {
    // Three characters start at column + 8 and end at column + 10, the last cell inside the
    // border.
    putText(column + 11 - length, row + 1, text, 1, kEntryAttribute);
  } else {
    putText(column + 1, row + 1, text + length - kInnerWidth, 1, kEntryAttribute);
  }
}

}  // namespace

void textField(int column, int row, const char* label, char* buffer, FieldStart start) {
  // Keeps the box on the screen: at the furthest it covers columns 68 to 79 and rows 21 to 23.
  if (row > 21) row = 21;
  if (column > 68) column = 68;
  SavedCells under({column, row, kFieldWidth, kFieldHeight});
  fieldBox(column, row, label);
  int length = 0;
  if (start == FieldStart::Kept) {
    length = static_cast<int>(std::strlen(buffer));
    fieldEcho(column, row, buffer);
  } else {
    buffer[0] = '\0';
  }
  flushKeyboard();
  for (;;) {
    KeyCode key = waitKeyOrClick(KeyWaitEnd::Click);
    if (key == kKeyEnter || key == 0) break;
    if (key == kKeyBackspace || key == kKeyDel) {
      if (length > 0) --length;
      buffer[length] = '\0';
      buffer[length + 1] = '\0';
    } else if (key >= 32 && key <= 'z') {
      buffer[length++] = static_cast<char>(key);
    } else {
      ringBell();
      continue;
    }
    if (length >= kTitleSize) {
      showError("Too Long ( Max. 25 )");
      length = kMaxTitle;
    }
    buffer[length] = '\0';
    fieldEcho(column, row, buffer);
  }
  if (ui.mouse.rightButton == ButtonState::Click) buffer[0] = '\0';
  clearHighlight();
}

void numberField(int column, int row, const char* label, std::int16_t& result, std::int16_t maximum,
                 std::int16_t minimum) {
  SavedCells under({column, row, kFieldWidth, kFieldHeight});
  fieldBox(column, row, label);
  flushKeyboard();
  char digits[kNumberBufferSize] = {};
  int length = 0;
  bool errorPending = false;
  for (;;) {
    if (errorPending) {
      // The digits buffer holds the message by now, so it is shown before it is wiped; the refused
      // number stays in the field during the alert.
      showStatus(digits, StatusArea::Message);
      alert();
      std::memset(digits, 0, sizeof digits);
      showStatus(nullptr, StatusArea::Detail);
      fieldBox(column, row, label);
      fieldEcho(column, row, "");
      length = 0;
      errorPending = false;
    }
    KeyCode key = waitKeyOrClick(KeyWaitEnd::Click);
    if (key == kKeyEnter || key == 0) {
      long value = std::strtol(digits, nullptr, 10);
      // Checked only on closing, because a number being typed passes through smaller ones: with a
      // minimum of 10, 15 starts as 1.
      if (length != 0 && value < minimum) {
        std::snprintf(digits, sizeof digits, "Too small ( Min=%5d )", minimum);
        errorPending = true;
        continue;
      }
      bool cancelled = key == 0 && ui.mouse.rightButton == ButtonState::Click;
      // -1 stands for no number: nothing typed, or a right click once the minimum check is passed.
      result = static_cast<std::int16_t>(cancelled || length == 0 ? -1 : value);
      break;
    }
    if (key == kKeyBackspace || key == kKeyDel) {
      if (length > 0) --length;
      digits[length] = '\0';
    } else if (key >= '0' && key <= '9') {
      digits[length++] = static_cast<char>(key);
    } else {
      ringBell();
      continue;
    }
    fieldEcho(column, row, digits);
    long value = std::strtol(digits, nullptr, 10);
    // Checked after each key, so the buffer never holds more than six digits and a value that
    // passes fits the 16-bit result. The length test catches leading zeros, as in 000012.
    if (length > kMaxDigits || (length != 0 && value > maximum)) {
      std::snprintf(digits, sizeof digits, "Too Large ( Max=%5d )", maximum);
      errorPending = true;
    }
  }
  clearHighlight();
}
