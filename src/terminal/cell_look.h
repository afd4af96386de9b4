// How an attribute byte of video memory shows on the terminal: the CGA
// colours as ANSI ones, or a monochrome adapter's attributes, and the blink
// bit where the terminal can blink.  Both ways of drawing use it.
#pragma once

#include <cstdint>

namespace terminal {

struct Rendition {
  static constexpr std::uint8_t kBold = 1, kReverse = 2, kUnderline = 4, kBlink = 8;
  std::uint8_t modes = 0;                  // kBold, kReverse, kUnderline and kBlink
  short foreground = -1, background = -1;  // -1: the terminal's own colours
  bool blank = false;                      // an attribute that shows nothing
  bool operator==(const Rendition&) const = default;
};

// What the terminal can show of an attribute.
struct Palette {
  bool monochrome = false;     // bold, reverse and underline instead of colours
  bool brightColours = false;  // 16 colours: intensity as a bright colour, else as bold
  bool blink = false;          // the terminal can blink: attribute bit 7 shows

  Rendition renditionOf(std::uint8_t attribute) const;
};

}  // namespace terminal
