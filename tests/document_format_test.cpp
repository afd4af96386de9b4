// The two menu file formats on documents built with the model's operations:
// the bytes written, the bytes read back, and the damage the reader refuses.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "document/compiled_file.h"
#include "document/compiled_reader.h"
#include "document/document.h"
#include "document/menu_box_line.h"
#include "document/text_file.h"
#include "support/compiled_bytes.h"
#include "support/known_files.h"

namespace {

// Copies the characters one for one, so a NUL inside the string and codes above 0x7F reach the
// reader as they stand.
Bytes asBytes(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

// The macro goes to the end of `doc.macros`. `defaultDocument()` already holds four, so the first
// one added here has index 4 and is number 5 in the files. The document owns the record; the
// pointer returned lasts until the record is erased or the document is replaced by a read.
Macro* addMacro(MenuData& doc, const char* title, const std::vector<KeyCode>& codes) {
  appendNewMacro(doc, title);
  Macro* macro = doc.macros.back().get();
  macro->keys = codes;
  return macro;
}

// As with `addMacro`, the document keeps ownership. The menu starts without options and takes its
// place at the end, which fixes the number that references in the files use for it.
PopupMenu* addMenu(MenuData& doc, const char* title) {
  appendNewMenu(doc, title);
  return doc.menus.back().get();
}

// Successive calls append: Copy added first is `options[0]`, Quit added next is `options[1]`. The
// copy of the title checks no length, so a caller must keep it to `kMaxTitle` (25) characters plus
// the NUL.
MenuOption* addOption(PopupMenu* menu, const char* title, const std::vector<KeyCode>& codes) {
  MenuOption* option = insertOption(menu, nullptr, true);
  std::strcpy(option->title, title);
  option->keys = codes;
  return option;
}

// The document of the worked example: five macros, the menu Edit with Copy and Quit.
void buildWorkedExample(MenuData& doc) {
  Macro* save = addMacro(doc, "Save", {-60, -132});
  PopupMenu* edit = addMenu(doc, "Edit");
  addOption(edit, "Copy", {3});
  MenuOption* quit = addOption(edit, "Quit", {-45});
  quit->follow = save;
  // Slots not assigned here keep NO CHANGE, the state a new option starts with; the read-back test
  // counts on that for the middle and down slots.
  MouseState& own = quit->mouseState;
  own.xSensitivity = 4;
  own.ySensitivity = 8;
  own.slots[kSlotLeft] = edit;
  // An empty reference is a value of its own, written X00, while an untouched slot is written X01.
  // Leaving this line out would change the bytes of the known files.
  own.slots[kSlotRight] = ActionRef{};
  own.slots[kSlotUp] = macroAt(doc, 0);
  MouseState& global = doc.mouseState;
  global.slots[kSlotLeft] = edit;
  global.slots[kSlotMiddle] = macroAt(doc, 1);
}

Bytes compiledBytes(const MenuData& doc) {
  return compiledBytesOf(doc);
}

Bytes textBytes(const MenuData& doc) {
  return asBytes(formatTextFile(doc));
}

// Reads `bytes` as a text file into `doc`, in place of what it held; false
// when the reader refuses them.
bool parseInto(const Bytes& bytes, MenuData& doc) {
  // The checks in these helpers are EXPECT, not ASSERT, because an ASSERT can stand only in a
  // function returning void. A caller that can't go on after a refusal wraps the call in
  // ASSERT_TRUE.
  TextFileResult read = parseTextFile(bytes.data(), bytes.size());
  EXPECT_TRUE(read.ok()) << (read.ok() ? "" : read.problem().text);
  if (!read.ok()) return false;
  // Replacing the document destroys its former records, so pointers to menus, options and macros
  // taken before the call must be fetched again. On a refusal this line isn't reached and `doc`
  // keeps what it held. Calls such as `parseInto(textBytes(doc), doc)` work because the bytes are
  // complete before the document is replaced.
  doc = std::move(read.value().document);
  return true;
}

bool parseInto(const std::string& text, MenuData& doc) {
  return parseInto(asBytes(text), doc);
}

// The problem the reader refuses `text` with, or an empty one when it reads it.
TextFileProblem refusalOf(const std::string& text, std::size_t length) {
  // The length is passed apart from the text so that a test can offer the reader a shortened file
  // without copying the string.
  TextFileResult read = parseTextFile(reinterpret_cast<const std::uint8_t*>(text.data()), length);
  EXPECT_FALSE(read.ok()) << length;
  // When the text is read after all, there is no problem to fetch; the empty one returned makes
  // the caller's comparison fail as well, and the remaining cases still run.
  return read.ok() ? TextFileProblem{} : read.problem();
}

// The notes of a read of `text`, which the reader must take.
TextFileNotes notesOf(const std::string& text) {
  TextFileResult read =
      parseTextFile(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  EXPECT_TRUE(read.ok()) << text;
  return read.ok() ? read.value().notes : TextFileNotes{};
}

TEST(MenuFiles, DefaultDocumentGivesTheKnownFilesAndReadsBack) {
  MenuData doc = defaultDocument();
  EXPECT_EQ(compiledBytes(doc), fromDump(kDefaultCompiled));
  Bytes text = textBytes(doc);
  EXPECT_EQ(text, asBytes(kDefaultText));
  ASSERT_TRUE(parseInto(text, doc));
  EXPECT_EQ(doc.menuCount(), 0);
  EXPECT_TRUE(doc.menus.empty());
  EXPECT_EQ(doc.macroCount(), 4);
  // The slot must hold a reference into the document just read: X21 in the file has to become the
  // address of its first macro.
  EXPECT_EQ(doc.mouseState.slots[kSlotUp], macroAt(doc, 0));
  // Writing the document again after the read catches a value that the reader takes in but
  // changes, which the checks on single fields could miss.
  EXPECT_EQ(textBytes(doc), text);
  EXPECT_EQ(compiledBytes(doc), fromDump(kDefaultCompiled));
}

TEST(MenuFiles, WorkedExampleGivesTheKnownFilesAndReadsBackToTheSameBytes) {
  MenuData doc = defaultDocument();
  buildWorkedExample(doc);
  Bytes text = textBytes(doc);
  // The sizes are asserted before the contents, so a wrong length stops the test with a short
  // message instead of a dump of both files.
  ASSERT_EQ(text.size(), 268u);
  EXPECT_EQ(text, fromDump(kWorkedExampleText));
  Bytes compiled = compiledBytes(doc);
  ASSERT_EQ(compiled.size(), 140u);
  EXPECT_EQ(compiled, fromDump(kWorkedExampleCompiled));

  // From here on `doc` holds new records, and the pointers made while building the example are no
  // longer used. `compiled` was taken beforehand so that the last line can compare both documents.
  ASSERT_TRUE(parseInto(text, doc));
  PopupMenu* edit = menuAt(doc, 0);
  ASSERT_EQ(doc.menuCount(), 1);
  EXPECT_STREQ(edit->title, "Edit");
  // The width is not in the text file's menu record, which has only video, option count and
  // position; it is measured from the titles, here four characters for Edit, Copy and Quit alike.
  EXPECT_EQ(edit->width, 4);
  EXPECT_EQ(edit->xLoc, 30);
  EXPECT_EQ(edit->yLoc, 12);
  MenuOption* quit = edit->options[1].get();
  EXPECT_STREQ(quit->title, "Quit");
  // 255 marks an option without a mouse state of its own, 1 an option that has one. The text file
  // shows the same difference as U or R after the follow action.
  EXPECT_EQ(edit->options[0]->hasMouseState, 255);
  EXPECT_EQ(quit->hasMouseState, 1);
  EXPECT_EQ(quit->follow, macroAt(doc, 4));
  EXPECT_EQ(quit->mouseState.slots[kSlotLeft], edit);
  EXPECT_EQ(quit->mouseState.slots[kSlotMiddle], ActionRef::noChange());
  EXPECT_TRUE(quit->mouseState.slots[kSlotRight].isEmpty());
  EXPECT_EQ(quit->mouseState.slots[kSlotDown], ActionRef::noChange());
  EXPECT_EQ(macroAt(doc, 4)->keys[1], -132);
  EXPECT_EQ(textBytes(doc), text);
  EXPECT_EQ(compiledBytes(doc), compiled);
}

// Options with the longest titles, the largest sensitivities and every slot
// and follow action on a macro of three digits take more of the text file
// than most records do; a file of many of them outgrows the room first made
// for it and still comes out whole.
TEST(MenuFiles, AFileOfRecordsLargerThanMostComesOutWhole) {
  MenuData doc = defaultDocument();
  // Twenty-five characters and the NUL; the assertion below ties the literal to `kMaxTitle`, so a
  // changed limit stops the build instead of weakening the test.
  constexpr char kLongest[] = "Twenty-five characters...";
  static_assert(sizeof kLongest == kMaxTitle + 1);
  while (doc.macroCount() < 120) addMacro(doc, kLongest, {});
  // Taken after the loop, so it is macro 120 and a reference to it is written X2120, with three
  // digits.
  Macro* target = doc.macros.back().get();
  constexpr int kMenus = 40;
  for (int m = 0; m < kMenus; ++m) {
    PopupMenu* menu = addMenu(doc, kLongest);
    for (int i = 0; i < kMaxOptions; ++i) {
      char title[kMaxTitle + 1];
      // Zero-padding to 25 digits makes each option title as long as allowed and also unique, so a
      // lost or repeated record would show. The last one is 39 * 20 + 19 = 799.
      std::snprintf(title, sizeof title, "%025d", m * kMaxOptions + i);
      MenuOption* option = addOption(menu, title, {});
      option->follow = target;
      option->mouseState.xSensitivity = kMaxSensitivity;
      option->mouseState.ySensitivity = kMaxSensitivity;
      for (ActionRef& slot : option->mouseState.slots) slot = target;
    }
  }
  const std::string text = formatTextFile(doc);
  // A separate document receives the read, so `doc` and `target` stay alive and the references
  // compared below must point into `read`, not back to the source.
  MenuData read;
  ASSERT_TRUE(parseInto(text, read));
  ASSERT_EQ(read.menuCount(), kMenus);
  // The last option of the last menu is the one that a text cut short or shifted anywhere before
  // it would damage first of all; the comparison of the full text follows.
  const MenuOption& last = *read.menus.back()->options.back();
  EXPECT_STREQ(last.title, "0000000000000000000000799");
  EXPECT_EQ(last.mouseState.ySensitivity, kMaxSensitivity);
  EXPECT_EQ(last.follow, ActionRef(read.macros.back().get()));
  EXPECT_EQ(last.mouseState.slots[kSlotCount - 1], ActionRef(read.macros.back().get()));
  EXPECT_EQ(formatTextFile(read), text);
}

TEST(MenuFiles, EveryKeyCodeFromMinus256To127ComesBackUnchanged) {
  MenuData doc = defaultDocument();
  std::vector<KeyCode> codes;
  // These 384 codes include the bytes of the markers S, U, R and X and the codes below -128 that
  // take two bytes. 128 to 255 are left out because a text key byte above 0x7F is read as
  // negative: 0xB8 comes back as -72.
  for (int code = -256; code <= 127; ++code) codes.push_back(static_cast<KeyCode>(code));
  addMacro(doc, "All", codes);
  PopupMenu* menu = addMenu(doc, "M");
  addOption(menu, "O", codes);
  ASSERT_TRUE(parseInto(textBytes(doc), doc));
  Macro* all = macroAt(doc, 4);
  EXPECT_EQ(all->keys, codes);
  EXPECT_EQ(menuAt(doc, 0)->options[0]->keys, codes);
}

TEST(MenuFiles, KeyBytesInTheTextFile) {
  MenuData doc = defaultDocument();
  for (const auto& macro : doc.macros) macro->title[0] = 'x';
  // Codes from -128 to 127 other than -1 are written as their low byte: -72 becomes B8. The rest
  // take the escape FF and then the code plus 128 as a byte: -132 gives -4, so FC; -129 gives -1,
  // so FF; -256 gives -128, so 80; -1 gives 127, so 7F.
  addMacro(doc, "K", {-72, -132, 3, -128, -129, -256, 127, -1, 255, 'z'});
  Bytes bytes = textBytes(doc);
  std::string text(bytes.begin(), bytes.end());
  // -1 and 255 cannot be one byte 0xFF, the escape: both become the escaped -1.
  EXPECT_NE(text.find(" 10 \n\r S\xB8\xFF\xFC\x03\x80\xFF\xFF\xFF\x80\x7F\xFF\x7F\xFF\x7FzS"),
            std::string::npos);
  ASSERT_TRUE(parseInto(bytes, doc));
  Macro* k = macroAt(doc, 4);
  // The count in the file is 10 although the keys take 15 bytes, since it counts codes and not
  // bytes. A reader that took it as bytes would stop in the middle of the list.
  EXPECT_EQ(k->keys, (std::vector<KeyCode>{-72, -132, 3, -128, -129, -256, 127, -1, -1, 'z'}));
}

TEST(MenuFiles, TitlesAndKeysHoldingMarkersReadBackUnchanged) {
  MenuData doc = defaultDocument();
  // Keys equal to the markers can be told from them only by the key count, so the reader must take
  // exactly that many codes and not look for a closing S.
  const std::vector<KeyCode> markerKeys = {'\t', '\n', '\r', 'S', 'X', 'U', 'R', '^', ':', ' '};
  addMacro(doc, "a:b S:X U R ^", markerKeys);
  addMacro(doc, "", {});
  // The title itself begins with a colon. The first colon after the T opens the title and later
  // ones belong to it; the tab written after the title ends it.
  PopupMenu* menu = addMenu(doc, ": T :X1 S");
  addOption(menu, "::", markerKeys);
  addOption(menu, " U R X ", {});
  addMenu(doc, "Empty");
  ASSERT_TRUE(parseInto(textBytes(doc), doc));
  EXPECT_STREQ(macroAt(doc, 4)->title, "a:b S:X U R ^");
  EXPECT_EQ(macroAt(doc, 4)->keys, markerKeys);
  EXPECT_STREQ(macroAt(doc, 5)->title, "");
  EXPECT_TRUE(macroAt(doc, 5)->keys.empty());
  EXPECT_STREQ(menuAt(doc, 0)->title, ": T :X1 S");
  EXPECT_STREQ(menuAt(doc, 0)->options[0]->title, "::");
  EXPECT_STREQ(menuAt(doc, 0)->options[1]->title, " U R X ");
  EXPECT_EQ(menuAt(doc, 0)->options[1]->keys.size(), 0u);
  // The menu's own title, ': T :X1 S', has nine characters and is longer than the option titles,
  // of which the longest has seven.
  EXPECT_EQ(menuAt(doc, 0)->width, 9);
  EXPECT_STREQ(menuAt(doc, 1)->title, "Empty");
  EXPECT_EQ(menuAt(doc, 1)->optionCount(), 0);
  EXPECT_TRUE(menuAt(doc, 1)->options.empty());
  // With no options to measure, the width comes from the title alone.
  EXPECT_EQ(menuAt(doc, 1)->width, 5);
}

TEST(MenuFiles, WithoutKeysAMacroKeepsItsMarkersAndAnOptionHasNone) {
  MenuData doc = defaultDocument();
  addMacro(doc, "None", {});
  addOption(addMenu(doc, "M"), "O", {});
  // The pointer and the size come from two separate calls. That works because the same document
  // gives the same bytes, and the first temporary lives until the string has been built.
  std::string text(reinterpret_cast<const char*>(textBytes(doc).data()), textBytes(doc).size());
  EXPECT_NE(text.find("\n\r T :None\t 0 \n\r SS"), std::string::npos);
  // An option without keys has an empty line where the keys would stand, then one U for no follow
  // action and one for no mouse state of its own.
  EXPECT_NE(text.find("\n\r T :O\t 0 \n\r\n\r U\n\r U"), std::string::npos);
}

// A header and the four reserved macros, to which a test adds its own records.
std::string handWritten(int menus, int macros, const std::string& slots,
                        const std::string& records) {
  // The fixed start is seven characters long, so the menu count begins at offset 7 and, when it
  // has one digit, the macro count at offset 9. The refusal tests rely on both offsets.
  std::string text = " 5 10  " + std::to_string(menus) + " " + std::to_string(macros) + " " + slots;
  return text + records;
}

// One key, the letter a, stands between the opening and the closing S, so the count of 1 is met.
std::string macroRecord(const std::string& title) {
  return "\n\r T :" + title + "\t 1 \n\r SaS";
}

TEST(MenuFiles, ReferencesResolveByPositionIncludingForwardOnes) {
  MenuData doc = defaultDocument();
  std::string macros;
  // Ten macros are needed for a number of two digits: in X210 the first digit is the kind and the
  // rest, 10, is the number.
  for (int i = 1; i <= 10; ++i) macros += macroRecord("M" + std::to_string(i));
  // First's option names menu 3 before that record has been read, and the global slots name
  // records that all come later. References can thus be turned into pointers only once the menus
  // and macros are in place.
  std::string menus =
      "\n\r T :First\t 7 1 30 12 \n\r T :Go\t 0 \n\r\n\r X13 \n\r U"
      "\n\r T :Second\t 7 0 30 12 \n\r T :Third\t 7 1 30 12 "
      "\n\r T :Back\t 0 \n\r\n\r X21 \n\r R 0 0  X210  X01  X13  X210  X01  X01  X01 ";
  ASSERT_TRUE(
      parseInto(handWritten(3, 10, " X210  X13  X00  X21  X22  X23  X24 ", macros + menus), doc));
  MouseState& global = doc.mouseState;
  EXPECT_STREQ(global.slots[kSlotLeft].macro()->title, "M10");
  EXPECT_STREQ(global.slots[kSlotMiddle].menu()->title, "Third");
  EXPECT_STREQ(menuAt(doc, 0)->options[0]->follow.menu()->title, "Third");
  MenuOption* back = menuAt(doc, 2)->options[0].get();
  // X21 after Back is its follow action and resolves to the first macro in the file, M1, because
  // numbers start at 1.
  EXPECT_STREQ(back->follow.macro()->title, "M1");
  EXPECT_STREQ(back->mouseState.slots[kSlotLeft].macro()->title, "M10");
  EXPECT_EQ(back->mouseState.slots[kSlotMiddle], ActionRef::noChange());
  EXPECT_STREQ(back->mouseState.slots[kSlotRight].menu()->title, "Third");
  EXPECT_STREQ(back->mouseState.slots[kSlotUp].macro()->title, "M10");
}

TEST(MenuFiles, ResolveRefCases) {
  MenuData doc = defaultDocument();
  // The two cuts meet at offset 47, so the seven global references and the four macros follow one
  // another without a gap. The result has one menu and four macros, which sets the bounds used in
  // the table.
  ASSERT_TRUE(parseInto(handWritten(1, 4, kDefaultText.substr(12, 35),
                                    kDefaultText.substr(47) + "\n\r T :Menu\t 7 0 30 12 "),
                        doc));
  // Kind 0 gives NO CHANGE for the number 1 and EMPTY otherwise. For the kinds 1 and 2, -1 is NO
  // CHANGE, 0 and numbers past the last record are EMPTY, and -5 gives the first record. A kind
  // outside these is EMPTY whatever its number.
  struct Case {
    char kind;
    long number;
    ActionRef expected;
  } cases[] = {
      {'0', 0, ActionRef{}},
      {'0', 1, ActionRef::noChange()},
      {'0', 7, ActionRef{}},
      {'1', -1, ActionRef::noChange()},
      {'2', -1, ActionRef::noChange()},
      {'1', 0, ActionRef{}},
      {'1', 1, menuAt(doc, 0)},
      {'1', 2, ActionRef{}},
      {'1', -5, menuAt(doc, 0)},
      {'2', 4, macroAt(doc, 3)},
      {'2', 5, ActionRef{}},
      {'2', 100000, ActionRef{}},
      {'3', 1, ActionRef{}},
      {'X', 2, ActionRef{}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(resolveRef(doc, c.kind, c.number), c.expected) << c.kind << c.number;
}

TEST(MenuFiles, ReaderAcceptsMoreThanTheWriterWrites) {
  MenuData doc = defaultDocument();
  // Any white space between numbers, no T before the colon, carets for U, no S
  // after keys, an unknown kind and a menu in a move slot (both EMPTY).
  std::string text =
      "\t5\n10\r\n1 4 X11X02X9 5 X13 X22 X23 X24"
      ":Up\t1 S\xB8:Down\t1 S\xB0:Left\t1 S\xB5:Right\t 1 S\xB3"
      ":Menu\t7 2 1 2:A\t0^^:B\t1S\x41 X24 R 3 4 X01 X01 X01 X11 X01 X01 X01";
  // In order, the global slots read: X11 is menu 1, X02 is EMPTY since kind 0 knows only the
  // number 1, 'X9 5' has an unknown kind and a blank before its number, X13 is a menu in the first
  // move slot, and X22 is macro 2.
  ASSERT_TRUE(parseInto(text, doc));
  MouseState& global = doc.mouseState;
  EXPECT_EQ(global.slots[kSlotLeft], menuAt(doc, 0));
  EXPECT_TRUE(global.slots[kSlotMiddle].isEmpty());
  EXPECT_TRUE(global.slots[kSlotRight].isEmpty());
  EXPECT_TRUE(global.slots[kSlotUp].isEmpty());
  EXPECT_EQ(global.slots[kSlotDown], macroAt(doc, 1));
  // A has no keys, and its two carets stand for no follow action and no mouse state.
  MenuOption* a = menuAt(doc, 0)->options[0].get();
  EXPECT_TRUE(a->follow.isEmpty());
  EXPECT_EQ(a->hasMouseState, 255);
  MenuOption* b = menuAt(doc, 0)->options[1].get();
  // The byte 0x41 is the one key. With no S behind it, the search for the next marker must go on
  // from the byte right after the counted keys to find X24.
  EXPECT_EQ(b->keys[0], 'A');
  EXPECT_EQ(b->follow, macroAt(doc, 3));
  EXPECT_EQ(b->hasMouseState, 1);
  EXPECT_EQ(b->mouseState.xSensitivity, 3);
  EXPECT_TRUE(b->mouseState.slots[kSlotUp].isEmpty());
  EXPECT_EQ(b->mouseState.slots[kSlotLeft], ActionRef::noChange());
}

// A NUL byte is skipped like any other: it ends no search for a title's colon
// or for a marker.
TEST(MenuFiles, NulBytesAreSkippedLikeAnyOther) {
  MenuData doc = defaultDocument();
  std::string text = kDefaultText;
  // This NUL falls between the line end and the T of the second macro, where the reader is looking
  // for the colon; the next one falls before the S that opens the third macro's keys.
  text.insert(text.find(" T :Down"), 1, '\0');
  text.insert(text.find(" S\xB5"), 1, '\0');
  ASSERT_TRUE(parseInto(text, doc));
  EXPECT_STREQ(macroAt(doc, 1)->title, "Down");
  ASSERT_EQ(macroAt(doc, 2)->keys.size(), 1u);
  // The byte B5 is 181, and 181 - 256 = -75.
  EXPECT_EQ(macroAt(doc, 2)->keys[0], -75);
}

// A file the reader refuses, the byte it names and why.
struct Refusal {
  // Appears only in the failure message, to tell the cases apart.
  const char* what;
  std::string text;
  std::size_t offset;
  std::string problem;
};

// Where `token` first starts in `text`.
std::size_t offsetOf(const std::string& text, const std::string& token) {
  std::size_t at = text.find(token);
  EXPECT_NE(at, std::string::npos) << token;
  return at;
}

TEST(MenuFiles, DamagedFilesAreRefusedAtTheByteOfTheDamage) {
  std::string defaults = kDefaultText;
  std::string slots = defaults.substr(12, 35);
  std::string macros = defaults.substr(47);
  // The default macros without the fourth, Right, so that a case can append its own damaged record
  // as macro 4.
  std::string threeMacros = macros.substr(0, macros.find("\n\r T :Right"));
  std::string option = "\n\r T :O\t 0 \n\r\n\r U\n\r U";
  std::string options21;
  for (int i = 0; i < 21; ++i) options21 += option;
  auto withMenu = [&](const std::string& records) {
    return handWritten(1, 4, slots, macros + records);
  };
  // For a file that ends too soon the expected offset is its length, one past the last byte.
  auto end = [](const std::string& text) { return text.size(); };

  std::vector<Refusal> cases;
  auto add = [&](const char* what, const std::string& text, std::size_t offset,
                 const std::string& problem) {
    cases.push_back({what, text, offset, problem});
  };
  std::string text;

  // The header.
  add("empty file", "", 0, "the file ends before xSensitivity of the header");
  add("a global sensitivity below 0", " -1 10  0 4 " + slots + macros, 1,
      "xSensitivity of the header is -1; it must be 1 to 32767");
  // The sign or first digit of the number is the byte named, here offset 3, and not the end of the
  // number.
  add("a global sensitivity beyond 16 bits", " 5 40000  0 4 " + slots + macros, 3,
      "ySensitivity of the header is 40000; it must be 1 to 32767");
  text = " 5 x";
  add("a letter for a number", text, 3, "ySensitivity of the header is not a number");
  text = " 5 10 -";
  add("a sign alone", text, end(text), "the file ends inside menuCount of the header");
  // The counts go into the header text as they are, so `handWritten` can build impossible ones as
  // well.
  text = handWritten(-1, 4, slots, macros);
  add("a negative count", text, 7, "menuCount of the header is -1; it must be 0 to 32767");
  text = handWritten(0, 70000, slots, macros);
  add("a count beyond 16 bits", text, 9,
      "macroCount of the header is 70000; it must be 1 to 32767");
  text = " 5 10  0 000099999999999999 " + slots + macros;
  // The message shows the first 11 characters of the number and then dots. The leading zeros count
  // among them, which leaves seven of the nines.
  add("a number too long to show", text, 9,
      "macroCount of the header is 00009999999...; it must be 1 to 32767");
  add("no menus and no macros", " 5 10  0 0 " + slots, 9,
      "macroCount of the header is 0; it must be 1 to 32767");
  add("menus without macros", handWritten(1, 0, slots, "\n\r T :M\t 7 0 30 12 "), 9,
      "macroCount of the header is 0; it must be 1 to 32767");
  text = defaults + std::string(kMaxTextFileSize, ' ');
  // The default file and a full limit of blanks together pass the limit; the byte named is the
  // first one beyond it, at offset 1048576.
  add("a file over the size the editor reads", text, kMaxTextFileSize,
      "the file is longer than 1048576 bytes, the most the editor reads");

  // The global mouse state.
  text = " 5 10  0 4 ";
  add("header only", text, end(text), "the file ends before Lt_Btn of the global mouse state");
  text = handWritten(0, 4, " X00  X00  X00  X21  X22  X23 ", macros);
  // The seventh reference is sought by its X. The macros that follow contain none, so the search
  // runs through them to the end of the file, and that is where the refusal points.
  add("a slot missing", text, end(text),
      "the file ends before Rt_Active of the global mouse state");
  text = handWritten(0, 4, " X00  X1Q  X00  X21  X22  X23  X24 ", macros);
  // After the kind 1 the reader expects a number, so the Q is named and not the X that begins the
  // reference.
  add("a reference without its number", text, offsetOf(text, "Q"),
      "Mid_Btn of the global mouse state has no number");
  text = " 5 10  0 4  X00  X";
  add("the file ends after an X", text, end(text),
      "the file ends inside Mid_Btn of the global mouse state");

  // Macros.
  text = " 5 10  0 4 " + slots;
  add("no colon after the header", text, end(text), "the file ends before the title of macro 1");
  text = handWritten(0, 5, slots, macros);
  add("more records than the file holds", text, end(text),
      "the file ends before the title of macro 5");
  text =
      handWritten(0, 4, slots, threeMacros + "\n\r T :" + std::string(26, 'a') + "\t 1 \n\r SaS");
  // The letters begin where the token is found; 25 of them are allowed, and the offset names the
  // twenty-sixth.
  add("a title over 25 characters", text, offsetOf(text, std::string(26, 'a')) + 25,
      "the title of macro 4 is longer than 25 characters");
  text = handWritten(0, 4, slots, "\n\r T :Up\t x \n\r S\xB8S" + macros.substr(18));
  add("a key count that is no number", text, offsetOf(text, "x \n\r"),
      "keyCount of macro 1 is not a number");
  text = handWritten(0, 4, slots, "\n\r T :Up\t 99 \n\r S\xB8S" + macros.substr(18));
  // Fewer than 99 bytes are left after this count, so it can't be met. The refusal points at the
  // count itself, not at the end of the file, and comes before keys are taken.
  add("a key count beyond the file", text, offsetOf(text, "99"),
      "keyCount of macro 1 is 99, beyond the end of the file");
  text =
      handWritten(0, 5, slots, macros + "\n\r T :Big\t 3000 \n\r S" + std::string(3000, 'a') + "S");
  // The 3000 keys are really there, so the file is long enough and the limit of 2048 is what
  // refuses it.
  add("a key count over the limit", text, offsetOf(text, "3000"),
      "keyCount of macro 5 is 3000; it must be 0 to 2048");
  text = handWritten(0, 4, slots, "\n\r T :Up\t -1 \n\r S\xB8S" + macros.substr(18));
  add("a negative key count", text, offsetOf(text, "-1"),
      "keyCount of macro 1 is -1; it must be 0 to 2048");
  text = handWritten(0, 4, slots, threeMacros + "\n\r T :Right\t 1 \n\r ");
  add("no S before the keys", text, end(text), "the file ends before the keys of macro 4");
  text = defaults.substr(0, defaults.size() - 2);
  // The two bytes dropped are the closing S and the single key of the last macro. Without the S
  // alone the file could still be read, as the closing S is optional.
  add("the file ends inside the keys", text, end(text), "the file ends inside the keys of macro 4");
  text = handWritten(0, 4, slots, macros.substr(0, macros.size() - 2) + "\xFF");
  // The escape byte needs a second byte to give a code, so the key it starts is incomplete.
  add("the file ends after an escape", text, end(text), "the file ends inside the keys of macro 4");

  // Menus and their options.
  text = withMenu("\n\r T :M\t 256 0 30 12 ");
  add("a video attribute over 255", text, offsetOf(text, "256"),
      "video of menu 1 is 256; it must be 0 to 255");
  text = withMenu("\n\r T :M\t 7 21 30 12 " + options21);
  // Records for the 21 options are present, which leaves the limit of 20 as the reason for the
  // refusal.
  add("21 options", text, offsetOf(text, "21 30"),
      "optionCount of menu 1 is 21; it must be 0 to 20");
  text = withMenu("\n\r T :M\t 7 0 80 12 ");
  add("a menu right of the screen", text, offsetOf(text, "80"),
      "xLoc of menu 1 is 80, off the screen (0 to 79)");
  text = withMenu("\n\r T :M\t 7 0 30 25 ");
  add("a menu below the screen", text, offsetOf(text, "25"),
      "yLoc of menu 1 is 25, off the screen (0 to 24)");
  text = withMenu("\n\r T :M\t 7 0 30 ");
  add("a number missing", text, end(text), "the file ends before yLoc of menu 1");
  text = withMenu("\n\r T :M\t 7 2 30 12 " + option);
  add("an option missing", text, end(text), "the file ends before the title of option 2 of menu 1");
  text = withMenu("\n\r T :M\t 7 5 30 12 " + option);
  // The count of 5 is within the limit, so it is accepted at first; the refusal comes when the
  // second record is not found.
  add("more options than the file holds", text, end(text),
      "the file ends before the title of option 2 of menu 1");
  text = withMenu("\n\r T :M\t 7 1 30 12 \n\r T :O\t 0 ");
  add("the file ends before a follow action", text, end(text),
      "the file ends before the follow action of option 1 of menu 1");
  text = withMenu("\n\r T :M\t 7 1 30 12 \n\r T :O\t 0 \n\r\n\r X");
  add("the file ends inside a follow action", text, end(text),
      "the file ends inside the follow action of option 1 of menu 1");
  text = withMenu("\n\r T :M\t 7 1 30 12 \n\r T :O\t 0 \n\r\n\r X2\n\r U");
  // The reader passes over the white space after X2 in search of the number and stops at the U,
  // five bytes after the X: X, 2, line feed, carriage return, blank, U.
  add("a follow action without its number", text, offsetOf(text, "X2\n\r U") + 5,
      "the follow action of option 1 of menu 1 has no number");
  text = withMenu("\n\r T :M\t 7 1 30 12 \n\r T :O\t 0 \n\r\n\r U\n\r ");
  add("the file ends before an own mouse state", text, end(text),
      "the file ends before the mouse state of option 1 of menu 1");
  text = withMenu("\n\r T :M\t 7 2 30 12 " + option + "\n\r T :P\t 0 \n\r\n\r U\n\r R -1 4 ");
  // An option's own sensitivity may be 0, unlike the global one, whose message gives 1 as the
  // lowest value.
  add("an own sensitivity below 0", text, offsetOf(text, "-1"),
      "xSensitivity of option 2 of menu 1 is -1; it must be 0 to 32767");
  text = withMenu("\n\r T :M\t 7 1 30 12 \n\r T :O\t 0 \n\r\n\r U\n\r R 1 1  X00  X00 ");
  add("an own slot missing", text, end(text), "the file ends before Rt_Btn of option 1 of menu 1");

  // EXPECT lets the loop go on after a mismatch, so one run reports each wrong case.
  for (const Refusal& refusal : cases) {
    TextFileProblem problem = refusalOf(refusal.text, refusal.text.size());
    EXPECT_EQ(problem.offset, refusal.offset) << refusal.what;
    EXPECT_EQ(problem.text, refusal.problem) << refusal.what;
  }
}

// A cut anywhere before the last number of the worked example is refused at
// the byte where the file ends, with the record the cut fell in.
TEST(MenuFiles, AFileCutShortIsRefusedWhereItEnds) {
  Bytes whole = fromDump(kWorkedExampleText);
  // Lengths chosen so that the cut falls in different kinds of record. At 10 the header is
  // complete to the last digit of its macro count, so the first thing missing is a slot.
  const std::pair<std::size_t, const char*> named[] = {
      {10, "the file ends before Lt_Btn of the global mouse state"},
      {0x3E, "the file ends inside the keys of macro 1"},
      {0x91, "the file ends inside the keys of macro 5"},
      {0x98, "the file ends before the title of menu 1"},
      {0xBB, "the file ends inside the keys of option 1 of menu 1"},
      {0xE2, "the file ends before the mouse state of option 2 of menu 1"},
      {0x102, "the file ends before Lt_Active of option 2 of menu 1"},
  };
  std::string wholeText(whole.begin(), whole.end());
  // The lengths run from 0 to 266 of 268. At 267 just the blank after the last number is gone, and
  // such a file holds everything the reader needs.
  for (std::size_t length = 0; length + 1 < whole.size(); ++length) {
    TextFileProblem problem = refusalOf(wholeText, length);
    EXPECT_EQ(problem.offset, length);
    // `rfind` with position 0 can match only at the start, so this tests the beginning of the
    // message.
    EXPECT_EQ(problem.text.rfind("the file ends ", 0), 0u) << length << ": " << problem.text;
  }
  for (const auto& [length, text] : named) EXPECT_EQ(refusalOf(wholeText, length).text, text);
}

TEST(MenuFiles, GlobalZeroSensitivityAndNoChangeAreKept) {
  MenuData doc = defaultDocument();
  // The new start has 16 characters, as many as it replaces: 11 of header and 5 of the first slot.
  // The rest of the default text follows unchanged, so the file written back can be compared
  // whole.
  std::string text = " 0 10  0 4  X01 " + kDefaultText.substr(16);
  ASSERT_TRUE(parseInto(text, doc));
  EXPECT_EQ(doc.mouseState.xSensitivity, 0);
  EXPECT_EQ(doc.mouseState.slots[kSlotLeft], ActionRef::noChange());
  EXPECT_EQ(textBytes(doc), asBytes(text));
  // The driver's header knows no NO CHANGE: the slot does nothing.
  Bytes compiled = compiledBytes(doc);
  // The header's first word, low byte first, belongs to the left button's slot. The shift binds
  // tighter than the OR, so no parentheses are needed.
  EXPECT_EQ(compiled[0] | compiled[1] << 8, kCompiledEmpty);
}

// What the reader takes otherwise than the file has it (a reference it reads
// as EMPTY), or keeps although no save writes it (a global sensitivity of 0),
// is noted at the byte of the reference or number.  The writer's own forms
// and the forms of EMPTY that the reader defines give no note.
TEST(MenuFiles, WhatAReadDropsOrCannotSaveIsNotedAtItsByte) {
  std::string slots = " X00  X00  X00  X21  X22  X23  X24 ";
  std::string macros = kDefaultText.substr(kDefaultText.find("\n\r T :Up"));
  auto withSlots = [&](const std::string& global) { return handWritten(0, 4, global, macros); };
  // A menu M with the one option O, whose follow action and own state follow.
  auto withOption = [&](const std::string& follow, const std::string& own) {
    // One menu, four macros and quiet global slots: a note can come only from the follow action or
    // the own state handed in.
    return handWritten(
        1, 4, slots,
        macros + "\n\r T :M\t 7 1 30 12 \n\r T :O\t 0 \n\r\n\r " + follow + "\n\r " + own);
  };
  struct Noted {
    const char* what;
    std::string text;
    std::string at;  // where the note's byte is: the first place of this in the text
    std::string note;
  };
  // For the two sensitivity cases the token '0' is found at offset 1 and at offset 3, the first
  // zero in each text being the number itself. The own states with 'R 0 0' add no note, since zero
  // is allowed there.
  const Noted cases[] = {
      {"a global slot naming macro 9 of 4", withSlots(" X00  X29  X00  X21  X22  X23  X24 "), "X29",
       "Mid_Btn of the global mouse state names macro 9; the file has 4 macros"},
      {"a move slot naming a menu",
       handWritten(1, 4, " X00  X00  X00  X11  X22  X23  X24 ", macros + "\n\r T :M\t 7 0 30 12 "),
       "X11", "Up_Active of the global mouse state names menu 1; a move slot holds only macros"},
      {"a kind that is no kind", withSlots(" X31  X00  X00  X21  X22  X23  X24 "), "X31",
       "Lt_Btn of the global mouse state has the kind 3, not 0, 1 (a menu) or 2 (a macro)"},
      {"a kind that is a control byte", withSlots(" X00  X00  X\a2  X21  X22  X23  X24 "), "X\a",
       "Rt_Btn of the global mouse state has the kind 0x07, not 0, 1 (a menu) or 2 (a macro)"},
      {"a follow action past the menus", withOption("X12", "U"), "X12",
       "the follow action of option 1 of menu 1 names menu 2; the file has 1 menu"},
      {"a follow action of NO CHANGE", withOption("X01", "U"), "X01",
       "the follow action of option 1 of menu 1 is NO CHANGE, which only a slot of a mouse state "
       "holds"},
      {"an own move slot naming a menu",
       withOption("U", "R 0 0  X01  X01  X01  X01  X11  X01  X01 "), "X11",
       "Dn_Active of option 1 of menu 1 names menu 1; a move slot holds only macros"},
      {"a global X sensitivity of 0", " 0 10  0 4 " + slots + macros, "0",
       "xSensitivity of the header is 0; it must be 1 to 32767"},
      {"a global Y sensitivity of 0", " 5 0  0 4 " + slots + macros, "0",
       "ySensitivity of the header is 0; it must be 1 to 32767"},
  };
  for (const Noted& c : cases) {
    TextFileNotes notes = notesOf(c.text);
    ASSERT_EQ(notes.size(), 1u) << c.what;
    EXPECT_EQ(notes[0].offset, offsetOf(c.text, c.at)) << c.what;
    EXPECT_EQ(notes[0].text, c.note) << c.what;
  }
  // What was noted reads as EMPTY; a global sensitivity of 0 is kept.
  MenuData doc;
  ASSERT_TRUE(parseInto(withSlots(" X00  X29  X00  X21  X22  X23  X24 "), doc));
  EXPECT_TRUE(doc.mouseState.slots[kSlotMiddle].isEmpty());
  ASSERT_TRUE(parseInto(" 0 10  0 4 " + slots + macros, doc));
  EXPECT_EQ(doc.mouseState.xSensitivity, 0);

  Bytes worked = fromDump(kWorkedExampleText);
  const std::string quiet[] = {
      kDefaultText,
      std::string(worked.begin(), worked.end()),
      withSlots(" X01  X07  X10  X2-5  X22  X23  X24 "),  // NO CHANGE, then EMPTY, EMPTY, macro 1
      withOption("U", "R 0 0  X01  X00  X1-1  X21  X01  X01  X01 "),
  };
  for (const std::string& text : quiet) {
    TextFileNotes notes = notesOf(text);
    // The message is evaluated only when the check fails. Then there is at least one note, so
    // `front()` isn't called on an empty list.
    EXPECT_TRUE(notes.empty()) << text << "\n" << notes.front().text;
  }
}

TEST(MenuFiles, SavesRenumberAfterAnErase) {
  MenuData doc = defaultDocument();
  PopupMenu* first = addMenu(doc, "A");
  PopupMenu* second = addMenu(doc, "B");
  PopupMenu* third = addMenu(doc, "C");
  addOption(first, "to C", {})->follow = third;
  doc.mouseState.slots[kSlotLeft] = third;
  Bytes before = compiledBytes(doc);
  // Slots and follow actions point at the menu itself, so they must be cleared while it still
  // exists; after the unlink they would point at released memory.
  clearReferencesTo(doc, second);
  unlinkMenu(doc, second);  // the owner returned releases it at once
  std::string text = formatTextFile(doc);
  // C was menu 3 and is now menu 2 of 2, so the global slot that held X13 is written X12. The
  // option's follow action is checked next for the same change.
  EXPECT_EQ(text.substr(0, 17), " 5 10  2 4  X12  ");
  EXPECT_NE(text.find("\n\r X12 "), std::string::npos);
  Bytes after = compiledBytes(doc);
  // The left slot holds the offset of C's block in the file, which must match the start of a block
  // that the image reader finds.
  int thirdOffset = after[0] | after[1] << 8;
  CompiledImage image = readCompiledImage(after.data(), after.size());
  const CompiledBlock* menu = blockAt(image, thirdOffset);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->kind, CompiledBlockKind::Menu);
  EXPECT_EQ(boxLineText(*menu, 1), "C");
  EXPECT_EQ(menu->number, 2);
  EXPECT_LT(thirdOffset, before[0] | before[1] << 8) << "the later block moved up";
  numberAndMeasure(doc);
  EXPECT_EQ(third->number, 2) << "a save numbers the records by position";
}

TEST(MenuFiles, MouseStateOnceSavedStaysSaved) {
  MenuData doc = defaultDocument();
  MenuOption* option = addOption(addMenu(doc, "M"), "O", {});
  EXPECT_EQ(compiledBytes(doc).size(), 18u + 4 * 1 + 24 + 1 * 7 + 7 + 16);
  // A sensitivity other than 0 makes the state differ from that of a new option, and
  // `numberAndMeasure` then sets the flag to 1.
  option->mouseState.xSensitivity = 3;
  numberAndMeasure(doc);
  EXPECT_EQ(option->hasMouseState, 1);
  // The state is back to its starting values, but the flag isn't taken back: the state is still
  // written in both formats, in the text as R with zeros and X01 in the slots.
  option->mouseState.xSensitivity = 0;
  Bytes compiled = compiledBytes(doc);
  EXPECT_EQ(option->hasMouseState, 1);
  CompiledImage image = readCompiledImage(compiled.data(), compiled.size());
  ASSERT_EQ(image.blocks.at(1).words.size(), 1u);
  int at = image.blocks[1].words[0].value;  // the menu's one option
  // The option's head is 7 bytes long and has the offset of its state at bytes 3 and 4. With no
  // keys and no follow action, the state block comes directly after the head.
  EXPECT_EQ(compiled[at + 3] | compiled[at + 4] << 8, at + 7) << "state offset";
  EXPECT_EQ(compiled[at + 7], kTagMouseState);
  std::string text = formatTextFile(doc);
  EXPECT_NE(text.find(" R 0 0  X01  X01  X01  X01  X01  X01  X01 "), std::string::npos);
}

TEST(MenuFiles, CompiledKeyBlocksLeaveOutCodesWithoutAKeyImage) {
  MenuData doc = defaultDocument();
  for (const auto& macro : doc.macros) macro->keys.clear();
  addMacro(doc, "K", {'a', 0, 255, 128, -1, -14, -15, -26, -74, -132, -133, -256, 127, 1});
  Bytes compiled = compiledBytes(doc);
  // Of the 14 codes five remain. 'a', 127 and 1 are one byte; -15 and -132 are a zero byte
  // followed by 15 and 132. The other nine, among them 0, 128, 255 and -14, leave no trace.
  Bytes expected = {0x08, 'a', 0x00, 15, 0x00, 132, 127, 1, 0xFF};
  ASSERT_GE(compiled.size(), expected.size());
  // K is the last record, so its key block ends the file. The size check before this keeps the
  // iterator from going before the beginning.
  EXPECT_EQ(Bytes(compiled.end() - expected.size(), compiled.end()), expected);
  EXPECT_EQ(static_cast<long>(compiled.size()), compiledFileSize(doc));
}

TEST(MenuFiles, APartOverTheLimitIsRefusedAndNothingOfItWritten) {
  MenuData doc = defaultDocument();
  PopupMenu* menu = addMenu(doc, "Big");
  std::vector<KeyCode> keys(2000, -59);
  addOption(menu, "One", keys);
  addOption(menu, "Two", {'a', 'b', 'c'});
  // A key is taken while 4000 bytes or fewer are in the part: 60 + 1970 * 2 = 4000 still admits
  // one more, which makes 4002, and the next is refused. The option Two is thus not reached.
  CompiledImageBytes image = compiledImageBytes(doc);
  // 60 bytes of menu block and option head, then 1971 keys of 2 bytes pass 4000:
  // the rest of the part is refused and only the header had been written.
  EXPECT_EQ(image.written, CompiledWrite::PartTooLarge);
  EXPECT_EQ(image.bytes.size(), static_cast<std::size_t>(kCompiledHeaderSize));
}

// A piece is taken whole while the part holds the limit or less before it, so
// a part whose key block's end byte starts at the limit is written whole, one
// byte more, and the end byte is refused.
TEST(MenuFiles, APartIsWrittenWholeWhenItsLastByteStartsAtTheLimit) {
  for (int over : {0, 1}) {
    MenuData doc = defaultDocument();
    PopupMenu* menu = addMenu(doc, "Big");
    MenuOption* option = addOption(menu, "One", {});
    int withoutKeys = menuBlockSize(*menu) + optionBlockSizes(*option).total();
    // With `over` 0 the part is one byte larger than the limit, so its last byte has exactly the
    // limit before it; with `over` 1 it has one byte more before it.
    std::vector<KeyCode> keys(static_cast<std::size_t>(kCompiledPartLimit + 1 - withoutKeys + over),
                              'a');
    keys.push_back(-59);  // two bytes, as a piece of its own
    // Two single-byte keys go so that the two-byte one just added leaves the total as calculated.
    keys.erase(keys.begin(), keys.begin() + 2);
    option->keys = keys;
    ASSERT_EQ(menuBlockSize(*menu) + optionBlockSizes(*option).total(),
              kCompiledPartLimit + 1 + over);
    CompiledImageBytes image = compiledImageBytes(doc);
    if (over) {
      EXPECT_EQ(image.written, CompiledWrite::PartTooLarge);
    } else {
      EXPECT_EQ(image.written, CompiledWrite::Written);
      EXPECT_EQ(static_cast<long>(image.bytes.size()), compiledFileSize(doc));
      // The document's only menu, right after the header.
      EXPECT_EQ(image.bytes[kCompiledHeaderSize + kCompiledPartLimit], kKeysEnd);
    }
  }
}

TEST(MenuBoxLine, LinesOfABox) {
  // A line is the width plus four characters: a border and a blank or rule on either side. Width 4
  // gives 8. Wrapping the text in std::string compares the characters and not addresses.
  EXPECT_EQ(std::string(formatBoxLine(4, nullptr, BoxLineKind::TopBorder).text),
            "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xBB");
  EXPECT_EQ(std::string(formatBoxLine(4, "Edit", BoxLineKind::Text).text), "\xBA Edit \xBA");
  EXPECT_EQ(std::string(formatBoxLine(4, nullptr, BoxLineKind::Separator).text),
            "\xC7\xC4\xC4\xC4\xC4\xC4\xC4\xB6");
  EXPECT_EQ(std::string(formatBoxLine(4, nullptr, BoxLineKind::BottomBorder).text),
            "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xBC");
  // Three spare columns split into one on the left and two on the right, beside the fixed blank on
  // each side.
  EXPECT_EQ(std::string(formatBoxLine(5, "ab", BoxLineKind::Text).text), "\xBA  ab   \xBA")
      << "extra blank right";
  EXPECT_EQ(std::string(formatBoxLine(6, "ab", BoxLineKind::Text).text), "\xBA   ab   \xBA");
  // With no width left, the two fixed blanks remain between the borders.
  EXPECT_EQ(std::string(formatBoxLine(0, "", BoxLineKind::Text).text), "\xBA  \xBA");
  EXPECT_EQ(
      std::string(formatBoxLine(25, std::string(25, 'x').c_str(), BoxLineKind::Text).text).size(),
      29u);
}

}  // namespace
