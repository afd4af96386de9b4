#include "document/compiled_decompile.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <new>
#include <set>
#include <string>

#include "document/compiled_file.h"
#include "document/document.h"
#include "document/key_names.h"
#include "document/menu_box_line.h"
#include "document/printed.h"
#include "document/text_file.h"

namespace {

constexpr int kTitleRow = 1, kFirstOptionRow = 3;

// ---------------------------------------------------------------- titles

// The rows of a menu block's box that show titles: the menu's own, then one
// per option.
std::vector<int> titleRows(const CompiledBlock& menu) {
  std::vector<int> rows = {kTitleRow};
  for (int row = kFirstOptionRow; row < menu.boxHeight - 1; ++row) rows.push_back(row);
  return rows;
}

// The cells of a text line between its frame and the blank cell on each side.
std::string titleCells(const std::string& line) {
  return line.substr(2, line.size() - kBoxFrame);
}

// A text line does not show which of its blanks belong to the title, so each
// line gets the shortest title that formatBoxLine centres onto exactly its
// cells.  The length fixes where the centring starts the title, so for each
// length from the text without end blanks up to the box's width at most one
// title fits: the cells from that start, when they cover the text.  The first
// length that fits gives the title, so a line drawn from a title without
// blanks at its ends gives that title, and one drawn from a title with blanks
// gives it exactly when no shorter title draws the same line.
std::string shortestTitle(const std::string& cells) {
  std::size_t first = cells.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  std::size_t end = cells.find_last_not_of(' ') + 1;
  std::size_t width = cells.size();
  for (std::size_t length = end - first;; ++length) {
    std::size_t start = (width - length) / 2;
    if (start <= first && start + length >= end) return cells.substr(start, length);
  }
}

// Whether a title read from its line may have lost blanks at its ends: it is
// empty or keeps a blank at an end.
bool mayHaveLostBlanks(const std::string& title) {
  return title.empty() || title.front() == ' ' || title.back() == ' ';
}

// The titles of a menu block's text lines, the menu's own first.  A box is as
// wide as its longest title, so when no shortest title fills the box one of
// them lost blanks that the image cannot place: the first title that may have
// lost some, else the menu's own, becomes all the cells of its line, the one
// title of the box's width that draws it.
std::vector<std::string> boxTitles(const CompiledBlock& menu) {
  std::vector<std::string> cells, titles;
  for (int row : titleRows(menu)) {
    cells.push_back(titleCells(menu.lines[row]));
    titles.push_back(shortestTitle(cells.back()));
  }
  std::size_t width = menu.boxWidth - kBoxFrame;
  bool filled = std::any_of(titles.begin(), titles.end(),
                            [width](const std::string& title) { return title.size() == width; });
  if (!filled) {
    auto widened = std::find_if(titles.begin(), titles.end(), mayHaveLostBlanks);
    std::size_t index = widened == titles.end() ? 0 : widened - titles.begin();
    titles[index] = cells[index];
  }
  return titles;
}

void setTitle(char* title, const std::string& text) {
  std::memset(title, 0, kTitleSize);
  std::memcpy(title, text.data(), std::min<std::size_t>(text.size(), kMaxTitle));
}

// ---------------------------------------------------------------- the layout

struct Rebuild {
  explicit Rebuild(const CompiledImage& image) : image(image) {}

  const CompiledImage& image;
  MenuData document;     // what the file holds, as far as it is rebuilt
  std::size_t next = 1;  // the block that a save writes next: the header is first
  std::vector<CompiledProblem> problems;
  std::map<long, PopupMenu*> menus;  // by the offsets of their blocks
  std::map<long, Macro*> macros;     // by the offsets of their key blocks
  struct Option {
    const CompiledBlock* block;
    const CompiledBlock* state;  // null when it has no own mouse state
    MenuOption* record;
  };
  std::vector<Option> options;
};

void problem(Rebuild& r, long offset, std::string text) {
  r.problems.push_back({offset, std::move(text)});
}

// The block that `word` points at must be the one a save writes next, which
// `what` names; null (reported) when it is not.
const CompiledBlock* takeNext(Rebuild& r, const CompiledWord& word, const std::string& role,
                              const char* what) {
  const std::vector<CompiledBlock>& blocks = r.image.blocks;
  if (r.next < blocks.size() && blocks[r.next].offset == word.value) return &blocks[r.next++];
  long expected = r.next < blocks.size() ? blocks[r.next].offset : r.image.size;
  problem(r, word.at,
          printed("%s points at %u, not at %ld, where a save puts %s", role.c_str(), word.value,
                  expected, what));
  return nullptr;
}

const CompiledWord* optionWord(const CompiledBlock& option, OptionWordRole role) {
  for (std::size_t i = 0; i < option.words.size(); ++i) {
    if (option.roles[i] == role) return &option.words[i];
  }
  return nullptr;
}

// The text file holds at most kMaxFileKeys keys in a sequence.
void takeKeys(Rebuild& r, const CompiledBlock& block, KeySequence& keys) {
  if (block.keys.size() > static_cast<std::size_t>(kMaxFileKeys))
    problem(r, block.offset,
            printed("the key block at %ld holds %zu keys; a sequence holds at most %d",
                    block.offset, block.keys.size(), kMaxFileKeys));
  keys = block.keys;
}

// An option's block, then its own mouse state block when it has one, then its
// key block.
bool takeOption(Rebuild& r, const CompiledBlock& menu, int index, PopupMenu& record) {
  std::string listed = printed("option %d of the menu block at %ld", index + 1, menu.offset);
  const CompiledBlock* block =
      takeNext(r, menu.words[index], listed, "the menu's next option block");
  if (!block) return false;
  std::string owner = blockName(*block);
  const CompiledBlock* state = nullptr;
  if (const CompiledWord* word = optionWord(*block, OptionWordRole::MouseState)) {
    state = takeNext(r, *word, "the mouse state offset of " + owner,
                     "the option's own mouse state block");
    if (!state) return false;
  }
  const CompiledBlock* keys = takeNext(r, *optionWord(*block, OptionWordRole::Keys),
                                       "the key offset of " + owner, "the option's key block");
  if (!keys) return false;
  MenuOption* option = insertOption(&record, nullptr, true);
  if (!option) throw std::bad_alloc();
  takeKeys(r, *keys, option->keys);
  if (state) option->hasMouseState = 1;
  r.options.push_back({block, state, option});
  return true;
}

// Titles cannot hold a TAB: it ends a title in the text file.
void checkTitleCells(Rebuild& r, const CompiledBlock& menu) {
  for (int row : titleRows(menu)) {
    std::size_t tab = menu.lines[row].find('\t');
    if (tab == std::string::npos) continue;
    problem(r, menu.offset + kMenuHeadSize + row * menu.boxWidth + static_cast<long>(tab),
            printed("line %d of the menu block at %ld holds a TAB, which no title can hold",
                    row + 1, menu.offset));
  }
}

bool takeMenu(Rebuild& r, const CompiledBlock& block) {
  PopupMenu& menu = addMenu(r.document);
  r.menus[block.offset] = &menu;
  menu.xLoc = block.xLoc;
  menu.yLoc = block.yLoc;
  menu.video = block.video;
  checkTitleCells(r, block);
  std::vector<std::string> titles = boxTitles(block);
  setTitle(menu.title, titles[0]);
  for (int i = 0; i < static_cast<int>(block.words.size()); ++i) {
    if (!takeOption(r, block, i, menu)) return false;
    setTitle(menu.options.back()->title, titles[static_cast<std::size_t>(i) + 1]);
  }
  return true;
}

// Where a save puts a block that the walk met out of its place.
const char* placeOf(CompiledBlockKind kind) {
  switch (kind) {
    case CompiledBlockKind::Menu:
      return "every menu comes before the macros, the key blocks that belong to no option";
    case CompiledBlockKind::Option:
      return "right after the blocks of the option before it in its menu's list";
    case CompiledBlockKind::MouseState:
      return "right after its option block";
    default:
      return "right after its option block and that option's own mouse state";
  }
}

// The menus, each with the blocks of its options in list order, then the
// macros: the key blocks after the last menu's options, in order.  False
// (reported) when a block is out of the place a save gives it.
bool walkLayout(Rebuild& r) {
  const std::vector<CompiledBlock>& blocks = r.image.blocks;
  while (r.next < blocks.size() && blocks[r.next].kind == CompiledBlockKind::Menu) {
    if (!takeMenu(r, blocks[r.next++])) return false;
  }
  for (; r.next < blocks.size(); ++r.next) {
    const CompiledBlock& block = blocks[r.next];
    if (block.kind != CompiledBlockKind::Keys || block.ownerOffset >= 0) {
      problem(r, block.offset,
              blockName(block) + " is not where a save puts it: " + placeOf(block.kind));
      return false;
    }
    Macro& macro = addMacro(r.document);
    takeKeys(r, block, macro.keys);
    r.macros[block.offset] = &macro;
  }
  if (r.macros.empty())
    problem(r, r.image.size,
            "the file has no macro after its menus; a document keeps at least one, the first "
            "four being reserved");
  return true;
}

// ---------------------------------------------------------------- references

// What a slot or follow offset refers to.  The reader has checked that it
// points at a block of the right kind; a key block must also be a macro's.
ActionRef resolve(Rebuild& r, const CompiledWord& word, const std::string& role) {
  if (word.value == kCompiledEmpty) return ActionRef{};
  if (word.value == kCompiledNoChange) return ActionRef::noChange();
  if (auto menu = r.menus.find(word.value); menu != r.menus.end()) return menu->second;
  if (auto macro = r.macros.find(word.value); macro != r.macros.end()) return macro->second;
  // The reader found a key block there, so it is an option's.
  problem(
      r, word.at,
      role + " points at the " + keyBlockOwner(*blockAt(r.image, word.value)) + ", not at a macro");
  return ActionRef{};
}

void takeState(Rebuild& r, const CompiledBlock& block, MouseState& state) {
  std::string owner = blockName(block);
  for (int i = 0; i < kSlotCount; ++i)
    state.slots[i] = resolve(r, block.words[i], std::string(actionSlotLabel(i)) + " of " + owner);
  state.xSensitivity = static_cast<std::int16_t>(block.words[kSlotCount].value);
  state.ySensitivity = static_cast<std::int16_t>(block.words[kSlotCount + 1].value);
}

void resolveReferences(Rebuild& r) {
  takeState(r, r.image.blocks.front(), r.document.mouseState);
  for (const Rebuild::Option& option : r.options) {
    if (option.state) takeState(r, *option.state, option.record->mouseState);
    if (const CompiledWord* follow = optionWord(*option.block, OptionWordRole::Follow))
      option.record->follow =
          resolve(r, *follow, "the follow offset of " + blockName(*option.block));
  }
}

// ---------------------------------------------------------------- macro titles

std::string keysTitle(const KeySequence& keys) {
  std::string title;
  for (KeyCode key : keys) {
    const char* image = keyImage(key);
    if (!image || title.size() + std::strlen(image) > static_cast<std::size_t>(kMaxTitle)) break;
    title += image;
  }
  std::size_t first = title.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return title.substr(first, title.find_last_not_of(' ') - first + 1);
}

// The compiled file keeps no macro titles.  The reserved macros of a new
// document get their names back where they still hold their keys; the others
// are named after their keys, which is what a user recognises them by.
void nameMacros(MenuData& document) {
  const RecordList<Macro> defaults = defaultDocument().macros;
  std::set<std::string> taken;
  int position = 0;
  for (const auto& macro : document.macros) {
    ++position;
    std::string title;
    if (position <= kReservedMacros && position <= static_cast<int>(defaults.size()) &&
        macro->keys == defaults[position - 1]->keys)
      title = defaults[position - 1]->title;
    if (title.empty() || taken.count(title)) title = keysTitle(macro->keys);
    std::string place = printed("Macro %d", position);
    if (title.empty() || taken.count(title)) title = place;
    for (int twin = 2; taken.count(title); ++twin) title = place + printed(" (%d)", twin);
    taken.insert(title);
    setTitle(macro->title, title);
  }
}

// ---------------------------------------------------------------- saving again

// The part of the file that a save of `document` refuses at `offset`: a menu
// block with its options, or the macros.
std::string partTooLarge(const MenuData& document, long offset) {
  CompiledPart part = compiledPartAt(document, offset);
  if (!part.menu)
    return printed("the macros from byte %ld take %ld bytes, more than a save writes at once (%s)",
                   offset, part.size, kPartTooLargeMessage);
  return printed(
      "the menu block at %ld with its options takes %ld bytes, more than a save writes at once "
      "(%s)",
      offset, part.size, kPartTooLargeMessage);
}

DecompileRefusal refusal(Decompiled outcome, long offset, std::string text) {
  return {outcome, {{offset, std::move(text)}}};
}

// Loads the text file of the rebuilt document as File, Load does and saves it
// again: the compiled file must come out as it came in.  The document loaded
// is the result.
DecompileResult saveAgain(const MenuData& rebuilt, const std::uint8_t* data, std::size_t size) {
  std::string text = formatTextFile(rebuilt);
  TextFileResult loaded =
      parseTextFile(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  if (!loaded.ok())
    return refusal(Decompiled::SavesDifferently, 0,
                   printed("the text file rebuilt from this file does not load: byte %zu: ",
                           loaded.problem().offset) +
                       loaded.problem().text);
  MenuData document = std::move(loaded.value().document);
  numberAndMeasure(document);
  CompiledImageBytes image = compiledImageBytes(document);
  // Memory runs short only for want of memory.
  if (image.written == CompiledWrite::Failed) throw std::bad_alloc();
  const std::vector<std::uint8_t>& saved = image.bytes;
  if (image.written == CompiledWrite::PartTooLarge) {
    long offset = static_cast<long>(saved.size());
    return refusal(Decompiled::Refused, offset, partTooLarge(document, offset));
  }
  auto differ = std::mismatch(saved.begin(), saved.end(), data, data + size);
  if (differ.first != saved.end() || differ.second != data + size) {
    long offset = differ.first - saved.begin();
    std::string what = "a save of the document rebuilt from this file ";
    if (differ.first == saved.end()) {
      what += "ends here";
    } else if (differ.second == data + size) {
      what += printed("writes 0x%02X here, past the end of the file", *differ.first);
    } else {
      what += printed("writes 0x%02X here, not 0x%02X", *differ.first, *differ.second);
    }
    return refusal(Decompiled::SavesDifferently, offset, what);
  }
  return document;
}

DecompileResult rebuild(const std::uint8_t* data, std::size_t size) {
  CompiledImage image = readCompiledImage(data, size);
  if (!image.problems.empty())
    return DecompileRefusal{Decompiled::Refused, std::move(image.problems)};
  Rebuild r(image);
  if (walkLayout(r)) resolveReferences(r);
  if (!r.problems.empty()) return DecompileRefusal{Decompiled::Refused, std::move(r.problems)};
  nameMacros(r.document);
  return saveAgain(r.document, data, size);
}

}  // namespace

DecompileResult decompileCompiledFile(const std::uint8_t* data, std::size_t size) {
  try {
    DecompileResult result = rebuild(data, size);
    if (result.ok()) return result;
    DecompileRefusal refused = result.problem();
    std::stable_sort(
        refused.problems.begin(), refused.problems.end(),
        [](const CompiledProblem& a, const CompiledProblem& b) { return a.offset < b.offset; });
    return refused;
  } catch (const std::bad_alloc&) {
    return refusal(Decompiled::Refused, 0, "out of memory");
  }
}
