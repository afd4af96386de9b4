/*
 * Creates, links, unlinks and releases the records of the document: the menus with their options,
 * and the macros. Each list ends in a blank record that the counts leave out. Appending a menu or
 * macro turns that record into the entry and links a new blank behind it, so the title goes into
 * the end record first. `buildDefaults` has to make the first end records before anything is
 * appended. Unlinking frees nothing; the release functions do that.
 */
#include "model/document.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "files/file_menu.h"
#include "macros/macro_list_panel.h"
#include "menus/menu_list_panel.h"
#include "shell/shell.h"
#include "ui/screen.h"

MenuData menuData;

namespace {

void clearSlotsOf(MouseState& state, const ActionRef& ref) {
  for (ActionRef& slot : state.slots)
    if (slot == ref) slot = ActionRef{};
}

// Fills the end record and then appends, which makes it a real entry; without the append the next
// call would overwrite it. If no key buffer can be had, the macro keeps its title but has no keys.
void fillMacro(const char* title, KeyCode key) {
  Macro* macro = menuData.macroEnd;
  growKeys(macro->keys, macro->keyCapacity, macro->keyCount);
  if (macro->keys) {
    macro->keys[0] = key;
    macro->keyCount = 1;
  }
  std::strncpy(macro->title, title, kMaxTitle);
  appendNewMacro();
}

void releaseMenuList(PopupMenu* menu) {
  while (menu) {
    // Read before the release, which frees the record holding the link.
    PopupMenu* next = menu->next;
    releaseMenu(menu);
    menu = next;
  }
}

void releaseMacroList(Macro* macro) {
  while (macro) {
    Macro* next = macro->next;
    releaseMacro(macro);
    macro = next;
  }
}

}  // namespace

PopupMenu* newBlankMenu() {
  return new (std::nothrow) PopupMenu{};
}
Macro* newBlankMacro() {
  return new (std::nothrow) Macro{};
}

MenuOption* newOption() {
  MenuOption* option = new (std::nothrow) MenuOption{};
  if (!option) return nullptr;
  // A new option starts with its slots on "no change", not on the empty `ActionRef{}`. The end
  // record made in `appendNewMenu` is built without this.
  for (ActionRef& slot : option->mouseState.slots) slot = ActionRef::noChange();
  return option;
}

void releaseOption(MenuOption* option) {
  if (!option) return;
  delete[] option->keys;
  delete option;
}

// Frees the options, blank end record included, but does not touch the menu list, so a single menu
// has to be unlinked first.
void releaseMenu(PopupMenu* menu) {
  if (!menu) return;
  MenuOption* option = menu->options;
  while (option) {
    MenuOption* next = option->next;
    releaseOption(option);
    option = next;
  }
  delete menu;
}

void releaseMacro(Macro* macro) {
  if (!macro) return;
  delete[] macro->keys;
  delete macro;
}

void measureMenuWidth(PopupMenu* menu) {
  std::size_t width = strnlen(menu->title, kMaxTitle);
  // Stops at the record without a successor, the blank end, which is no option. A title of 4
  // characters with options of 6 and 9 gives a width of 9.
  for (const MenuOption* option = menu->options; option && option->next; option = option->next)
    width = std::max(width, strnlen(option->title, kMaxTitle));
  menu->width = static_cast<std::int16_t>(width);
}

int appendNewMenu() {
  PopupMenu* menu = menuData.menuEnd;
  PopupMenu* blank = newBlankMenu();
  MenuOption* optionEnd = new (std::nothrow) MenuOption{};
  // Both records are allocated before the list is touched, so a failure leaves the document
  // unchanged. Deleting the null one of the two does nothing.
  if (!blank || !optionEnd) {
    delete blank;
    delete optionEnd;
    return -1;
  }
  blank->number = static_cast<std::int16_t>(menu->number + 1);
  blank->prev = menu;
  // The former end record is now the menu, and its option list starts as a lone blank end record.
  menu->options = optionEnd;
  menu->optionCount = 0;
  menu->xLoc = 30;
  menu->yLoc = 12;
  menu->video = 7;
  menu->width = static_cast<std::int16_t>(std::strlen(menu->title));
  menu->next = blank;
  menuData.menuEnd = blank;
  ++menuData.menuCount;
  return 0;
}

int appendNewMacro() {
  Macro* macro = menuData.macroEnd;
  Macro* blank = newBlankMacro();
  if (!blank) return -1;
  blank->prev = macro;
  blank->number = static_cast<std::int16_t>(macro->number + 1);
  macro->next = blank;
  menuData.macroEnd = blank;
  ++menuData.macroCount;
  return 0;
}

// `at` must not be null. Inserting after the blank end record would break the rule that it comes
// last, so the first option of an empty menu goes before it.
MenuOption* insertOption(PopupMenu* menu, MenuOption* at, bool before) {
  MenuOption* option = newOption();
  if (!option) return nullptr;
  if (before) {
    option->next = at;
    option->prev = at->prev;
    if (at->prev) at->prev->next = option;
    at->prev = option;
    // A new first option also has to become the head of the list.
    if (menu->options == at) menu->options = option;
  } else {
    option->prev = at;
    option->next = at->next;
    if (at->next) at->next->prev = option;
    at->next = option;
  }
  ++menu->optionCount;
  return option;
}

// Must not be given the end record, as `menuEnd` is not moved. The remaining menus keep their
// numbers.
void unlinkMenu(PopupMenu* menu) {
  if (menuData.menus == menu) {
    menuData.menus = menu->next;
  } else if (menu->prev) {
    menu->prev->next = menu->next;
  }
  if (menu->next) menu->next->prev = menu->prev;
  --menuData.menuCount;
}

void unlinkMacro(Macro* macro) {
  if (menuData.macros == macro) {
    menuData.macros = macro->next;
  } else if (macro->prev) {
    macro->prev->next = macro->next;
  }
  if (macro->next) macro->next->prev = macro->prev;
  --menuData.macroCount;
}

void unlinkOption(PopupMenu* menu, MenuOption* option) {
  if (menu->options == option) menu->options = option->next;
  if (option->next) option->next->prev = option->prev;
  if (option->prev) option->prev->next = option->next;
  --menu->optionCount;
}

// Has to run before the target is released, or the global slots, the follow actions and the
// options' slots would keep pointing to freed memory.
void clearReferencesTo(const ActionRef& ref) {
  if (!ref.isRecord()) return;
  clearSlotsOf(menuData.mouseState, ref);
  for (PopupMenu* menu = menuData.menus; menu; menu = menu->next) {
    for (MenuOption* option = menu->options; option; option = option->next) {
      if (option->follow == ref) option->follow = ActionRef{};
      clearSlotsOf(option->mouseState, ref);
    }
  }
}

int growKeys(KeyCode*& keys, std::int16_t& keyCapacity, std::int16_t keyCount) {
  int capacity = keys ? keyCapacity + kKeyChunk : kKeyChunk;
  // The capacity is stored in 16 bits, so growth stops at 32767 keys.
  if (capacity > 0x7FFF) return -1;
  KeyCode* grown = new (std::nothrow) KeyCode[capacity]();
  if (!grown) return -1;
  // Only the keys in use are copied; the rest of the new array is already zero. The old array is
  // freed after this, so a failed allocation leaves keys and capacity as they were.
  if (keys) std::memcpy(grown, keys, sizeof(KeyCode) * static_cast<std::size_t>(keyCount));
  delete[] keys;
  keys = grown;
  keyCapacity = static_cast<std::int16_t>(capacity);
  return 0;
}

// Positions count from 0. With two menus, 0 and 1 are found, 2 is the blank end record and gives
// null, and so does anything beyond.
PopupMenu* menuAt(int position) {
  PopupMenu* menu = menuData.menus;
  for (int i = 0; menu && i < position; ++i) menu = menu->next;
  return menu == menuData.menuEnd ? nullptr : menu;
}

Macro* macroAt(int position) {
  Macro* macro = menuData.macros;
  for (int i = 0; macro && i < position; ++i) macro = macro->next;
  return macro == menuData.macroEnd ? nullptr : macro;
}

// Overwrites the list heads without freeing them, so an existing document has to be released
// first. The macros come before `resetGlobalActions`, which looks them up.
void buildDefaults() {
  selectPalette(shell.monochrome);
  menuData.macroCount = 0;
  macroListPanel.firstVisibleMacro = 0;
  menuData.macros = menuData.macroEnd = newBlankMacro();
  static const struct {
    const char* title;
    KeyCode key;
  } kReserved[] = {{"Up", -72}, {"Down", -80}, {"Left", -75}, {"Right", -77}};
  for (const auto& reserved : kReserved) fillMacro(reserved.title, reserved.key);
  menuData.menus = menuData.menuEnd = newBlankMenu();
  menuData.menuCount = 0;
  menuListPanel.firstVisible = 0;
  resetGlobalActions();
}

void resetGlobalActions() {
  MouseState& state = menuData.mouseState;
  state.slots[kSlotLeft] = state.slots[kSlotMiddle] = state.slots[kSlotRight] = ActionRef{};
  // Relies on the order of `kReserved`: macros 0 to 3 (Up, Down, Left, Right) go into the four
  // slots from `kSlotUp` on.
  for (int i = 0; i < 4; ++i) state.slots[kSlotUp + i] = macroAt(i);
  state.xSensitivity = 5;
  state.ySensitivity = 10;
}

// Makes no new end records, so `buildDefaults` must run before the next append.
void releaseDocument() {
  releaseMenuList(menuData.menus);
  releaseMacroList(menuData.macros);
  menuData = MenuData{};
}

void resetDocument() {
  fileMenu.shownFileName[0] = '\0';
  releaseMenuList(menuData.menus);
  // Cleared along with the list, since the end and current pointers refer to records just freed.
  menuData.menus = menuData.menuEnd = menuData.currentMenu = nullptr;
  menuData.currentOption = nullptr;
  releaseMacroList(menuData.macros);
  menuData.macros = menuData.macroEnd = menuData.currentMacro = nullptr;
  buildDefaults();
}
