/*
 * Builds each row of a frame as text in a local buffer and writes it to the screen with one
 * putText. For a row, drawFrame takes the border characters from charsOf and fills in the item,
 * then lays the title, the extra texts and the dividers over it in that order, so the later one
 * wins where they meet.
 */
#include "ui/frame.h"

#include <array>

#include "platform/cp437_box.h"
#include "platform/platform.h"
#include "ui/screen.h"

namespace {

enum class Line { Top, Inside, Bottom };

cp437::LineChars charsOf(FrameLines lines, Line line) {
  using namespace cp437;
  switch (lines) {
    case FrameLines::Single:
      if (line == Line::Top) return {kTopLeft, kHorizontal, kTopRight};
      if (line == Line::Bottom) return {kBottomLeft, kHorizontal, kBottomRight};
      return {kVertical, ' ', kVertical};
    case FrameLines::Double:
      if (line == Line::Top) return {kDoubleTopLeft, kDoubleHorizontal, kDoubleTopRight};
      if (line == Line::Bottom) return {kDoubleBottomLeft, kDoubleHorizontal, kDoubleBottomRight};
      // Inside rows of both double-sided styles look the same, so they leave the switch for the
      // shared return below.
      break;
    case FrameLines::DoubleSides:
      if (line == Line::Top) return {kDoubleDownSingleRight, kHorizontal, kDoubleDownSingleLeft};
      if (line == Line::Bottom) return {kDoubleUpSingleRight, kHorizontal, kDoubleUpSingleLeft};
      break;
  }
  return {kDoubleVertical, ' ', kDoubleVertical};
}

// Where a double divider meets the line.
char dividerOn(FrameLines lines, Line line) {
  if (line == Line::Inside) return cp437::kDoubleVertical;
  bool top = line == Line::Top;
  if (lines == FrameLines::Double)
    return top ? cp437::kDoubleDownDoubleHorizontal : cp437::kDoubleUpDoubleHorizontal;
  return top ? cp437::kDoubleDownSingleHorizontal : cp437::kDoubleUpSingleHorizontal;
}

// The title with its half blocks and blanks.
void setTitle(std::span<char> line, FrameTitle title) {
  if (title.text.empty()) return;
  cp437::setFrameText(line, std::string_view(&cp437::kLeftHalfBlock, 1), title.column);
  cp437::setFrameText(line, " ", title.column + 1);
  // With column 16 and 11 characters, the half blocks land on 16 and 30, the blanks on 17 and 29,
  // and the text on 18 to 28.
  int end = title.column + 2 + static_cast<int>(title.text.size());
  cp437::setFrameText(line, title.text, title.column + 2);
  cp437::setFrameText(line, " ", end);
  cp437::setFrameText(line, std::string_view(&cp437::kRightHalfBlock, 1), end + 1);
}

}  // namespace

void drawFrame(int column, int row, const Frame& frame, std::uint16_t attribute) {
  // The buffer holds one screen row and its NUL, so a wider frame is not drawn at all rather than
  // cut.
  if (frame.width <= 0 || frame.width > platform::kColumns) return;
  std::array<char, platform::kColumns + 1> text;
  std::span<char> line(text.data(), static_cast<std::size_t>(frame.width));
  for (int r = 0; r < frame.height; ++r) {
    Line kind = r == 0 ? Line::Top : r == frame.height - 1 ? Line::Bottom : Line::Inside;
    auto item = static_cast<std::size_t>(r - 1);
    // On the top border r - 1 wraps round to a huge index; testing the kind first keeps it from
    // counting as an item.
    bool hasItem = kind == Line::Inside && item < frame.items.size();
    cp437::fillFrameLine(line, charsOf(frame.lines, kind), hasItem ? frame.items[item] : "");
    if (r == 0) setTitle(line, frame.title);
    for (const FrameText& over : frame.texts)
      if (over.row == r) cp437::setFrameText(line, over.text, over.column);
    for (int divider : frame.dividers)
      if (divider > 0 && divider < frame.width - 1)
        line[static_cast<std::size_t>(divider)] = dividerOn(frame.lines, kind);
    text[static_cast<std::size_t>(frame.width)] = '\0';
    putText(column, row + r, text.data(), 1, attribute);
  }
}
