// The compiled file reader behind `mmetool dump` and `check`: the known files
// and every file the editor's writer produces decode without a problem, and
// hand-broken files give their problems at the right offsets.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "document/compiled_file.h"
#include "document/compiled_reader.h"
#include "document/document.h"
#include "document/text_file.h"
#include "support/broken_compiled.h"
#include "support/compiled_bytes.h"
#include "support/known_files.h"

namespace {

using Kind = CompiledBlockKind;

CompiledImage decode(const Bytes& bytes) {
  return readCompiledImage(bytes.data(), bytes.size());
}

// A block reduced to its kind, place and size; the defaulted comparison lets a whole file layout
// be matched in one EXPECT_EQ.
struct BlockShape {
  Kind kind;
  long offset, size;
  bool operator==(const BlockShape&) const = default;
};

std::vector<BlockShape> shapes(const CompiledImage& image) {
  std::vector<BlockShape> out;
  for (const CompiledBlock& block : image.blocks)
    out.push_back({block.kind, block.offset, block.size});
  return out;
}

// Empty when the image has no problems. Comparing this text with "", rather than only testing for
// problems, makes a failing test print each one with its offset.
std::string problemsText(const CompiledImage& image) {
  std::string text;
  for (const CompiledProblem& problem : image.problems)
    text += std::to_string(problem.offset) + ": " + problem.text + "\n";
  return text;
}

std::vector<std::uint16_t> values(const std::vector<CompiledWord>& words) {
  std::vector<std::uint16_t> out;
  for (const CompiledWord& word : words) out.push_back(word.value);
  return out;
}

// The blocks lie end to end: the header's nine words take 18 bytes, so the first key block starts
// at 18 and the other 4-byte blocks follow at 22, 26 and 30.
TEST(CompiledReader, DefaultDocumentFile) {
  CompiledImage image = decode(fromDump(kDefaultCompiled));
  EXPECT_EQ(problemsText(image), "");
  EXPECT_EQ(shapes(image), (std::vector<BlockShape>{{Kind::Header, 0, 18},
                                                    {Kind::Keys, 18, 4},
                                                    {Kind::Keys, 22, 4},
                                                    {Kind::Keys, 26, 4},
                                                    {Kind::Keys, 30, 4}}));
  // Words 3 to 6, counted from 0, are the offsets of the four key blocks checked above.
  EXPECT_EQ(values(image.blocks[0].words),
            (std::vector<std::uint16_t>{0, 0, 0, 18, 22, 26, 30, 5, 10}));
  const KeyCode moves[] = {-72, -80, -75, -77};
  // Block 0 is the header, so the key blocks start at index 1, which is also where macro numbers
  // start.
  for (int i = 0; i < 4; ++i) {
    const CompiledBlock& keys = image.blocks[1 + i];
    EXPECT_EQ(keys.keys, std::vector<KeyCode>{moves[i]});
    EXPECT_EQ(keys.number, i + 1);
    EXPECT_EQ(keyBlockOwner(keys), "macro " + std::to_string(i + 1));
  }
}

// Each block again starts where the one before it ends, for example 18 + 60 = 78 and 95 + 19 =
// 114. The later checks follow the offsets held in one block to the block they point at.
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
  const CompiledBlock& menu = image.blocks[1];
  EXPECT_EQ(menu.xLoc, 30);
  EXPECT_EQ(menu.yLoc, 12);
  EXPECT_EQ(menu.boxWidth, 8);
  EXPECT_EQ(menu.boxHeight, 6);
  EXPECT_EQ(menu.video, 7);
  EXPECT_EQ(menu.number, 1);
  // The menu lists its options by file offset: 78 and 86 are the two Option blocks in the layout
  // above.
  EXPECT_EQ(values(menu.words), (std::vector<std::uint16_t>{78, 86}));
  // The end of the option list lies two bytes before the menu block's own end at 78.
  EXPECT_EQ(menu.listEnd.at, 76);
  EXPECT_EQ(boxLineText(menu, 1), "Edit");
  EXPECT_EQ(boxLineText(menu, 4), "Quit");
  // Row 0 is the top border in CP437, one byte per cell: two corners and six bars make up the box
  // width of 8. The menu's title is therefore on row 1.
  EXPECT_EQ(menu.lines[0], "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xBB");

  const CompiledBlock& quit = image.blocks[4];
  EXPECT_EQ(values(quit.words), (std::vector<std::uint16_t>{114, 95, 134}));
  // The roles run parallel to the words: 114 is the option's key block, 95 its mouse state and 134
  // the key block it follows with.
  EXPECT_EQ(quit.roles,
            (std::vector<OptionWordRole>{OptionWordRole::Keys, OptionWordRole::MouseState,
                                         OptionWordRole::Follow}));
  // An owner is named by the offset of its block: the option at 86 belongs to the menu at 18, and
  // the mouse state below belongs to that option.
  EXPECT_EQ(quit.ownerOffset, 18);
  const CompiledBlock& state = image.blocks[5];
  EXPECT_EQ(state.ownerOffset, 86);
  // Two of these words are offsets from the layout: 18 is the menu and 118 the key block of macro
  // 1.
  EXPECT_EQ(values(state.words),
            (std::vector<std::uint16_t>{18, 0xFFFF, 0, 118, 0xFFFF, 0xFFFF, 0xFFFF, 4, 8}));
  // Block sizes depend on the keys: this single positive code fills a 3-byte block, a single
  // negative code in the default file takes 4 bytes, and the two negative codes of the last block
  // take 6.
  EXPECT_EQ(image.blocks[3].keys, std::vector<KeyCode>{3});
  EXPECT_EQ(keyBlockOwner(image.blocks[6]), "keys of the option block at 86");
  EXPECT_EQ(image.blocks[11].keys, (std::vector<KeyCode>{-60, -132}));
  // The key block at 114 belongs to an option and gets no macro number, so the five blocks from
  // 118 to 134 are macros 1 to 5. An option following with this block does not change its owner.
  EXPECT_EQ(keyBlockOwner(image.blocks[11]), "macro 5");
}

// Loads a text file with the editor's reader.
MenuData loadedText(const Bytes& text) {
  TextFileResult loaded = parseTextFile(text.data(), text.size());
  // EXPECT_TRUE records the failure but lets the caller go on, so a rejected text must still
  // return a document, an empty one.
  EXPECT_TRUE(loaded.ok()) << (loaded.ok() ? "" : loaded.problem().text);
  return loaded.ok() ? std::move(loaded.value().document) : MenuData{};
}

int count(const CompiledImage& image, Kind kind) {
  int n = 0;
  for (const CompiledBlock& block : image.blocks) n += block.kind == kind;
  return n;
}

// Every seed of the text reader's fuzz corpus: what the writer makes of it
// decodes cleanly into the document's menus, options and macros.
TEST(CompiledReader, EveryFileTheWriterMakesDecodesCleanly) {
  const char* source = std::getenv("MME_SOURCE_DIR");
  // Stops here when the variable is unset, because a path must not be built from a null pointer.
  ASSERT_NE(source, nullptr);
  std::filesystem::path corpus = std::filesystem::path(source) / "fuzz" / "corpus" / "text_file";
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    std::ifstream in(entry.path(), std::ios::binary);
    // Read in binary mode so that the parser gets the file's line ends unchanged; the empty braces
    // are the end-of-stream iterator.
    MenuData document = loadedText(Bytes((std::istreambuf_iterator<char>(in)), {}));
    Bytes compiled = compiledBytesOf(document);
    CompiledImage image = decode(compiled);
    SCOPED_TRACE(entry.path().string());
    EXPECT_EQ(problemsText(image), "");
    EXPECT_EQ(count(image, Kind::Menu), document.menuCount());
    int options = 0, macroBlocks = 0;
    int menu = 0;
    for (const CompiledBlock& block : image.blocks) {
      if (block.kind == Kind::Menu) {
        // Advancing the index once per Menu block also checks the order: the menus must lie in the
        // file as they do in the document.
        EXPECT_EQ(boxLineText(block, 1), std::string(menuAt(document, menu++)->title));
      }
      options += block.kind == Kind::Option;
      // A key block with a negative owner offset belongs to no option and counts as a macro;
      // without this test the options' own keys would be counted too.
      macroBlocks += block.kind == Kind::Keys && block.ownerOffset < 0;
    }
    int modelOptions = 0;
    for (const auto& m : document.menus) modelOptions += m->optionCount();
    EXPECT_EQ(options, modelOptions);
    EXPECT_EQ(macroBlocks, document.macroCount());
    ++files;
  }
  // An empty corpus directory would skip the loop and pass without checking a file, so a minimum
  // is required.
  EXPECT_GE(files, 5);
}

// Each case starts from a fresh copy of its file, so damages do not add up. The whole problem text
// is compared, which makes a missing, additional or reordered problem fail as well as a wrong
// offset.
TEST(CompiledReader, HandBrokenFiles) {
  for (const Damage& damage : kDamages) {
    Bytes bytes = fromDump(damage.file);
    damage.change(bytes);
    EXPECT_EQ(problemsText(decode(bytes)), damage.problems) << damage.name;
  }
}

}  // namespace
