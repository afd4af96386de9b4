// The status line, the single highlight and names in fixed-width fields.
#pragma once

#include <cstdint>

#include "model/document.h"

struct HighlightState {
  std::int16_t column, row, length;
};

extern HighlightState highlightRun;

constexpr int kStatusRow = 24;
constexpr int kStatusArea1Column = 9, kStatusArea1Width = 42;
constexpr int kStatusArea2Column = 55, kStatusArea2Width = 25;

void paintStatusLine();
void showStatus(const char* text, int area);
void highlight(int column, int row, int length, const char* message, const char* detail);
inline void clearHighlight() { highlight(0, 0, 0, nullptr, nullptr); }

// mode 0: list panels, 1: global slots, 2: option slots and follow actions.
void showName(int column, int row, Target target, std::uint8_t width, std::uint8_t mode);
// As showName shows a title in mode 0: its first `width` characters, padded
// with blanks (all blanks for null).
void showText(int column, int row, const char* text, std::uint8_t width);

// showStatus(message, 1), alert, showStatus(null, 1).
void showError(const char* message);
