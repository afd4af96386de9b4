/*
 * Builds one line of a text frame in the caller's buffer: fill first, ends next, text last, so the
 * text can replace fill but not the ends.
 */
#include "platform/cp437_box.h"

#include <algorithm>

namespace cp437 {

void fillFrameLine(std::span<char> line, LineChars chars, std::string_view text, int textColumn) {
  if (line.empty()) return;
  std::fill(line.begin(), line.end(), chars.fill);
  line.back() = chars.right;
  line.front() = chars.left;
  setFrameText(line, text, textColumn);
}

void setFrameText(std::span<char> line, std::string_view text, int column) {
  auto end = static_cast<int>(line.size()) - 1;
  if (column < 0 || column >= end) return;
  // With 10 cells and column 7, two characters fit.
  text = text.substr(0, std::min(text.size(), static_cast<std::size_t>(end - column)));
  std::copy(text.begin(), text.end(), line.begin() + column);
}

}  // namespace cp437
