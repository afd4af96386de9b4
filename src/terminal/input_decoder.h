// Turns the bytes a terminal sends into DOS console codes and mouse events.
// Pure: no terminal is touched, so every sequence can be checked in a table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace terminal {

struct InputEvent {
  enum Kind { Key, Move, Press, Release } kind = Key;
  int code = 0;             // Key: 1..255 a character byte, negative an extended key (-scan)
  int column = 0, row = 0;  // Move: the terminal cell, counted from 0
  platform::Button button = platform::Button::Left;  // Press, Release
  bool operator==(const InputEvent&) const = default;
};

// The terminal-independent names of the extended keys terminfo describes;
// Tab stands for terminfo's back-tab key, which is Shift with it.
enum class NamedKey {
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Home,
  Up,
  PageUp,
  Left,
  Right,
  End,
  Down,
  PageDown,
  Insert,
  Delete,
  Tab,
};

// A key sequence taken from the terminal's terminfo entry: the key it names
// and the modifiers the name includes (kLFT5 is Ctrl+Left).  Alt sent as an
// Esc before it is added when the sequence is read.
struct KeySequence {
  std::string bytes;
  NamedKey key = NamedKey::F1;
  int modifiers = 0;
};

struct DecoderConfig {
  std::vector<KeySequence> terminfoKeys;  // looked up before the generic reading
  std::uint8_t backspaceByte = 0x7F;      // what the Backspace key sends (terminfo kbs)
  bool utf8 = true;  // bytes from 0x80 up are UTF-8; otherwise they carry 8-bit meta (Alt)
};

struct InputDecoder {
  DecoderConfig config;
  std::string pending;   // the unfinished start of a sequence
  bool pasting = false;  // inside a bracketed paste: bytes are text up to its end
  bool leftDown = false, rightDown = false;
  int lastColumn = -1, lastRow = -1;  // the last cell reported by the mouse
};

// Appends what `bytes` completes; an unfinished sequence stays pending.
void decodeInput(InputDecoder& decoder, std::string_view bytes, std::vector<InputEvent>& events);

// Nothing followed the pending bytes within the escape timeout: they are what
// they are on their own (a lone Esc, Alt+[ ...).
void decodePendingAfterTimeout(InputDecoder& decoder, std::vector<InputEvent>& events);

// PC codes of common keys, named for the decoder's users and tests.
namespace dos {
constexpr int kBackspace = 8, kTab = 9, kLineFeed = 10, kEnter = 13, kEscape = 27;
constexpr int kCtrlBackspace = 127;
constexpr int kShiftTab = -15;
constexpr int kF1 = -59, kShiftF1 = -84, kCtrlF1 = -94, kAltF1 = -104;
constexpr int kF11 = -133, kF12 = -134;
constexpr int kHome = -71, kUp = -72, kPageUp = -73, kLeft = -75, kRight = -77;
constexpr int kEnd = -79, kDown = -80, kPageDown = -81, kInsert = -82, kDelete = -83;
constexpr int kCtrlLeft = -115, kCtrlRight = -116, kCtrlEnd = -117, kCtrlPageDown = -118;
constexpr int kCtrlHome = -119, kCtrlPageUp = -132;
constexpr int kAlt1 = -120, kAltMinus = -130, kAltEquals = -131;
// A sequence that names no key of a PC keyboard arrives as the code no PC key
// sends, so that the editor refuses it (with the bell) as it refuses a
// character code page 437 lacks, and never takes it for another key.
constexpr int kUnknownKey = platform::kKeyOutsideCp437;
}  // namespace dos

// Modifier bits as the xterm family encodes them (parameter - 1).
constexpr int kShift = 1, kAlt = 2, kCtrl = 4, kMeta = 8;

// The DOS code of a named key with modifiers, as a PC keyboard gives it.
int namedKeyCode(NamedKey key, int modifiers);

// The DOS code of a character key with modifiers; 0 when a PC gives none.
int characterKeyCode(char32_t character, int modifiers);

}  // namespace terminal
