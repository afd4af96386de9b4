#include "shell/shell.h"

#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "document/document.h"
#include "document/text_file.h"
#include "editors/actions/action_panel.h"
#include "editors/editor_state.h"
#include "editors/files/file_menu.h"
#include "editors/files/status_keeping.h"
#include "editors/macros/macro_list_panel.h"
#include "editors/main_screen.h"
#include "editors/menus/menu_list_panel.h"
#include "platform/platform.h"
#include "ui/frame.h"
#include "ui/input.h"
#include "ui/mouse.h"
#include "ui/status.h"
#include "ui/ui_state.h"

ShellState shell;

namespace {

constexpr char kMakerName[] = "Tovik";

// The title bar: a single-line box across the screen, the File box between
// two double lines that cross it.
constexpr int kFileBoxDividers[] = {kFileBoxFirstColumn, kFileBoxLastColumn};
constexpr FrameText kFileBoxText[] = {{kFileBoxFirstColumn + 1, 1, " File "}};

void paintTitleBar() {
  char title[64];
  std::snprintf(title, sizeof title, "%12s  Mouse  Menu  Editor  Version  %s", kMakerName,
                MME_VERSION);
  std::string_view items[] = {title};
  drawFrame(0, 0,
            {.width = platform::kColumns,
             .height = 3,
             .lines = FrameLines::Single,
             .items = items,
             .texts = kFileBoxText,
             .dividers = kFileBoxDividers},
            ui.palette.attrTitle);
}

void paintPanels() {
  paintMenuListPanel();
  paintMacroListPanel();
  paintActionPanel(menuData.mouseState, ActionForm::Global);
}

// The panels show the document a load left; after a failed load its message
// is shown again over the repainted status line.
void paintLoadedDocument(const char* message) {
  paintPanels();
  if (editor.fileMenu.loadFailed) showStatus(message, StatusArea::Message);
}

// The file named on the command line, taken as the file selector would list
// it: upper-case, with the text file's extension.  A name that is not a DOS
// name goes to the reader as it is, which refuses it.
void loadStartFile(const char* name) {
  std::string chosen = name;
  for (char& c : chosen) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (platform::isValidDosName(chosen)) {
    char textName[kTitleSize];
    textFileName(chosen.c_str(), textName, sizeof textName);
    chosen = textName;
  }
  loadMenuFile(chosen.c_str());
  char message[sizeof shell.fileBoxMessage];
  copyStatusMessage(message);
  paintLoadedDocument(message);
  shell.startMessageHeld = editor.fileMenu.loadFailed;
}

bool startUp(const char* startFile) {
  // A write past the file-size limit is to fail as on a full disk, with the
  // save's own message and the old files kept, not end the editor.
  std::signal(SIGXFSZ, SIG_IGN);
  detectDisplay();
  if (!mouseReset()) {
    showCursor();
    char message[64];
    std::snprintf(message, sizeof message, "\n\n\aCannot find %souse \n\a", "Km");
    if (platform::Backend* backend = platform::backend()) backend->writeStandardOutput(message);
    return false;
  }
  mouseSetTextPointer(kInvertingPointer);
  platform::keyboardBios();
  selectPalette(ui.monochrome);
  menuData = defaultDocument();
  paintTitleBar();
  paintPanels();
  shell.startDrive = editor.currentDrive = static_cast<std::uint8_t>(platform::dosGetDrive());
  if (startFile) loadStartFile(startFile);
  mouseShow();
  editor.running = true;
  return true;
}

void runFileBox() {
  const char* message =
      shell.fileBoxMessage[0] ? shell.fileBoxMessage : "Disk I/O or End of Menu Editing";
  highlight(kFileWord.column, kFileWord.row, kFileWord.length, message, nullptr);
  if (ui.mouse.leftButton != ButtonState::Click) return;
  shell.fileBoxMessage[0] = '\0';
  editor.returnColumn = ui.mouse.pointerColumn;
  editor.returnRow = ui.mouse.pointerRow;
  editor.documentReplaced = false;
  editor.fileMenu.loadFailed = false;
  char left[sizeof shell.fileBoxMessage];
  openFileMenu(left);
  if (editor.documentReplaced) {
    paintLoadedDocument(left);
    if (editor.fileMenu.loadFailed) std::memcpy(shell.fileBoxMessage, left, sizeof left);
  }
}

// True while the message of a failed start-up load is to stay: the user has
// not yet moved the pointer or pressed a button, so nothing is pointed at.
bool holdingStartMessage() {
  if (!shell.startMessageHeld) return false;
  if (shell.heldColumn < 0) {
    shell.heldColumn = ui.mouse.pointerColumn;
    shell.heldRow = ui.mouse.pointerRow;
  }
  shell.startMessageHeld =
      ui.mouse.pointerColumn == shell.heldColumn && ui.mouse.pointerRow == shell.heldRow &&
      ui.mouse.leftButton == ButtonState::Up && ui.mouse.rightButton == ButtonState::Up;
  return shell.startMessageHeld;
}

// A list panel has the pointer from the row above its top border to the row
// above its bottom border, between its side borders.
bool overListPanel(int topRow, int column, int row) {
  return column >= kListPanelFirstInnerColumn && column <= kListPanelLastInnerColumn &&
         row >= topRow - 1 && row <= topRow + kListPanelHeight - 2;
}

// The action panel has it from its top border (its title) down, inside its
// side borders.
bool overActionPanel(int column, int row) {
  return column >= kActionPanelFirstInnerColumn && column <= kActionPanelLastInnerColumn &&
         row >= kActionPanelArea.row && row <= kActionPanelLastInnerRow;
}

void mainLoopPass() {
  pollMouse();
  if (holdingStartMessage()) return;
  int column = ui.mouse.pointerColumn, row = ui.mouse.pointerRow;
  if (overListPanel(kMenuListTopRow, column, row)) {
    trackMenuListPanel(false);
  } else if (overActionPanel(column, row)) {
    trackActionPanel(menuData.mouseState, ActionForm::Global);
  } else if (overListPanel(kMacroListTopRow, column, row)) {
    trackMacroListPanel(false);
  } else if (column >= kFileBoxFirstColumn && column <= kFileBoxLastColumn &&
             row <= kFileBoxLastRow) {
    runFileBox();
    return;
  } else {
    clearHighlight();
  }
  shell.fileBoxMessage[0] = '\0';
}

void exitEditor() {
  setTextMode();
  platform::dosSelectDrive(shell.startDrive);
  platform::dosFlushTypeahead();
  platform::dosDirectInput();
}

}  // namespace

void resetEditorState() {
  menuData = MenuData{};
  ui = UiState{};
  editor = EditorState{};
  shell = ShellState{};
}

int runEditor(const char* startFile) {
  if (!startUp(startFile)) return 1;
  while (editor.running) mainLoopPass();
  exitEditor();
  return 0;
}
