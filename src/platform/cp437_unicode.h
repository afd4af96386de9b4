// Code page 437 as the terminal shows it, and typed Unicode back to CP437.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The glyph a PC display shows for each byte; 0x00 shows as a blank.
extern const char32_t kCp437ToUnicode[256];

// Appends the glyph of a CP437 byte in UTF-8 (every glyph lies in the basic
// multilingual plane: at most three bytes).
void appendGlyphUtf8(std::string& out, std::uint8_t ch);

// The CP437 byte of a typed character: ASCII 32..126 as itself, the glyphs of
// 128..255 by their Unicode code points; 0 when CP437 has no such character.
std::uint8_t unicodeToCp437(char32_t codePoint);

}  // namespace platform
