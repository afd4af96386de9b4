#include "document/compiled_file.h"

#include <array>
#include <cstring>
#include <limits>
#include <new>
#include <unordered_map>

#include "document/key_names.h"
#include "document/menu_box_line.h"
#include "document/pending_file.h"

namespace {

// The bytes each key code takes in a key block: none for a code without an
// image, which is never stored so that a stray 0xFF or 0x00 0x00 can never end
// or corrupt a block, one for a character, two (the prefix and the scan code)
// for an extended key.  The layout and the writer walk every key
// of the document, so they read this table built once from the key names.
class StoredKeyBytes {
 public:
  StoredKeyBytes() {
    for (int code = kLowest; code <= std::numeric_limits<KeyCode>::max(); ++code) {
      KeyCode key = static_cast<KeyCode>(code);
      bytes_[index(key)] = keyImage(key) == nullptr ? 0 : key < 0 ? 2 : 1;
    }
  }
  int of(KeyCode key) const { return bytes_[index(key)]; }

 private:
  static constexpr int kLowest = std::numeric_limits<KeyCode>::min();
  static std::size_t index(KeyCode key) { return static_cast<std::size_t>(key - kLowest); }
  std::array<std::uint8_t, 1 << 16> bytes_{};
};

const StoredKeyBytes& storedKeyBytes() {
  static const StoredKeyBytes table;
  return table;
}

// Where the blocks that a reference can point at start: the menu blocks and
// the macros' key blocks, found by the record referred to.
struct TargetOffsets {
  std::unordered_map<const PopupMenu*, std::uint16_t> menus;
  std::unordered_map<const Macro*, std::uint16_t> macros;
};

long partSize(const PopupMenu& menu) {
  long size = menuBlockSize(menu);
  for (const auto& option : menu.options) size += optionBlockSizes(*option).total();
  return size;
}

TargetOffsets layOut(const MenuData& document) {
  TargetOffsets targets;
  long offset = kCompiledHeaderSize;
  targets.menus.reserve(document.menus.size());
  for (const auto& menu : document.menus) {
    targets.menus[menu.get()] = static_cast<std::uint16_t>(offset);
    offset += partSize(*menu);
  }
  targets.macros.reserve(document.macros.size());
  for (const auto& macro : document.macros) {
    targets.macros[macro.get()] = static_cast<std::uint16_t>(offset);
    offset += keyBlockSize(macro->keys);
  }
  return targets;
}

// Where the parts go as they are complete: a file, or memory.
class PartSink {
 public:
  explicit PartSink(std::FILE* file) : file_(file) {}
  explicit PartSink(std::vector<std::uint8_t>& bytes) : bytes_(&bytes) {}

  bool write(const std::uint8_t* data, std::size_t size) {
    if (bytes_) {
      bytes_->insert(bytes_->end(), data, data + size);
      return true;
    }
    return std::fwrite(data, 1, size, file_) == size;
  }

 private:
  std::FILE* file_ = nullptr;
  std::vector<std::uint8_t>* bytes_ = nullptr;
};

// One part of the image, gathered before it is written.  A part that grows
// past kCompiledPartLimit takes nothing more and is never written.
class PartWriter {
 public:
  explicit PartWriter(PartSink sink) : sink_(sink) {}

  // Appends a piece of at most one box line, or refuses it once the part
  // holds more than kCompiledPartLimit bytes.
  void put(const std::uint8_t* bytes, int length) {
    if (refuses(length)) return;
    std::memcpy(buffer_ + fill_, bytes, static_cast<std::size_t>(length));
    fill_ += length;
  }
  void put(const char* text, int length) {
    put(reinterpret_cast<const std::uint8_t*>(text), length);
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
    return sink_.write(buffer_, fill);
  }

 private:
  bool refuses(int length) {
    if (fill_ > kCompiledPartLimit || length < 0 || length > kMaxBoxLine) overflow_ = true;
    return overflow_;
  }

  PartSink sink_;
  std::uint8_t buffer_[kCompiledPartLimit + kMaxBoxLine];
  int fill_ = 0;
  bool overflow_ = false;
};

// The offset of the block that `ref` refers to; `noChange` stands for NO CHANGE.
// A record outside the document has no block and is written as EMPTY.
std::uint16_t targetOffset(const TargetOffsets& targets, const ActionRef& ref,
                           std::uint16_t noChange) {
  if (const PopupMenu* menu = ref.menu()) {
    auto found = targets.menus.find(menu);
    return found == targets.menus.end() ? kCompiledEmpty : found->second;
  }
  if (const Macro* macro = ref.macro()) {
    auto found = targets.macros.find(macro);
    return found == targets.macros.end() ? kCompiledEmpty : found->second;
  }
  return ref.isNoChange() ? noChange : kCompiledEmpty;
}

// An option's own state writes NO CHANGE as 0xFFFF.  A text file may give the
// global state NO CHANGE too, which the driver's header cannot hold (0xFFFF
// there would be an offset past any file): it is written as EMPTY.
void putMouseSlots(PartWriter& out, const TargetOffsets& targets, const MouseState& state,
                   std::uint16_t noChange) {
  for (const ActionRef& slot : state.slots) out.put16(targetOffset(targets, slot, noChange));
  out.put16(state.xSensitivity);
  out.put16(state.ySensitivity);
}

void putKeyBlock(PartWriter& out, const KeySequence& keys) {
  const StoredKeyBytes& stored = storedKeyBytes();
  out.put8(kTagKeys);
  for (KeyCode key : keys) {
    if (stored.of(key) == 0) continue;
    if (key < 0) {
      const std::uint8_t extended[2] = {kExtendedKeyPrefix, static_cast<std::uint8_t>(-key)};
      out.put(extended, 2);
    } else {
      out.put8(static_cast<std::uint8_t>(key));
    }
  }
  out.put8(kKeysEnd);
}

void putMenuHead(PartWriter& out, const PopupMenu& menu, int width) {
  const std::uint8_t head[kMenuHeadSize] = {
      kTagMenu,
      static_cast<std::uint8_t>(menu.xLoc),
      static_cast<std::uint8_t>(menu.yLoc),
      static_cast<std::uint8_t>(width + kBoxFrame),
      static_cast<std::uint8_t>(menu.optionCount() + kBoxFrame),
      static_cast<std::uint8_t>(menu.video),
  };
  out.put(head, kMenuHeadSize);
}

void putMenuLines(PartWriter& out, const PopupMenu& menu, int width) {
  auto putLine = [&](const char* text, BoxLineKind kind) {
    BoxLine line = formatBoxLine(width, text, kind);
    out.put(line.text, line.length);
  };
  putLine(nullptr, BoxLineKind::TopBorder);
  putLine(menu.title, BoxLineKind::Text);
  putLine(nullptr, BoxLineKind::Separator);
  for (const auto& option : menu.options) putLine(option->title, BoxLineKind::Text);
  putLine(nullptr, BoxLineKind::BottomBorder);
}

// The option list of the menu whose option blocks start at `offset`, then
// the blocks of its options.
void putOptions(PartWriter& out, const TargetOffsets& targets, const PopupMenu& menu, long offset) {
  long at = offset;
  for (const auto& option : menu.options) {
    out.put16(static_cast<std::uint16_t>(at));
    at += optionBlockSizes(*option).total();
  }
  out.put16(kOffsetListEnd);
  for (const auto& owned : menu.options) {
    const MenuOption& option = *owned;
    OptionBlockSizes sizes = optionBlockSizes(option);
    long stateOffset = offset + sizes.option;
    offset += sizes.total();
    out.put8(kTagOption);
    out.put16(static_cast<std::uint16_t>(stateOffset + sizes.mouseState));
    if (ownsMouseState(option)) out.put16(static_cast<std::uint16_t>(stateOffset));
    if (!option.follow.isEmpty())
      out.put16(targetOffset(targets, option.follow, kCompiledNoChange));
    out.put16(kOffsetListEnd);
    if (ownsMouseState(option)) {
      out.put8(kTagMouseState);
      putMouseSlots(out, targets, option.mouseState, kCompiledNoChange);
    }
    putKeyBlock(out, option.keys);
  }
}

// Every part of the compiled file of `document` into `out`; false when a part
// grew past the limit, which is left unwritten with all that follows it.
bool putParts(PartWriter& out, const MenuData& document, bool& written) {
  TargetOffsets targets = layOut(document);
  putMouseSlots(out, targets, document.mouseState, kCompiledEmpty);
  written = out.flush() && written;
  for (const auto& menu : document.menus) {
    int width = measuredMenuWidth(*menu);
    putMenuHead(out, *menu, width);
    putMenuLines(out, *menu, width);
    if (out.overflowed()) return false;
    putOptions(out, targets, *menu, targets.menus[menu.get()] + menuBlockSize(*menu));
    if (out.overflowed()) return false;
    written = out.flush() && written;
  }
  for (const auto& macro : document.macros) putKeyBlock(out, macro->keys);
  if (out.overflowed()) return false;
  written = out.flush() && written;
  return true;
}

// Why a save refuses `document`, whose compiled file takes `size` bytes.
SaveRefusal refusalOf(const MenuData& document, long size) {
  if (invalidGlobalSensitivity(document.mouseState) >= 0) return SaveRefusal::InvalidSensitivity;
  return size > kCompiledFileLimit ? SaveRefusal::FileTooLarge : SaveRefusal::None;
}

}  // namespace

int menuBlockSize(const PopupMenu& menu) {
  int lines = menu.optionCount() + kBoxFrame;  // borders, title and separator around the options
  int optionList = 2 * menu.optionCount() + 2;
  return kMenuHeadSize + lines * (measuredMenuWidth(menu) + kBoxFrame) + optionList;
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
  const StoredKeyBytes& stored = storedKeyBytes();
  int size = 2;  // tag and end byte
  for (KeyCode key : keys) size += stored.of(key);
  return size;
}

long compiledFileSize(const MenuData& document) {
  long size = kCompiledHeaderSize;
  for (const auto& menu : document.menus) size += partSize(*menu);
  for (const auto& macro : document.macros) size += keyBlockSize(macro->keys);
  return size;
}

long numberAndMeasure(MenuData& document) {
  std::int16_t position = 1;
  for (const auto& menu : document.menus) {
    menu->number = position++;
    measureMenuWidth(menu.get());
    for (const auto& option : menu->options)
      if (ownsMouseState(*option)) option->hasMouseState = 1;
  }
  position = 1;
  for (const auto& macro : document.macros) macro->number = position++;
  return compiledFileSize(document);
}

const char* invalidSensitivityMessage(int axis) {
  return axis == 0 ? "X_SEN TOO SMALL (MIN=1), CANNOT SAVE"
                   : "Y_SEN TOO SMALL (MIN=1), CANNOT SAVE";
}

CompiledPart compiledPartAt(const MenuData& document, long offset) {
  long at = kCompiledHeaderSize;
  int number = 0;
  for (const auto& menu : document.menus) {
    long size = partSize(*menu);
    ++number;
    if (at == offset) return {menu.get(), number, at, size};
    at += size;
  }
  CompiledPart macros{nullptr, 0, at, 0};
  for (const auto& macro : document.macros) macros.size += keyBlockSize(macro->keys);
  return macros;
}

SaveRefusal compiledSaveRefusal(const MenuData& document) {
  return refusalOf(document, compiledFileSize(document));
}

SaveRefusal prepareCompiledSave(MenuData& document) {
  return refusalOf(document, numberAndMeasure(document));
}

CompiledWrite writeCompiledFile(const MenuData& document, std::FILE* file) {
  PartWriter out{PartSink(file)};
  bool written = true;
  if (!putParts(out, document, written)) {
    std::fclose(file);
    return CompiledWrite::PartTooLarge;
  }
  written = closeWrittenFile(file) == 0 && written;
  return written ? CompiledWrite::Written : CompiledWrite::Failed;
}

CompiledImageBytes compiledImageBytes(const MenuData& document) {
  CompiledImageBytes image;
  try {
    PartWriter out{PartSink(image.bytes)};
    bool written = true;
    if (!putParts(out, document, written)) image.written = CompiledWrite::PartTooLarge;
  } catch (const std::bad_alloc&) {
    image.written = CompiledWrite::Failed;
  }
  return image;
}
