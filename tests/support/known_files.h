// The menu files whose bytes are known: the default document's and the worked
// example's, as hex dumps.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// The bytes of a hex dump: an address, then up to 16 bytes in two-digit hex.
inline Bytes fromDump(const std::string& dump) {
  Bytes bytes;
  std::istringstream lines(dump);
  for (std::string line; std::getline(lines, line);) {
    // The dumps open with a line break, so their first line is empty, and substr(6) would throw
    // std::out_of_range on it. Eight characters are the least that hold an address, two blanks and
    // one byte.
    if (line.size() < 8) continue;
    // Six characters hold the address and its blanks; 16 two-digit bytes with 15 blanks between
    // them take 47. The address is dropped unchecked, and a shorter last row gives just the bytes
    // it has.
    std::istringstream hex(line.substr(6, 47));
    for (std::string token; hex >> token;) bytes.push_back(std::stoi(token, nullptr, 16));
  }
  return bytes;
}

inline const char kWorkedExampleText[] = R"(
0000  20 35 20 31 30 20 20 31 20 35 20 20 58 31 31 20
0010  20 58 32 32 20 20 58 30 30 20 20 58 32 31 20 20
0020  58 32 32 20 20 58 32 33 20 20 58 32 34 20 0A 0D
0030  20 54 20 3A 55 70 09 20 31 20 0A 0D 20 53 B8 53
0040  0A 0D 20 54 20 3A 44 6F 77 6E 09 20 31 20 0A 0D
0050  20 53 B0 53 0A 0D 20 54 20 3A 4C 65 66 74 09 20
0060  31 20 0A 0D 20 53 B5 53 0A 0D 20 54 20 3A 52 69
0070  67 68 74 09 20 31 20 0A 0D 20 53 B3 53 0A 0D 20
0080  54 20 3A 53 61 76 65 09 20 32 20 0A 0D 20 53 C4
0090  FF FC 53 0A 0D 20 54 20 3A 45 64 69 74 09 20 37
00A0  20 32 20 33 30 20 31 32 20 0A 0D 20 54 20 3A 43
00B0  6F 70 79 09 20 31 20 0A 0D 20 53 03 53 0A 0D 20
00C0  55 0A 0D 20 55 0A 0D 20 54 20 3A 51 75 69 74 09
00D0  20 31 20 0A 0D 20 53 D3 53 0A 0D 20 58 32 35 20
00E0  0A 0D 20 52 20 34 20 38 20 20 58 31 31 20 20 58
00F0  30 31 20 20 58 30 30 20 20 58 32 31 20 20 58 30
0100  31 20 20 58 30 31 20 20 58 30 31 20
)";

inline const char kWorkedExampleCompiled[] = R"(
0000  12 00 7A 00 00 00 76 00 7A 00 7E 00 82 00 05 00
0010  0A 00 02 1E 0C 08 06 07 C9 CD CD CD CD CD CD BB
0020  BA 20 45 64 69 74 20 BA C7 C4 C4 C4 C4 C4 C4 B6
0030  BA 20 43 6F 70 79 20 BA BA 20 51 75 69 74 20 BA
0040  C8 CD CD CD CD CD CD BC 4E 00 56 00 FF FF 04 53
0050  00 FF FF 08 03 FF 04 72 00 5F 00 86 00 FF FF 06
0060  12 00 FF FF 00 00 76 00 FF FF FF FF FF FF 04 00
0070  08 00 08 00 2D FF 08 00 48 FF 08 00 50 FF 08 00
0080  4B FF 08 00 4D FF 08 00 3C 00 84 FF
)";

// Two full rows and one of two bytes: fromDump gives 34 bytes.
inline const char kDefaultCompiled[] = R"(
0000  00 00 00 00 00 00 12 00 16 00 1A 00 1E 00 05 00
0010  0A 00 08 00 48 FF 08 00 50 FF 08 00 4B FF 08 00
0020  4D FF
)";

// Plain text, not a dump, so it must not go through fromDump. Line breaks are \n before \r, and
// none follows the last S. That letter also ends each hex escape: \xB8 stops at S because S is no
// hex digit.
inline const std::string kDefaultText =
    " 5 10  0 4  X00  X00  X00  X21  X22  X23  X24 "
    "\n\r T :Up\t 1 \n\r S\xB8S\n\r T :Down\t 1 \n\r S\xB0S"
    "\n\r T :Left\t 1 \n\r S\xB5S\n\r T :Right\t 1 \n\r S\xB3S";
