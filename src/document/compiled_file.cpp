#include "document/compiled_file.h"

#include <cstdlib>
#include <cstring>

#include "document/key_names.h"
#include "document/menu_box_line.h"
#include "document/pending_file.h"

namespace {

bool ownsMouseState(const MenuOption& option) {
  return option.hasMouseState == 1;
}

bool differsFromDefault(const MouseState& state) {
  for (const ActionRef& slot : state.slots) {
    if (!slot.isNoChange()) return true;
  }
  return state.xSensitivity != 0 || state.ySensitivity != 0;
}

long measureMenu(PopupMenu& menu, long offset) {
  menu.imageOffset = static_cast<std::int16_t>(offset);
  measureMenuWidth(&menu);
  offset += menuBlockSize(menu);
  for (const auto& option : menu.options) {
    option->imageOffset = static_cast<std::int16_t>(offset);
    if (differsFromDefault(option->mouseState)) option->hasMouseState = 1;
    OptionBlockSizes sizes = optionBlockSizes(*option);
    offset += sizes.option + sizes.mouseState + sizes.keys;
  }
  return offset;
}

// One part of the image, gathered before it is written.  A part that grows
// past kCompiledPartLimit takes nothing more and is never written.
class PartWriter {
 public:
  explicit PartWriter(std::FILE* file) : file_(file) {}

  // Appends a piece of at most one box line, or refuses it once the part
  // holds more than kCompiledPartLimit bytes.
  void put(const std::uint8_t* bytes, int length) {
    if (refuses(length)) return;
    std::memcpy(buffer_ + fill_, bytes, static_cast<std::size_t>(length));
    fill_ += length;
  }
  void put(const char* text, int length) {
    if (refuses(length)) return;
    std::memcpy(buffer_ + fill_, text, static_cast<std::size_t>(length));
    fill_ += length;
  }
  void put8(std::uint8_t value) { put(&value, 1); }
  void put16(std::uint16_t value) {
    const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(value & 0xFF),
                                   static_cast<std::uint8_t>(value >> 8)};
    put(bytes, 2);
  }
  void put16(std::int16_t value) { put16(static_cast<std::uint16_t>(value)); }

  bool overflowed() const { return overflow_; }

  // Writes the part gathered; false when the write failed.
  bool flush() {
    std::size_t fill = static_cast<std::size_t>(fill_);
    fill_ = 0;
    return std::fwrite(buffer_, 1, fill, file_) == fill;
  }

 private:
  bool refuses(int length) {
    if (fill_ > kCompiledPartLimit || length < 0 || length > kMaxBoxLine) overflow_ = true;
    return overflow_;
  }

  std::FILE* file_;
  std::uint8_t buffer_[kCompiledPartLimit + kMaxBoxLine];
  int fill_ = 0;
  bool overflow_ = false;
};

// The offset of the block that `ref` refers to; `noChange` stands for NO CHANGE.
std::uint16_t targetOffset(const ActionRef& ref, std::uint16_t noChange) {
  if (const PopupMenu* menu = ref.menu()) return static_cast<std::uint16_t>(menu->imageOffset);
  if (const Macro* macro = ref.macro()) return static_cast<std::uint16_t>(macro->imageOffset);
  return ref.isNoChange() ? noChange : kCompiledEmpty;
}

// An option's own state writes NO CHANGE as 0xFFFF.  A text file may give the
// global state NO CHANGE too, which the driver's header cannot hold (0xFFFF
// there would be an offset past any file): it is written as EMPTY.
void putMouseSlots(PartWriter& out, const MouseState& state, std::uint16_t noChange) {
  for (const ActionRef& slot : state.slots) out.put16(targetOffset(slot, noChange));
  out.put16(state.xSensitivity);
  out.put16(state.ySensitivity);
}

void putKeyBlock(PartWriter& out, const KeySequence& keys) {
  out.put8(kTagKeys);
  for (KeyCode key : keys) {
    if (!compiledKeyStored(key)) continue;
    if (key < 0) {
      const std::uint8_t extended[2] = {kExtendedKeyPrefix, static_cast<std::uint8_t>(-key)};
      out.put(extended, 2);
    } else {
      out.put8(static_cast<std::uint8_t>(key));
    }
  }
  out.put8(kKeysEnd);
}

void putMenuHead(PartWriter& out, const PopupMenu& menu) {
  const std::uint8_t head[kMenuHeadSize] = {
      kTagMenu,
      static_cast<std::uint8_t>(menu.xLoc),
      static_cast<std::uint8_t>(menu.yLoc),
      static_cast<std::uint8_t>(menu.width + 4),
      static_cast<std::uint8_t>(menu.optionCount() + 4),
      static_cast<std::uint8_t>(menu.video),
  };
  out.put(head, kMenuHeadSize);
}

void putMenuLines(PartWriter& out, const PopupMenu& menu) {
  auto putLine = [&](const char* text, BoxLineKind kind) {
    BoxLine line = formatBoxLine(menu.width, text, kind);
    out.put(line.text, line.length);
  };
  putLine(nullptr, BoxLineKind::TopBorder);
  putLine(menu.title, BoxLineKind::Text);
  putLine(nullptr, BoxLineKind::Separator);
  for (const auto& option : menu.options) putLine(option->title, BoxLineKind::Text);
  putLine(nullptr, BoxLineKind::BottomBorder);
}

void putOptions(PartWriter& out, const PopupMenu& menu) {
  for (const auto& owned : menu.options) {
    const MenuOption& option = *owned;
    OptionBlockSizes sizes = optionBlockSizes(option);
    int stateOffset = option.imageOffset + sizes.option;
    out.put8(kTagOption);
    out.put16(static_cast<std::uint16_t>(stateOffset + sizes.mouseState));
    if (ownsMouseState(option)) out.put16(static_cast<std::uint16_t>(stateOffset));
    if (!option.follow.isEmpty()) out.put16(targetOffset(option.follow, kCompiledNoChange));
    out.put16(kOffsetListEnd);
    if (ownsMouseState(option)) {
      out.put8(kTagMouseState);
      putMouseSlots(out, option.mouseState, kCompiledNoChange);
    }
    putKeyBlock(out, option.keys);
  }
}

CompiledWrite abandon(std::FILE* file) {
  std::fclose(file);
  return CompiledWrite::PartTooLarge;
}

}  // namespace

bool compiledKeyStored(KeyCode key) {
  return keyImage(key) != nullptr;
}

int menuBlockSize(const PopupMenu& menu) {
  int lines = menu.optionCount() + 4;  // borders, title and separator around the options
  int optionList = 2 * menu.optionCount() + 2;
  return kMenuHeadSize + lines * (menu.width + 4) + optionList;
}

OptionBlockSizes optionBlockSizes(const MenuOption& option) {
  OptionBlockSizes sizes{5, 0, keyBlockSize(option.keys)};  // tag, key offset, list end
  if (ownsMouseState(option)) {
    sizes.option += 2;
    sizes.mouseState = kMouseStateBlockSize;
  }
  if (!option.follow.isEmpty()) sizes.option += 2;
  return sizes;
}

int keyBlockSize(const KeySequence& keys) {
  int size = 2;  // tag and end byte
  for (KeyCode key : keys) {
    if (compiledKeyStored(key)) size += key < 0 ? 2 : 1;
  }
  return size;
}

long numberAndMeasure() {
  long offset = kCompiledHeaderSize;
  std::int16_t position = 1;
  for (const auto& menu : menuData.menus) {
    menu->number = position++;
    offset = measureMenu(*menu, offset);
  }
  position = 1;
  for (const auto& macro : menuData.macros) {
    macro->number = position++;
    macro->imageOffset = static_cast<std::int16_t>(offset);
    offset += keyBlockSize(macro->keys);
  }
  return offset;
}

const char* invalidSensitivityMessage(int axis) {
  return axis == 0 ? "X_SEN TOO SMALL (MIN=1), CANNOT SAVE"
                   : "Y_SEN TOO SMALL (MIN=1), CANNOT SAVE";
}

CompiledPart compiledPartAt(long offset) {
  long at = kCompiledHeaderSize;
  for (const auto& menu : menuData.menus) {
    long size = menuBlockSize(*menu);
    for (const auto& option : menu->options) {
      OptionBlockSizes sizes = optionBlockSizes(*option);
      size += sizes.option + sizes.mouseState + sizes.keys;
    }
    if (at == offset) return {menu.get(), at, size};
    at += size;
  }
  CompiledPart macros{nullptr, at, 0};
  for (const auto& macro : menuData.macros) macros.size += keyBlockSize(macro->keys);
  return macros;
}

SaveRefusal prepareCompiledSave() {
  long size = numberAndMeasure();
  if (invalidGlobalSensitivity(menuData.mouseState) >= 0) return SaveRefusal::InvalidSensitivity;
  return size > kCompiledFileLimit ? SaveRefusal::FileTooLarge : SaveRefusal::None;
}

CompiledWrite writeCompiledFile(std::FILE* file) {
  PartWriter out(file);
  bool written = true;
  putMouseSlots(out, menuData.mouseState, kCompiledEmpty);
  written = out.flush() && written;
  for (const auto& menu : menuData.menus) {
    putMenuHead(out, *menu);
    putMenuLines(out, *menu);
    if (out.overflowed()) return abandon(file);
    for (const auto& option : menu->options) out.put16(option->imageOffset);
    out.put16(kOffsetListEnd);
    putOptions(out, *menu);
    if (out.overflowed()) return abandon(file);
    written = out.flush() && written;
  }
  for (const auto& macro : menuData.macros) putKeyBlock(out, macro->keys);
  if (out.overflowed()) return abandon(file);
  written = out.flush() && written;
  written = closeWrittenFile(file) == 0 && written;
  return written ? CompiledWrite::Written : CompiledWrite::Failed;
}

CompiledWrite writeCompiledImage(std::vector<std::uint8_t>& bytes) {
  char* buffer = nullptr;
  std::size_t length = 0;
  std::FILE* file = open_memstream(&buffer, &length);
  if (!file) return CompiledWrite::Failed;
  CompiledWrite written = writeCompiledFile(file);
  bytes.assign(buffer, buffer + length);
  std::free(buffer);
  return written;
}
