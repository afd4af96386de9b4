// Everything the editors keep between calls, in one value: a new run of the
// editor starts from a fresh one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/document.h"
#include "document/menu_box_line.h"
#include "document/pending_file.h"
#include "editors/main_screen.h"
#include "ui/fields.h"
#include "ui/list_panel.h"
#include "ui/screen.h"

// The state of each editor, kept here so that the one value below holds them
// all without including the editors that work on them.

// ---- the two list panels
struct MenuListPanel {
  std::int16_t firstVisible = 0;    // list position shown in slot 0; a multiple of 3
  std::int16_t hovered = kNoEntry;  // list position of the menu lit in this poll
};

struct MacroListPanel {
  std::int16_t firstVisibleMacro = 0;  // list position shown in slot 0; a multiple of 3
  std::int16_t hovered = kNoEntry;     // list position of the macro lit in this poll
  bool currentMacroReserved = false;   // currentMacro is one of the first four
};

// ---- the option list editor
struct OptionListEditor {
  std::int16_t top;            // row of the box's top border
  std::int16_t slotHighlight;  // cells of the panel slot shown inverted: 10, or 5
};

// ---- the layout of the "Define Macro" window: columns 3 to 76 of rows 5 to 20
constexpr int kLayoutFirstColumn = 3, kLayoutLastColumn = 76;
constexpr int kLayoutRightBorder = 77;  // an image must end before this column
constexpr int kLayoutFirstRow = 5, kLayoutLastRow = 20;
constexpr int kLayoutRows = kLayoutLastRow + 1;  // the tables are indexed by screen row

struct KeyLayout {
  // The first key on each row, and for a row the layout left early the column
  // after its last image (for the end row the end column + 1; otherwise 77).
  std::int16_t rowStart[kLayoutRows];
  std::int16_t rowEnd[kLayoutRows];
  // The drawing position after the last key: column 77 when the last image
  // ends its row exactly.
  std::int16_t endColumn, endRow;
  std::int16_t cursorIndex;              // 0..keyCount, or -1 while it must be located
  std::int16_t keyColumn, keyRow;        // where the layout last put the text cursor
  std::int16_t cursorColumn, cursorRow;  // where the text cursor is now
  // The sequence needs more room than the window has: the keys from
  // `hiddenFrom` on are kept but not shown, and the end position stands
  // after the last image shown.
  bool overflow;
  std::int16_t hiddenFrom;
};

// ---- the file menu and the file selector
struct FileMenuState {
  char shownFileName[15];  // "C:NAME.KMT" as the title bar shows it
  char typedName[26];      // what the name field of a save holds
  char compiledName[13];   // BASE.KMU of the save under way
  char textName[13];       // BASE.KMT beside it
  // The two files of the save under way, moved over the old ones once both
  // are written.
  PendingFile pendingCompiled;
  PendingFile pendingText;
  // The last load could not read its file and left the default document; its
  // message is on the status line.
  bool loadFailed;
};

constexpr int kSelectorColumn = 62, kSelectorRow = 4;
constexpr int kSelectorSaveWidth = 17, kSelectorSaveHeight = 12;
constexpr int kDriveBoxColumn = 71, kDriveBoxRow = 4;
constexpr int kDriveBoxSaveWidth = 7, kDriveBoxSaveHeight = 8;
constexpr int kShownFiles = 10;

struct FileSelectorState {
  std::vector<std::string> files;  // the menu files of the drive, sorted
  int firstShown = 0;              // the file on the first row
  std::string chosenFile;          // what the user chose to load
};

struct EditorState {
  // What the editors work on: the menu and the macro last lit in their list
  // panels, and the option last clicked in the option list editor.
  PopupMenu* currentMenu = nullptr;
  MenuOption* currentOption = nullptr;
  Macro* currentMacro = nullptr;

  // The pointer's cell at the click that opened what is open now; it goes
  // back there when that closes.
  std::int16_t returnColumn = 0, returnRow = 0;
  bool changeFlag = false;  // set by a dialog that altered the document
  // A Load or an Abort during this visit of the File box replaced the
  // document; the main screen is repainted when the box closes.
  bool documentReplaced = false;
  bool running = false;           // until Quit is confirmed
  std::uint8_t currentDrive = 0;  // where the file menu loads and saves

  MenuListPanel menuListPanel;
  MacroListPanel macroListPanel;
  OptionListEditor optionListEditor;
  KeyLayout keyLayout;  // of the Define Macro window
  FileMenuState fileMenu;
  FileSelectorState fileSelector;
};

extern EditorState editor;

// The one document, the one the editors work on; the document layer only
// ever meets it as a parameter.
extern MenuData menuData;

// A click opens a pop-up that may change the document: the pointer's cell is
// kept to go back to when it closes, and the change flag starts clear.
void rememberOpeningClick();
