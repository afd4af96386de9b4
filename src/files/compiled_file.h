// The compiled menu file (.KMU) that the resident driver reads: tagged blocks
// linked by 16-bit byte offsets, written after a layout pass has placed them.
#pragma once

#include <cstdint>
#include <cstdio>

#include "menus/menu_box_line.h"
#include "model/document.h"

// Block tags and list ends of the image.
constexpr std::uint8_t kTagMenu = 0x02;
constexpr std::uint8_t kTagOption = 0x04;
constexpr std::uint8_t kTagMouseState = 0x06;
constexpr std::uint8_t kTagKeys = 0x08;
constexpr std::uint8_t kKeysEnd = 0xFF;
constexpr std::uint8_t kExtendedKeyPrefix = 0x00;
constexpr std::uint16_t kOffsetListEnd = 0xFFFF;
constexpr std::uint16_t kCompiledNoChange = 0xFFFF;
constexpr std::uint16_t kCompiledEmpty = 0;

constexpr int kCompiledHeaderSize = 18;
constexpr int kMouseStateBlockSize = 19;
// Appending stops once a part holds more than this; a piece is at most one box line.
constexpr int kCompiledPartLimit = 4000;
// Offsets are 16 bits and 0xFFFF ends a list, so no block may start at 0xFFFF.
constexpr long kCompiledFileLimit = 0xFFFF;

constexpr char kPartTooLargeMessage[] = "MENU DATA TOO LARGE (>4K), CANNOT SAVE";
constexpr char kFileTooLargeMessage[] = "MENU DATA TOO LARGE (>64K), CANNOT SAVE";

struct CompiledFileState {
  std::uint8_t compiledBuffer[kCompiledPartLimit + kMaxBoxLine];
  int compiledFill;
  bool compiledOverflow;
};

extern CompiledFileState compiledFile;

// Whether a key code goes into a compiled key block: only codes that have a key
// image, so that a stray 0xFF or 0x00 0x00 can never end or corrupt a block.
bool compiledKeyStored(KeyCode key);

// Layout pass: numbers menus and macros by position, brings every menu's width
// up to date, sets hasMouseState where an option's state differs from the
// default and gives every block its offset.  Returns the size of the file.
long numberAndMeasure();

// The start of every save: clears compiledOverflow and runs the layout pass.
// 0, or -1 when the file would pass kCompiledFileLimit.
int prepareCompiledSave();

// Writes the image to `file` part by part and closes it.  Returns 0, or -1
// when a part overflowed or a write or the close failed.
int writeCompiledFile(std::FILE* file);

// Appends the option blocks of `menu` to the compiled buffer.
void writeCompiledOptions(const PopupMenu* menu);

// Appends `length` bytes, or refuses them with the size message once the
// part holds more than kCompiledPartLimit bytes.
void putCompiled(const void* bytes, int length);
