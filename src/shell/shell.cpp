#include "shell/shell.h"

#include <cstdio>
#include <cstring>

#include "actions/action_panel.h"
#include "files/file_menu.h"
#include "macros/macro_list_panel.h"
#include "menus/menu_list_panel.h"
#include "model/document.h"
#include "platform/platform.h"
#include "ui/input.h"
#include "ui/mouse.h"
#include "ui/status.h"

ShellState shell;

namespace {

constexpr char kMakerName[] = "Tovik";

// The title bar: a single-line box with the File box between two tees.
constexpr char kTitleTop[] =
    "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"  // 54 x C4
    "\xD2\xC4\xC4\xC4\xC4\xC4\xC4\xD2"
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF";
constexpr char kTitleMiddleFormat[] =
    "\xB3%12s  Mouse  Menu  Editor  Version  1.30      \xBA File \xBA                \xB3";
constexpr char kTitleBottom[] =
    "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
    "\xD0\xC4\xC4\xC4\xC4\xC4\xC4\xD0"
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9";

constexpr int kFileBoxFirstColumn = 55, kFileBoxLastColumn = 62;
constexpr int kFileWordColumn = 57, kFileWordRow = 1, kFileWordLength = 4;
constexpr int kFileMenuColumn = 59, kFileMenuRow = 2, kFileMenuWidth = 11, kFileMenuHeight = 7;

void paintTitleBar() {
  char middle[96];
  std::snprintf(middle, sizeof middle, kTitleMiddleFormat, kMakerName);
  putText(0, 0, kTitleTop, 1, palette.attrTitle);
  putText(0, 1, middle, 1, palette.attrTitle);
  putText(0, 2, kTitleBottom, 1, palette.attrTitle);
}

void paintPanels() {
  paintMenuListPanel();
  paintMacroListPanel();
  paintActionPanel(menuData.mouseState, ActionForm::Global);
}

bool startUp() {
  shell.monochrome = static_cast<std::uint8_t>(detectDisplay());
  mouseRegs.ax = 0;
  mouseCall();
  if (mouseRegs.ax != 0xFFFF) {
    showCursor();
    char message[64];
    std::snprintf(message, sizeof message, "\n\n\aCannot find %souse \n\a", "Km");
    if (platform::Backend* backend = platform::backend()) backend->writeStandardOutput(message);
    return false;
  }
  mouseRegs = MouseRegisters{10, 0, 0x77FF, 0x7700};
  mouseCall();
  platform::keyboardBios();
  buildDefaults();
  paintTitleBar();
  paintPanels();
  shell.startDrive = shell.currentDrive = static_cast<std::uint8_t>(platform::dosGetDrive());
  mouseShow();
  shell.running = 1;
  return true;
}

// Status area 1 as it stands, trailing blanks removed.
void copyStatusMessage(char* out) {
  int length = 0;
  for (int column = 0; column < kStatusArea1Width; ++column)
    out[column] = static_cast<char>(cellAt(kStatusArea1Column + column, kStatusRow).ch);
  for (int column = 0; column < kStatusArea1Width; ++column)
    if (out[column] != ' ') length = column + 1;
  out[length] = '\0';
}

void runFileBox() {
  const char* message =
      shell.fileBoxMessage[0] ? shell.fileBoxMessage : "Disk I/O or End of Menu Editing";
  highlight(kFileWordColumn, kFileWordRow, kFileWordLength, message, nullptr);
  if (mouse.leftButton != ButtonState::Click) return;
  shell.fileBoxMessage[0] = '\0';
  shell.returnColumn = mouse.pointerColumn;
  shell.returnRow = mouse.pointerRow;
  shell.documentReplaced = 255;
  fileMenu.loadFailed = false;
  openFileMenu();
  char left[sizeof shell.fileBoxMessage];
  copyStatusMessage(left);
  confinePointer(0, 0, 79, 24, shell.returnColumn, shell.returnRow);
  invertRun(kFileWordColumn, kFileWordRow, kFileWordLength);
  restoreArea(kFileMenuColumn, kFileMenuRow, kFileMenuWidth, kFileMenuHeight,
              shell.fileMenuSaveArea);
  if (shell.documentReplaced == 1) {
    paintPanels();
    if (fileMenu.loadFailed) {
      std::memcpy(shell.fileBoxMessage, left, sizeof left);
      showStatus(shell.fileBoxMessage, 1);
    }
  }
}

void mainLoopPass() {
  refreshStaleGlobalSlots();
  pollMouse();
  int column = mouse.pointerColumn, row = mouse.pointerRow;
  if (column >= 1 && column <= 45 && row >= 3 && row <= 11) {
    trackMenuListPanel(false);
  } else if (column >= 50 && column <= 78 && row >= 4 && row <= 21) {
    trackActionPanel(menuData.mouseState, ActionForm::Global);
  } else if (column >= 1 && column <= 45 && row >= 13 && row <= 21) {
    trackMacroListPanel(false);
  } else if (column >= kFileBoxFirstColumn && column <= kFileBoxLastColumn && row <= 2) {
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
  releaseDocument();
  shell = ShellState{};
  palette = Palette{};
  screen = ScreenState{};
  mouse = PointerState{};
  keyboard = KeyboardState{};
  mouseRegs = MouseRegisters{};
  highlightRun = HighlightState{};
  actionPanel = ActionPanelState{};
  menuListPanel = MenuListPanel{};
  macroListPanel = MacroListPanel{};
  fileMenu = FileMenuState{};
}

void runEditor() {
  if (!startUp()) return;
  while (shell.running != 0) mainLoopPass();
  exitEditor();
}
