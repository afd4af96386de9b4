// The status line, the single highlight and names in fixed-width fields.
#pragma once

#include <cstdint>

#include "model/document.h"

struct HighlightState {
  std::int16_t column, row, length;
};

extern HighlightState highlightRun;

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

// mode 0: list panels, 1: global slots, 2: option slots and follow actions.
void showName(int column, int row, Target target, std::uint8_t width, std::uint8_t mode);
// As showName shows a title in mode 0: its first `width` characters, padded
// with blanks (all blanks for null).
void showText(int column, int row, const char* text, std::uint8_t width);

// Shows the message with the alert, then blanks the message area.
void showError(const char* message);
