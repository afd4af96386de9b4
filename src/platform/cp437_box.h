// The characters of code page 437 that frames are made of: its box-drawing
// lines and joints, the half blocks around a title and the arrows; and the
// one generator of a frame's line, which the screen's frames and the menu
// boxes of the compiled file share.
#pragma once

#include <span>
#include <string_view>

namespace cp437 {

// Single lines.
inline constexpr char kHorizontal = '\xC4';
inline constexpr char kVertical = '\xB3';
inline constexpr char kTopLeft = '\xDA';
inline constexpr char kTopRight = '\xBF';
inline constexpr char kBottomLeft = '\xC0';
inline constexpr char kBottomRight = '\xD9';

// Double lines.
inline constexpr char kDoubleHorizontal = '\xCD';
inline constexpr char kDoubleVertical = '\xBA';
inline constexpr char kDoubleTopLeft = '\xC9';
inline constexpr char kDoubleTopRight = '\xBB';
inline constexpr char kDoubleBottomLeft = '\xC8';
inline constexpr char kDoubleBottomRight = '\xBC';
inline constexpr char kDoubleDownDoubleHorizontal = '\xCB';
inline constexpr char kDoubleUpDoubleHorizontal = '\xCA';

// A double vertical line meeting a single horizontal one.
inline constexpr char kDoubleDownSingleRight = '\xD6';
inline constexpr char kDoubleDownSingleLeft = '\xB7';
inline constexpr char kDoubleUpSingleRight = '\xD3';
inline constexpr char kDoubleUpSingleLeft = '\xBD';
inline constexpr char kDoubleDownSingleHorizontal = '\xD2';
inline constexpr char kDoubleUpSingleHorizontal = '\xD0';
inline constexpr char kDoubleVerticalSingleRight = '\xC7';
inline constexpr char kDoubleVerticalSingleLeft = '\xB6';

// Around a title set into a border.
inline constexpr char kLeftHalfBlock = '\xDD';
inline constexpr char kRightHalfBlock = '\xDE';

inline constexpr char kArrowUp = '\x18';
inline constexpr char kArrowDown = '\x19';
inline constexpr char kArrowRight = '\x1A';
inline constexpr char kArrowLeft = '\x1B';

// The three characters of one line of a frame.
struct LineChars {
  char left, fill, right;
};

// Fills `line` with a frame's line: the left end, the fill, the right end
// (a line of one cell is its left end), then sets `text` into it from cell
// `textColumn`.
void fillFrameLine(std::span<char> line, LineChars chars, std::string_view text = {},
                   int textColumn = 1);
// Writes `text` over `line` from cell `column`, cut where its right end
// begins: nothing set into a line covers its corners.
void setFrameText(std::span<char> line, std::string_view text, int column);

}  // namespace cp437
