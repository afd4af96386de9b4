/*
 * Keeps a document's menus, macros and options in list order and edits the references between
 * them. The lists own their records through unique_ptr, so an insertion or removal moves only the
 * owning pointers, and an ActionRef stays valid until its record is released. Unlinking a menu or
 * macro leaves references to it untouched; a caller that lets the record go needs
 * clearReferencesTo as well, or slots and follow actions would dangle.
 */
#include "document/document.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// The record is complete before push_back touches the list, so a failed allocation leaves the list
// as it was. Numbers continue from the last record, not from the size: after one numbered 6 comes
// 7, even when earlier ones are gone.
template <typename Record>
Record& appendRecord(RecordList<Record>& list) {
  auto record = std::make_unique<Record>();
  if (!list.empty()) record->number = static_cast<std::int16_t>(list.back()->number + 1);
  list.push_back(std::move(record));
  return *list.back();
}

template <typename Record>
typename RecordList<Record>::iterator locate(RecordList<Record>& list, const Record* record) {
  return std::find_if(list.begin(), list.end(), [record](const std::unique_ptr<Record>& owned) {
    return owned.get() == record;
  });
}

template <typename Record>
std::unique_ptr<Record> unlink(RecordList<Record>& list, Record* record) {
  auto at = locate(list, record);
  if (at == list.end()) return nullptr;
  // Ownership has to leave the list first: erase destroys the element, and with it a record it
  // still owned.
  std::unique_ptr<Record> owner = std::move(*at);
  list.erase(at);
  return owner;
}

template <typename Record>
Record* recordAt(const RecordList<Record>& list, int position) {
  if (position < 0 || position >= static_cast<int>(list.size())) return nullptr;
  return list[static_cast<std::size_t>(position)].get();
}

// A cleared slot becomes EMPTY, not NO CHANGE, so ownsMouseState still counts the option's state
// as its own.
void clearSlotsOf(MouseState& state, const ActionRef& ref) {
  for (ActionRef& slot : state.slots)
    if (slot == ref) slot = ActionRef{};
}

}  // namespace

const char* actionSlotLabel(int slot) {
  static constexpr const char* kLabels[kSlotCount] = {
      "Lt_Btn", "Mid_Btn", "Rt_Btn", "Up_Active", "Dn_Active", "Lt_Active", "Rt_Active",
  };
  return slot >= 0 && slot < kSlotCount ? kLabels[slot] : "";
}

const char* sensitivityLabel(int axis) {
  return axis == 0 ? "X_SEN" : "Y_SEN";
}

bool isGlobalSensitivity(int value) {
  return value >= kMinGlobalSensitivity && value <= kMaxSensitivity;
}

int invalidGlobalSensitivity(const MouseState& state) {
  if (!isGlobalSensitivity(state.xSensitivity)) return 0;
  if (!isGlobalSensitivity(state.ySensitivity)) return 1;
  return -1;
}

PopupMenu& addMenu(MenuData& document) {
  return appendRecord(document.menus);
}

Macro& addMacro(MenuData& document) {
  return appendRecord(document.macros);
}

namespace {

// Trusts the record's number only if the list holds that very record there. With menus 1, 2 and 3
// and the first unlinked, menu 2 fails the test at index 1 and the map gives 1. The map is filled
// at the first miss and not refreshed, so the lists must keep their order while a RecordPositions
// is in use.
template <typename Record>
int positionIn(const RecordList<Record>& list, std::unordered_map<const Record*, int>& positions,
               const Record* record) {
  // A number of 0 wraps to a huge index here; the test for at least 1 below rejects it.
  std::size_t at = static_cast<std::size_t>(record->number) - 1;
  if (record->number >= 1 && at < list.size() && list[at].get() == record) return record->number;
  if (positions.empty()) {
    int number = 0;
    for (const auto& each : list) positions[each.get()] = ++number;
  }
  auto found = positions.find(record);
  return found == positions.end() ? 0 : found->second;
}

}  // namespace

int RecordPositions::of(const PopupMenu* menu) const {
  return positionIn(document_.menus, menus_, menu);
}

int RecordPositions::of(const Macro* macro) const {
  return positionIn(document_.macros, macros_, macro);
}

std::int16_t measuredMenuWidth(const PopupMenu& menu) {
  std::size_t width = strnlen(menu.title, kMaxTitle);
  for (const auto& option : menu.options)
    width = std::max(width, strnlen(option->title, kMaxTitle));
  return static_cast<std::int16_t>(width);
}

void measureMenuWidth(PopupMenu* menu) {
  menu->width = measuredMenuWidth(*menu);
}

int appendNewMenu(MenuData& document, const char* title) {
  try {
    PopupMenu& menu = addMenu(document);
    // Copies no NUL: the new title is zero-filled, and at most 25 characters leave its last byte
    // 0. A title of 30 characters is cut to 25.
    std::memcpy(menu.title, title, strnlen(title, kMaxTitle));
    menu.width = static_cast<std::int16_t>(strnlen(menu.title, kMaxTitle));
  } catch (const std::bad_alloc&) {
    return -1;
  }
  return 0;
}

int appendNewMacro(MenuData& document, const char* title) {
  try {
    std::memcpy(addMacro(document).title, title, strnlen(title, kMaxTitle));
  } catch (const std::bad_alloc&) {
    return -1;
  }
  return 0;
}

MenuOption* insertOption(PopupMenu* menu, MenuOption* at, bool before) {
  RecordList<MenuOption>& options = menu->options;
  // A null `at` gives end(), where the step past it is skipped, so the option is appended.
  auto place = locate(options, at);
  if (place != options.end() && !before) ++place;
  try {
    place = options.insert(place, std::make_unique<MenuOption>());
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return place->get();
}

std::unique_ptr<PopupMenu> unlinkMenu(MenuData& document, PopupMenu* menu) {
  return unlink(document.menus, menu);
}

std::unique_ptr<Macro> unlinkMacro(MenuData& document, Macro* macro) {
  return unlink(document.macros, macro);
}

void eraseOption(PopupMenu* menu, MenuOption* option) {
  unlink(menu->options, option);
}

void clearReferencesTo(MenuData& document, const ActionRef& ref) {
  // EMPTY or NO CHANGE would compare equal to every slot of that kind, so a NO CHANGE reference
  // would turn them all to EMPTY.
  if (!ref.isRecord()) return;
  clearSlotsOf(document.mouseState, ref);
  for (const auto& menu : document.menus) {
    for (const auto& option : menu->options) {
      if (option->follow == ref) option->follow = ActionRef{};
      clearSlotsOf(option->mouseState, ref);
    }
  }
}

int storeKey(KeySequence& keys, std::size_t index, KeyCode key, bool insert) {
  if (keys.size() >= static_cast<std::size_t>(kMaxKeys) || index > keys.size()) return -1;
  try {
    if (insert || index == keys.size()) {
      keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(index), key);
    } else {
      keys[index] = key;
    }
  } catch (const std::bad_alloc&) {
    return -1;
  }
  return 0;
}

PopupMenu* menuAt(const MenuData& document, int position) {
  return recordAt(document.menus, position);
}

Macro* macroAt(const MenuData& document, int position) {
  return recordAt(document.macros, position);
}

bool ownsMouseState(const MenuOption& option) {
  if (option.hasMouseState == 1) return true;
  const MouseState& state = option.mouseState;
  for (const ActionRef& slot : state.slots) {
    if (!slot.isNoChange()) return true;
  }
  return state.xSensitivity != 0 || state.ySensitivity != 0;
}

MenuData defaultDocument() {
  MenuData document;
  static const struct {
    const char* title;
    KeyCode key;
  } kReserved[kReservedMacros] = {{"Up", -72}, {"Down", -80}, {"Left", -75}, {"Right", -77}};
  for (const auto& reserved : kReserved) {
    Macro& macro = addMacro(document);
    std::strncpy(macro.title, reserved.title, kMaxTitle);
    macro.keys = {reserved.key};
  }
  // The macros must exist by now: without them macroAt would give null and leave the move slots
  // EMPTY.
  resetGlobalActions(document);
  return document;
}

void resetGlobalActions(MenuData& document) {
  MouseState& state = document.mouseState;
  state.slots[kSlotLeft] = state.slots[kSlotMiddle] = state.slots[kSlotRight] = ActionRef{};
  // Relies on both orders matching: macro 0, "Up", goes to slot 3 and macro 3, "Right", to slot 6.
  for (int i = 0; i < kReservedMacros; ++i) state.slots[kSlotUp + i] = macroAt(document, i);
  state.xSensitivity = 5;
  state.ySensitivity = 10;
}
