/*
 * Writes the compiled menu image in two passes. The layout pass gives each menu, option and macro
 * its byte offset; the writing pass then emits the same blocks in the same order through
 * putCompiled, so a menu can refer to a macro that is written long after it. Both passes must
 * agree byte for byte, or stored offsets point to the wrong place. prepareCompiledSave therefore
 * comes before writeCompiledFile, with no change to the document in between. Bytes gather in the
 * shared compiledFile buffer, which goes to the file after the header, after each menu and after
 * the macros.
 */
#include "files/compiled_file.h"

#include <algorithm>
#include <cstring>

#include "files/pending_file.h"
#include "macros/key_names.h"
#include "ui/input.h"
#include "ui/status.h"

CompiledFileState compiledFile;

namespace {

// Leaves out the same keys as putKeyBlock, so that the size matches what is written. Two plain
// keys and one negative code take 2 + 1 + 1 + 2 = 6 bytes.
int keyBlockSize(const KeySequence& keys) {
  int size = 2;  // tag and end byte
  for (KeyCode key : keys) {
    if (compiledKeyStored(key)) size += key < 0 ? 2 : 1;
  }
  return size;
}

void put8(std::uint8_t value) {
  putCompiled(&value, 1);
}

// Low byte first: 0x1234 goes out as 34 12.
void put16(std::uint16_t value) {
  const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(value & 0xFF),
                                 static_cast<std::uint8_t>(value >> 8)};
  putCompiled(bytes, 2);
}

void put16(std::int16_t value) {
  put16(static_cast<std::uint16_t>(value));
}

// The offset of the block that `ref` refers to; `noChange` stands for NO CHANGE.
std::uint16_t targetOffset(const ActionRef& ref, std::uint16_t noChange) {
  // Offsets are kept as signed 16-bit values, and the cast undoes the wrap: 40000 is held as
  // -25536 and written as 40000 again.
  if (const PopupMenu* menu = ref.menu()) return static_cast<std::uint16_t>(menu->imageOffset);
  if (const Macro* macro = ref.macro()) return static_cast<std::uint16_t>(macro->imageOffset);
  // The header stands at offset 0, so EMPTY cannot be taken for the offset of a menu or macro.
  return ref.isNoChange() ? noChange : kCompiledEmpty;
}

// An option's own state writes NO CHANGE as 0xFFFF.  A text file may give the
// global state NO CHANGE too, which the driver's header cannot hold (0xFFFF
// there would be an offset past any file): it is written as EMPTY.
void putMouseSlots(const MouseState& state, std::uint16_t noChange) {
  for (const ActionRef& slot : state.slots) put16(targetOffset(slot, noChange));
  put16(state.xSensitivity);
  put16(state.ySensitivity);
}

void putKeyBlock(const KeySequence& keys) {
  put8(kTagKeys);
  for (KeyCode key : keys) {
    if (!compiledKeyStored(key)) continue;
    if (key < 0) {
      // A negative code takes two bytes, the prefix and its magnitude: -59 becomes 0x00 0x3B.
      const std::uint8_t extended[2] = {kExtendedKeyPrefix, static_cast<std::uint8_t>(-key)};
      putCompiled(extended, 2);
    } else {
      put8(static_cast<std::uint8_t>(key));
    }
  }
  put8(kKeysEnd);
}

bool ownsMouseState(const MenuOption* option) {
  return option->hasMouseState == 1;
}

// Must match the block that writeCompiledOptions emits. Tag, key offset and list end make 5 bytes,
// a follow offset adds 2, and a mouse state adds its own offset and its 19-byte block. With both,
// the keys start 28 bytes into the option.
int keyOffsetIn(const MenuOption* option) {
  int offset = option->imageOffset + 5;
  if (!option->follow.isEmpty()) offset += 2;
  if (ownsMouseState(option)) offset += 2 + kMouseStateBlockSize;
  return offset;
}

bool differsFromDefault(const MouseState& state) {
  for (const ActionRef& slot : state.slots) {
    if (!slot.isNoChange()) return true;
  }
  return state.xSensitivity != 0 || state.ySensitivity != 0;
}

long measureMenu(PopupMenu* menu, long offset) {
  menu->imageOffset = static_cast<std::int16_t>(offset);
  measureMenuWidth(menu);
  int width = menu->width;
  // The menu's own block: 6 head bytes, optionCount + 4 lines of width + 4 bytes, and one 2-byte
  // offset per option plus the list end. Two options at width 10 give 6 + 84 + 6 = 96, as does 2 *
  // 16 + 40 + 24.
  offset += menu->optionCount * (width + 6) + 4 * width + 24;
  for (const auto& owned : menu->options) {
    MenuOption* option = owned.get();
    option->imageOffset = static_cast<std::int16_t>(offset);
    // Has to be set before the size is added below. It is not cleared here, so an option already
    // flagged keeps its block even when its state equals the default.
    if (differsFromDefault(option->mouseState)) option->hasMouseState = 1;
    offset += 5;
    if (!option->follow.isEmpty()) offset += 2;
    if (ownsMouseState(option)) offset += 2 + kMouseStateBlockSize;
    offset += keyBlockSize(option->keys);
  }
  return offset;
}

// Writes the part gathered in the buffer; false when the write failed.
bool flushPart(std::FILE* file) {
  std::size_t fill = static_cast<std::size_t>(compiledFile.compiledFill);
  // Reset even when the write fails, so that the next part starts at the front of the buffer. An
  // empty part counts as written.
  compiledFile.compiledFill = 0;
  return std::fwrite(compiledFile.compiledBuffer, 1, fill, file) == fill;
}

void putMenuLines(const PopupMenu* menu) {
  int width = menu->width;
  int length = width + 4;
  putCompiled(formatBoxLine(width, nullptr, kBoxTopBorder), length);
  putCompiled(formatBoxLine(width, menu->title, kBoxTextLine), length);
  putCompiled(formatBoxLine(width, nullptr, kBoxSeparator), length);
  for (const auto& option : menu->options)
    putCompiled(formatBoxLine(width, option->title, kBoxTextLine), length);
  putCompiled(formatBoxLine(width, nullptr, kBoxBottomBorder), length);
}

// The line count adds the top border, title, separator and bottom border to the options, as
// putMenuLines writes them.
void putMenuHead(const PopupMenu* menu) {
  const std::uint8_t head[6] = {
      kTagMenu,
      static_cast<std::uint8_t>(menu->xLoc),
      static_cast<std::uint8_t>(menu->yLoc),
      static_cast<std::uint8_t>(menu->width + 4),
      static_cast<std::uint8_t>(menu->optionCount + 4),
      static_cast<std::uint8_t>(menu->video),
  };
  putCompiled(head, sizeof head);
}

int abandon(std::FILE* file) {
  std::fclose(file);
  compiledFile.compiledFill = 0;
  return -1;
}

}  // namespace

bool compiledKeyStored(KeyCode key) {
  return keyImage(key) != nullptr;
}

// Menus and macros are numbered separately, each from 1. Offsets run through the header, all
// menus, then all macros, the order writeCompiledFile has to keep.
long numberAndMeasure() {
  long offset = kCompiledHeaderSize;
  std::int16_t position = 1;
  for (const auto& menu : menuData.menus) {
    menu->number = position++;
    offset = measureMenu(menu.get(), offset);
  }
  position = 1;
  for (const auto& macro : menuData.macros) {
    macro->number = position++;
    macro->imageOffset = static_cast<std::int16_t>(offset);
    offset += keyBlockSize(macro->keys);
  }
  return offset;
}

int prepareCompiledSave() {
  compiledFile.compiledOverflow = false;
  // A size of exactly 65535 still passes: the last key block has at least two bytes, so it starts
  // at 65533 or lower.
  return numberAndMeasure() > kCompiledFileLimit ? -1 : 0;
}

// Tests only what the part already holds: at 4000 bytes one more full line is accepted, since the
// buffer has kMaxBoxLine bytes to spare, and at 4001 everything is refused. A refusal is reported
// only through compiledOverflow, which the caller must check before flushing.
void putCompiled(const void* bytes, int length) {
  if (compiledFile.compiledFill > kCompiledPartLimit || length < 0 || length > kMaxBoxLine) {
    showStatus(kPartTooLargeMessage, 1);
    // Every alert is a pause: one per refused key would stall the editor for
    // minutes, so only the first refusal of a save sounds.
    if (!compiledFile.compiledOverflow) alert();
    compiledFile.compiledOverflow = true;
    return;
  }
  std::memcpy(compiledFile.compiledBuffer + compiledFile.compiledFill, bytes,
              static_cast<std::size_t>(length));
  compiledFile.compiledFill += length;
}

void writeCompiledOptions(const PopupMenu* menu) {
  for (const auto& owned : menu->options) {
    const MenuOption* option = owned.get();
    int keyOffset = keyOffsetIn(option);
    put8(kTagOption);
    put16(static_cast<std::uint16_t>(keyOffset));
    // The mouse state block stands directly before the keys, so its offset is the key offset less
    // its size.
    if (ownsMouseState(option)) put16(static_cast<std::uint16_t>(keyOffset - kMouseStateBlockSize));
    if (!option->follow.isEmpty()) put16(targetOffset(option->follow, kCompiledNoChange));
    put16(kOffsetListEnd);
    if (ownsMouseState(option)) {
      put8(kTagMouseState);
      putMouseSlots(option->mouseState, kCompiledNoChange);
    }
    putKeyBlock(option->keys);
  }
}

int writeCompiledFile(std::FILE* file) {
  bool written = true;
  compiledFile.compiledFill = 0;
  putMouseSlots(menuData.mouseState, kCompiledEmpty);
  // The flush stands left of && so that it still runs, and empties the buffer, after an earlier
  // write has failed.
  written = flushPart(file) && written;
  for (const auto& owned : menuData.menus) {
    const PopupMenu* menu = owned.get();
    putMenuHead(menu);
    putMenuLines(menu);
    // Checked before each flush so that a part with refused pieces is not written. abandon closes
    // the file, as the normal end does, so the caller must not close it again.
    if (compiledFile.compiledOverflow) return abandon(file);
    for (const auto& option : menu->options) put16(option->imageOffset);
    put16(kOffsetListEnd);
    if (menu->optionCount > 0) writeCompiledOptions(menu);
    if (compiledFile.compiledOverflow) return abandon(file);
    written = flushPart(file) && written;
  }
  // All macros share one part, so the part limit applies to their key blocks together, not to each
  // macro.
  for (const auto& macro : menuData.macros) putKeyBlock(macro->keys);
  if (compiledFile.compiledOverflow) return abandon(file);
  written = flushPart(file) && written;
  written = closeWrittenFile(file) == 0 && written;
  return written ? 0 : -1;
}
