#include "document/compiled_file.h"

#include <array>
#include <cstring>
#include <limits>
#include <new>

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

// Where the blocks of the image go, worked out once for a write: where the
// blocks that a reference can point at start (each menu's block and each
// macro's key block, by the record's position), every menu's width, the
// sizes of every option's blocks, menu after menu, and where the macros'
// part starts and the file ends.
struct Layout {
  explicit Layout(const MenuData& document) : positions(document) {}
  RecordPositions positions;
  std::vector<long> menus, macros;
  std::vector<int> widths;
  std::vector<OptionBlockSizes> options;
  long macroPart = kCompiledHeaderSize;
  long end = kCompiledHeaderSize;
};

// Where the block that starts at `starts[i]` ends: where the next one starts,
// or at `last` for the last one.
long endOf(const std::vector<long>& starts, std::size_t i, long last) {
  return i + 1 < starts.size() ? starts[i + 1] : last;
}

int menuBlockSize(const PopupMenu& menu, int width) {
  int lines = menu.optionCount() + kBoxFrame;  // borders, title and separator around the options
  int optionList = 2 * menu.optionCount() + 2;
  return kMenuHeadSize + lines * (width + kBoxFrame) + optionList;
}

// The bytes of a menu's part: its block, drawn `width` wide, and the blocks
// of its options.
long partSize(const PopupMenu& menu, int width) {
  long size = menuBlockSize(menu, width);
  for (const auto& option : menu.options) size += optionBlockSizes(*option).total();
  return size;
}
long partSize(const PopupMenu& menu) {
  return partSize(menu, measuredMenuWidth(menu));
}

long macroPartSize(const MenuData& document) {
  long size = 0;
  for (const auto& macro : document.macros) size += keyBlockSize(macro->keys);
  return size;
}

Layout layOut(const MenuData& document) {
  Layout layout(document);
  long offset = kCompiledHeaderSize;
  layout.menus.reserve(document.menus.size());
  layout.widths.reserve(document.menus.size());
  for (const auto& menu : document.menus) {
    layout.menus.push_back(offset);
    int width = measuredMenuWidth(*menu);
    layout.widths.push_back(width);
    offset += menuBlockSize(*menu, width);
    for (const auto& option : menu->options) {
      layout.options.push_back(optionBlockSizes(*option));
      offset += layout.options.back().total();
    }
  }
  layout.macroPart = offset;
  layout.macros.reserve(document.macros.size());
  for (const auto& macro : document.macros) {
    layout.macros.push_back(offset);
    offset += keyBlockSize(macro->keys);
  }
  layout.end = offset;
  return layout;
}

// A part is gathered piece by piece, each piece taken while the part holds
// kCompiledPartLimit bytes or less before it; once one is refused, the part
// and all after it are left out.  Every part that has bytes ends with a
// piece of one byte (the end byte of its last key block; a menu without
// options is a few lines and never near the limit), so a part is written
// exactly when that byte starts within the limit; an empty one always is.
bool partFits(long partStart, long partEnd) {
  return partEnd - 1 - partStart <= kCompiledPartLimit;
}

// Where the part that is left out starts, or the end of the file when every
// part is written.
long firstPartLeftOut(const Layout& layout) {
  for (std::size_t m = 0; m < layout.menus.size(); ++m) {
    if (!partFits(layout.menus[m], endOf(layout.menus, m, layout.macroPart)))
      return layout.menus[m];
  }
  return partFits(layout.macroPart, layout.end) ? layout.end : layout.macroPart;
}

// Writes the pieces of the image into the room the layout made for them.  A
// piece past that room would mean the layout and the writer count a block
// differently: it is not written, and the image is marked as overrun.
class ImageWriter {
 public:
  explicit ImageWriter(std::vector<std::uint8_t>& image)
      : at_(image.data()), end_(image.data() + image.size()) {}

  void put(const void* bytes, int length) {
    if (std::uint8_t* at = room(length)) std::memcpy(at, bytes, static_cast<std::size_t>(length));
  }
  void put8(std::uint8_t value) { put(&value, 1); }
  void put16(std::uint16_t value) {
    const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(value & 0xFF),
                                   static_cast<std::uint8_t>(value >> 8)};
    put(bytes, 2);
  }
  void put16(std::int16_t value) { put16(static_cast<std::uint16_t>(value)); }

  // The next `size` bytes, to be filled by the caller; null when there are
  // not that many left.
  std::uint8_t* room(int size) {
    if (size < 0 || size > end_ - at_) {
      overrun_ = true;
      return nullptr;
    }
    std::uint8_t* at = at_;
    at_ += size;
    return at;
  }

  // Whether every byte of the image was written, and no more.
  bool filled() const { return !overrun_ && at_ == end_; }

 private:
  std::uint8_t* at_;
  std::uint8_t* end_;
  bool overrun_ = false;
};

// The offset of the block that `ref` refers to; `noChange` stands for NO CHANGE.
// A record outside the document has no block and is written as EMPTY.
std::uint16_t targetOffset(const Layout& targets, const ActionRef& ref, std::uint16_t noChange) {
  auto offsetOf = [](const std::vector<long>& blocks, int position) {
    return position == 0
               ? kCompiledEmpty
               : static_cast<std::uint16_t>(blocks[static_cast<std::size_t>(position - 1)]);
  };
  if (const PopupMenu* menu = ref.menu())
    return offsetOf(targets.menus, targets.positions.of(menu));
  if (const Macro* macro = ref.macro())
    return offsetOf(targets.macros, targets.positions.of(macro));
  return ref.isNoChange() ? noChange : kCompiledEmpty;
}

// An option's own state writes NO CHANGE as 0xFFFF.  A text file may give the
// global state NO CHANGE too, which the driver's header cannot hold (0xFFFF
// there would be an offset past any file): it is written as EMPTY.
void putMouseSlots(ImageWriter& out, const Layout& targets, const MouseState& state,
                   std::uint16_t noChange) {
  for (const ActionRef& slot : state.slots) out.put16(targetOffset(targets, slot, noChange));
  out.put16(state.xSensitivity);
  out.put16(state.ySensitivity);
}

// A key block of `size` bytes, as keyBlockSize counts them.
void putKeyBlock(ImageWriter& out, const KeySequence& keys, int size) {
  std::uint8_t* at = out.room(size);
  if (!at) return;
  const StoredKeyBytes& stored = storedKeyBytes();
  *at++ = kTagKeys;
  for (KeyCode key : keys) {
    int bytes = stored.of(key);
    if (bytes == 0) continue;
    // Two bytes are written for every key: both of an extended key, or a
    // character and one that the next key or the end byte takes over.
    at[0] = bytes == 2 ? kExtendedKeyPrefix : static_cast<std::uint8_t>(key);
    at[1] = static_cast<std::uint8_t>(-key);
    at += bytes;
  }
  *at = kKeysEnd;
}

void putMenuHead(ImageWriter& out, const PopupMenu& menu, int width) {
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

void putMenuLines(ImageWriter& out, const PopupMenu& menu, int width) {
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
// the blocks of its options, whose sizes `sizes` holds in their order.
void putOptions(ImageWriter& out, const Layout& targets, const PopupMenu& menu, long offset,
                const OptionBlockSizes* sizes) {
  long at = offset;
  for (std::size_t i = 0; i < menu.options.size(); ++i) {
    out.put16(static_cast<std::uint16_t>(at));
    at += sizes[i].total();
  }
  out.put16(kOffsetListEnd);
  for (std::size_t i = 0; i < menu.options.size(); ++i) {
    const MenuOption& option = *menu.options[i];
    long stateOffset = offset + sizes[i].option;
    offset += sizes[i].total();
    out.put8(kTagOption);
    out.put16(static_cast<std::uint16_t>(stateOffset + sizes[i].mouseState));
    if (sizes[i].mouseState) out.put16(static_cast<std::uint16_t>(stateOffset));
    if (!option.follow.isEmpty())
      out.put16(targetOffset(targets, option.follow, kCompiledNoChange));
    out.put16(kOffsetListEnd);
    if (sizes[i].mouseState) {
      out.put8(kTagMouseState);
      putMouseSlots(out, targets, option.mouseState, kCompiledNoChange);
    }
    putKeyBlock(out, option.keys, sizes[i].keys);
  }
}

// The parts of the compiled file of `document` that end by `end`, as laid
// out in `layout`, into `out`.
void putParts(ImageWriter& out, const MenuData& document, const Layout& layout, long end) {
  putMouseSlots(out, layout, document.mouseState, kCompiledEmpty);
  const OptionBlockSizes* sizes = layout.options.data();
  for (std::size_t m = 0; m < document.menus.size() && layout.menus[m] < end; ++m) {
    const PopupMenu& menu = *document.menus[m];
    int width = layout.widths[m];
    putMenuHead(out, menu, width);
    putMenuLines(out, menu, width);
    putOptions(out, layout, menu, layout.menus[m] + menuBlockSize(menu, width), sizes);
    sizes += menu.options.size();
  }
  if (layout.macroPart >= end) return;
  for (std::size_t m = 0; m < document.macros.size(); ++m) {
    long size = endOf(layout.macros, m, layout.end) - layout.macros[m];
    putKeyBlock(out, document.macros[m]->keys, static_cast<int>(size));
  }
}

// Why a save refuses `document`, whose compiled file takes `size` bytes.
SaveRefusal refusalOf(const MenuData& document, long size) {
  if (invalidGlobalSensitivity(document.mouseState) >= 0) return SaveRefusal::InvalidSensitivity;
  return size > kCompiledFileLimit ? SaveRefusal::FileTooLarge : SaveRefusal::None;
}

}  // namespace

int menuBlockSize(const PopupMenu& menu) {
  return menuBlockSize(menu, measuredMenuWidth(menu));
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
  return size + macroPartSize(document);
}

long numberAndMeasure(MenuData& document) {
  // One walk of the document numbers and measures each menu and sums its
  // part while the menu is at hand.
  long size = kCompiledHeaderSize;
  std::int16_t position = 1;
  for (const auto& menu : document.menus) {
    menu->number = position++;
    measureMenuWidth(menu.get());
    for (const auto& option : menu->options)
      if (ownsMouseState(*option)) option->hasMouseState = 1;
    size += partSize(*menu, menu->width);
  }
  position = 1;
  for (const auto& macro : document.macros) macro->number = position++;
  return size + macroPartSize(document);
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
  return {nullptr, 0, at, macroPartSize(document)};
}

SaveRefusal compiledSaveRefusal(const MenuData& document) {
  return refusalOf(document, compiledFileSize(document));
}

SaveRefusal prepareCompiledSave(MenuData& document) {
  return refusalOf(document, numberAndMeasure(document));
}

CompiledWrite writeCompiledFile(const MenuData& document, const PendingFile& pending) {
  CompiledImageBytes image = compiledImageBytes(document);
  if (image.written != CompiledWrite::Written) return image.written;
  return writeWholeFile(pending, image.bytes.data(), image.bytes.size()) == 0
             ? CompiledWrite::Written
             : CompiledWrite::Failed;
}

CompiledImageBytes compiledImageBytes(const MenuData& document) {
  CompiledImageBytes image;
  try {
    Layout layout = layOut(document);
    long end = firstPartLeftOut(layout);
    image.bytes.resize(static_cast<std::size_t>(end));
    ImageWriter out(image.bytes);
    putParts(out, document, layout, end);
    if (end != layout.end) image.written = CompiledWrite::PartTooLarge;
    // Only a fault of this program, should the layout and the writer ever
    // count a block differently: the save fails rather than write a
    // broken file.
    if (!out.filled()) image.written = CompiledWrite::Failed;
  } catch (const std::bad_alloc&) {
    image.written = CompiledWrite::Failed;
  }
  return image;
}
