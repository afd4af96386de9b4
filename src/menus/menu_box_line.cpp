/*
 * Formats one line of a menu's box into the shared buffer `menuBoxLine.line`, so each call
 * overwrites the line returned by the call before. `formatMenuBoxLine` only supplies the current
 * menu's width, or 0 without one.
 */
#include "menus/menu_box_line.h"

#include <cstring>

MenuBoxLineState menuBoxLine;

namespace {

struct BoxLineChars {
  char left, fill, right;
};

// Indexed by MenuBoxLineKind - 1: CP437 double lines, with single-line joints
// on the separator.
constexpr BoxLineChars kBoxLineChars[] = {
    {'\xBA', ' ', '\xBA'},     // text line
    {'\xC9', '\xCD', '\xBB'},  // top border
    {'\xC7', '\xC4', '\xB6'},  // separator
    {'\xC8', '\xCD', '\xBC'},  // bottom border
};

}  // namespace

const char* formatBoxLine(int width, const char* text, int kind) {
  if (width < 0) width = 0;
  // The cap keeps the NUL at index width + 4 inside the buffer.
  if (width > kMaxTitle) width = kMaxTitle;
  if (kind < kBoxTextLine || kind > kBoxBottomBorder) kind = kBoxTextLine;
  const BoxLineChars& chars = kBoxLineChars[kind - 1];
  char* line = menuBoxLine.line;
  int length = width + 4;
  line[0] = chars.left;
  std::memset(line + 1, chars.fill, width + 2);
  line[length - 1] = chars.right;
  line[length] = '\0';
  if (kind == kBoxTextLine && text) {
    int textLength = static_cast<int>(strnlen(text, width));
    // An odd blank goes to the right: width 10 and 5 characters give (10 - 5) / 2 = 2.
    std::memcpy(line + 2 + (width - textLength) / 2, text, textLength);
  }
  return line;
}

const char* formatMenuBoxLine(const char* text, int kind) {
  const PopupMenu* menu = menuData.currentMenu;
  return formatBoxLine(menu ? menu->width : 0, text, kind);
}
