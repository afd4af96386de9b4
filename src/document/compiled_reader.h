// Decodes a compiled menu file (.KMU) back into its blocks, the way the
// resident driver walks it, and checks every offset and every byte on the way:
// what the writer of compiled_file.cpp produces decodes without a problem.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "document/document.h"

enum class CompiledBlockKind { Header, Menu, Option, MouseState, Keys };

// A 16-bit word of the file and the offset it stands at.
struct CompiledWord {
  long at = 0;
  std::uint16_t value = 0;
};

// What each offset of an option block's list stands for.
enum class OptionWordRole { Keys, MouseState, Follow };

// Words of the header and of a mouse state block: the seven slots, then the
// two sensitivities.
constexpr int kStateWordCount = kSlotCount + 2;

struct CompiledBlock {
  CompiledBlockKind kind = CompiledBlockKind::Header;
  long offset = 0;
  long size = 0;         // the bytes the block takes in the file
  bool complete = true;  // false when the file ends inside it or its end is missing
  // Menu: the six head bytes, the box image (CP437, boxWidth bytes a line).
  std::uint8_t xLoc = 0, yLoc = 0, boxWidth = 0, boxHeight = 0, video = 0;
  std::vector<std::string> lines;
  // Menu: the option offsets.  Option: the offsets before the end.  Header
  // and mouse state: kStateWordCount words.
  std::vector<CompiledWord> words;
  std::vector<OptionWordRole> roles;  // Option: one for each word
  CompiledWord listEnd;               // Menu and option: the 0xFFFF (when found)
  // Keys.
  std::vector<KeyCode> keys;
  int number = 0;         // menus, and key blocks of macros: position from 1
  long ownerOffset = -1;  // option: its menu; mouse state and option keys: the option
};

struct CompiledProblem {
  long offset = 0;  // the byte the problem is seen at
  std::string text;
};

struct CompiledImage {
  long size = 0;
  std::vector<CompiledBlock> blocks;      // in file order, the header first
  std::vector<CompiledProblem> problems;  // in order of offset
};

CompiledImage readCompiledImage(const std::uint8_t* data, std::size_t size);

// The block that starts at `offset`, and the block that holds the byte at
// `offset`; nullptr when there is none.
const CompiledBlock* blockAt(const CompiledImage& image, long offset);
const CompiledBlock* blockHolding(const CompiledImage& image, long offset);

// "menu block", "key block", ...
const char* blockKindName(CompiledBlockKind kind);

// "the header", or the block by its kind and offset: "the menu block at 18".
std::string blockName(const CompiledBlock& block);

// The text on line `row` of a menu block's box (CP437), blanks trimmed: the
// menu's title on line 1, option i's title on line 2 + i (i from 1).
std::string boxLineText(const CompiledBlock& menu, int row);

// A key block's owner in words: "macro 2", or "keys of the option at 78".
std::string keyBlockOwner(const CompiledBlock& keys);
