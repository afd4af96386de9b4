/*
 * Builds menu documents of a chosen size and sets up the machine they are measured on. A document
 * starts as the default one, gains macros and full menus unit by unit, and is linked only when all
 * of them exist, because references point forwards as well as backwards. Filler macros come last,
 * so no link leads to them. The size search builds ever larger documents until one breaks a limit.
 * Preparing and removing the bench machine belong together, since both replace the global
 * menuData.
 */
#include "generated_document.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "document/compiled_file.h"
#include "document/document.h"
#include "document/text_file.h"
#include "editors/editor_state.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "ui/screen.h"

namespace {

constexpr int kMacrosPerUnit = 3;
constexpr int kOptionKeys = 24;
constexpr int kMacroKeys = 12;
constexpr int kFillerKeys = 8;
// The macro key blocks form one part of the compiled file.
constexpr long kMacroPartBudget = kCompiledPartLimit - 64;

// Plain characters, extended keys and Ctrl+PgUp (two bytes in the text file).
constexpr KeyCode kKeyCycle[] = {'a', -72, 3, -132, 'Z', -59, ':', -80};

// The seed turns the cycle, so neighbouring sequences start on different keys. Every second key of
// the cycle is negative, so an even count holds exactly half negative keys.
void setKeys(KeySequence& keys, int wanted, int seed) {
  keys.resize(static_cast<std::size_t>(wanted));
  for (int i = 0; i < wanted; ++i) keys[i] = kKeyCycle[(seed + i) % std::size(kKeyCycle)];
}

// Full-width titles, so that every menu box is as wide as it can be.
void setTitle(char* title, const char* kind, int number) {
  char text[32];
  int length = std::snprintf(text, sizeof text, "%s %05d ", kind, number);
  // Cuts a long text and pads a short one with dots; the caller's buffer needs kMaxTitle + 1
  // characters.
  for (int i = 0; i < kMaxTitle; ++i) title[i] = i < length ? text[i] : '.';
  title[kMaxTitle] = '\0';
}

Macro* addMacro(MenuData& document, int number, int keyCount) {
  char title[kTitleSize];
  setTitle(title, "Macro", number);
  appendNewMacro(document, title);
  Macro* macro = document.macros.back().get();
  setKeys(macro->keys, keyCount, number);
  return macro;
}

PopupMenu* addMenu(MenuData& document, int number) {
  char title[kTitleSize];
  setTitle(title, "Menu", number);
  appendNewMenu(document, title);
  PopupMenu* menu = document.menus.back().get();
  menu->xLoc = static_cast<std::int16_t>(number % 40);
  menu->yLoc = static_cast<std::int16_t>(number % 3);
  menu->video = static_cast<std::int16_t>(0x1E);
  for (int i = 0; i < kMaxOptions; ++i) {
    MenuOption* option = insertOption(menu, nullptr, true);
    // Numbers run on across menus: with 20 options, option 5 of menu 2 is 45.
    setTitle(option->title, "Option", number * kMaxOptions + i);
    setKeys(option->keys, kOptionKeys, i);
  }
  return menu;
}

// Every option follows a menu (the next one, so forward) or a macro; every
// other one has its own mouse state pointing all over the document.
void linkReferences(MenuData& document, const std::vector<PopupMenu*>& menus,
                    const std::vector<Macro*>& macros) {
  // Both lists must be non-empty, as every index is taken modulo their sizes. The last menu wraps
  // to the first, and a single menu follows itself.
  std::size_t menuCount = menus.size(), macroCount = macros.size();
  for (std::size_t m = 0; m < menuCount; ++m) {
    for (std::size_t i = 0; i < menus[m]->options.size(); ++i) {
      MenuOption* option = menus[m]->options[i].get();
      if (i % 2 == 0) {
        option->follow = menus[(m + 1) % menuCount];
      } else {
        option->follow = macros[(m * 7 + i) % macroCount];
      }
      if (i % 2 == 1) continue;
      MouseState& own = option->mouseState;
      own.xSensitivity = 3;
      own.ySensitivity = 6;
      own.slots[kSlotLeft] = menus[(m + 2) % menuCount];
      own.slots[kSlotRight] = macros[(m + i) % macroCount];
      // Counts back from the last macro: of 10 macros, menu 0 gets index 9 and menu 3 gets index
      // 6.
      own.slots[kSlotUp] = macros[macroCount - 1 - m % macroCount];
      own.slots[kSlotRightMove] = ActionRef{};
    }
  }
  MouseState& global = document.mouseState;
  global.slots[kSlotLeft] = menus.back();
  global.slots[kSlotMiddle] = macros.back();
  global.slots[kSlotRight] = menus.front();
}

long macroPartSize(const MenuData& document) {
  long size = 0;
  for (const auto& macro : document.macros) {
    // Two bytes a macro, one a key and one more for a negative key: 12 keys from the cycle make 2
    // + 12 + 6 = 20.
    size += 2 + static_cast<long>(macro->keys.size());
    for (KeyCode key : macro->keys) size += key < 0 ? 1 : 0;
  }
  return size;
}

void fillWithMacros(MenuData& document, int& number) {
  constexpr int kFillerBlock = 2 + kFillerKeys;
  long total = compiledFileSize(document);
  long macroPart = macroPartSize(document);
  while (total + kFillerBlock <= kCompiledFileLimit &&
         macroPart + kFillerBlock <= kMacroPartBudget) {
    Macro* macro = addMacro(document, number++, kFillerKeys);
    // Replaces the cycle's keys with 'a' to 'h', none negative, so the block is the 10 bytes added
    // to both totals; the cycle's keys would make it 14.
    for (int i = 0; i < kFillerKeys; ++i) macro->keys[i] = static_cast<KeyCode>('a' + i);
    total += kFillerBlock;
    macroPart += kFillerBlock;
  }
}

}  // namespace

MenuData generatedDocument(int units, bool fill) {
  MenuData document = defaultDocument();
  std::vector<PopupMenu*> menus;
  std::vector<Macro*> macros;
  // The default document's macros can be link targets too; its menus are not collected.
  for (const auto& macro : document.macros) macros.push_back(macro.get());
  int number = 0;
  for (int u = 0; u < units; ++u) {
    for (int i = 0; i < kMacrosPerUnit; ++i)
      macros.push_back(addMacro(document, number++, kMacroKeys));
    menus.push_back(addMenu(document, u));
  }
  // With zero units there is no menu to link, and the modulo would divide by zero.
  if (!menus.empty()) linkReferences(document, menus, macros);
  if (fill) fillWithMacros(document, number);
  return document;
}

int largestUnitCount() {
  int units = 1;
  for (;; ++units) {
    // Tests one unit more than the count held: if 7 fit and 8 do not, the loop ends with 7. One
    // unit is the least returned, without a test of its own.
    MenuData document = generatedDocument(units + 1, false);
    if (compiledFileSize(document) > kCompiledFileLimit ||
        macroPartSize(document) > kMacroPartBudget)
      break;
  }
  return units;
}

DocumentSize measureDocument(const MenuData& document) {
  DocumentSize size{};
  size.compiledBytes = compiledFileSize(document);
  size.textBytes = formatTextFile(document).size();
  size.menus = document.menuCount();
  size.macros = document.macroCount();
  for (const auto& menu : document.menus) size.options += menu->optionCount();
  return size;
}

std::string prepareBenchMachine() {
  std::string pattern = (std::filesystem::temp_directory_path() / "mme-bench-XXXXXX").string();
  // mkdtemp writes the final name over the X's in place, so pattern is the directory's path from
  // here on.
  if (!mkdtemp(pattern.data())) {
    std::perror("mkdtemp");
    std::exit(1);
  }
  platform::keepFreedMemory();  // as the editor sets it at its start
  platform::machine.mouse.installed = true;
  platform::resetMachine();
  platform::machine.drives.directory[2] = pattern;
  platform::machine.drives.current = 2;
  resetEditorState();
  detectDisplay();
  menuData = defaultDocument();
  return pattern;
}

void removeBenchMachine(const std::string& directory) {
  menuData = MenuData{};
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing.
  std::filesystem::remove_all(directory, ignored);
}
