// The status line, the single highlight and names in fixed-width fields.
#pragma once

#include <cstdint>

#include "document/document.h"

struct HighlightState {
  std::int16_t column, row, length;
};

// The status row: "Status :", the message, and at the right the detail (an
// insert mode, a file name, the range of a number being typed).
constexpr int kStatusRow = 24;
constexpr int kStatusMessageColumn = 9, kStatusMessageWidth = 42;
constexpr int kStatusDetailColumn = 55, kStatusDetailWidth = 25;
enum class StatusArea { Message, Detail };

void paintStatusLine();
// Shows `text` in the area, cut to its width; null blanks the area.
void showStatus(const char* text, StatusArea area);
void highlight(int column, int row, int length, const char* message, const char* detail);
inline void clearHighlight() {
  highlight(0, 0, 0, nullptr, nullptr);
}

// How a name field shows a reference that names no record.
enum class NameMode {
  List,        // a list panel's entry: EMPTY and NO CHANGE are blank
  GlobalSlot,  // a slot of the global state: EMPTY is "NO DEFINED", NO CHANGE blank
  OptionSlot,  // an option's slot or follow action: "NO DEFINED" and "NO CHANGE"
};

// The title of the record `ref` refers to, cut to `width` cells and padded
// with blanks, or what `mode` shows for EMPTY and NO CHANGE.
void showName(int column, int row, const ActionRef& ref, std::uint8_t width, NameMode mode);
// `text` the same way (blank when null).
void showName(int column, int row, const char* text, std::uint8_t width);

// Shows the message with the alert, then blanks the message area.
void showError(const char* message);
