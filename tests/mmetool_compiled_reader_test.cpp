// The compiled file reader behind `mmetool dump` and `check`: the known files
// and every file the editor's writer produces decode without a problem, and
// hand-broken files give their problems at the right offsets.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "files/compiled_file.h"
#include "files/compiled_reader.h"
#include "files/text_file.h"
#include "files_known_files.h"
#include "model/document.h"
#include "support/compiled_bytes.h"

namespace {

using Kind = CompiledBlockKind;

// Passes the length along with the pointer because a compiled file is raw bytes, where zero is
// ordinary data: the header of the default file begins with six of them.
CompiledImage decode(const Bytes& bytes) {
  return readCompiledImage(bytes.data(), bytes.size());
}

// The part of a decoded block that fixes the file's layout: what it is and which bytes it covers.
// The contents are left out, so a test can check the whole layout in one comparison and then look
// into single blocks.
struct BlockShape {
  Kind kind;
  long offset, size;
  // EXPECT_EQ on two vectors of shapes compares them element by element and needs this operator.
  bool operator==(const BlockShape&) const = default;
};

// Keeps the order of image.blocks, so a comparison also fails when the right blocks come out in
// the wrong order.
std::vector<BlockShape> shapes(const CompiledImage& image) {
  std::vector<BlockShape> out;
  for (const CompiledBlock& block : image.blocks)
    out.push_back({block.kind, block.offset, block.size});
  return out;
}

// Writes one "offset: text" line per problem, in the order the reader lists them. An image without
// problems gives the empty string, which the tests for good files expect. Each line ends in a
// newline, the last one too, and the expected texts in kDamages must do the same.
std::string problemsText(const CompiledImage& image) {
  std::string text;
  for (const CompiledProblem& problem : image.problems)
    text += std::to_string(problem.offset) + ": " + problem.text + "\n";
  return text;
}

// Drops everything about the words but their values, so a test can compare a block's words with a
// plain list of numbers.
std::vector<std::uint16_t> values(const std::vector<CompiledWord>& words) {
  std::vector<std::uint16_t> out;
  for (const CompiledWord& word : words) out.push_back(word.value);
  return out;
}

TEST(CompiledReader, DefaultDocumentFile) {
  CompiledImage image = decode(fromDump(kDefaultCompiled));
  EXPECT_EQ(problemsText(image), "");
  // The blocks cover the file without a gap: each offset is the previous offset plus the previous
  // size, and the last block ends at 30 + 4 = 34, the file's length.
  EXPECT_EQ(shapes(image), (std::vector<BlockShape>{{Kind::Header, 0, 18},
                                                    {Kind::Keys, 18, 4},
                                                    {Kind::Keys, 22, 4},
                                                    {Kind::Keys, 26, 4},
                                                    {Kind::Keys, 30, 4}}));
  // Nine two-byte words fill the 18-byte header, so word i lies at byte 2 * i. Words 3 to 6, at
  // bytes 6 to 12, are the move slots and hold the offsets of the four key blocks listed above.
  EXPECT_EQ(values(image.blocks[0].words),
            (std::vector<std::uint16_t>{0, 0, 0, 18, 22, 26, 30, 5, 10}));
  // A negative code takes two bytes in the file and the second holds its magnitude, so each of
  // these blocks is four bytes long: tag, two bytes of code, 0xFF.
  const KeyCode moves[] = {-72, -80, -75, -77};
  for (int i = 0; i < 4; ++i) {
    // Block 0 is the header, so macro i + 1 is block 1 + i.
    const CompiledBlock& keys = image.blocks[1 + i];
    EXPECT_EQ(keys.keys, std::vector<KeyCode>{moves[i]});
    EXPECT_EQ(keys.number, i + 1);
    EXPECT_EQ(keyBlockOwner(keys), "macro " + std::to_string(i + 1));
  }
}

TEST(CompiledReader, WorkedExampleFile) {
  CompiledImage image = decode(fromDump(kWorkedExampleCompiled));
  EXPECT_EQ(problemsText(image), "");
  EXPECT_EQ(shapes(image), (std::vector<BlockShape>{{Kind::Header, 0, 18},
                                                    {Kind::Menu, 18, 60},
                                                    {Kind::Option, 78, 5},
                                                    {Kind::Keys, 83, 3},
                                                    {Kind::Option, 86, 9},
                                                    {Kind::MouseState, 95, 19},
                                                    {Kind::Keys, 114, 4},
                                                    {Kind::Keys, 118, 4},
                                                    {Kind::Keys, 122, 4},
                                                    {Kind::Keys, 126, 4},
                                                    {Kind::Keys, 130, 4},
                                                    {Kind::Keys, 134, 6}}));
  // The numbers of this block fit together: the box image starts at byte 24 and takes 8 * 6 = 48
  // bytes, up to byte 71. The two option offsets follow at 72 and 74, and the end of the list at
  // 76 completes the 60 bytes from 18 to 77.
  const CompiledBlock& menu = image.blocks[1];
  EXPECT_EQ(menu.xLoc, 30);
  EXPECT_EQ(menu.yLoc, 12);
  EXPECT_EQ(menu.boxWidth, 8);
  EXPECT_EQ(menu.boxHeight, 6);
  EXPECT_EQ(menu.video, 7);
  EXPECT_EQ(menu.number, 1);
  EXPECT_EQ(values(menu.words), (std::vector<std::uint16_t>{78, 86}));
  EXPECT_EQ(menu.listEnd.at, 76);
  EXPECT_EQ(boxLineText(menu, 1), "Edit");
  EXPECT_EQ(boxLineText(menu, 4), "Quit");
  EXPECT_EQ(menu.lines[0], "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xBB");

  const CompiledBlock& quit = image.blocks[4];
  // The words stand in file order at bytes 87, 89 and 91, and roles runs parallel to them. The
  // mouse state word is 95 although its block lies before the keys at 114: the order of the words
  // does not follow the order of the blocks.
  EXPECT_EQ(values(quit.words), (std::vector<std::uint16_t>{114, 95, 134}));
  EXPECT_EQ(quit.roles,
            (std::vector<OptionWordRole>{OptionWordRole::Keys, OptionWordRole::MouseState,
                                         OptionWordRole::Follow}));
  // An owner is named by the offset of its block, here the menu at 18; the mouse state below is
  // owned in the same way by the option at 86.
  EXPECT_EQ(quit.ownerOffset, 18);
  const CompiledBlock& state = image.blocks[5];
  EXPECT_EQ(state.ownerOffset, 86);
  // The nine words have the header's layout. 0xFFFF means NO CHANGE, which is valid in an option's
  // own mouse state but is reported as a problem in the header.
  EXPECT_EQ(values(state.words),
            (std::vector<std::uint16_t>{18, 0xFFFF, 0, 118, 0xFFFF, 0xFFFF, 0xFFFF, 4, 8}));
  // A positive code takes a single byte, which makes this block three bytes long instead of four.
  EXPECT_EQ(image.blocks[3].keys, std::vector<KeyCode>{3});
  EXPECT_EQ(keyBlockOwner(image.blocks[6]), "keys of the option block at 86");
  EXPECT_EQ(image.blocks[11].keys, (std::vector<KeyCode>{-60, -132}));
  // Macro numbers skip the key blocks that belong to options. This is the seventh key block in the
  // file, but those at 83 and 114 are option keys, so it is macro 5. The option at 86 follows to
  // it, and that does not make the option its owner.
  EXPECT_EQ(keyBlockOwner(image.blocks[11]), "macro 5");
}

// Loads a text file with the editor's reader and compiles it with its writer.
Bytes compiledFromText(const Bytes& text) {
  // The document is shared by all callers, so it is cleared before each file. It keeps the parsed
  // file after the return, and the corpus test relies on that when it compares the image with
  // menuData.
  resetDocument();
  EXPECT_EQ(parseTextFile(text.data(), text.size()), 0);
  return compiledBytesOfDocument();
}

// Adds the result of the comparison, 1 for a block of the wanted kind and 0 for any other.
int count(const CompiledImage& image, Kind kind) {
  int n = 0;
  for (const CompiledBlock& block : image.blocks) n += block.kind == kind;
  return n;
}

// Every seed of the text reader's fuzz corpus: what the writer makes of it
// decodes cleanly into the document's menus, options and macros.
TEST(CompiledReader, EveryFileTheWriterMakesDecodesCleanly) {
  const char* source = std::getenv("MME_SOURCE_DIR");
  // Has to stop the test, since building a path from a null pointer is undefined.
  ASSERT_NE(source, nullptr);
  std::filesystem::path corpus = std::filesystem::path(source) / "fuzz" / "corpus" / "text_file";
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    std::ifstream in(entry.path(), std::ios::binary);
    // Compiling also loads the file into menuData, so the checks below must come before the next
    // pass replaces it.
    Bytes compiled = compiledFromText(Bytes((std::istreambuf_iterator<char>(in)), {}));
    CompiledImage image = decode(compiled);
    SCOPED_TRACE(entry.path().string());
    EXPECT_EQ(problemsText(image), "");
    EXPECT_EQ(count(image, Kind::Menu), menuData.menuCount);
    int options = 0, macroBlocks = 0;
    int menu = 0;
    for (const CompiledBlock& block : image.blocks) {
      if (block.kind == Kind::Menu) {
        // Pairs the menu blocks with the document's menus by position, so the writer must emit
        // menus in document order.
        EXPECT_EQ(boxLineText(block, 1), std::string(menuAt(menu++)->title));
      }
      options += block.kind == Kind::Option;
      // A key block with a negative ownerOffset is a macro; keys belonging to an option carry that
      // option's offset and are not counted.
      macroBlocks += block.kind == Kind::Keys && block.ownerOffset < 0;
    }
    int modelOptions = 0;
    for (const auto& m : menuData.menus) modelOptions += m->optionCount;
    EXPECT_EQ(options, modelOptions);
    EXPECT_EQ(macroBlocks, menuData.macroCount);
    ++files;
  }
  // Without this the test would pass on an empty corpus directory, where the loop checks nothing.
  EXPECT_GE(files, 5);
}

// One way to break a good file, with the complete report expected for it. The whole text is
// compared, so an additional follow-on problem fails the test just as a missing one does.
struct Damage {
  const char* name;
  const char* file;  // the dump it starts from
  std::function<void(Bytes&)> change;
  std::string problems;  // "offset: text" lines, all of them
};

// Stores the low byte first, as the file format does: 123 becomes 0x7B, 0x00. The vector is
// indexed unchecked, so both at and at + 1 must lie inside the file.
void setWord(Bytes& bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = value & 0xFF;
  bytes[at + 1] = value >> 8;
}

// The offsets in the changes come from the layouts tested above, so a changed dump means new
// numbers here. In the worked example byte 21 is the menu's box width, 0x1F the last cell of its
// top border, 74 its second option offset, 79 the first option's key offset and 91 the second
// option's follow offset. With a width of 40 the menu cannot be measured, and decoding resumes at
// 118, the lowest later offset the header points at, leaving bytes 24 to 117 unclaimed.
const Damage kDamages[] = {
    {"truncated inside the last key block", kDefaultCompiled, [](Bytes& b) { b.resize(33); },
     "33: the key block at 30 has no 0xFF end: the file ends at byte 33\n"},
    {"truncated inside a mouse state block", kWorkedExampleCompiled,
     [](Bytes& b) { b.resize(100); },
     "2: Mid_Btn of the header points at 122, past the end of the file (100 bytes)\n"
     "6: Up_Active of the header points at 118, past the end of the file (100 bytes)\n"
     "8: Dn_Active of the header points at 122, past the end of the file (100 bytes)\n"
     "10: Lt_Active of the header points at 126, past the end of the file (100 bytes)\n"
     "12: Rt_Active of the header points at 130, past the end of the file (100 bytes)\n"
     "87: the key offset of the option block at 86 points at 114, past the end of the file "
     "(100 bytes)\n"
     "91: the follow offset of the option block at 86 points at 134, past the end of the file "
     "(100 bytes)\n"
     "100: the file ends inside the mouse state block at 95 (19 bytes, up to byte 113)\n"},
    {"truncated inside the box image", kWorkedExampleCompiled, [](Bytes& b) { b.resize(45); },
     "2: Mid_Btn of the header points at 122, past the end of the file (45 bytes)\n"
     "6: Up_Active of the header points at 118, past the end of the file (45 bytes)\n"
     "8: Dn_Active of the header points at 122, past the end of the file (45 bytes)\n"
     "10: Lt_Active of the header points at 126, past the end of the file (45 bytes)\n"
     "12: Rt_Active of the header points at 130, past the end of the file (45 bytes)\n"
     "45: the file ends inside the menu block at 18 (60 bytes, up to byte 77)\n"},
    {"truncated inside the header", kDefaultCompiled, [](Bytes& b) { b.resize(9); },
     "6: Up_Active of the header points at 18, past the end of the file (9 bytes)\n"
     "9: the file ends at byte 9, inside the 18-byte header\n"},
    {"header slot moved by one", kWorkedExampleCompiled, [](Bytes& b) { setWord(b, 2, 123); },
     "2: Mid_Btn of the header points at 123, inside the key block at 122: no block starts there "
     "(the key block at 122 starts one byte before)\n"},
    {"option's key offset moved by one", kWorkedExampleCompiled,
     [](Bytes& b) { setWord(b, 79, 84); },
     "79: the key offset of the option block at 78 points at 84, inside the key block at 83: no "
     "block starts there (the key block at 83 starts one byte before)\n"},
    {"menu's option offset moved by one", kWorkedExampleCompiled,
     [](Bytes& b) { setWord(b, 74, 85); },
     "74: option 2 of the menu block at 18 points at 85, inside the key block at 83: no block "
     "starts there (the option block at 86 starts one byte after)\n"
     "86: the option block at 86 is in no menu's option list\n"},
    {"follow offset moved by one", kWorkedExampleCompiled, [](Bytes& b) { setWord(b, 91, 135); },
     "91: the follow offset of the option block at 86 points at 135, inside the key block at "
     "134: no block starts there (the key block at 134 starts one byte before)\n"},
    {"key block end overwritten", kDefaultCompiled, [](Bytes& b) { b[21] = 'K'; },
     "21: the key block at 18 has no 0xFF end before the key block at 22\n"},
    {"key block end removed", kDefaultCompiled, [](Bytes& b) { b.erase(b.begin() + 21); },
     "8: Dn_Active of the header points at 22, inside the key block at 18: no block starts "
     "there\n"
     "10: Lt_Active of the header points at 26, inside the key block at 25: no block starts "
     "there (the key block at 25 starts one byte before)\n"
     "12: Rt_Active of the header points at 30, inside the key block at 29: no block starts "
     "there (the key block at 29 starts one byte before)\n"},
    {"bytes after the last block", kDefaultCompiled,
     [](Bytes& b) {
       // The default file is 34 bytes long, so these land at 34 to 36, and 'x' is the 0x78 that
       // the problem names.
       b.insert(b.end(), {'x', 'y', 'z'});
     },
     "34: bytes 34 to 36 (3) belong to no block: 0x78 is no block tag\n"},
    {"option list without its end", kWorkedExampleCompiled, [](Bytes& b) { setWord(b, 76, 0); },
     "76: the option list of the menu block at 18 does not end with 0xFFFF (found 0x0000)\n"},
    {"follow offset at an option block", kWorkedExampleCompiled,
     [](Bytes& b) { setWord(b, 91, 78); },
     "91: the follow offset of the option block at 86 points at the option block at 78, not at a "
     "menu block or a key block\n"},
    {"move slot at a menu", kWorkedExampleCompiled, [](Bytes& b) { setWord(b, 6, 18); },
     "6: Up_Active of the header points at the menu block at 18, not at a key block\n"},
    {"NO CHANGE in the header", kDefaultCompiled, [](Bytes& b) { setWord(b, 4, 0xFFFF); },
     "4: Rt_Btn of the header is NO CHANGE, which only an option's own mouse state can hold\n"},
    {"global sensitivity 0", kDefaultCompiled, [](Bytes& b) { setWord(b, 14, 0); },
     "14: X_SEN of the header is 0; it must be 1 to 32767\n"},
    {"key without a key image", kDefaultCompiled, [](Bytes& b) { b[20] = 5; },
     "19: the key block at 18 holds the code -5, which is no key a sequence can hold\n"},
    {"broken box border", kWorkedExampleCompiled, [](Bytes& b) { b[0x1F] = 0xCD; },
     "24: line 1 of the menu block at 18 is not the top border of a box 8 cells wide\n"},
    {"option line without its blank frame cell", kWorkedExampleCompiled,
     [](Bytes& b) { b[0x31] = '*'; },
     "48: line 4 of the menu block at 18 is not the option line of a box 8 cells wide\n"},
    {"box wider than any title", kWorkedExampleCompiled, [](Bytes& b) { b[21] = 40; },
     "21: the menu block at 18 has a box 40 cells wide; a box is 4 to 29 wide\n"
     "24: bytes 24 to 117 (94) belong to no block: 0xC9 is no block tag\n"},
};

TEST(CompiledReader, HandBrokenFiles) {
  for (const Damage& damage : kDamages) {
    // Every entry starts from a fresh copy of its dump, so damages never add up and the order of
    // the table does not matter.
    Bytes bytes = fromDump(damage.file);
    damage.change(bytes);
    EXPECT_EQ(problemsText(decode(bytes)), damage.problems) << damage.name;
  }
}

}  // namespace
