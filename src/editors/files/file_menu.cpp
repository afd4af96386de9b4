#include "editors/files/file_menu.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "document/compiled_file.h"
#include "document/document.h"
#include "document/text_file.h"
#include "editors/editor_state.h"
#include "editors/files/file_selector.h"
#include "editors/files/status_keeping.h"
#include "editors/macros/macro_list_panel.h"
#include "editors/main_screen.h"
#include "editors/menus/menu_list_panel.h"
#include "platform/platform.h"
#include "ui/frame.h"
#include "ui/input.h"
#include "ui/modal_loop.h"
#include "ui/mouse.h"
#include "ui/popup_frame.h"
#include "ui/status.h"
#include "ui/ui_state.h"

namespace {

constexpr int kBoxColumn = kFileMenuArea.column, kBoxRow = kFileMenuArea.row;
constexpr int kCommandColumn = 61, kCommandWidth = 5;
constexpr int kFileNameColumn = 64, kFileNameRow = 1, kFileNameWidth = 15;
constexpr int kNameFieldColumn = 62, kNameFieldRow = 5;
constexpr int kMaxBaseName = 8;

// The box at column 59 from row 2.
constexpr std::string_view kBoxItems[] = {" Load", " Save", " Abort", " Quit"};
constexpr Frame kBox{.width = 9, .height = 6, .items = kBoxItems};

enum Command { kLoad = 3, kSave = 4, kAbort = 5, kQuit = 6 };

const char* commandText(int row) {
  switch (row) {
    case kLoad:
      return "Load Menu Data from Disk";
    case kSave:
      return "Save Menu Data to Disk";
    case kAbort:
      return "Abort Current Menu Data";
    default:
      return "Exit Menu Editor";
  }
}

constexpr char kSaveFailed[] = "Disk I/O Error, Abort Save";
// Both files took their places, but the folder could not be flushed: the save
// is not aborted, yet a crash may still bring the old files back.
constexpr char kSavedNotFlushed[] = "Disk I/O Error, Saved but not Flushed";
constexpr char kTextOpenError[] = "File Open Error (~.KMT)";
constexpr char kTextCannotOpen[] = "Disk I/O Error ( Cannot Open ~.KMT File )";
constexpr char kTextFileError[] = "Disk I/O Error - File (~.KMT) Error";

void fail(const char* message) {
  showStatus(message, StatusArea::Message);
  alert();
}

// The status areas keep what the last command showed.
void confineToBox() {
  confineKeepingStatus(60, 3, 68, 6, 60, 3);
}

bool allNameCharacters(const char* text, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    if (!platform::isDosNameCharacter(text[i])) return false;
  }
  return true;
}

// Takes the drive letter and colon off the front of the upper-cased typed
// name; `drive` is -1 when there is none.  -1 after the refusal's message.
int takeTypedDrive(const char*& name, int& drive) {
  drive = -1;
  if (name[0] == '\0' || name[1] != ':') return 0;
  if (!std::isupper(static_cast<unsigned char>(name[0]))) {
    fail("Invalid File Name");
    return -1;
  }
  drive = name[0] - 'A';
  name += 2;
  return 0;
}

// The base name of what follows the drive.  0, or -1 after the refusal's message.
int takeBaseName(const char* name, char* base) {
  const char* dot = std::strchr(name, '.');
  std::size_t baseLength = dot ? static_cast<std::size_t>(dot - name) : std::strlen(name);
  if (baseLength > kMaxBaseName) {
    fail("File Name Too Long (>8)");
    return -1;
  }
  const char* extension = dot ? dot + 1 : "";
  if (baseLength == 0 || !allNameCharacters(name, baseLength) ||
      !allNameCharacters(extension, std::strlen(extension))) {
    fail("Invalid File Name");
    return -1;
  }
  std::memcpy(base, name, baseLength);
  base[baseLength] = '\0';
  return 0;
}

// The drive typed before the colon, or else the current one, becomes the system's.
int selectSaveDrive(int drive) {
  if (drive < 0) drive = editor.currentDrive;
  if (selectDrive(drive) != 0) {
    fail("Change Disk Error");
    return -1;
  }
  editor.currentDrive = static_cast<std::uint8_t>(drive);
  return 0;
}

// The default document in place of the edited one: nothing selected in it,
// both lists shown from their start, and no file name for the next save to
// offer.
void resetEditedDocument() {
  editor.fileMenu.shownFileName[0] = '\0';
  menuData = defaultDocument();
  editor.currentMenu = nullptr;
  editor.currentOption = nullptr;
  editor.currentMacro = nullptr;
  editor.menuListPanel.firstVisible = 0;
  editor.macroListPanel.firstVisibleMacro = 0;
}

void discardSave() {
  discardPendingFile(editor.fileMenu.pendingCompiled);
  discardPendingFile(editor.fileMenu.pendingText);
}

// Asks for the name, writes both files and moves them over the old ones;
// NotReplaced also when a step before the renames failed.
Committed writeBothFiles() {
  if (askSaveName() == -1) return Committed::NotReplaced;
  CompiledWrite written = writeCompiledFile(menuData, editor.fileMenu.pendingCompiled);
  // The part's message and alert come once, however many pieces it refused.
  if (written == CompiledWrite::PartTooLarge) fail(kPartTooLargeMessage);
  if (written != CompiledWrite::Written || saveTextFile() == -1) return Committed::NotReplaced;
  // The text file first: it is the copy the editor loads again, so a save cut
  // short between the two keeps the latest work, and the next save brings the
  // compiled file up to date.
  return commitPendingFiles({&editor.fileMenu.pendingText, &editor.fileMenu.pendingCompiled});
}

void setShownFileName(const char* name) {
  std::snprintf(editor.fileMenu.shownFileName, sizeof editor.fileMenu.shownFileName, "%c:%.12s",
                'A' + editor.currentDrive, name);
  drawShownFileName();
}

// A question answered with a right click is over; the text of the row under
// the pointer replaces it.  The box stays open.
bool declined() {
  int row = ui.mouse.pointerRow;
  highlight(kCommandColumn, row, kCommandWidth, commandText(row), nullptr);
  return false;
}

// Load, with its row lit while the selector is open; true when the box
// closes on a new document.
bool runLoad() {
  {
    LitLabel load({kCommandColumn, kLoad, kCommandWidth});
    loadDocument();
  }
  if (editor.documentReplaced) {
    mouseShow();
    return true;
  }
  confineToBox();
  // The last poll was in the selector; the pointer is on the Load row now.
  ui.mouse.pointerColumn = kBoxColumn + 1;
  ui.mouse.pointerRow = kLoad;
  return false;
}

// Runs the command of `row`; true when the box closes.
bool runCommand(int row) {
  switch (row) {
    case kLoad:
      return runLoad();
    case kSave: {
      LitLabel save({kCommandColumn, kSave, kCommandWidth});
      saveDocument();
      return false;
    }
    case kAbort:
      showStatus("Are You Sure ? (L_Btn/YES)", StatusArea::Message);
      ringBell();
      if (!waitForAnswer()) return declined();
      resetEditedDocument();
      editor.documentReplaced = true;
      mouseShow();
      return true;
    default:
      showStatus("Are You Sure ? ( L_Btn/Yes )", StatusArea::Message);
      if (!waitForAnswer()) return declined();
      editor.running = false;
      return true;
  }
}

}  // namespace

void drawShownFileName() {
  char shown[kFileNameWidth + 1];
  std::snprintf(shown, sizeof shown, "%-15s", editor.fileMenu.shownFileName);
  putText(kFileNameColumn, kFileNameRow, shown, 1, ui.palette.attrFileName);
}

void openFileMenu(char* leftMessage) {
  mouseHide();
  invertRun(kFileWord.column, kFileWord.row, kFileWord.length);
  SavedCells under(kFileMenuArea);
  drawFrame(kBoxColumn, kBoxRow, kBox, ui.palette.attrCommandBox);
  confineToBox();
  // After a command a row's texts are only written again once the pointer
  // comes to another row, so that the command's last message stays readable.
  int shownRow = -1;
  auto pointedCommand = [] {
    int command = ui.mouse.pointerRow;
    return command < kLoad || command > kQuit ? -1 : command;
  };
  runModalLoop({
      .hover =
          [&] {
            int command = pointedCommand();
            if (command < 0) return Modal::Stay;
            if (command != shownRow || ui.mouse.leftButton == ButtonState::Click) {
              highlight(kCommandColumn, command, kCommandWidth, commandText(command), nullptr);
              shownRow = command;
            }
            return Modal::Stay;
          },
      .leftClick =
          [&] {
            int command = pointedCommand();
            if (command < 0) return Modal::Stay;
            if (runCommand(command)) return Modal::Close;
            // The pointer is hidden: its row is lit again, under the command's last message.
            shownRow = ui.mouse.pointerRow;
            highlightKeepingStatus(kCommandColumn, shownRow, kCommandWidth);
            return Modal::Stay;
          },
      .rightClick =
          [] {
            mouseShow();
            return Modal::Close;
          },
  });
  // What the status line says as the box closes is taken before the
  // highlight goes, which blanks it.
  copyStatusMessage(leftMessage);
  releasePointer(editor.returnColumn, editor.returnRow);
  invertRun(kFileWord.column, kFileWord.row, kFileWord.length);
}

int saveDocument() {
  switch (prepareCompiledSave(menuData)) {
    case SaveRefusal::None:
      break;
    case SaveRefusal::InvalidSensitivity:
      fail(invalidSensitivityMessage(invalidGlobalSensitivity(menuData.mouseState)));
      fail(kSaveFailed);
      return -1;
    case SaveRefusal::FileTooLarge:
      fail(kFileTooLargeMessage);
      fail(kSaveFailed);
      return -1;
  }
  Committed committed = writeBothFiles();
  if (committed == Committed::NotReplaced) {
    discardSave();
    fail(kSaveFailed);
    return -1;
  }
  if (editor.fileMenu.shownFileName[0] == '\0') setShownFileName(editor.fileMenu.textName);
  if (committed == Committed::ReplacedNotFlushed) {
    fail(kSavedNotFlushed);
    return -1;
  }
  return 0;
}

int askSaveName() {
  FileMenuState& files = editor.fileMenu;
  showStatus("Keyin Menu Data File Name (~.KMT)", StatusArea::Message);
  std::snprintf(files.typedName, sizeof files.typedName, "%s", files.shownFileName);
  textField(kNameFieldColumn, kNameFieldRow, "File", files.typedName, FieldStart::Kept);
  if (files.typedName[0] == '\0') return -1;
  for (char* c = files.typedName; *c; ++c)
    *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
  // A typed drive becomes current even when the name after it is refused.
  const char* name = files.typedName;
  int drive = -1;
  char base[kMaxBaseName + 1];
  if (takeTypedDrive(name, drive) == -1 || selectSaveDrive(drive) == -1 ||
      takeBaseName(name, base) == -1)
    return -1;
  std::snprintf(files.compiledName, sizeof files.compiledName, "%s.KMU", base);
  textFileName(files.compiledName, files.textName, sizeof files.textName);
  showStatus(files.textName, StatusArea::Detail);
  showStatus("Are You Sure ? ( L_Btn/YES )", StatusArea::Message);
  if (!waitForAnswer()) return -1;
  // A BASE.KMU that leads to BASE.KMT, or the other way round, is refused
  // before anything is written: the second file would replace the first.
  if (namesOneFile(platform::hostPath(files.compiledName), platform::hostPath(files.textName)) ||
      openPendingFile(files.compiledName, files.pendingCompiled) == -1) {
    fail("File Open Error (~.KMU)");
    return -1;
  }
  showStatus("Disk I/O", StatusArea::Message);
  return 0;
}

int saveTextFile() {
  FileMenuState& files = editor.fileMenu;
  textFileName(files.compiledName, files.textName, sizeof files.textName);
  PendingFile& pending = files.pendingText;
  if (openPendingFile(files.textName, pending) != 0) {
    fail(kTextOpenError);
    return -1;
  }
  return writeTextFile(menuData, pending);
}

int loadTextFile(const char* name) {
  char fileName[kTitleSize];
  textFileName(name, fileName, sizeof fileName);
  // A name that is no DOS name names no file, whatever its first part is.
  std::FILE* file = platform::isValidDosName(name) ? platform::dosOpen(fileName, "rb") : nullptr;
  if (!file) {
    fail(kTextCannotOpen);
    return -1;
  }
  showStatus("Disk I/O", StatusArea::Message);
  TextFileResult read = readTextFile(file);
  std::fclose(file);
  if (!read.ok()) {
    fail(kTextFileError);
    return -1;
  }
  menuData = std::move(read.value().document);
  return 0;
}

int loadDocument() {
  showStatus("Get Menu Data Files", StatusArea::Message);
  if (selectMenuFile() == -1) {
    freeFileList();
    return -1;
  }
  loadMenuFile(editor.fileSelector.chosenFile.c_str());
  freeFileList();
  editor.documentReplaced = true;
  return 0;
}

void loadMenuFile(const char* name) {
  // The reset empties the shown name, which a caller may have passed.
  const std::string chosen = name;
  resetEditedDocument();
  editor.fileMenu.loadFailed = loadTextFile(chosen.c_str()) == -1;
  if (editor.fileMenu.loadFailed) {
    resetEditedDocument();
  } else {
    setShownFileName(chosen.c_str());
  }
}
