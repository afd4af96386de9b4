#include "terminal/cell_look.h"

namespace terminal {
namespace {

// CGA colour numbers (blue = 1, red = 4) to ANSI ones (red = 1, blue = 4).
constexpr short kCgaToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Bit 7 of an attribute blinks, where the terminal can.
std::uint8_t blinkOf(const Palette& palette, std::uint8_t attribute) {
  return palette.blink && (attribute & 0x80) ? Rendition::kBlink : 0;
}

// A monochrome adapter shows 70h as reverse, 01h as underline, the intensity
// bit as bold and 00h as nothing.
Rendition monochromeRendition(const Palette& palette, std::uint8_t attribute) {
  int foreground = attribute & 7, background = (attribute >> 4) & 7;
  bool intense = (attribute & 8) != 0;
  Rendition r;
  if (background == 7) {
    r.modes = Rendition::kReverse;
  } else if (foreground == 0 && background == 0) {
    r.blank = true;
  } else {
    if (foreground == 1 && background == 0) r.modes |= Rendition::kUnderline;
    if (intense) r.modes |= Rendition::kBold;
  }
  if (!r.blank) r.modes |= blinkOf(palette, attribute);
  return r;
}

Rendition colourRendition(const Palette& palette, std::uint8_t attribute) {
  short foreground = kCgaToAnsi[attribute & 7];
  short background = kCgaToAnsi[(attribute >> 4) & 7];
  Rendition r;
  r.modes = blinkOf(palette, attribute);
  if (attribute & 8) {
    if (palette.brightColours) {
      foreground = static_cast<short>(foreground + 8);
    } else {
      r.modes |= Rendition::kBold;
    }
  }
  r.foreground = foreground;
  r.background = background;
  return r;
}

}  // namespace

Rendition Palette::renditionOf(std::uint8_t attribute) const {
  return monochrome ? monochromeRendition(*this, attribute) : colourRendition(*this, attribute);
}

}  // namespace terminal
