/*
 * Turns a key code into the short text that shows it. keyImage answers printable codes from a
 * table of one-character strings; other codes pass through keyNameIndex, which folds separate code
 * ranges into one dense name table. A code without a name gives null, so callers have to test the
 * result. Both tables are constants, so a returned pointer stays valid for the whole run and must
 * not be freed.
 */
#include "document/key_names.h"

#include <iterator>

namespace {

// Extended codes are negative, so the first is the larger number and range tests run downwards
// from it.
constexpr int kFirstExtended = -15, kLastExtended = -132;
constexpr int kCtrlBackspace = 127, kCtrlBackspaceIndex = 32;
constexpr int kFirstPrintable = 32, kLastPrintable = 126;
constexpr int kKeyNameCount = 151;

// By index; a tilde stands for Alt, a caret for Ctrl and CP437 0x18 (an up
// arrow) for Shift.  The extended keys are listed by scan code, -15 first.
constexpr const char* kKeyNames[] = {
    "",  // 0: none
    "^A",
    "^B",
    "^C",
    "^D",
    "^E",
    "^F",
    "^G",  // 1..7
    "[BACK]",
    "[TAB]",
    "[LF]",
    "^K",
    "^L",
    "[CR]",  // 8..13
    "^N",
    "^O",
    "^P",
    "^Q",
    "^R",
    "^S",
    "^T",
    "^U",
    "^V",
    "^W",
    "^X",  // 14..24
    "^Y",
    "^Z",
    "[ESC]",
    "^\\",
    "^]",
    "^^",
    "^-",       // 25..31
    "[^BSP]",   // 127
    "\x18TAB",  // -15
    "~Q",
    "~W",
    "~E",
    "~R",
    "~T",
    "~Y",
    "~U",
    "~I",
    "~O",
    "~P",  // -16..-25
    "",
    "",
    "",
    "",  // -26..-29
    "~A",
    "~S",
    "~D",
    "~F",
    "~G",
    "~H",
    "~J",
    "~K",
    "~L",  // -30..-38
    "",
    "",
    "",
    "",
    "",  // -39..-43
    "~Z",
    "~X",
    "~C",
    "~V",
    "~B",
    "~N",
    "~M",  // -44..-50
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",  // -51..-58
    "[F1]",
    "[F2]",
    "[F3]",
    "[F4]",
    "[F5]",  // -59..-63
    "[F6]",
    "[F7]",
    "[F8]",
    "[F9]",
    "[F10]",  // -64..-68
    "",
    "",  // -69, -70
    "[HOME]",
    "[UP]",
    "[PGUP]",
    "",
    "[LFT]",
    "",
    "[RGT]",
    "",  // -71..-78
    "[END]",
    "[DN]",
    "[PGDN]",
    "[INS]",
    "[DEL]",  // -79..-83
    "\x18"
    "F1",
    "\x18"
    "F2",
    "\x18"
    "F3",
    "\x18"
    "F4",
    "\x18"
    "F5",  // -84..-88
    "\x18"
    "F6",
    "\x18"
    "F7",
    "\x18"
    "F8",
    "\x18"
    "F9",
    "\x18"
    "F10",  // -89..-93
    "^F1",
    "^F2",
    "^F3",
    "^F4",
    "^F5",
    "^F6",
    "^F7",
    "^F8",
    "^F9",   // -94..-102
    "^F10",  // -103
    "~F1",
    "~F2",
    "~F3",
    "~F4",
    "~F5",
    "~F6",
    "~F7",
    "~F8",
    "~F9",   // -104..-112
    "~F10",  // -113
    "^PRTSC",
    "^LFT",
    "^RGT",
    "^END",
    "^PGDN",
    "^HOME",  // -114..-119
    "~1",
    "~2",
    "~3",
    "~4",
    "~5",
    "~6",
    "~7",
    "~8",
    "~9",
    "~0",  // -120..-129
    "~-",
    "~=",     // -130, -131
    "^PGUP",  // -132
};
// Catches a lost comma, which would join two names and shift those after it. The Shift function
// keys use such joining on purpose: in "\x18F1" the F1 would be read as further hex digits.
static_assert(std::size(kKeyNames) == kKeyNameCount);

// One-cell images of the printable characters, each with its terminating NUL.
struct CharacterImages {
  // 95 cells of two bytes; the constructor zeroes them all and sets only the first byte of each.
  char text[kLastPrintable - kFirstPrintable + 1][2];
  constexpr CharacterImages() : text{} {
    for (int c = kFirstPrintable; c <= kLastPrintable; ++c)
      text[c - kFirstPrintable][0] = static_cast<char>(c);
  }
};
constexpr CharacterImages kCharacterImages;

// The index of a code in the name table: 1..31 themselves, 127 at 32, the
// extended codes -15..-132 at 33..150; every other code at 0 (no name).
int keyNameIndex(KeyCode code) {
  if (code >= 1 && code <= 31) return code;
  if (code == kCtrlBackspace) return kCtrlBackspaceIndex;
  // Continues right after index 32: -15 gives 33, -72 gives 90, which is "[UP]", and -132 gives
  // 150, the last entry.
  if (code <= kFirstExtended && code >= kLastExtended) return 18 - code;
  return 0;
}

}  // namespace

const char* keyImage(KeyCode code) {
  if (code >= kFirstPrintable && code <= kLastPrintable)
    return kCharacterImages.text[code - kFirstPrintable];
  // Gaps in the table hold empty names, so -26, at index 44, gives null just as code 0 does.
  const char* name = kKeyNames[keyNameIndex(code)];
  return *name ? name : nullptr;
}
