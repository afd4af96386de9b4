// The document: pop-up menus with their options, macros and the global mouse
// state.  Each list owns its records and keeps them in list order; a record
// stays at its address while it is in a list, so that references and the
// selections can point at it.  Key sequences are plain vectors.
//
// Out of memory: memory is only taken by the standard containers and
// std::make_unique, which throw std::bad_alloc when there is none.  The
// operations below that can fail for want of memory (appending a menu or a
// macro, inserting an option, storing a key, reading a text file) catch it
// and fail as they do for their other refusals, with the document as it was;
// anywhere else it ends the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <variant>
#include <vector>

using KeyCode = std::int16_t;
using KeySequence = std::vector<KeyCode>;

// Records owned by a list, in list order.
template <typename Record>
using RecordList = std::vector<std::unique_ptr<Record>>;

// Whether a record of `list` has the title `title`.
template <typename Record>
bool holdsTitle(const RecordList<Record>& list, const char* title) {
  for (const auto& record : list)
    if (std::strcmp(record->title, title) == 0) return true;
  return false;
}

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
constexpr int kMaxOptions = 20;
// The most keys a sequence holds: its count is 16-bit, and a full one
// refuses even a replaced key.
constexpr int kMaxKeys = 32758;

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

// What the action panel and the files' messages call a slot ("Lt_Btn",
// "Up_Active", ...) and the two sensitivities (axis 0 "X_SEN", 1 "Y_SEN").
const char* actionSlotLabel(int slot);
const char* sensitivityLabel(int axis);

struct MouseState {
  ActionRef slots[kSlotCount];  // slots 3 to 6 never refer to menus
  std::int16_t xSensitivity = 0;
  std::int16_t ySensitivity = 0;
};

// Sensitivities are pixels per mickey.  An option's own state may hold 0,
// which keeps the sensitivity in force; the global state has nothing before
// it to keep, and the driver divides the mouse's motion by its sensitivities,
// so there 0 would be a division by zero.  A document whose global state
// breaks that rule may be read, so that the panel shows what the file says,
// but no save or compile writes it and every check reports it.
constexpr int kMaxSensitivity = 32767;
constexpr int kMinGlobalSensitivity = 1;
bool isGlobalSensitivity(int value);
// The axis (0 X, 1 Y) of the first sensitivity of the global state `state`
// that breaks the rule, or -1 when neither does.
int invalidGlobalSensitivity(const MouseState& state);

// A menu's left-up corner is a cell of the 80 x 25 screen.
constexpr int kMaxMenuColumn = 79;
constexpr int kMaxMenuRow = 24;

// An option's own state before it is edited: every slot NO CHANGE,
// sensitivities 0 (the driver's are kept).
inline MouseState unchangedMouseState() {
  MouseState state;
  for (ActionRef& slot : state.slots) slot = ActionRef::noChange();
  return state;
}

struct MenuOption {
  char title[kTitleSize] = {};
  KeySequence keys;
  std::uint8_t hasMouseState = 0;  // 1: stored with its own state
  ActionRef follow;                // EMPTY, a menu or a macro
  MouseState mouseState = unchangedMouseState();
};

struct PopupMenu {
  char title[kTitleSize] = {};
  std::int16_t number = 0;
  // A new menu's place and colour.
  std::int16_t xLoc = 30;
  std::int16_t yLoc = 12;
  std::int16_t video = 7;
  RecordList<MenuOption> options;
  int optionCount() const { return static_cast<int>(options.size()); }
  std::int16_t width = 0;
};

struct Macro {
  char title[kTitleSize] = {};
  std::int16_t number = 0;
  KeySequence keys;
};

struct MenuData {
  RecordList<PopupMenu> menus;
  RecordList<Macro> macros;
  int menuCount() const { return static_cast<int>(menus.size()); }
  int macroCount() const { return static_cast<int>(macros.size()); }
  MouseState mouseState;
};

inline const char* ActionRef::title() const {
  if (const PopupMenu* record = menu()) return record->title;
  if (const Macro* record = macro()) return record->title;
  return nullptr;
}

// ---- records

// Appends a blank record to its list, numbered one past the last record (0
// for the first).  Throws std::bad_alloc when memory cannot be had; the list
// is then unchanged.
PopupMenu& addMenu(MenuData& document);
Macro& addMacro(MenuData& document);

// A new record titled `title` (up to kTitleSize characters) at the end of its
// list: a menu gets its title's length as width and no options, a macro no
// keys.  0, or -1 when memory cannot be had: nothing changes.
int appendNewMenu(MenuData& document, const char* title);
int appendNewMacro(MenuData& document, const char* title);

// Inserts a new option before or after `at` in `menu` (at the end when `at`
// is null); returns it, or null when memory cannot be had (the list is
// unchanged).
MenuOption* insertOption(PopupMenu* menu, MenuOption* at, bool before);

// The position from 1 of each record of `document`, by which both files refer
// to records; 0 for a record outside it.  A record's own number says where it
// stood when the document was last numbered: it is taken where it still
// holds, which it does after every save; otherwise the positions are looked
// up, once.
class RecordPositions {
 public:
  explicit RecordPositions(const MenuData& document) : document_(document) {}
  int of(const PopupMenu* menu) const;
  int of(const Macro* macro) const;

 private:
  const MenuData& document_;
  mutable std::unordered_map<const PopupMenu*, int> menus_;
  mutable std::unordered_map<const Macro*, int> macros_;
};

// The length of the longest of the menu's title and its option titles: the
// width its box is drawn with.
std::int16_t measuredMenuWidth(const PopupMenu& menu);
// Brings `width` up to date with measuredMenuWidth.
void measureMenuWidth(PopupMenu* menu);

// Take a menu or macro out of its list; the record lives on in the owner
// returned until the caller lets it go.
std::unique_ptr<PopupMenu> unlinkMenu(MenuData& document, PopupMenu* menu);
std::unique_ptr<Macro> unlinkMacro(MenuData& document, Macro* macro);
// Takes the option out of the menu and releases it.
void eraseOption(PopupMenu* menu, MenuOption* option);

// Every reference to the record of `ref` anywhere in the document (global
// slots, follow actions, options' own slots) becomes EMPTY.
void clearReferencesTo(MenuData& document, const ActionRef& ref);

// Stores `key` at `index` of the sequence (0 to its size): inserted before
// the key there, or in its place, or appended at the end.  0, or -1 when the
// sequence holds kMaxKeys keys or memory cannot be had: it stays as it was.
int storeKey(KeySequence& keys, std::size_t index, KeyCode key, bool insert);

// The menu or macro at `position` of its list (0 for the first); null when
// there is none.
PopupMenu* menuAt(const MenuData& document, int position);
Macro* macroAt(const MenuData& document, int position);

// Whether an option's own mouse state is one a save writes: it was read or
// saved as its own, or it differs from the state of a new option.
bool ownsMouseState(const MenuOption& option);

// ---- defaults

// The first macros of every document, which cannot be erased: the cursor
// keys "Up", "Down", "Left" and "Right", played by the move slots.
constexpr int kReservedMacros = 4;

// The document of a new session: the reserved macros, no menus, and the
// global mouse state of resetGlobalActions.
MenuData defaultDocument();
// The global mouse state as a new document has it: no button actions, the
// reserved macros in the move slots, sensitivities 5 and 10.
void resetGlobalActions(MenuData& document);
