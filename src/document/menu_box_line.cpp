#include "document/menu_box_line.h"

#include <algorithm>
#include <cstring>

namespace {

struct BoxLineChars {
  char left, fill, right;
};

// CP437 double lines, with single-line joints on the separator.
constexpr BoxLineChars charsOf(BoxLineKind kind) {
  switch (kind) {
    case BoxLineKind::TopBorder:
      return {'\xC9', '\xCD', '\xBB'};
    case BoxLineKind::Separator:
      return {'\xC7', '\xC4', '\xB6'};
    case BoxLineKind::BottomBorder:
      return {'\xC8', '\xCD', '\xBC'};
    case BoxLineKind::Text:
      break;
  }
  return {'\xBA', ' ', '\xBA'};
}

}  // namespace

BoxLine formatBoxLine(int width, const char* text, BoxLineKind kind) {
  width = std::clamp(width, 0, kMaxTitle);
  BoxLineChars chars = charsOf(kind);
  BoxLine line;
  line.length = width + 4;
  line.text[0] = chars.left;
  std::memset(line.text + 1, chars.fill, static_cast<std::size_t>(width + 2));
  line.text[line.length - 1] = chars.right;
  line.text[line.length] = '\0';
  if (kind == BoxLineKind::Text && text) {
    int textLength = static_cast<int>(strnlen(text, static_cast<std::size_t>(width)));
    std::memcpy(line.text + 2 + (width - textLength) / 2, text,
                static_cast<std::size_t>(textLength));
  }
  return line;
}
