// Frames drawn from what they are: their size, their lines, a title set into
// the top border, the items inside and any further texts over them.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

enum class FrameLines {
  Single,       // single lines all round
  Double,       // double lines all round
  DoubleSides,  // double sides, single top and bottom lines
};

// A text over the frame, from the cell `column` to the right of its left
// border on its row `row` (0 is the top border).
struct FrameText {
  int column = 0, row = 0;
  std::string_view text;
};

// A title on the top border between half blocks, one blank inside each, the
// left half block `column` cells to the right of the corner; none when empty.
struct FrameTitle {
  int column = 0;
  std::string_view text;
};

struct Frame {
  int width = 0, height = 0;  // borders included
  FrameLines lines = FrameLines::Double;
  // The rows inside from the top, each from the first cell after the left
  // border; rows without an item are blank.
  std::span<const std::string_view> items = {};
  FrameTitle title = {};
  std::span<const FrameText> texts = {};
  // Columns, counted from the left border, that a double vertical line
  // crosses from the top border to the bottom one, over everything else.
  std::span<const int> dividers = {};
};

// Draws the frame with its top-left corner at (column, row), in one attribute.
void drawFrame(int column, int row, const Frame& frame, std::uint16_t attribute);
