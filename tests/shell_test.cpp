#include "shell/shell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/document.h"
#include "support/known_files.h"
#include "support/macros_scenes.h"
#include "support/menus_scenes.h"
#include "support/saving_scenes.h"
#include "support/scenario.h"

namespace {

using macros_test::shownMacroTitles;
using menus_test::shownMenuTitles;

const std::vector<std::string> kDefaultMacros = {"Up", "Down", "Left", "Right"};

TEST(StartUp, PaintsTheTitleBar) {
  Scenario ed;
  EXPECT_EQ(ed.textAt(0, 0, 1), "\xDA");
  EXPECT_EQ(ed.textAt(55, 0, 1), "\xD2");
  EXPECT_EQ(ed.textAt(62, 0, 1), "\xD2");
  EXPECT_EQ(ed.textAt(79, 0, 1), "\xBF");
  EXPECT_EQ(ed.textAt(0, 1, 49), "\xB3       Tovik  Mouse  Menu  Editor  Version  1.30");
  EXPECT_EQ(ed.textAt(55, 1, 8), "\xBA File \xBA");
  EXPECT_EQ(ed.textAt(79, 1, 1), "\xB3");
  EXPECT_EQ(ed.textAt(55, 2, 1), "\xD0");
  EXPECT_EQ(ed.textAt(79, 2, 1), "\xD9");
  EXPECT_EQ(ed.attrAt(10, 1), 0x0B);
  EXPECT_EQ(ed.textAt(0, 24, 8), "Status :");
  EXPECT_TRUE(ed.pointerShown());
  EXPECT_FALSE(ed.cursorShown());
}

TEST(StartUp, MonochromeDisplayUsesTheMonochromePalette) {
  Scenario ed(ScenarioOptions{.monochrome = true});
  EXPECT_EQ(ed.attrAt(10, 1), 0x07);
  EXPECT_EQ(ed.attrAt(0, 24), 0x78);
}

TEST(StartUp, WithoutAMouseDriverPrintsTheMessageAndEndsAsAFailure) {
  int status = -1;
  Scenario ed(ScenarioOptions{.mouseInstalled = false}, [&status] { status = runEditor(); });
  EXPECT_TRUE(ed.ended());
  EXPECT_EQ(status, 1);
  EXPECT_EQ(ed.output(), "\n\n\aCannot find Kmouse \n\a");
  EXPECT_TRUE(ed.cursorShown());
  EXPECT_EQ(ed.rowText(1), std::string(80, ' '));
}

TEST(StartUp, QuitEndsAsASuccess) {
  int status = -1;
  {
    Scenario ed([&status] { status = runEditor(); });
    ed.clickAt(57, 1).clickAt(61, 6).click();
    EXPECT_TRUE(ed.ended());
  }
  EXPECT_EQ(status, 0);
}

// Drive C: with GOOD.KMT (the worked example: the menu Edit and five macros)
// and BAD.KMT, which the reader refuses.
ScenarioOptions withMenuFiles() {
  Bytes good = fromDump(kWorkedExampleText);
  return ScenarioOptions{.files = {{"GOOD.KMT", std::string(good.begin(), good.end())},
                                   {"BAD.KMT", " 5 10  1 4  X00 "}}};
}

// Every cell of the screen, characters and attributes.
std::vector<std::string> screenCells(const Scenario& ed) {
  std::vector<std::string> rows;
  for (int row = 0; row < 25; ++row) {
    std::string cells;
    for (int column = 0; column < 80; ++column) {
      cells += static_cast<char>(ed.charAt(column, row));
      cells += static_cast<char>(ed.attrAt(column, row));
    }
    rows.push_back(cells);
  }
  return rows;
}

// `mme NAME` gives what File, Load and a choice of the file in the selector give.
TEST(StartUp, LoadsTheFileNamedOnTheCommandLineAsLoadDoes) {
  std::vector<std::string> loaded;
  {
    Scenario ed(withMenuFiles());
    ed.clickAt(57, 1).clickAt(61, 3).moveTo(66, 6).click().click();  // GOOD.KMT, second
    ASSERT_EQ(ed.textAt(64, 1, 10), "C:GOOD.KMT");
    ed.moveTo(40, 23);
    loaded = screenCells(ed);
  }
  // The extension is the text file's whatever is typed, as for every load.
  for (const char* typed : {"GOOD.KMT", "good.kmt", "good", "Good.Kmu"}) {
    Scenario ed(withMenuFiles(), [typed] { runEditor(typed); });
    EXPECT_EQ(ed.textAt(64, 1, 15), "C:GOOD.KMT     ") << typed;
    EXPECT_EQ(shownMenuTitles(ed), std::vector<std::string>{"Edit"}) << typed;
    EXPECT_EQ(shownMacroTitles(ed),
              (std::vector<std::string>{"Up", "Down", "Left", "Right", "Save"}))
        << typed;
    EXPECT_TRUE(ed.alerts().empty()) << typed;
    ed.moveTo(40, 23);
    EXPECT_EQ(screenCells(ed), loaded) << typed;
  }
}

// A name that is no DOS name or a file that does not load gives the default
// document and the reader's message, which stays until the pointer moves.
TEST(StartUp, AFileNamedOnTheCommandLineThatDoesNotLoadLeavesTheDefaultDocument) {
  constexpr const char* kCannotOpen = "Disk I/O Error ( Cannot Open ~.KMT File )";
  struct Case {
    const char* typed;
    const char* message;
  } cases[] = {
      {"MISSING.KMT", kCannotOpen},
      {"BAD.KMT", "Disk I/O Error - File (~.KMT) Error"},
      {"", kCannotOpen},
      // No DOS names, though the part before their first dot names GOOD.KMT.
      {"GOOD.KMTX", kCannotOpen},
      {"GOOD.A.KMT", kCannotOpen},
      {"GOOD.KMT ", kCannotOpen},
  };
  for (const Case& c : cases) {
    Scenario ed(withMenuFiles(), [&c] { runEditor(c.typed); });
    EXPECT_EQ(ed.statusMessage(), c.message) << '"' << c.typed << '"';
    EXPECT_EQ(ed.alerts(), std::vector<std::string>{c.message}) << c.typed;
    EXPECT_EQ(shownMenuTitles(ed), std::vector<std::string>{}) << c.typed;
    EXPECT_EQ(shownMacroTitles(ed), kDefaultMacros) << c.typed;
    EXPECT_EQ(ed.textAt(64, 1, 15), std::string(15, ' ')) << c.typed;
    ed.wait(20);
    EXPECT_EQ(ed.statusMessage(), c.message) << "kept while the pointer rests: " << c.typed;
    ed.moveTo(40, 23);
    EXPECT_EQ(ed.statusMessage(), "") << c.typed;
    ed.moveTo(58, 1);
    EXPECT_EQ(ed.statusMessage(), "Disk I/O or End of Menu Editing") << c.typed;
  }
}

TEST(MainLoop, FileBoxHighlightsTheWordFile) {
  Scenario ed;
  for (int column : {55, 58, 62}) {
    ed.moveTo(column, 1);
    EXPECT_EQ(ed.statusMessage(), "Disk I/O or End of Menu Editing") << column;
    EXPECT_EQ(ed.attrAt(57, 1), 0x0B ^ 0x77) << column;
    EXPECT_EQ(ed.attrAt(60, 1), 0x0B ^ 0x77);
    EXPECT_EQ(ed.attrAt(61, 1), 0x0B);
  }
  for (auto [column, row] : {std::pair{47, 8}, {0, 8}, {79, 8}, {20, 23}, {20, 24}, {54, 1}}) {
    ed.moveTo(57, 1).moveTo(column, row);
    EXPECT_EQ(ed.statusMessage(), "") << column << "," << row;
    EXPECT_EQ(ed.attrAt(57, 1), 0x0B) << column << "," << row;
  }
}

TEST(MainLoop, KeysAreLeftInTheTypeAhead) {
  Scenario ed;
  ed.type("abc").moveTo(20, 23);
  EXPECT_EQ(platform::machine.console.typeAhead.size(), 3u);
}

// Keys pasted at the main screen, where nothing reads them, wait in the
// type-ahead only as far as it has room: the rest are dropped with one bell
// for the paste, and one for each burst that comes while it is full.  The
// editor goes on answering the mouse, and a field it opens takes new keys.
TEST(MainLoop, KeysBeyondTheTypeAheadAreDroppedWithOneBellPerBurst) {
  Scenario ed;
  ed.paste(std::string(1'000'000, 'x'));
  EXPECT_EQ(ed.bells(), 1);
  ed.paste("more").type("z");
  EXPECT_EQ(ed.bells(), 3);
  ed.moveTo(58, 1);
  EXPECT_EQ(ed.statusMessage(), "Disk I/O or End of Menu Editing");
  ed.clickAt(20, 4).click().type("Edit").key(keys::Enter);
  EXPECT_EQ(ed.textAt(2, 6, 6), "Edit  ");
  EXPECT_EQ(ed.bells(), 3);
}

// No menus, the four reserved macros of the arrow keys, which the pointer's
// moves call, and sensitivities of 5 and 10: shown, and saved as such.
TEST(StartUp, BuildsTheDefaultDocument) {
  Scenario ed;
  EXPECT_EQ(shownMenuTitles(ed), std::vector<std::string>{});
  EXPECT_EQ(shownMacroTitles(ed), kDefaultMacros);
  const std::pair<int, const char*> actions[] = {
      {6, "NO DEFINED"},  {8, "NO DEFINED"},  {10, "NO DEFINED"}, {12, "Up        "},
      {14, "Down      "}, {16, "Left      "}, {18, "Right     "}};
  for (auto [row, shown] : actions) EXPECT_EQ(ed.textAt(67, row, 10), shown) << row;
  EXPECT_EQ(ed.textAt(63, 20, 5), "    5");
  EXPECT_EQ(ed.textAt(73, 20, 5), "   10");
  SavedFiles saved = saveThroughFileMenu(ed);
  EXPECT_EQ(saved.text, kDefaultText);
  EXPECT_EQ(saved.compiled, fromDump(kDefaultCompiled));
}

}  // namespace
