#include "document/text_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <new>
#include <string_view>
#include <vector>

#include "document/pending_file.h"
#include "document/printed.h"
#include "document/whole_file.h"

namespace {

constexpr const char* kTextExtension = ".KMT";

// ---------------------------------------------------------------- writing

// The file being formatted: pieces are written in place and the text grows
// only when the room made for it at the start runs out.
class TextOut {
 public:
  explicit TextOut(std::size_t room) { grow(room); }

  // Room for at most `most` bytes at the end of the text, to be written
  // there and then handed back with wrote().
  char* space(std::size_t most) {
    if (most > static_cast<std::size_t>(end_ - at_)) grow(most);
    return at_;
  }
  void wrote(char* end) { at_ = end; }

  void put(char c) {
    *space(1) = c;
    ++at_;
  }
  void put(std::string_view text) {
    wrote(std::copy(text.begin(), text.end(), space(text.size())));
  }

  std::string take() {
    text_.resize(static_cast<std::size_t>(at_ - text_.data()));
    return std::move(text_);
  }

 private:
  void grow(std::size_t most) {
    std::size_t written = at_ ? static_cast<std::size_t>(at_ - text_.data()) : 0;
    text_.resize(std::max(written + most, 2 * text_.size()));
    at_ = text_.data() + written;
    end_ = text_.data() + text_.size();
  }

  std::string text_;
  char* at_ = nullptr;
  char* end_ = nullptr;
};

// A blank and the longest int, "-2147483648".
constexpr std::size_t kNumberText = 1 + std::numeric_limits<int>::digits10 + 2;

// The text file's numbers, each with a blank on both sides: " 1 2 3 ",
// after `prefix`.
void appendNumbers(TextOut& out, std::string_view prefix, std::initializer_list<int> numbers) {
  char* at = out.space(prefix.size() + numbers.size() * kNumberText + 1);
  at = std::copy(prefix.begin(), prefix.end(), at);
  for (int number : numbers) {
    *at++ = ' ';
    at = std::to_chars(at, at + kNumberText, number).ptr;
  }
  *at++ = ' ';
  out.wrote(at);
}
void appendNumbers(TextOut& out, std::initializer_list<int> numbers) {
  appendNumbers(out, {}, numbers);
}

void appendTitle(TextOut& out, const char* title) {
  out.put(kTitleStart);
  out.put(std::string_view(title, strnlen(title, kMaxTitle)));
  out.put(kTitleEnd);
}

// " X1n " for menu n, " X2n " for macro n: a record outside the document is
// written as number 0, which reads as EMPTY.
void appendReferenceTo(TextOut& out, char kind, int number) {
  char* at = out.space(3 + kNumberText + 1);
  *at++ = ' ';
  *at++ = kReferenceMarker;
  *at++ = kind;
  at = std::to_chars(at, at + kNumberText, number).ptr;
  *at++ = ' ';
  out.wrote(at);
}

void appendRecordReference(TextOut& out, const RecordPositions& numbers, const ActionRef& ref) {
  if (const PopupMenu* menu = ref.menu()) appendReferenceTo(out, kKindMenu, numbers.of(menu));
  if (const Macro* macro = ref.macro()) appendReferenceTo(out, kKindMacro, numbers.of(macro));
}

void appendReference(TextOut& out, const RecordPositions& numbers, const ActionRef& ref) {
  if (ref.isEmpty()) {
    out.put(" X00 ");
  } else if (ref.isNoChange()) {
    out.put(" X01 ");
  } else {
    appendRecordReference(out, numbers, ref);
  }
}

void appendSlots(TextOut& out, const RecordPositions& numbers, const MouseState& state) {
  for (const ActionRef& slot : state.slots) appendReference(out, numbers, slot);
}

// The one-byte form of -1 and 255 would be the escape byte itself and make the
// reader take the next byte as part of the key; both go in the escaped form of
// -1 instead (neither has a key image).
bool needsEscape(int key) {
  return key < -128 || (key & 0xFF) == kKeyByteEscape;
}

// " U": an option without a follow action, or without a state of its own.
void appendUnset(TextOut& out) {
  out.put(' ');
  out.put(kUnsetMarker);
}

void appendKeys(TextOut& out, const KeySequence& keys) {
  char* at = out.space(2 * keys.size());  // two bytes for a key at most
  for (int key : keys) {
    if ((key & 0xFF) == kKeyByteEscape) key = -1;
    // Two bytes are written for every key: the escape byte and the code,
    // or the key's byte and one that the next key takes over.
    bool escaped = needsEscape(key);
    at[0] = static_cast<char>(escaped ? kKeyByteEscape : key & 0xFF);
    at[1] = static_cast<char>((key + 128) & 0xFF);
    at += escaped ? 2 : 1;
  }
  out.wrote(at);
}

// " S", the keys, "S".
void appendKeyBlock(TextOut& out, const KeySequence& keys) {
  out.put(' ');
  out.put(kKeysMarker);
  appendKeys(out, keys);
  out.put(kKeysMarker);
}

void appendMacro(TextOut& out, const Macro& macro) {
  appendTitle(out, macro.title);
  appendNumbers(out, {static_cast<int>(macro.keys.size())});
  out.put(kLineBreak);
  appendKeyBlock(out, macro.keys);
}

void appendOption(TextOut& out, const RecordPositions& numbers, const MenuOption& option) {
  appendTitle(out, option.title);
  appendNumbers(out, {static_cast<int>(option.keys.size())});
  out.put(kLineBreak);
  if (!option.keys.empty()) appendKeyBlock(out, option.keys);
  out.put(kLineBreak);
  if (option.follow.isRecord()) {
    appendRecordReference(out, numbers, option.follow);
  } else {
    appendUnset(out);
  }
  out.put(kLineBreak);
  if (ownsMouseState(option)) {
    appendNumbers(out, " R", {option.mouseState.xSensitivity, option.mouseState.ySensitivity});
    appendSlots(out, numbers, option.mouseState);
  } else {
    appendUnset(out);
  }
}

void appendMenu(TextOut& out, const RecordPositions& numbers, const PopupMenu& menu) {
  appendTitle(out, menu.title);
  appendNumbers(out, {menu.video, menu.optionCount(), menu.xLoc, menu.yLoc});
  for (const auto& option : menu.options) appendOption(out, numbers, *option);
}

// About what a record's title, numbers and references take in a file, a
// little more than most take: with two bytes for each key, the room a file
// is formatted in, so that it is seldom copied over as it grows, and little
// of it is left unused.
constexpr std::size_t kRecordTextRoom = 96;

std::size_t textFileRoom(const MenuData& document) {
  std::size_t room = kRecordTextRoom;  // the header and the global state
  for (const auto& macro : document.macros) room += kRecordTextRoom + 2 * macro->keys.size();
  for (const auto& menu : document.menus) {
    room += kRecordTextRoom;
    for (const auto& option : menu->options) room += kRecordTextRoom + 2 * option->keys.size();
  }
  return room;
}

// ---------------------------------------------------------------- reading

// The part of the file being read, so that a problem names its record.
enum class Part { Header, GlobalState, Macro, Menu, Option };

struct Scanner {
  Scanner(const std::uint8_t* data, std::size_t size) : begin(data), at(data), end(data + size) {}

  const std::uint8_t* begin;
  const std::uint8_t* at;
  const std::uint8_t* end;
  MenuData document;  // what the file holds, as far as it is read
  Part part = Part::Header;
  int record = 0;  // the macro, menu or option being read, from 1
  int menu = 0;    // the menu of that option
  TextFileProblem problem;
  TextFileNotes notes;
};

// "the header", "macro 5", "option 2 of menu 1".
std::string recordName(const Scanner& in) {
  std::string name;
  switch (in.part) {
    case Part::Header:
      return "the header";
    case Part::GlobalState:
      return "the global mouse state";
    case Part::Macro:
      appendPrinted(name, "macro %d", in.record);
      break;
    case Part::Menu:
      appendPrinted(name, "menu %d", in.record);
      break;
    case Part::Option:
      appendPrinted(name, "option %d of menu %d", in.record, in.menu);
      break;
  }
  return name;
}

// Notes why the file is refused and the byte where that shows.  Always false,
// so that a scan returns it.
bool refuse(Scanner& in, const std::uint8_t* at, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

bool refuse(Scanner& in, const std::uint8_t* at, const char* format, ...) {
  in.problem.offset = static_cast<std::size_t>(at - in.begin);
  va_list arguments;
  va_start(arguments, format);
  in.problem.text = printedList(format, arguments);
  va_end(arguments);
  return false;
}

// Notes what the read takes otherwise than the file has it, at `at`.
void note(Scanner& in, const std::uint8_t* at, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

void note(Scanner& in, const std::uint8_t* at, const char* format, ...) {
  TextFileProblem noted{static_cast<std::size_t>(at - in.begin), {}};
  va_list arguments;
  va_start(arguments, format);
  noted.text = printedList(format, arguments);
  va_end(arguments);
  in.notes.push_back(std::move(noted));
}

// The file ends where `item` of the current record ("keyCount", "the keys")
// was to start, or after it began.
bool endsBefore(Scanner& in, const char* item) {
  return refuse(in, in.end, "the file ends before %s of %s", item, recordName(in).c_str());
}

bool endsInside(Scanner& in, const char* item) {
  return refuse(in, in.end, "the file ends inside %s of %s", item, recordName(in).c_str());
}

bool isBlank(std::uint8_t c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

std::size_t remaining(const Scanner& in) {
  return static_cast<std::size_t>(in.end - in.at);
}

// "%d": blanks, an optional sign and at least one digit.  `start` is where
// the number begins; on false, `in.at` is at the end of the file or at the
// byte that is no digit.
bool takeNumber(Scanner& in, long& value, const std::uint8_t*& start) {
  while (in.at < in.end && isBlank(*in.at)) ++in.at;
  start = in.at;
  bool negative = false;
  if (in.at < in.end && (*in.at == '-' || *in.at == '+')) negative = *in.at++ == '-';
  if (in.at == in.end || *in.at < '0' || *in.at > '9') return false;
  long number = 0;
  while (in.at < in.end && *in.at >= '0' && *in.at <= '9') {
    number = std::min(number * 10 + (*in.at++ - '0'), 1000000000L);
  }
  value = negative ? -number : number;
  return true;
}

// A number of the current record that a problem calls `item`.
bool scanNumber(Scanner& in, const char* item, long& value, const std::uint8_t*& start) {
  if (takeNumber(in, value, start)) return true;
  if (in.at == in.end) return start == in.end ? endsBefore(in, item) : endsInside(in, item);
  return refuse(in, start, "%s of %s is not a number", item, recordName(in).c_str());
}

// The number just read as the file writes it, cut short when too long to show.
std::string numberText(const Scanner& in, const std::uint8_t* start) {
  constexpr std::size_t kShown = 11;
  std::size_t length = static_cast<std::size_t>(in.at - start);
  std::string text(start, start + std::min(length, kShown));
  return length > kShown ? text + "..." : text;
}

// A number field of a record and the values the reader takes for it.
struct NumberField {
  const char* name;
  long low, high;
  bool onScreen = false;  // a column or row of the screen
};

// An option's own sensitivities; the global ones follow the rule of
// document/document.h.
constexpr NumberField kXSensitivity{"xSensitivity", 0, kMaxSensitivity};
constexpr NumberField kYSensitivity{"ySensitivity", 0, kMaxSensitivity};
constexpr NumberField kGlobalXSensitivity{"xSensitivity", kMinGlobalSensitivity, kMaxSensitivity};
constexpr NumberField kGlobalYSensitivity{"ySensitivity", kMinGlobalSensitivity, kMaxSensitivity};
constexpr NumberField kMenuCount{"menuCount", 0, 0x7FFF};
// Menus need macros: the first four macros are reserved and cannot be erased.
constexpr NumberField kMacroCount{"macroCount", 1, 0x7FFF};
constexpr NumberField kKeyCount{"keyCount", 0, kMaxFileKeys};
constexpr NumberField kVideo{"video", 0, 255};
constexpr NumberField kOptionCount{"optionCount", 0, kMaxOptions};
constexpr NumberField kXLoc{"xLoc", 0, kMaxMenuColumn, true};
constexpr NumberField kYLoc{"yLoc", 0, kMaxMenuRow, true};

// Why the number just read from `start` does not fit `field`.
std::string outOfRange(const Scanner& in, const NumberField& field, const std::uint8_t* start) {
  std::string text;
  appendPrinted(text,
                field.onScreen ? "%s of %s is %s, off the screen (%ld to %ld)"
                               : "%s of %s is %s; it must be %ld to %ld",
                field.name, recordName(in).c_str(), numberText(in, start).c_str(), field.low,
                field.high);
  return text;
}

// `number`, just read from `start`, into `value` when the field takes it.
bool inRange(Scanner& in, const NumberField& field, long number, const std::uint8_t* start,
             std::int16_t& value) {
  if (number < field.low || number > field.high)
    return refuse(in, start, "%s", outOfRange(in, field, start).c_str());
  value = static_cast<std::int16_t>(number);
  return true;
}

bool scanField(Scanner& in, const NumberField& field, std::int16_t& value) {
  long number = 0;
  const std::uint8_t* start = nullptr;
  return scanNumber(in, field.name, number, start) && inRange(in, field, number, start, value);
}

// A global sensitivity.  One that breaks the rule but that an option's
// sensitivity could be (0) is kept, so that the panel shows what the file
// says, and noted, since nothing writes it; anything else out of the range is
// refused.
bool scanGlobalSensitivity(Scanner& in, const NumberField& field, std::int16_t& value) {
  long number = 0;
  const std::uint8_t* start = nullptr;
  if (!scanNumber(in, field.name, number, start)) return false;
  if (!isGlobalSensitivity(static_cast<int>(number))) {
    if (number < 0 || number > kMaxSensitivity)
      return refuse(in, start, "%s", outOfRange(in, field, start).c_str());
    note(in, start, "%s", outOfRange(in, field, start).c_str());
  }
  value = static_cast<std::int16_t>(number);
  return true;
}

// Skips to the next byte that is one of `stops` and takes it.  A NUL byte is
// skipped like any other (strchr would find it as the end of `stops`).
bool skipPast(Scanner& in, std::string_view stops, char& found) {
  while (in.at < in.end && stops.find(static_cast<char>(*in.at)) == std::string_view::npos) ++in.at;
  if (in.at == in.end) return false;
  found = static_cast<char>(*in.at++);
  return true;
}

bool skipPast(Scanner& in, char stop) {
  char found = 0;
  return skipPast(in, std::string_view(&stop, 1), found);
}

// "%*[^:]:%[^\t]": the title runs from the next colon to the next TAB.
bool scanTitle(Scanner& in, char* title) {
  if (!skipPast(in, kTitleColon)) return endsBefore(in, "the title");
  const std::uint8_t* start = in.at;
  while (in.at < in.end && *in.at != kTitleEnd) ++in.at;
  std::size_t length = static_cast<std::size_t>(in.at - start);
  if (length > static_cast<std::size_t>(kMaxTitle))
    return refuse(in, start + kMaxTitle, "the title of %s is longer than %d characters",
                  recordName(in).c_str(), kMaxTitle);
  std::memcpy(title, start, length);
  title[length] = '\0';
  return true;
}

bool scanKeyCount(Scanner& in, std::int16_t& count) {
  // Every key takes at least one byte, so a count beyond the rest of the file is damage.
  long left = static_cast<long>(remaining(in));
  long number = 0;
  const std::uint8_t* start = nullptr;
  if (!scanNumber(in, kKeyCount.name, number, start)) return false;
  if (number > left)
    return refuse(in, start, "%s of %s is %s, beyond the end of the file", kKeyCount.name,
                  recordName(in).c_str(), numberText(in, start).c_str());
  return inRange(in, kKeyCount, number, start, count);
}

bool scanKey(Scanner& in, KeyCode& key) {
  if (in.at == in.end) return false;
  std::uint8_t byte = *in.at++;
  if (byte != kKeyByteEscape) {
    key = static_cast<std::int8_t>(byte);
    return true;
  }
  if (in.at == in.end) return false;
  key = static_cast<KeyCode>(static_cast<std::int8_t>(*in.at++) - 128);
  return true;
}

// The `count` keys after "%*[^S]%c".
bool scanKeys(Scanner& in, std::int16_t count, KeySequence& keys) {
  if (!skipPast(in, kKeysMarker)) return endsBefore(in, "the keys");
  keys.assign(static_cast<std::size_t>(count), 0);
  for (KeyCode& key : keys) {
    if (!scanKey(in, key)) return endsInside(in, "the keys");
  }
  return true;
}

// "%c%d" after the X of a reference that a problem calls `item`.
bool scanReferenceAfterX(Scanner& in, const char* item, char& kind, long& number) {
  if (in.at == in.end) return endsInside(in, item);
  kind = static_cast<char>(*in.at++);
  const std::uint8_t* start = nullptr;
  if (takeNumber(in, number, start)) return true;
  if (in.at == in.end) return endsInside(in, item);
  return refuse(in, start, "%s of %s has no number", item, recordName(in).c_str());
}

// "%*[^X]X%c%d"; `at` is where the X stands.
bool scanReference(Scanner& in, const char* item, char& kind, long& number,
                   const std::uint8_t*& at) {
  if (!skipPast(in, kReferenceMarker)) return endsBefore(in, item);
  at = in.at - 1;
  return scanReferenceAfterX(in, item, kind, number);
}

// What a reference stands in.
enum class RefSlot {
  Button,  // a button slot of a mouse state: a menu, a macro or NO CHANGE
  Move,    // a move slot: a macro or NO CHANGE
  Follow,  // a follow action: a menu or a macro
};

// The kind character of a reference as a message shows it.
std::string kindText(char kind) {
  std::string text;
  if (std::isgraph(static_cast<unsigned char>(kind))) {
    text = kind;
  } else {
    appendPrinted(text, "0x%02X", static_cast<unsigned char>(kind));
  }
  return text;
}

// The value of the reference at `at`, read for `item` of the current record:
// what resolveRef gives when the slot can hold it.  A reference to something
// the slot cannot hold, or to nothing, reads as EMPTY and is noted; the forms
// of EMPTY that resolveRef gives for kind 0 or number 0 are the file's own.
ActionRef referenceValue(Scanner& in, const std::uint8_t* at, const char* item, RefSlot slot,
                         char kind, long number) {
  ActionRef ref = resolveRef(in.document, kind, number);
  // What a note names, made only for a note: most references need none.
  auto what = [&] { return std::string(item) + " of " + recordName(in); };
  if (ref.isNoChange()) {
    if (slot != RefSlot::Follow) return ref;
    note(in, at, "%s is NO CHANGE, which only a slot of a mouse state holds", what().c_str());
    return ActionRef{};
  }
  if (ref.menu() && slot == RefSlot::Move) {
    note(in, at, "%s names menu %ld; a move slot holds only macros", what().c_str(), number);
    return ActionRef{};
  }
  if (!ref.isEmpty() || kind == kKindNone || number == 0) return ref;
  if (kind == kKindMenu || kind == kKindMacro) {
    const char* record = kind == kKindMenu ? "menu" : "macro";
    int count = kind == kKindMenu ? in.document.menuCount() : in.document.macroCount();
    note(in, at, "%s names %s %ld; the file has %d %s%s", what().c_str(), record, number, count,
         record, count == 1 ? "" : "s");
  } else {
    note(in, at, "%s has the kind %s, not 0, 1 (a menu) or 2 (a macro)", what().c_str(),
         kindText(kind).c_str());
  }
  return ActionRef{};
}

bool scanSlots(Scanner& in, MouseState& state) {
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const char* item = actionSlotLabel(slot);
    char kind = 0;
    long number = 0;
    const std::uint8_t* at = nullptr;
    if (!scanReference(in, item, kind, number, at)) return false;
    state.slots[slot] = referenceValue(
        in, at, item, slot >= kSlotUp ? RefSlot::Move : RefSlot::Button, kind, number);
  }
  return true;
}

bool scanMacro(Scanner& in, Macro& macro) {
  std::int16_t keyCount = 0;
  return scanTitle(in, macro.title) && scanKeyCount(in, keyCount) &&
         scanKeys(in, keyCount, macro.keys);
}

// Where an option's follow action or own state stands, the reader takes the
// reference or the state, or the unset marker, or a caret for it.
constexpr char kFollowMarkers[] = {kReferenceMarker, kCaretMarker, kUnsetMarker, '\0'};
constexpr char kOwnStateMarkers[] = {kMouseStateMarker, kCaretMarker, kUnsetMarker, '\0'};

bool scanFollowAction(Scanner& in, MenuOption& option) {
  constexpr const char* kFollowAction = "the follow action";
  char marker = 0;
  if (!skipPast(in, kFollowMarkers, marker)) return endsBefore(in, kFollowAction);
  if (marker != kReferenceMarker) return true;
  const std::uint8_t* at = in.at - 1;
  char kind = 0;
  long number = 0;
  if (!scanReferenceAfterX(in, kFollowAction, kind, number)) return false;
  option.follow = referenceValue(in, at, kFollowAction, RefSlot::Follow, kind, number);
  return true;
}

bool scanOwnMouseState(Scanner& in, MenuOption& option) {
  char marker = 0;
  if (!skipPast(in, kOwnStateMarkers, marker)) return endsBefore(in, "the mouse state");
  if (marker != kMouseStateMarker) {
    option.hasMouseState = 255;
    return true;
  }
  option.hasMouseState = 1;
  MouseState& state = option.mouseState;
  return scanField(in, kXSensitivity, state.xSensitivity) &&
         scanField(in, kYSensitivity, state.ySensitivity) && scanSlots(in, state);
}

bool scanOption(Scanner& in, MenuOption& option) {
  std::int16_t keyCount = 0;
  if (!scanTitle(in, option.title) || !scanKeyCount(in, keyCount)) return false;
  if (keyCount > 0 && !scanKeys(in, keyCount, option.keys)) return false;
  return scanFollowAction(in, option) && scanOwnMouseState(in, option);
}

bool outOfMemory(Scanner& in) {
  return refuse(in, in.at, "out of memory");
}

bool tooLong(Scanner& in, const std::uint8_t* at) {
  return refuse(in, at, "the file is longer than %zu bytes, the most the editor reads",
                kMaxTextFileSize);
}

// Menu `in.record`, then its options.
bool scanMenu(Scanner& in, PopupMenu& menu) {
  std::int16_t optionCount = 0;
  if (!scanTitle(in, menu.title) || !scanField(in, kVideo, menu.video) ||
      !scanField(in, kOptionCount, optionCount) || !scanField(in, kXLoc, menu.xLoc) ||
      !scanField(in, kYLoc, menu.yLoc))
    return false;
  for (int i = 0; i < optionCount; ++i)
    if (!insertOption(&menu, nullptr, true)) return outOfMemory(in);
  in.part = Part::Option;
  in.menu = in.record;
  in.record = 0;
  for (const auto& option : menu.options) {
    ++in.record;
    if (!scanOption(in, *option)) return false;
  }
  measureMenuWidth(&menu);
  return true;
}

// Lists of `macros` and `menus` blank records, numbered from 1, for the file
// to fill in; no slot refers to the records they replace.
void startLists(MenuData& document, int macros, int menus) {
  document.macros.reserve(static_cast<std::size_t>(macros));
  document.menus.reserve(static_cast<std::size_t>(menus));
  for (int i = 0; i < macros; ++i) addMacro(document).number = static_cast<std::int16_t>(i + 1);
  for (int i = 0; i < menus; ++i) addMenu(document).number = static_cast<std::int16_t>(i + 1);
}

bool readRecords(Scanner& in) {
  std::int16_t menuCount = 0, macroCount = 0;
  MouseState& global = in.document.mouseState;
  // The editor cannot enter 0 or NO CHANGE in the global state, but a file
  // may hold them; they are kept so the panel can show what the file says.
  if (!scanGlobalSensitivity(in, kGlobalXSensitivity, global.xSensitivity) ||
      !scanGlobalSensitivity(in, kGlobalYSensitivity, global.ySensitivity) ||
      !scanField(in, kMenuCount, menuCount) || !scanField(in, kMacroCount, macroCount))
    return false;
  // Every record starts with a title and every title read takes a colon, so a
  // header that counts more records than the file has colons cannot be read
  // through: the reading stops at the latest at the title one past the colons.
  // Only the records up to that one are built, which keeps a damaged header
  // from taking memory and still lets the reading find where the file falls
  // short.
  long reachable = static_cast<long>(std::count(in.at, in.end, kTitleColon)) + 1;
  int macros = static_cast<int>(std::min<long>(macroCount, reachable));
  int menus = static_cast<int>(std::min<long>(menuCount, reachable - macros));
  startLists(in.document, macros, menus);
  in.part = Part::GlobalState;
  if (!scanSlots(in, global)) return false;
  in.part = Part::Macro;
  for (const auto& macro : in.document.macros) {
    ++in.record;
    if (!scanMacro(in, *macro)) return false;
  }
  int number = 0;
  for (const auto& menu : in.document.menus) {
    in.part = Part::Menu;
    in.record = ++number;
    if (!scanMenu(in, *menu)) return false;
  }
  return true;
}

}  // namespace

void textFileName(const char* name, char* out, std::size_t size) {
  std::size_t base = std::strcspn(name, ".");
  std::snprintf(out, size, "%.*s%s", static_cast<int>(base), name, kTextExtension);
}

std::string formatTextFile(const MenuData& document) {
  RecordPositions numbers(document);
  TextOut out(textFileRoom(document));
  const MouseState& global = document.mouseState;
  appendNumbers(out, {global.xSensitivity, global.ySensitivity});
  appendNumbers(out, {document.menuCount(), document.macroCount()});
  appendSlots(out, numbers, global);
  for (const auto& macro : document.macros) appendMacro(out, *macro);
  for (const auto& menu : document.menus) appendMenu(out, numbers, *menu);
  return out.take();
}

ActionRef resolveRef(const MenuData& document, char kind, long number) {
  if ((kind == kKindNone && number == 1) || number == -1) return ActionRef::noChange();
  if (kind == kKindNone || number == 0) return ActionRef{};
  // A negative number stands for the first record.
  std::size_t position = number < 0 ? 0 : static_cast<std::size_t>(number - 1);
  const RecordList<PopupMenu>& menus = document.menus;
  const RecordList<Macro>& macros = document.macros;
  if (kind == kKindMenu) return position < menus.size() ? menus[position].get() : nullptr;
  if (kind == kKindMacro) return position < macros.size() ? macros[position].get() : nullptr;
  return ActionRef{};
}

TextFileResult parseTextFile(const std::uint8_t* data, std::size_t size) {
  Scanner in(data, size);
  bool read = false;
  try {
    read = size > kMaxTextFileSize ? tooLong(in, data + kMaxTextFileSize) : readRecords(in);
  } catch (const std::bad_alloc&) {
    read = outOfMemory(in);
  }
  if (!read) return std::move(in.problem);
  return TextFileRead{std::move(in.document), std::move(in.notes)};
}

int writeTextFile(const MenuData& document, const PendingFile& pending) {
  std::string bytes = formatTextFile(document);
  return writeWholeFile(pending, bytes.data(), bytes.size());
}

TextFileResult readTextFile(std::FILE* file) {
  std::vector<std::uint8_t> bytes;
  WholeFileRead read = WholeFileRead::Failed;
  try {
    read = readWholeFile(file, kMaxTextFileSize, bytes);
  } catch (const std::bad_alloc&) {
    return TextFileProblem{0, "out of memory"};
  }
  if (read == WholeFileRead::Read) return parseTextFile(bytes.data(), bytes.size());
  Scanner in(bytes.data(), bytes.size());
  if (read == WholeFileRead::TooLarge) {
    tooLong(in, in.begin + kMaxTextFileSize);
  } else {
    refuse(in, in.end, "the file could not be read: %s", std::strerror(errno));
  }
  return std::move(in.problem);
}
