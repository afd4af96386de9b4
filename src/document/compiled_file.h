// The compiled menu file (.KMU) that the resident driver reads: tagged blocks
// linked by 16-bit byte offsets, which the writer lays out itself from the
// document it is given.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "document/document.h"

struct PendingFile;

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
constexpr int kMenuHeadSize = 6;  // tag, column, row, box width and height, attribute
constexpr int kMouseStateBlockSize = 19;
// Appending stops once a part holds more than this; a piece is at most one box line.
constexpr int kCompiledPartLimit = 4000;
// Offsets are 16 bits and 0xFFFF ends a list, so no block may start at 0xFFFF.
constexpr long kCompiledFileLimit = 0xFFFF;

// What the file menu and mmetool say when a save is refused for its size.
constexpr char kPartTooLargeMessage[] = "MENU DATA TOO LARGE (>4K), CANNOT SAVE";
constexpr char kFileTooLargeMessage[] = "MENU DATA TOO LARGE (>64K), CANNOT SAVE";
// What the file menu says when a global sensitivity breaks its rule
// (document/document.h); axis 0 is X_SEN, 1 Y_SEN.
const char* invalidSensitivityMessage(int axis);

// The bytes each block takes in the image, for the layout and the writer
// alike.  An option's blocks follow each other: its option block (tag, key
// offset, the offsets of its own mouse state and follow action when it has
// them, the list end), its mouse state block when it owns one, its key block.
struct OptionBlockSizes {
  int option, mouseState, keys;
  int total() const { return option + mouseState + keys; }
};
int menuBlockSize(const PopupMenu& menu);  // with its box image and option list
OptionBlockSizes optionBlockSizes(const MenuOption& option);
int keyBlockSize(const KeySequence& keys);

// The size of the compiled file of `document`.
long compiledFileSize(const MenuData& document);

// What a save leaves in the document besides its files: menus and macros
// numbered by position from 1, every menu's width up to date, and every
// option whose state differs from the default marked as owning it, so that
// later saves keep writing that state.  Returns compiledFileSize.
long numberAndMeasure(MenuData& document);

// A part of the image as the writer gathers it before writing it: a menu
// block with the blocks of its options, or (menu null) the key blocks of all
// the macros.
struct CompiledPart {
  const PopupMenu* menu = nullptr;
  int number = 0;  // the menu's position from 1
  long offset = 0, size = 0;
};

// The part of the compiled file of `document` that starts at `offset` (the
// macros when no menu's does).
CompiledPart compiledPartAt(const MenuData& document, long offset);

// Why a save cannot write the document.
enum class SaveRefusal {
  None,
  InvalidSensitivity,  // a global sensitivity breaks its rule (document/document.h)
  FileTooLarge,        // the file would pass kCompiledFileLimit
};

// The rules that the whole document must keep to be saved.
SaveRefusal compiledSaveRefusal(const MenuData& document);
// The start of every save of the editor: numberAndMeasure, then the rules.
SaveRefusal prepareCompiledSave(MenuData& document);

enum class CompiledWrite {
  Written,
  PartTooLarge,  // a part held more than kCompiledPartLimit bytes: it and all after it are left out
  Failed,        // a write failed
};

// Writes the compiled file of `document` into `pending` in one write; nothing
// is written when its image cannot be made whole.
CompiledWrite writeCompiledFile(const MenuData& document, const PendingFile& pending);

// The compiled file of `document` in memory: its bytes, which hold what was
// written also when a part was too large.
struct CompiledImageBytes {
  // Failed when no memory could be had, or the image could not be made whole
  CompiledWrite written = CompiledWrite::Written;
  std::vector<std::uint8_t> bytes;
};
CompiledImageBytes compiledImageBytes(const MenuData& document);
