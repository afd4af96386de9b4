// The decompiler behind `mmetool decompile`: the document it rebuilds from a
// compiled file, the titles it reads back from the box images and the macro
// titles it invents, over the known files and many generated documents.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "document/compiled_decompile.h"
#include "document/compiled_file.h"
#include "document/document.h"
#include "document/menu_box_line.h"
#include "document/text_file.h"
#include "generated_document.h"
#include "support/compiled_bytes.h"
#include "support/known_files.h"

namespace {

std::string problemsText(const DecompileResult& result) {
  std::string text;
  if (result.ok()) return text;
  for (const CompiledProblem& problem : result.problem().problems)
    text += std::to_string(problem.offset) + ": " + problem.text + "\n";
  return text;
}

// The document that `bytes` decompile to; an empty one, with a failure, when
// they do not rebuild.
MenuData decompiled(const Bytes& bytes) {
  DecompileResult result = decompileCompiledFile(bytes.data(), bytes.size());
  EXPECT_TRUE(result.ok()) << problemsText(result);
  return result.ok() ? std::move(result.value()) : MenuData{};
}

// The known files come back as their text files, with the one title that the
// compiled file does not hold invented: the worked example's macro "Save".
TEST(Decompile, KnownFilesComeBackAsTheirTextFiles) {
  EXPECT_EQ(formatTextFile(decompiled(fromDump(kDefaultCompiled))), kDefaultText);

  Bytes worked = fromDump(kWorkedExampleText);
  std::string expected(worked.begin(), worked.end());
  expected.replace(expected.find("Save"), 4, "[F2]^PGUP");
  EXPECT_EQ(formatTextFile(decompiled(fromDump(kWorkedExampleCompiled))), expected);
}

// One menu of the given titles, compiled and decompiled.
std::vector<std::string> titlesAfterDecompiling(const std::vector<std::string>& titles) {
  MenuData document = defaultDocument();
  PopupMenu& menu = addMenu(document);
  std::strncpy(menu.title, titles[0].c_str(), kMaxTitle);
  for (std::size_t i = 1; i < titles.size(); ++i)
    std::strncpy(insertOption(&menu, nullptr, false)->title, titles[i].c_str(), kMaxTitle);
  Bytes compiled = compiledBytesOf(document);
  std::vector<std::string> back;
  DecompileResult result = decompileCompiledFile(compiled.data(), compiled.size());
  EXPECT_TRUE(result.ok()) << problemsText(result);
  if (!result.ok()) return back;
  EXPECT_EQ(compiledBytesOf(result.value()), compiled);
  const PopupMenu& rebuilt = *result.value().menus.front();
  back.push_back(rebuilt.title);
  for (const auto& option : rebuilt.options) back.push_back(option->title);
  return back;
}

TEST(Decompile, TitlesComeBackAsTheShortestThatDrawTheirLines) {
  struct Case {
    const char* what;
    std::vector<std::string> titles, back;
  };
  const Case cases[] = {
      {"plain titles", {"Edit", "Copy", "Quit"}, {"Edit", "Copy", "Quit"}},
      {"an odd width puts the extra blank on the right",
       {"Menus", "ab", "abc"},
       {"Menus", "ab", "abc"}},
      {"blanks that move a title off the centre",
       {"Search", "ab ", "x  "},
       {"Search", "ab ", "x  "}},
      {"a blank that moves a title off the centre of an odd width",
       {"Menus", " ab"},
       {"Menus", " ab"}},
      {"blanks the centring would add anyway",
       {"Search", " ab ", "  cd  ", " ef"},
       {"Search", "ab", "cd", "ef"}},
      {"markers, colons and CP437",
       {"T :X1 S", "U^R:", "\xC9\xCD caf\x82"},
       {"T :X1 S", "U^R:", "\xC9\xCD caf\x82"}},
      {"empty titles", {"Menu", "", "   "}, {"Menu", "", ""}},
      {"a box filled by a title with blanks at its ends",
       {"Menu", "ab   ", "cd"},
       {"Menu", "ab   ", "cd"}},
      {"a box filled by blanks only", {"ab", "    "}, {"ab", "    "}},
      {"a box filled by the menu title's blanks", {" Edit ", "Copy"}, {" Edit ", "Copy"}},
      {"the image cannot tell which title filled the box", {"ab", " cdef "}, {"  ab  ", "cdef"}},
      {"a full-width title", {std::string(25, 'x'), "y"}, {std::string(25, 'x'), "y"}},
  };
  for (const Case& c : cases) EXPECT_EQ(titlesAfterDecompiling(c.titles), c.back) << c.what;
}

// ---------------------------------------------------------------- generated documents

// The shortest title that formatBoxLine draws as `line`, found by trying every
// run of the line's inner cells, shortest first.
std::string shortestDrawing(const std::string& line, int width) {
  for (int length = 0; length <= width; ++length) {
    for (int start = 0; start + length <= width; ++start) {
      std::string title = line.substr(2 + start, length);
      if (formatBoxLine(width, title.c_str(), BoxLineKind::Text).text == line) return title;
    }
  }
  return "(none)";
}

// Titles with blanks at their ends, short ones, empty ones and marker letters.
std::string oddTitle(std::mt19937& random) {
  static const char kCharacters[] = "abcXYZ :S^UR-\x82\xC4\xDB";
  std::string title(random() % 3 == 0 ? 0 : 1 + random() % 14, ' ');
  for (char& c : title) c = kCharacters[random() % (sizeof kCharacters - 1)];
  std::string before(random() % 4 == 0 ? random() % 4 : 0, ' ');
  std::string after(random() % 4 == 0 ? random() % 4 : 0, ' ');
  return (before + title + after).substr(0, kMaxTitle);
}

// The bench's generated document, varied: odd titles, menus of 0 to 20
// options, options without keys, follow actions or own states, own states
// that keep every slot and the driver's sensitivities, places and colours.
MenuData variedDocument(std::mt19937& random) {
  MenuData document = generatedDocument(1 + static_cast<int>(random() % 4), false);
  for (const auto& menu : document.menus) {
    std::size_t keep = random() % (kMaxOptions + 1);
    while (menu->options.size() > keep)
      eraseOption(menu.get(), menu->options[random() % menu->options.size()].get());
    if (random() % 2) std::strncpy(menu->title, oddTitle(random).c_str(), kMaxTitle);
    menu->xLoc = static_cast<std::int16_t>(random() % 80);
    menu->yLoc = static_cast<std::int16_t>(random() % 25);
    menu->video = static_cast<std::int16_t>(random() % 256);
    for (const auto& option : menu->options) {
      if (random() % 2) std::strncpy(option->title, oddTitle(random).c_str(), kMaxTitle);
      if (random() % 4 == 0) option->keys.clear();
      if (random() % 4 == 0) option->follow = ActionRef{};
      if (random() % 4 == 0) option->mouseState = unchangedMouseState();
      if (random() % 8 == 0) option->hasMouseState = 1;
    }
  }
  for (const auto& macro : document.macros) {
    if (random() % 8 == 0) macro->keys.clear();
  }
  return document;
}

struct TitleLines {
  int width;
  std::vector<std::string> titles, lines;  // the menu's own first
};

std::vector<TitleLines> titleLinesOf(const MenuData& document) {
  std::vector<TitleLines> menus;
  for (const auto& menu : document.menus) {
    int width = measuredMenuWidth(*menu);
    TitleLines entry{width, {menu->title}, {}};
    for (const auto& option : menu->options) entry.titles.push_back(option->title);
    for (const std::string& title : entry.titles)
      entry.lines.push_back(formatBoxLine(width, title.c_str(), BoxLineKind::Text).text);
    menus.push_back(entry);
  }
  return menus;
}

bool hasEndBlank(const std::string& title) {
  return !title.empty() && (title.front() == ' ' || title.back() == ' ');
}

// Compile, decompile, compile again: the same bytes.  Each title comes back as
// the shortest title that draws its line, which is the title itself wherever
// the image allows; when no such title fills the box, the first line whose
// title is empty or shows a blank at an end (else the menu's title) takes the
// box's whole width.  Macro titles are invented.
TEST(Decompile, GeneratedDocumentsCompileBackToTheSameBytes) {
  int exactOdd = 0, changedOdd = 0, widened = 0;
  for (unsigned seed = 1; seed <= 150; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    MenuData document = variedDocument(random);
    Bytes compiled = compiledBytesOf(document);
    std::vector<TitleLines> before = titleLinesOf(document);
    std::vector<std::vector<KeyCode>> macroKeys;
    for (const auto& macro : document.macros) macroKeys.push_back(macro->keys);

    MenuData back = decompiled(compiled);
    ASSERT_EQ(compiledBytesOf(back), compiled);

    std::vector<TitleLines> after = titleLinesOf(back);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t m = 0; m < before.size(); ++m) {
      const TitleLines& original = before[m];
      std::vector<std::string> expected;
      for (const std::string& line : original.lines)
        expected.push_back(shortestDrawing(line, original.width));
      bool filled = std::any_of(expected.begin(), expected.end(), [&](const std::string& t) {
        return static_cast<int>(t.size()) == original.width;
      });
      if (!filled) {
        auto blank = std::find_if(expected.begin(), expected.end(), [](const std::string& t) {
          return t.empty() || t.front() == ' ' || t.back() == ' ';
        });
        std::size_t index = blank == expected.end() ? 0 : blank - expected.begin();
        expected[index] = original.lines[index].substr(2, original.width);
        ++widened;
      }
      EXPECT_EQ(after[m].titles, expected) << "menu " << m + 1;
      for (std::size_t i = 0; i < original.titles.size(); ++i) {
        if (!hasEndBlank(original.titles[i])) continue;
        (after[m].titles[i] == original.titles[i] ? exactOdd : changedOdd)++;
      }
    }

    ASSERT_EQ(back.macros.size(), macroKeys.size());
    const struct {
      const char* title;
      KeyCode key;
    } reserved[] = {{"Up", -72}, {"Down", -80}, {"Left", -75}, {"Right", -77}};
    std::set<std::string> macroTitles;
    for (std::size_t i = 0; i < back.macros.size(); ++i) {
      const Macro& macro = *back.macros[i];
      EXPECT_EQ(macro.keys, macroKeys[i]);
      if (i < 4 && macro.keys == KeySequence{reserved[i].key}) {
        EXPECT_STREQ(macro.title, reserved[i].title);
      }
      EXPECT_TRUE(macroTitles.insert(macro.title).second) << "twice: " << macro.title;
    }
  }
  // The generator reaches every kind of title the rule tells apart.
  EXPECT_GT(exactOdd, 0);
  EXPECT_GT(changedOdd, 0);
  EXPECT_GT(widened, 0);
}

TEST(Decompile, InventedMacroTitlesAreUniqueAndNamedAfterTheKeys) {
  MenuData document = defaultDocument();
  document.macros[1]->keys = {-59};  // not the key of "Down"
  const KeySequence added[] = {{-60, -132},
                               {},
                               {'[', 'F', '1', ']'},
                               {'a', 'b', ' '},
                               {-60, -132},
                               KeySequence(30, 'x'),
                               {'M', 'a', 'c', 'r', 'o', ' ', '1', '2'},
                               {}};
  for (const KeySequence& keys : added) addMacro(document).keys = keys;
  std::vector<std::string> titles;
  for (const auto& macro : decompiled(compiledBytesOf(document)).macros)
    titles.push_back(macro->title);
  EXPECT_EQ(titles, (std::vector<std::string>{"Up", "[F1]", "Left", "Right", "[F2]^PGUP", "Macro 6",
                                              "Macro 7", "ab", "Macro 9", std::string(25, 'x'),
                                              "Macro 12", "Macro 12 (2)"}));
}

}  // namespace
