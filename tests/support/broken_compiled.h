// Compiled files broken by hand, each with every problem that the compiled
// reader (and so `mmetool check`) reports for it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "support/known_files.h"

// One broken file and the report it must give: `change` damages the bytes that `file` stands for,
// and `problems` is what the reader must then say. The offsets used in `change` count bytes of the
// compiled file, not characters of the dump text.
struct Damage {
  const char* name;
  const char* file;  // the dump it starts from
  // Takes the bytes by reference because a damage may change their number, as resize, erase and
  // insert do, and not just their values.
  std::function<void(Bytes&)> change;
  // Every line ends with a newline, and the lines stand in rising order of offset. An offset is a
  // decimal position in the damaged bytes: the default file cut to 33 bytes is reported at 33, the
  // first byte that is gone.
  std::string problems;  // "offset: text" lines, all of them
};

// Stores a 16-bit value low byte first, as the compiled format holds it: setWord(b, 2, 123) writes
// 0x7B, then 0x00. Both `at` and `at` + 1 must already lie inside `bytes`, since nothing here
// makes it longer.
inline void setWord(Bytes& bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = value & 0xFF;
  bytes[at + 1] = value >> 8;
}

// The offsets fit the two dumps exactly, so a change to a dump means new offsets and texts here.
// The default file is an 18-byte header and key blocks of four bytes at 18, 22, 26 and 30, 34
// bytes in all. One damage can give several problems: with the end byte at 21 removed, the block
// at 18 runs on through the next one to its 0xFF, and the last two blocks move down to 25 and 29,
// so three header slots no longer point at the start of a block.
inline const Damage kDamages[] = {
    {"truncated inside the last key block", kDefaultCompiled, [](Bytes& b) { b.resize(33); },
     "33: the key block at 30 has no 0xFF end: the file ends at byte 33\n"},
    {"truncated inside a mouse state block", kWorkedExampleCompiled,
     [](Bytes& b) { b.resize(100); },
     "2: Mid_Btn of the header points at 122, past the end of the file (100 bytes)\n"
     "6: Up_Active of the header points at 118, past the end of the file (100 bytes)\n"
     "8: Dn_Active of the header points at 122, past the end of the file (100 bytes)\n"
     "10: Lt_Active of the header points at 126, past the end of the file (100 bytes)\n"
     "12: Rt_Active of the header points at 130, past the end of the file (100 bytes)\n"
     "87: the key offset of the option block at 86 points at 114, past the end of the file "
     "(100 bytes)\n"
     "91: the follow offset of the option block at 86 points at 134, past the end of the file "
     "(100 bytes)\n"
     "100: the file ends inside the mouse state block at 95 (19 bytes, up to byte 113)\n"},
    {"truncated inside the box image", kWorkedExampleCompiled, [](Bytes& b) { b.resize(45); },
     "2: Mid_Btn of the header points at 122, past the end of the file (45 bytes)\n"
     "6: Up_Active of the header points at 118, past the end of the file (45 bytes)\n"
     "8: Dn_Active of the header points at 122, past the end of the file (45 bytes)\n"
     "10: Lt_Active of the header points at 126, past the end of the file (45 bytes)\n"
     "12: Rt_Active of the header points at 130, past the end of the file (45 bytes)\n"
     "45: the file ends inside the menu block at 18 (60 bytes, up to byte 77)\n"},
    {"truncated inside the header", kDefaultCompiled, [](Bytes& b) { b.resize(9); },
     "6: Up_Active of the header points at 18, past the end of the file (9 bytes)\n"
     "9: the file ends at byte 9, inside the 18-byte header\n"},
    {"header slot moved by one", kWorkedExampleCompiled, [](Bytes& b) { setWord(b, 2, 123); },
     "2: Mid_Btn of the header points at 123, inside the key block at 122: no block starts there "
     "(the key block at 122 starts one byte before)\n"},
    {"option's key offset moved by one", kWorkedExampleCompiled,
     [](Bytes& b) { setWord(b, 79, 84); },
     "79: the key offset of the option block at 78 points at 84, inside the key block at 83: no "
     "block starts there (the key block at 83 starts one byte before)\n"},
    {"menu's option offset moved by one", kWorkedExampleCompiled,
     [](Bytes& b) { setWord(b, 74, 85); },
     "74: option 2 of the menu block at 18 points at 85, inside the key block at 83: no block "
     "starts there (the option block at 86 starts one byte after)\n"
     "86: the option block at 86 is in no menu's option list\n"},
    {"follow offset moved by one", kWorkedExampleCompiled, [](Bytes& b) { setWord(b, 91, 135); },
     "91: the follow offset of the option block at 86 points at 135, inside the key block at "
     "134: no block starts there (the key block at 134 starts one byte before)\n"},
    {"key block end overwritten", kDefaultCompiled, [](Bytes& b) { b[21] = 'K'; },
     "21: the key block at 18 has no 0xFF end before the key block at 22\n"},
    {"key block end removed", kDefaultCompiled, [](Bytes& b) { b.erase(b.begin() + 21); },
     "8: Dn_Active of the header points at 22, inside the key block at 18: no block starts "
     "there\n"
     "10: Lt_Active of the header points at 26, inside the key block at 25: no block starts "
     "there (the key block at 25 starts one byte before)\n"
     "12: Rt_Active of the header points at 30, inside the key block at 29: no block starts "
     "there (the key block at 29 starts one byte before)\n"},
    {"bytes after the last block", kDefaultCompiled,
     [](Bytes& b) {
       // The default file has 34 bytes, so these become bytes 34 to 36, and the report names the
       // first of them, 'x', as 0x78.
       b.insert(b.end(), {'x', 'y', 'z'});
     },
     "34: bytes 34 to 36 (3) belong to no block: 0x78 is no block tag\n"},
    {"option list without its end", kWorkedExampleCompiled, [](Bytes& b) { setWord(b, 76, 0); },
     "76: the option list of the menu block at 18 does not end with 0xFFFF (found 0x0000)\n"},
    {"follow offset at an option block", kWorkedExampleCompiled,
     [](Bytes& b) { setWord(b, 91, 78); },
     "91: the follow offset of the option block at 86 points at the option block at 78, not at a "
     "menu block or a key block\n"},
    {"move slot at a menu", kWorkedExampleCompiled, [](Bytes& b) { setWord(b, 6, 18); },
     "6: Up_Active of the header points at the menu block at 18, not at a key block\n"},
    {"NO CHANGE in the header", kDefaultCompiled, [](Bytes& b) { setWord(b, 4, 0xFFFF); },
     "4: Rt_Btn of the header is NO CHANGE, which only an option's own mouse state can hold\n"},
    {"global sensitivity 0", kDefaultCompiled, [](Bytes& b) { setWord(b, 14, 0); },
     "14: X_SEN of the header is 0; it must be 1 to 32767\n"},
    {"key without a key image", kDefaultCompiled, [](Bytes& b) { b[20] = 5; },
     "19: the key block at 18 holds the code -5, which is no key a sequence can hold\n"},
    {"broken box border", kWorkedExampleCompiled, [](Bytes& b) { b[0x1F] = 0xCD; },
     "24: line 1 of the menu block at 18 is not the top border of a box 8 cells wide\n"},
    {"option line without its blank frame cell", kWorkedExampleCompiled,
     [](Bytes& b) { b[0x31] = '*'; },
     "48: line 4 of the menu block at 18 is not the option line of a box 8 cells wide\n"},
    {"a menu just off the screen", kWorkedExampleCompiled,
     [](Bytes& b) {
       // The first column and the first row past an 80 by 25 screen, one more than the largest
       // allowed values 79 and 24, so the case pins the exact limits.
       b[19] = 80;
       b[20] = 25;
     },
     "19: the menu block at 18 has the column 80, off the screen (0 to 79)\n"
     "20: the menu block at 18 has the row 25, off the screen (0 to 24)\n"},
    {"a menu far off the screen", kWorkedExampleCompiled,
     [](Bytes& b) {
       // 200 does not fit a signed byte, so the expected text also pins that the column is read as
       // unsigned: it must be reported as 200, not as a negative number.
       b[19] = 200;
       b[20] = 30;
     },
     "19: the menu block at 18 has the column 200, off the screen (0 to 79)\n"
     "20: the menu block at 18 has the row 30, off the screen (0 to 24)\n"},
    {"a file past what 16-bit offsets reach", kDefaultCompiled,
     [](Bytes& b) {
       // 90,000 bytes of macros after the default ones: key blocks of 2048 keys.
       Bytes block(2050, 'a');
       // With its tag, 2048 keys and the 0xFF end a block takes 2050 bytes. The loop stops after
       // 44 of them, at 34 + 44 * 2050 = 90234 bytes, the size in the report. The blocks are well
       // formed, so the size stays the one problem.
       block.front() = 0x08;
       block.back() = 0xFF;
       while (b.size() < 90000) b.insert(b.end(), block.begin(), block.end());
     },
     "65535: the file has 90234 bytes; its 16-bit offsets reach at most 65535\n"},
    {"box wider than any title", kWorkedExampleCompiled, [](Bytes& b) { b[21] = 40; },
     "21: the menu block at 18 has a box 40 cells wide; a box is 4 to 29 wide\n"
     "24: bytes 24 to 117 (94) belong to no block: 0xC9 is no block tag\n"},
};
