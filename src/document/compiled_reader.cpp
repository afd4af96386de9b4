/*
 * Decodes the bytes of a compiled menu file into a list of blocks and a list of problems, going on
 * after damage so that one pass can report several faults. The header is read first, then the
 * blocks one after another in file order, each decoder setting the size that tells where the next
 * one starts. Words that refer to other blocks are queued on the way, because their targets may
 * lie further on, and are checked once all blocks are known. That check also records which block
 * owns which, and key blocks left without an owner are then numbered as macros. Blocks are added
 * in order of offset, which the binary search of the lookup functions depends on.
 */
#include "document/compiled_reader.h"

#include <algorithm>
#include <set>

#include "document/compiled_file.h"
#include "document/key_names.h"
#include "document/menu_box_line.h"
#include "document/printed.h"

namespace {

constexpr int kMaxOptionWords = 3;  // keys, own mouse state, follow action
// The lower limits are the frame alone, since a title may be empty and a menu may have no options.
constexpr int kMinBoxWidth = kBoxFrame, kMaxBoxWidth = kMaxTitle + kBoxFrame;
constexpr int kMinBoxHeight = kBoxFrame, kMaxBoxHeight = kMaxOptions + kBoxFrame;

// What a word that refers to a block may point at.
enum class RefExpect { MenuOrKeys, Keys, MouseState, Option };

// A word that refers to a block, kept with all that its check and message need, since the check
// runs after the block that holds the word has been stored.
struct Reference {
  long at;
  std::uint16_t value;
  RefExpect expect;
  std::string role;  // "Lt_Btn of the header", for the messages
  long from;         // the block that holds the word
  bool owns;         // option lists, key and state offsets: the target is the referrer's own
};

// The state that the decoding steps share. `targets` grows while blocks are read, so a decoder
// sees just the offsets named by the header and by the blocks before it.
struct Decoder {
  const std::uint8_t* data;
  long size;
  CompiledImage image;
  std::vector<Reference> references;
  std::set<long> targets;  // every offset that a word refers to
  int menus = 0;
};

void problem(Decoder& d, long offset, std::string text) {
  d.image.problems.push_back({offset, std::move(text)});
}

// Tells whether `count` bytes starting at `at` lie in the file; a range that ends exactly at the
// end of the file still fits.
bool fits(const Decoder& d, long at, long count) {
  return at + count <= d.size;
}

// Low byte first: the bytes 0x34 0x12 give 0x1234. It checks no bounds, so callers test fits() for
// two bytes beforehand.
std::uint16_t wordAt(const Decoder& d, long at) {
  return static_cast<std::uint16_t>(d.data[at] | d.data[at + 1] << 8);
}

// Queues the word for checkReference and adds its value to `targets` at once, because decodeKeys
// and nextTarget use the targets while blocks are still being read.
void refer(Decoder& d, long at, RefExpect expect, std::string role, long from, bool owns) {
  std::uint16_t value = wordAt(d, at);
  d.references.push_back({at, value, expect, std::move(role), from, owns});
  d.targets.insert(value);
}

const char* expectedName(RefExpect expect) {
  switch (expect) {
    case RefExpect::MenuOrKeys:
      return "a menu block or a key block";
    case RefExpect::Keys:
      return "a key block";
    case RefExpect::MouseState:
      return "a mouse state block";
    default:
      return "an option block";
  }
}

bool matches(CompiledBlockKind kind, RefExpect expect) {
  switch (expect) {
    case RefExpect::MenuOrKeys:
      return kind == CompiledBlockKind::Menu || kind == CompiledBlockKind::Keys;
    case RefExpect::Keys:
      return kind == CompiledBlockKind::Keys;
    case RefExpect::MouseState:
      return kind == CompiledBlockKind::MouseState;
    default:
      return kind == CompiledBlockKind::Option;
  }
}

// ---------------------------------------------------------------- blocks

// The seven slots and two sensitivities of the header (global) or of an
// option's own mouse state block.
void decodeStateWords(Decoder& d, CompiledBlock& block, long first, bool global) {
  // The name is made from the block's kind and offset, so both must be set before this function is
  // called.
  std::string owner = blockName(block);
  // Stops at the first word that the file cuts off; the words before it are still decoded, so a
  // header of 5 bytes gives those at 0 and 2.
  for (int i = 0; i < kStateWordCount && fits(d, first + 2 * i, 2); ++i) {
    long at = first + 2 * i;
    std::uint16_t value = wordAt(d, at);
    block.words.push_back({at, value});
    if (i >= kSlotCount) {
      // Read as signed, so 0xFFFF is -1 and is reported instead of passing as 65535. The word
      // stays in the block either way.
      int sensitivity = static_cast<std::int16_t>(value);
      bool valid = global ? isGlobalSensitivity(sensitivity) : sensitivity >= 0;
      if (!valid)
        problem(d, at,
                printed("%s of %s is %d; it must be %d to %d", sensitivityLabel(i - kSlotCount),
                        owner.c_str(), sensitivity, global ? kMinGlobalSensitivity : 0,
                        kMaxSensitivity));
      continue;
    }
    // EMPTY is 0, the offset of the header, so it must not be queued as a reference: it would be
    // reported as pointing into the header.
    if (value == kCompiledEmpty) continue;
    if (value == kCompiledNoChange) {
      if (global)
        problem(d, at,
                printed("%s of the header is NO CHANGE, which only an option's own mouse state "
                        "can hold",
                        actionSlotLabel(i)));
      continue;
    }
    // The first three slots may start a menu or a macro, the other four just a macro. None of them
    // owns its target, so a key block reached from here can still be numbered as a macro.
    refer(d, at, i < 3 ? RefExpect::MenuOrKeys : RefExpect::Keys,
          std::string(actionSlotLabel(i)) + " of " + owner, block.offset, false);
  }
}

// The driver reaches every block by a 16-bit offset, and 0xFFFF ends a list.
void checkFileSize(Decoder& d) {
  // A file of 65535 bytes passes and one of 65536 is reported. Decoding goes on in both cases.
  if (d.size > kCompiledFileLimit)
    problem(d, kCompiledFileLimit,
            printed("the file has %ld bytes; its 16-bit offsets reach at most %ld", d.size,
                    kCompiledFileLimit));
}

void decodeHeader(Decoder& d) {
  CompiledBlock header;
  header.size = std::min<long>(d.size, kCompiledHeaderSize);
  header.complete = d.size >= kCompiledHeaderSize;
  if (!header.complete)
    problem(d, d.size,
            printed("the file ends at byte %ld, inside the %d-byte header", d.size,
                    kCompiledHeaderSize));
  // Runs for a header that is cut short too, and queues the first references, which later decoders
  // use to find block starts.
  decodeStateWords(d, header, 0, true);
  d.image.blocks.push_back(std::move(header));
}

// A key block that some word points at begins here, so the block before it
// has lost its end byte.
bool referredKeyBlockStarts(const Decoder& d, long at) {
  // The tag alone proves nothing, since 0x08 can also be a character in a key sequence; it counts
  // as a block start when a word read so far points at it.
  return d.data[at] == kTagKeys && d.targets.count(at) > 0;
}

// Reads keys up to the end byte, the start of another referred key block, or the end of the file.
// With the bytes 08 41 08 42 FF at 100 and a word that points at 102, the block at 100 ends after
// its one key, and the next block is decoded from 102.
void decodeKeys(Decoder& d, long start) {
  CompiledBlock block;
  block.kind = CompiledBlockKind::Keys;
  block.offset = start;
  block.complete = false;
  long at = start + 1;
  bool split = false;
  while (at < d.size) {
    // Tested where a key would start, so the scan code of an extended key is not mistaken for a
    // tag.
    if (at > start + 1 && referredKeyBlockStarts(d, at)) {
      problem(
          d, at - 1,
          printed("the key block at %ld has no 0xFF end before the key block at %ld", start, at));
      split = true;
      break;
    }
    long keyAt = at;
    std::uint8_t byte = d.data[at++];
    if (byte == kKeysEnd) {
      block.complete = true;
      break;
    }
    KeyCode key = byte;
    // An extended key is its scan code negated: the bytes 0x00 0x3B give -59. If the file ends
    // right after the prefix, no key is stored and the block stays incomplete.
    if (byte == kExtendedKeyPrefix) {
      if (at == d.size) break;
      key = static_cast<KeyCode>(-d.data[at++]);
    }
    if (!keyImage(key))
      problem(d, keyAt,
              printed("the key block at %ld holds the code %d, which is no key a sequence can "
                      "hold",
                      start, key));
    // A code that is no key is stored as well, so the list keeps its place for what the bytes
    // hold.
    block.keys.push_back(key);
  }
  // A split block has already been reported, at the byte before the block that cuts it off.
  if (!block.complete && !split)
    problem(
        d, d.size,
        printed("the key block at %ld has no 0xFF end: the file ends at byte %ld", start, d.size));
  // After a split, `at` is on the tag of the next key block, so decodeBlocks resumes exactly
  // there.
  block.size = at - start;
  d.image.blocks.push_back(std::move(block));
}

void decodeMouseState(Decoder& d, long start) {
  CompiledBlock block;
  block.kind = CompiledBlockKind::MouseState;
  block.offset = start;
  block.complete = fits(d, start, kMouseStateBlockSize);
  // Cut to what the file holds, so that the block does not reach past the end of the file.
  block.size = std::min<long>(kMouseStateBlockSize, d.size - start);
  if (!block.complete)
    problem(d, d.size,
            printed("the file ends inside the mouse state block at %ld (%d bytes, up to byte %ld)",
                    start, kMouseStateBlockSize, start + kMouseStateBlockSize - 1));
  decodeStateWords(d, block, start + 1, false);
  d.image.blocks.push_back(std::move(block));
}

// The writer's order is keys, own mouse state, follow action; with two words
// the second one is told apart by the tag it points at.
void assignOptionRoles(const Decoder& d, CompiledBlock& block) {
  // Gives one role per word, in step with `words`, as referOptionWords relies on. Of three words
  // the second is the mouse state whatever it points at, so a bad target is reported against that
  // role. Of two, it is the mouse state if its target starts with 0x06, otherwise the follow
  // action; the target is compared with the file size before its tag is read.
  for (std::size_t i = 0; i < block.words.size(); ++i) {
    OptionWordRole role = OptionWordRole::Keys;
    if (i == 1) {
      long target = block.words[1].value;
      bool state = block.words.size() == 3 || (target < d.size && d.data[target] == kTagMouseState);
      role = state ? OptionWordRole::MouseState : OptionWordRole::Follow;
    } else if (i == 2) {
      role = OptionWordRole::Follow;
    }
    block.roles.push_back(role);
  }
}

// Key and mouse state offsets own their targets and a follow offset does not. That is what keeps a
// macro used as a follow action from being taken for an option's own keys.
void referOptionWords(Decoder& d, const CompiledBlock& block) {
  std::string owner = blockName(block);
  for (std::size_t i = 0; i < block.words.size(); ++i) {
    long at = block.words[i].at;
    switch (block.roles[i]) {
      case OptionWordRole::Keys:
        refer(d, at, RefExpect::Keys, "the key offset of " + owner, block.offset, true);
        break;
      case OptionWordRole::MouseState:
        refer(d, at, RefExpect::MouseState, "the mouse state offset of " + owner, block.offset,
              true);
        break;
      case OptionWordRole::Follow:
        refer(d, at, RefExpect::MenuOrKeys, "the follow offset of " + owner, block.offset, false);
        break;
    }
  }
}

// Collects offsets up to the 0xFFFF end. A block with just a key offset takes 1 + 2 + 2 = 5 bytes,
// one with all three offsets 9.
void decodeOption(Decoder& d, long start) {
  CompiledBlock block;
  block.kind = CompiledBlockKind::Option;
  block.offset = start;
  block.complete = false;
  long at = start + 1;
  bool lost = false;
  while (fits(d, at, 2)) {
    std::uint16_t value = wordAt(d, at);
    if (value == kOffsetListEnd) {
      block.listEnd = {at, value};
      block.complete = true;
      at += 2;
      break;
    }
    if (block.words.size() == kMaxOptionWords) {
      problem(d, at,
              printed("the option block at %ld has no 0xFFFF end after its three offsets "
                      "(found 0x%04X)",
                      start, value));
      // `at` stays on the fourth word, so the block counts 7 bytes and decoding resumes at that
      // word; `lost` keeps the end of the file from being blamed as well.
      lost = true;
      break;
    }
    block.words.push_back({at, value});
    at += 2;
  }
  if (!block.complete && !lost) {
    problem(d, d.size, printed("the file ends inside the option block at %ld", start));
    // Takes in a single byte left over at the end, which would otherwise be decoded as the start
    // of a block.
    at = d.size;
  }
  if (block.complete && block.words.empty())
    problem(d, start + 1, printed("the option block at %ld has no key offset", start));
  block.size = at - start;
  assignOptionRoles(d, block);
  referOptionWords(d, block);
  d.image.blocks.push_back(std::move(block));
}

const char* boxLineName(int row, int height) {
  if (row == 0) return "top border";
  if (row == 1) return "title line";
  if (row == 2) return "separator";
  if (row == height - 1) return "bottom border";
  return "option line";
}

// Rows 0, 1 and 2 are the top border, title and separator and the last row is the bottom border. A
// box without options has 4 rows, so its bottom border is row 3.
BoxLineKind boxLineKind(int row, int height) {
  if (row == 0) return BoxLineKind::TopBorder;
  if (row == 2) return BoxLineKind::Separator;
  if (row == height - 1) return BoxLineKind::BottomBorder;
  return BoxLineKind::Text;
}

// Borders must be exactly what the box line builder makes; a text line must
// have its frame, since its `width` inner cells may hold any title, blanks
// included.
bool isBoxLine(const std::string& line, int width, BoxLineKind kind) {
  if (kind != BoxLineKind::Text) return line == formatBoxLine(width, nullptr, kind).text;
  // The inner cells are passed as a title of the full width, so centring has nothing to add and
  // what is compared is the frame. A zero byte in the cells ends the C string early, so such a
  // line does not match.
  std::string text = line.substr(2, static_cast<std::size_t>(width));
  return line == formatBoxLine(width, text.c_str(), BoxLineKind::Text).text;
}

void checkBoxLines(Decoder& d, const CompiledBlock& block) {
  int width = block.boxWidth - kBoxFrame;
  int height = block.boxHeight;
  // Goes by the lines that were read, which are fewer than the box height when the file ends
  // inside the box.
  for (int row = 0; row < static_cast<int>(block.lines.size()); ++row) {
    if (isBoxLine(block.lines[row], width, boxLineKind(row, height))) continue;
    // The offset is that of the line's first byte: for a menu at 18 with a box 20 wide, row 2 is
    // at 18 + 6 + 40 = 64.
    problem(d, block.offset + kMenuHeadSize + row * block.boxWidth,
            printed("line %d of the menu block at %ld is not the %s of a box %d cells wide",
                    row + 1, block.offset, boxLineName(row, height), block.boxWidth));
  }
}

// Must hold before decodeMenuBody runs, which takes the option count and the inner width by
// subtracting the frame from these sizes.
bool boxSizeValid(Decoder& d, const CompiledBlock& block) {
  if (block.boxWidth < kMinBoxWidth || block.boxWidth > kMaxBoxWidth) {
    problem(d, block.offset + 3,
            printed("the menu block at %ld has a box %d cells wide; a box is %d to %d wide",
                    block.offset, block.boxWidth, kMinBoxWidth, kMaxBoxWidth));
    return false;
  }
  if (block.boxHeight < kMinBoxHeight || block.boxHeight > kMaxBoxHeight) {
    problem(d, block.offset + 4,
            printed("the menu block at %ld has a box %d rows high; a box is %d to %d high",
                    block.offset, block.boxHeight, kMinBoxHeight, kMaxBoxHeight));
    return false;
  }
  return true;
}

void decodeMenuBody(Decoder& d, CompiledBlock& block) {
  long start = block.offset;
  int optionCount = block.boxHeight - kBoxFrame;
  // Head, box image, two bytes per option and the list end: a box 20 wide and 6 high has 2 options
  // and needs 6 + 120 + 4 + 2 = 132 bytes.
  long need = kMenuHeadSize + block.boxHeight * block.boxWidth + 2 * optionCount + 2;
  long at = start + kMenuHeadSize;
  for (int row = 0; row < block.boxHeight && fits(d, at, block.boxWidth); ++row) {
    block.lines.emplace_back(d.data + at, d.data + at + block.boxWidth);
    at += block.boxWidth;
  }
  // Set again from the box size because the loop may have stopped early. The option list then
  // starts past the end of the file, and bytes of a cut-off box line are not read as offsets.
  at = start + kMenuHeadSize + block.boxHeight * block.boxWidth;
  for (int i = 0; i < optionCount && fits(d, at, 2); ++i, at += 2) {
    block.words.push_back({at, wordAt(d, at)});
    refer(d, at, RefExpect::Option, printed("option %d of the menu block at %ld", i + 1, start),
          start, true);
  }
  if (fits(d, at, 2)) {
    block.listEnd = {at, wordAt(d, at)};
    if (block.listEnd.value != kOffsetListEnd)
      problem(d, at,
              printed("the option list of the menu block at %ld does not end with 0xFFFF "
                      "(found 0x%04X)",
                      start, block.listEnd.value));
  }
  block.complete = fits(d, start, need);
  // A wrong list end does not change the size, which follows from the box; a block that is cut off
  // takes the rest of the file.
  block.size = block.complete ? need : d.size - start;
  if (!block.complete)
    problem(d, d.size,
            printed("the file ends inside the menu block at %ld (%ld bytes, up to byte %ld)", start,
                    need, start + need - 1));
  checkBoxLines(d, block);
}

void decodeMenu(Decoder& d, long start) {
  CompiledBlock block;
  block.kind = CompiledBlockKind::Menu;
  block.offset = start;
  // Counted before any check, so a damaged menu keeps its number and those after it stay in step
  // with their place in the file.
  block.number = ++d.menus;
  if (!fits(d, start, kMenuHeadSize)) {
    problem(d, d.size, printed("the file ends inside the head of the menu block at %ld", start));
    block.size = d.size - start;
    block.complete = false;
  } else {
    const std::uint8_t* head = d.data + start;
    block.xLoc = head[1];
    block.yLoc = head[2];
    block.boxWidth = head[3];
    block.boxHeight = head[4];
    block.video = head[5];
    // A position off the screen is reported without giving up the body, whose length does not
    // depend on it.
    if (block.xLoc > kMaxMenuColumn)
      problem(d, start + 1,
              printed("the menu block at %ld has the column %d, off the screen (0 to %d)", start,
                      block.xLoc, kMaxMenuColumn));
    if (block.yLoc > kMaxMenuRow)
      problem(d, start + 2,
              printed("the menu block at %ld has the row %d, off the screen (0 to %d)", start,
                      block.yLoc, kMaxMenuRow));
    if (boxSizeValid(d, block)) {
      decodeMenuBody(d, block);
    } else {
      // The length of the block follows from its box, so with a bad box just the head is taken,
      // and decodeBlocks looks for the next start from there.
      block.size = kMenuHeadSize;
      block.complete = false;
    }
  }
  d.image.blocks.push_back(std::move(block));
}

// The next offset that some word refers to, where decoding can start again.
long nextTarget(const Decoder& d, long after) {
  // Strictly after the given offset, so skipping moves forward. A target may lie past the end of
  // the file, hence the limit to its size.
  auto next = d.targets.upper_bound(after);
  return next == d.targets.end() ? d.size : std::min(*next, d.size);
}

// Walks the file from block to block without following offsets, so blocks that no word refers to
// are found as well. Each decoder takes at least the tag byte, which keeps the walk moving.
void decodeBlocks(Decoder& d) {
  long at = kCompiledHeaderSize;
  while (at < d.size) {
    switch (d.data[at]) {
      case kTagMenu:
        decodeMenu(d, at);
        break;
      case kTagOption:
        decodeOption(d, at);
        break;
      case kTagMouseState:
        decodeMouseState(d, at);
        break;
      case kTagKeys:
        decodeKeys(d, at);
        break;
      default: {
        long next = nextTarget(d, at);
        problem(d, at,
                printed("bytes %ld to %ld (%ld) belong to no block: 0x%02X is no block tag", at,
                        next - 1, next - at, d.data[at]));
        at = next;
        continue;
      }
    }
    // Each decoder above adds exactly one block, so the last one is the block just read. Skipped
    // bytes add none and therefore go round by `continue`.
    const CompiledBlock& block = d.image.blocks.back();
    at = block.offset + block.size;
  }
}

// ---------------------------------------------------------------- references

// A block of the expected kind one byte beside the offset: the sign of a
// byte lost or added before it, or of an offset moved by one.
std::string nearbyBlock(const CompiledImage& image, const Reference& ref) {
  // For a word of 301 and a fitting block at 300, the message adds that the block starts one byte
  // before. The byte before is tried first.
  for (int step : {-1, 1}) {
    const CompiledBlock* block = blockAt(image, ref.value + step);
    if (block && block->kind != CompiledBlockKind::Header && matches(block->kind, ref.expect))
      return printed(" (%s starts one byte %s)", blockName(*block).c_str(),
                     step < 0 ? "before" : "after");
  }
  return "";
}

void checkReference(Decoder& d, const Reference& ref) {
  const char* role = ref.role.c_str();
  const char* expected = expectedName(ref.expect);
  CompiledImage& image = d.image;
  // The lookup takes the image as const, but the block belongs to this decoder's own image, so the
  // owner can be written through the pointer.
  auto* target = const_cast<CompiledBlock*>(blockAt(image, ref.value));
  // The header is excluded because no word may refer to it; an offset of 0 in an option block
  // falls through and is reported as pointing inside the header.
  if (target && target->kind != CompiledBlockKind::Header) {
    if (!matches(target->kind, ref.expect)) {
      problem(d, ref.at,
              printed("%s points at %s, not at %s", role, blockName(*target).c_str(), expected));
    } else if (ref.owns && target->ownerOffset < 0) {
      // The first owning word in file order sets the owner; a later one leaves it as it is.
      target->ownerOffset = ref.from;
    }
    return;
  }
  if (ref.value >= d.size) {
    problem(
        d, ref.at,
        printed("%s points at %u, past the end of the file (%ld bytes)", role, ref.value, d.size));
  } else if (const CompiledBlock* holder = blockHolding(image, ref.value)) {
    problem(d, ref.at,
            printed("%s points at %u, inside %s: no block starts there", role, ref.value,
                    blockName(*holder).c_str()) +
                nearbyBlock(image, ref));
  } else {
    problem(d, ref.at,
            printed("%s points at %u, which belongs to no block; it should be %s", role, ref.value,
                    expected));
  }
}

// Needs the owners that checkReference sets, so it runs after all references. Key blocks without
// an owner are numbered from 1 in file order: with an owned one at 40 and unowned ones at 60 and
// 70, those two become macros 1 and 2.
void checkOwners(Decoder& d) {
  int macro = 0;
  for (CompiledBlock& block : d.image.blocks) {
    bool owned = block.ownerOffset >= 0;
    if (block.kind == CompiledBlockKind::Keys && !owned) block.number = ++macro;
    if (block.kind == CompiledBlockKind::Option && !owned)
      problem(d, block.offset,
              printed("the option block at %ld is in no menu's option list", block.offset));
    if (block.kind == CompiledBlockKind::MouseState && !owned)
      problem(d, block.offset,
              printed("the mouse state block at %ld belongs to no option", block.offset));
  }
}

}  // namespace

CompiledImage readCompiledImage(const std::uint8_t* data, std::size_t size) {
  Decoder d{data, static_cast<long>(size), {}, {}, {}};
  d.image.size = d.size;
  checkFileSize(d);
  decodeHeader(d);
  decodeBlocks(d);
  for (const Reference& ref : d.references) checkReference(d, ref);
  checkOwners(d);
  // Problems were found in order of the checks, not of the bytes; the stable sort keeps those at
  // the same offset in the order they were found.
  std::stable_sort(
      d.image.problems.begin(), d.image.problems.end(),
      [](const CompiledProblem& a, const CompiledProblem& b) { return a.offset < b.offset; });
  // A member of a local is not moved on return by itself, so without the move the whole image
  // would be copied.
  return std::move(d.image);
}

// Null unless a block starts exactly at the offset; the pointer goes into `image.blocks` and lasts
// no longer than those elements.
const CompiledBlock* blockAt(const CompiledImage& image, long offset) {
  const CompiledBlock* holder = blockHolding(image, offset);
  return holder && holder->offset == offset ? holder : nullptr;
}

const CompiledBlock* blockHolding(const CompiledImage& image, long offset) {
  // Finds the first block that starts after the offset and steps back one. A block at 18 with 30
  // bytes holds 18 to 47; an offset in skipped bytes gives null because the block before ends too
  // early.
  auto after =
      std::upper_bound(image.blocks.begin(), image.blocks.end(), offset,
                       [](long value, const CompiledBlock& block) { return value < block.offset; });
  if (after == image.blocks.begin()) return nullptr;
  const CompiledBlock& block = *(after - 1);
  return offset < block.offset + block.size ? &block : nullptr;
}

const char* blockKindName(CompiledBlockKind kind) {
  switch (kind) {
    case CompiledBlockKind::Header:
      return "header";
    case CompiledBlockKind::Menu:
      return "menu block";
    case CompiledBlockKind::Option:
      return "option block";
    case CompiledBlockKind::MouseState:
      return "mouse state block";
    default:
      return "key block";
  }
}

std::string blockName(const CompiledBlock& block) {
  if (block.kind == CompiledBlockKind::Header) return "the header";
  return printed("the %s at %ld", blockKindName(block.kind), block.offset);
}

// Strips the outer frame characters and the blanks around what is left, so blanks at the ends of a
// title are lost. A blank line and a row that was not read both give an empty string.
std::string boxLineText(const CompiledBlock& menu, int row) {
  if (row < 0 || row >= static_cast<int>(menu.lines.size()) || menu.boxWidth < kBoxFrame) return "";
  const std::string& line = menu.lines[row];
  // Lines are as long as the box is wide, and the width was checked above, so the length minus 2
  // cannot wrap below zero.
  std::string inner = line.substr(1, line.size() - 2);
  std::size_t first = inner.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return inner.substr(first, inner.find_last_not_of(' ') - first + 1);
}

// Relies on the owner and number that readCompiledImage fills in for key blocks: one or the other
// names the block.
std::string keyBlockOwner(const CompiledBlock& keys) {
  if (keys.ownerOffset >= 0) return printed("keys of the option block at %ld", keys.ownerOffset);
  return printed("macro %d", keys.number);
}
