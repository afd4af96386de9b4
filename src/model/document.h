// The document: pop-up menus with their options, macros and the global mouse
// state, linked as plain records.  Every list ends with one blank record.
#pragma once

#include <cstdint>

using KeyCode = std::int16_t;

// A mouse-state slot or follow action refers to a PopupMenu or a Macro (which
// both start with their title), to nothing (null) or to NO CHANGE.
using Target = void*;
inline Target const kNoChange = reinterpret_cast<Target>(~std::uintptr_t{0});

constexpr char kKindMenu = '1';
constexpr char kKindMacro = '2';

constexpr int kTitleSize = 26;  // 25 characters and a NUL
constexpr int kMaxTitle = 25;
constexpr int kKeyChunk = 24;   // key arrays grow by this many entries
constexpr int kMaxOptions = 20;

enum SlotIndex {
  kSlotLeft = 0,
  kSlotMiddle = 1,
  kSlotRight = 2,
  kSlotUp = 3,
  kSlotDown = 4,
  kSlotLeftMove = 5,
  kSlotRightMove = 6,
  kSlotCount = 7,
};

struct MouseState {
  char kinds[3];           // kind characters of slots 0..2
  Target slots[kSlotCount];
  std::int16_t xSensitivity;
  std::int16_t ySensitivity;
};

struct MenuOption {
  char title[kTitleSize];
  KeyCode* keys;
  std::int16_t keyCount;
  std::int16_t keyCapacity;
  std::int16_t imageOffset;
  std::uint8_t hasMouseState;  // 1: stored with its own state
  Target followTarget;
  char followKind;
  MouseState mouseState;
  MenuOption* next;
  MenuOption* prev;
};

struct PopupMenu {
  char title[kTitleSize];
  std::int16_t number;
  std::int16_t imageOffset;
  std::int16_t xLoc;
  std::int16_t yLoc;
  std::int16_t video;
  std::int16_t optionCount;
  MenuOption* options;
  std::int16_t width;
  PopupMenu* next;
  PopupMenu* prev;
};

struct Macro {
  char title[kTitleSize];
  std::int16_t number;
  std::int16_t imageOffset;
  std::int16_t keyCapacity;
  std::int16_t keyCount;
  KeyCode* keys;
  Macro* prev;
  Macro* next;
};

struct MenuData {
  PopupMenu* menus;
  PopupMenu* menuEnd;
  std::int16_t menuCount;
  Macro* macros;
  Macro* macroEnd;
  std::int16_t macroCount;
  MouseState mouseState;
  PopupMenu* currentMenu;
  MenuOption* currentOption;
  Macro* currentMacro;
};

// The one document.
extern MenuData menuData;

// The title of a slot's target (a PopupMenu or a Macro starts with it).
inline const char* targetTitle(Target target) { return static_cast<const char*>(target); }

// ---- records (allocated zero-filled, released by their owner; null when
// memory cannot be had)

PopupMenu* newBlankMenu();
Macro* newBlankMacro();
// A new option: all seven slots NO CHANGE, sensitivities 0, EMPTY follow
// action, no keys, hasMouseState 0.
MenuOption* newOption();
void releaseOption(MenuOption* option);
void releaseMenu(PopupMenu* menu);  // with its options and their keys
void releaseMacro(Macro* macro);

// Commit the title (and keys) typed into the list's blank end record.  0, or
// -1 when memory for the new records cannot be had: the list is unchanged.
int appendNewMenu();
int appendNewMacro();

// Inserts a new option before or after `at` in `menu`; returns it, or null
// when memory cannot be had (the list is unchanged).
MenuOption* insertOption(PopupMenu* menu, MenuOption* at, bool before);

// Brings `width` up to date: the length of the longest of the menu's title
// and its option titles.
void measureMenuWidth(PopupMenu* menu);

// Unlink from the list and adjust the count; the caller releases.
void unlinkMenu(PopupMenu* menu);
void unlinkMacro(Macro* macro);
void unlinkOption(PopupMenu* menu, MenuOption* option);

// Every reference to `target` anywhere in the document (global slots, follow
// actions, options' own slots) becomes EMPTY.
void clearReferencesTo(Target target);

// Grows a key array by kKeyChunk entries (or allocates the first chunk).
// Returns 0, or -1 when memory cannot be had (the array is unchanged).
int growKeys(KeyCode*& keys, std::int16_t& keyCapacity, std::int16_t keyCount);

// Position of a menu or macro in its list (0 for the first), and the reverse.
PopupMenu* menuAt(int position);
Macro* macroAt(int position);

// ---- defaults and reset

void buildDefaults();
void resetGlobalActions();
void resetDocument();
// Releases the whole document and leaves every list null (end of a run).
void releaseDocument();
