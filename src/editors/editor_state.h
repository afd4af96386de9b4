// Everything the editors keep between calls, in one value: a new run of the
// editor starts from a fresh one.
#pragma once

#include <cstdint>

#include "files/file_menu.h"
#include "files/file_selector.h"
#include "macros/key_layout.h"
#include "macros/macro_list_panel.h"
#include "menus/menu_list_panel.h"
#include "menus/option_list_editor.h"
#include "model/document.h"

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

// A click opens a pop-up that may change the document: the pointer's cell is
// kept to go back to when it closes, and the change flag starts clear.
void rememberOpeningClick();
