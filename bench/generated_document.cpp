#include "generated_document.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "files/compiled_file.h"
#include "files/text_file.h"
#include "model/document.h"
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

void setKeys(KeyCode*& keys, std::int16_t& count, std::int16_t& capacity, int wanted, int seed) {
  while (capacity < wanted) growKeys(keys, capacity, count);
  for (int i = 0; i < wanted; ++i) keys[i] = kKeyCycle[(seed + i) % std::size(kKeyCycle)];
  count = static_cast<std::int16_t>(wanted);
}

// Full-width titles, so that every menu box is as wide as it can be.
void setTitle(char* title, const char* kind, int number) {
  char text[32];
  int length = std::snprintf(text, sizeof text, "%s %05d ", kind, number);
  for (int i = 0; i < kMaxTitle; ++i) title[i] = i < length ? text[i] : '.';
  title[kMaxTitle] = '\0';
}

Macro* addMacro(int number, int keyCount) {
  Macro* macro = menuData.macroEnd;
  setTitle(macro->title, "Macro", number);
  setKeys(macro->keys, macro->keyCount, macro->keyCapacity, keyCount, number);
  appendNewMacro();
  return macro;
}

PopupMenu* addMenu(int number) {
  PopupMenu* menu = menuData.menuEnd;
  setTitle(menu->title, "Menu", number);
  appendNewMenu();
  menu->xLoc = static_cast<std::int16_t>(number % 40);
  menu->yLoc = static_cast<std::int16_t>(number % 3);
  menu->video = static_cast<std::int16_t>(0x1E);
  MenuOption* end = menu->options;
  for (int i = 0; i < kMaxOptions; ++i) {
    MenuOption* option = insertOption(menu, end, true);
    setTitle(option->title, "Option", number * kMaxOptions + i);
    setKeys(option->keys, option->keyCount, option->keyCapacity, kOptionKeys, i);
  }
  return menu;
}

// Every option follows a menu (the next one, so forward) or a macro; every
// other one has its own mouse state pointing all over the document.
void linkReferences(const std::vector<PopupMenu*>& menus, const std::vector<Macro*>& macros) {
  std::size_t menuCount = menus.size(), macroCount = macros.size();
  for (std::size_t m = 0; m < menuCount; ++m) {
    int i = 0;
    for (MenuOption* option = menus[m]->options; option->next; option = option->next, ++i) {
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
      own.slots[kSlotUp] = macros[macroCount - 1 - m % macroCount];
      own.slots[kSlotRightMove] = ActionRef{};
    }
  }
  MouseState& global = menuData.mouseState;
  global.slots[kSlotLeft] = menus.back();
  global.slots[kSlotMiddle] = macros.back();
  global.slots[kSlotRight] = menus.front();
}

long macroPartSize() {
  long size = 0;
  for (Macro* macro = menuData.macros; macro->next; macro = macro->next) {
    size += 2 + macro->keyCount;
    for (int i = 0; i < macro->keyCount; ++i) size += macro->keys[i] < 0 ? 1 : 0;
  }
  return size;
}

void fillWithMacros(int& number) {
  constexpr int kFillerBlock = 2 + kFillerKeys;
  long total = numberAndMeasure();
  long macroPart = macroPartSize();
  while (total + kFillerBlock <= kCompiledFileLimit &&
         macroPart + kFillerBlock <= kMacroPartBudget) {
    Macro* macro = addMacro(number++, kFillerKeys);
    for (int i = 0; i < kFillerKeys; ++i) macro->keys[i] = static_cast<KeyCode>('a' + i);
    total += kFillerBlock;
    macroPart += kFillerBlock;
  }
}

}  // namespace

void buildGeneratedDocument(int units, bool fill) {
  resetDocument();
  std::vector<PopupMenu*> menus;
  std::vector<Macro*> macros;
  for (Macro* macro = menuData.macros; macro->next; macro = macro->next) macros.push_back(macro);
  int number = 0;
  for (int u = 0; u < units; ++u) {
    for (int i = 0; i < kMacrosPerUnit; ++i) macros.push_back(addMacro(number++, kMacroKeys));
    menus.push_back(addMenu(u));
  }
  if (!menus.empty()) linkReferences(menus, macros);
  if (fill) fillWithMacros(number);
}

int largestUnitCount() {
  int units = 1;
  for (;; ++units) {
    buildGeneratedDocument(units + 1, false);
    if (numberAndMeasure() > kCompiledFileLimit || macroPartSize() > kMacroPartBudget) break;
  }
  resetDocument();
  return units;
}

DocumentSize measureDocument() {
  DocumentSize size{};
  size.compiledBytes = numberAndMeasure();
  size.textBytes = formatTextFile().size();
  size.menus = menuData.menuCount;
  size.macros = menuData.macroCount;
  for (PopupMenu* menu = menuData.menus; menu->next; menu = menu->next)
    size.options += menu->optionCount;
  return size;
}

std::string prepareBenchMachine() {
  std::string pattern = (std::filesystem::temp_directory_path() / "mme-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    std::perror("mkdtemp");
    std::exit(1);
  }
  platform::machine.mouse.installed = true;
  platform::resetMachine();
  platform::machine.drives.directory[2] = pattern;
  platform::machine.drives.current = 2;
  resetEditorState();
  detectDisplay();
  resetDocument();
  return pattern;
}

void removeBenchMachine(const std::string& directory) {
  releaseDocument();
  std::error_code ignored;
  std::filesystem::remove_all(directory, ignored);
}
