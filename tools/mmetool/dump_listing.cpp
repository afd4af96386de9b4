/*
 * Turns a compiled menu image into a readable text listing. dumpListing writes a summary line with
 * the counts and then a heading and a body for each block, in the order the image holds them. The
 * helpers append to one shared string and pass every stored word through wordLine, so that byte
 * positions and roles line up. Offsets are resolved against the image's blocks, and one that leads
 * nowhere is described in the text instead of stopping the listing.
 */
#include "document/compiled_file.h"
#include "document/document.h"
#include "listing_text.h"
#include "listings.h"

namespace {

constexpr int kRoleWidth = 13;       // "mouse state" and two blanks
constexpr int kFirstOptionLine = 3;  // top border, title line, separator

// A menu is named by its number and the second line of its box, a key block by its owner, and any
// other block by its kind alone.
std::string blockTitle(const CompiledBlock& block) {
  if (block.kind == CompiledBlockKind::Menu)
    return printed("menu %d ", block.number) + quotedText(boxLineText(block, 1));
  if (block.kind == CompiledBlockKind::Keys) return keyBlockOwner(block);
  return blockKindName(block.kind);
}

// What an offset points at, for the listing; the checks report what is wrong.
std::string targetText(const CompiledImage& image, std::uint16_t value) {
  const CompiledBlock* block = blockAt(image, value);
  // The end of the file is tested before the missing block, so that such an offset gets the more
  // precise message.
  if (value >= image.size) return printed("-> %u (past the end of the file)", value);
  // The header does not count as a target: an offset to its start is described like one that falls
  // inside a block.
  if (!block || block->kind == CompiledBlockKind::Header) {
    const CompiledBlock* holder = blockHolding(image, value);
    if (!holder) return printed("-> %u (no block starts here)", value);
    return printed("-> %u (inside the %s at %ld)", value, blockKindName(holder->kind),
                   holder->offset);
  }
  return printed("-> %u (", value) + blockTitle(*block) + ")";
}

std::string wordLine(long at, const char* role, const std::string& value) {
  return printed("  byte %-5ld ", at) + padded(role, kRoleWidth) + value + "\n";
}

std::string slotText(const CompiledImage& image, std::uint16_t value) {
  // Both markers must be tested before targetText, which would read them as offsets.
  if (value == kCompiledEmpty) return "EMPTY";
  if (value == kCompiledNoChange) return "NO CHANGE";
  return targetText(image, value);
}

void appendStateWords(std::string& out, const CompiledImage& image, const CompiledBlock& block) {
  for (std::size_t i = 0; i < block.words.size(); ++i) {
    const CompiledWord& word = block.words[i];
    int index = static_cast<int>(i);
    // The action slots come first and the sensitivities follow, so subtracting kSlotCount numbers
    // the latter from 0.
    if (index < kSlotCount) {
      out += wordLine(word.at, actionSlotLabel(index), slotText(image, word.value));
    } else {
      // Sensitivities are shown as signed numbers: a stored 0xFFFF prints as -1.
      out += wordLine(word.at, sensitivityLabel(index - kSlotCount),
                      printed("%d", static_cast<std::int16_t>(word.value)));
    }
  }
}

void appendMenu(std::string& out, const CompiledImage& image, const CompiledBlock& block) {
  out += printed("  column %d, row %d, box %d x %d cells, attribute 0x%02X\n", block.xLoc,
                 block.yLoc, block.boxWidth, block.boxHeight, block.video);
  for (const std::string& line : block.lines) out += "    " + cp437ToUtf8(line) + "\n";
  int option = 1;
  // Options are numbered from 1 in the order of their words. The temporary string behind c_str()
  // lives until the whole statement ends, after wordLine has used it.
  for (const CompiledWord& word : block.words)
    out += wordLine(word.at, printed("option %d", option++).c_str(), targetText(image, word.value));
}

const char* roleName(OptionWordRole role) {
  switch (role) {
    case OptionWordRole::Keys:
      return "keys";
    case OptionWordRole::MouseState:
      return "mouse state";
    default:
      return "follow";
  }
}

void appendOption(std::string& out, const CompiledImage& image, const CompiledBlock& block) {
  // `roles` runs parallel to `words` and must have an entry for each of them.
  for (std::size_t i = 0; i < block.words.size(); ++i)
    out += wordLine(block.words[i].at, roleName(block.roles[i]),
                    targetText(image, block.words[i].value));
}

void appendListEnd(std::string& out, const CompiledBlock& block) {
  // The end line appears only if an end word was recorded and really holds the list-end value.
  if (block.listEnd.at > 0 && block.listEnd.value == kOffsetListEnd)
    out += wordLine(block.listEnd.at, "end", "0xFFFF");
}

// Which option of which menu an option block is.
std::string optionPlace(const CompiledImage& image, const CompiledBlock& block) {
  const CompiledBlock* menu = blockAt(image, block.ownerOffset);
  if (!menu) return "in no menu";
  for (std::size_t i = 0; i < menu->words.size(); ++i) {
    if (menu->words[i].value == block.offset)
      return printed("option %zu ", i + 1) +
             quotedText(boxLineText(*menu, kFirstOptionLine + static_cast<int>(i))) +
             printed(" of menu %d", menu->number);
  }
  // The owner was found, but none of its words points at this block.
  return "in no menu";
}

std::string heading(const CompiledImage& image, const CompiledBlock& block) {
  std::string text = printed("%s at %ld (0x%04lX), %ld bytes", blockKindName(block.kind),
                             block.offset, block.offset, block.size);
  if (!block.complete) text += ", incomplete";
  switch (block.kind) {
    case CompiledBlockKind::Menu:
    case CompiledBlockKind::Keys:
      return text + ": " + blockTitle(block);
    case CompiledBlockKind::Option:
      return text + ": " + optionPlace(image, block);
    case CompiledBlockKind::MouseState:
      // A negative ownerOffset means that no option block owns this mouse state, so the heading
      // ends without naming one.
      if (block.ownerOffset >= 0)
        return text + printed(": own mouse state of the option block at %ld", block.ownerOffset);
      return text;
    default:
      return text;
  }
}

void appendBlock(std::string& out, const CompiledImage& image, const CompiledBlock& block) {
  out += heading(image, block) + "\n";
  switch (block.kind) {
    case CompiledBlockKind::Header:
    case CompiledBlockKind::MouseState:
      appendStateWords(out, image, block);
      break;
    case CompiledBlockKind::Menu:
      appendMenu(out, image, block);
      appendListEnd(out, block);
      break;
    case CompiledBlockKind::Option:
      appendOption(out, image, block);
      appendListEnd(out, block);
      break;
    case CompiledBlockKind::Keys:
      out += "  " + keySequenceText(block.keys) + "\n";
      break;
  }
}

int countOf(const CompiledImage& image, CompiledBlockKind kind, bool macros = false) {
  int count = 0;
  for (const CompiledBlock& block : image.blocks) {
    // With `macros` set, only blocks without an owner count, which leaves out the key blocks that
    // belong to an option.
    if (block.kind == kind && (!macros || block.ownerOffset < 0)) ++count;
  }
  return count;
}

// Only a count of exactly 1 stays singular: "1 menu", but "0 menus".
std::string plural(int count, const char* word) {
  return printed("%d %s%s", count, word, count == 1 ? "" : "s");
}

}  // namespace

std::string dumpListing(const CompiledImage& image, const std::string& name) {
  std::string out = name + printed(": compiled menu file, %ld bytes: ", image.size) +
                    plural(countOf(image, CompiledBlockKind::Menu), "menu") + ", " +
                    plural(countOf(image, CompiledBlockKind::Option), "option") + ", " +
                    plural(countOf(image, CompiledBlockKind::Keys, true), "macro") + "\n";
  for (const CompiledBlock& block : image.blocks) {
    out += "\n";
    appendBlock(out, image, block);
  }
  return out;
}
