/*
 * Builds one row of a menu box: the kind picks the two ends and the fill, and a text row gets its
 * title centred over blanks.
 */
#include "document/menu_box_line.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/cp437_box.h"

namespace {

// Double lines, with single-line joints on the separator.
constexpr cp437::LineChars charsOf(BoxLineKind kind) {
  switch (kind) {
    case BoxLineKind::TopBorder:
      return {cp437::kDoubleTopLeft, cp437::kDoubleHorizontal, cp437::kDoubleTopRight};
    case BoxLineKind::Separator:
      return {cp437::kDoubleVerticalSingleRight, cp437::kHorizontal,
              cp437::kDoubleVerticalSingleLeft};
    case BoxLineKind::BottomBorder:
      return {cp437::kDoubleBottomLeft, cp437::kDoubleHorizontal, cp437::kDoubleBottomRight};
    case BoxLineKind::Text:
      break;
  }
  return {cp437::kDoubleVertical, ' ', cp437::kDoubleVertical};
}

}  // namespace

BoxLine formatBoxLine(int width, const char* text, BoxLineKind kind) {
  // Keeps width + 4 within kMaxBoxLine, so the closing NUL still fits the array.
  width = std::clamp(width, 0, kMaxTitle);
  BoxLine line;
  line.length = width + 4;
  std::string_view title;
  // Text beyond the width is cut and null text leaves the row blank; 5 characters in a width of 10
  // start at column 4, the odd blank falling on the right.
  if (kind == BoxLineKind::Text && text)
    title = std::string_view(text, strnlen(text, static_cast<std::size_t>(width)));
  // The title is centred in the width, one blank in from each side.
  int titleColumn = 2 + (width - static_cast<int>(title.size())) / 2;
  cp437::fillFrameLine(std::span(line.text, static_cast<std::size_t>(line.length)), charsOf(kind),
                       title, titleColumn);
  line.text[line.length] = '\0';
  return line;
}
