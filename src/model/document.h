// The document: pop-up menus with their options, macros and the global mouse
// state, linked as plain records.  Every list ends with one blank record.
#pragma once

#include <cstdint>
#include <variant>

using KeyCode = std::int16_t;

struct PopupMenu;
struct Macro;

// What a mouse-state slot or an option's follow action does: nothing (EMPTY),
// keep whatever the driver does (NO CHANGE), pop up a menu or play a macro of
// the document.  A reference never owns its record.
class ActionRef {
 public:
  enum class Kind { Empty, NoChange, Menu, Macro };

  ActionRef() = default;  // EMPTY
  // A reference to `menu` or `macro`, or EMPTY for none.  Implicit, so that a
  // record given where a reference is wanted stands for a reference to it.
  ActionRef(PopupMenu* menu) {
    if (menu) target_ = menu;
  }
  ActionRef(Macro* macro) {
    if (macro) target_ = macro;
  }
  static ActionRef noChange() {
    ActionRef ref;
    ref.target_ = NoChangeTag{};
    return ref;
  }

  Kind kind() const { return static_cast<Kind>(target_.index()); }
  bool isEmpty() const { return kind() == Kind::Empty; }
  bool isNoChange() const { return kind() == Kind::NoChange; }
  // Whether it refers to a menu or a macro.
  bool isRecord() const { return !isEmpty() && !isNoChange(); }
  // The record referred to, or null when the reference is of another kind.
  PopupMenu* menu() const { return kind() == Kind::Menu ? std::get<PopupMenu*>(target_) : nullptr; }
  Macro* macro() const { return kind() == Kind::Macro ? std::get<Macro*>(target_) : nullptr; }
  // The title of the record referred to; null for EMPTY and NO CHANGE.
  inline const char* title() const;

  bool operator==(const ActionRef&) const = default;

 private:
  struct NoChangeTag {
    bool operator==(const NoChangeTag&) const = default;
  };
  // In the order of Kind.
  std::variant<std::monostate, NoChangeTag, PopupMenu*, Macro*> target_;
};

constexpr int kTitleSize = 26;  // 25 characters and a NUL
constexpr int kMaxTitle = 25;
constexpr int kKeyChunk = 24;  // key arrays grow by this many entries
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
  ActionRef slots[kSlotCount];  // slots 3 to 6 never refer to menus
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
  ActionRef follow;            // EMPTY, a menu or a macro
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

inline const char* ActionRef::title() const {
  if (const PopupMenu* record = menu()) return record->title;
  if (const Macro* record = macro()) return record->title;
  return nullptr;
}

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

// Every reference to the record of `ref` anywhere in the document (global
// slots, follow actions, options' own slots) becomes EMPTY.
void clearReferencesTo(const ActionRef& ref);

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
