#include "editors/files/file_selector.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "editors/editor_state.h"
#include "editors/files/status_keeping.h"
#include "platform/cp437_box.h"
#include "ui/frame.h"
#include "ui/input.h"
#include "ui/modal_loop.h"
#include "ui/mouse.h"
#include "ui/popup_frame.h"
#include "ui/status.h"
#include "ui/ui_state.h"

namespace {

constexpr char kMenuFilePattern[] = "*.KMT";
constexpr int kOrdinaryFiles = 0;

// The window from column 62: double sides, the scroll arrows and the drive
// on the top line, a file name a row.
constexpr int kSelectorWidth = 16;
constexpr int kSelectorRightColumn = kSelectorColumn + kSelectorWidth - 1;
constexpr int kUpArrowColumn = 64, kDownArrowColumn = 75;
constexpr int kDriveLetterColumn = 69;
constexpr char kUpArrow[] = {cp437::kArrowUp, '\0'}, kDownArrow[] = {cp437::kArrowDown, '\0'};
constexpr int kNameColumn = 64, kNameWidth = 12;
constexpr int kDriveZoneFirst = 68, kDriveZoneLast = 71;
constexpr int kFirstFileRow = kSelectorRow + 1;

constexpr int kDriveBoxWidth = 6;
constexpr int kDriveCount = 6;  // A: to F:

void noMoreFile() {
  showStatus("No More File", StatusArea::Message);
  ringBell();
}

// A poll on a file row; returns true when the user chose the file.
bool trackFileRow() {
  mouseHide();
  int row = ui.mouse.pointerRow;
  auto index = static_cast<std::size_t>(editor.fileSelector.firstShown + row - kFirstFileRow);
  if (index >= editor.fileSelector.files.size()) {
    mouseShow();
    return false;
  }
  const std::string& name = editor.fileSelector.files[index];
  highlight(kNameColumn, row, kNameWidth, "L_Btn - Select Menu File", name.c_str());
  if (ui.mouse.leftButton == ButtonState::Click) {
    showStatus("L_Btn/Loading, R_Btn/Abort", StatusArea::Message);
    ringBell();
    if (waitForAnswer()) {
      editor.fileSelector.chosenFile = name;
      clearHighlight();
      return true;
    }
    // Back to the list: the question is over.
    showStatus("L_Btn - Select Menu File", StatusArea::Message);
  }
  mouseShow();
  return false;
}

void scrollTowardsTheEnd() {
  int count = static_cast<int>(editor.fileSelector.files.size());
  if (count <= kShownFiles) return;
  if (count - editor.fileSelector.firstShown > kShownFiles) {
    ++editor.fileSelector.firstShown;
    showFileList(FileListDraw::Redraw);
  } else {
    noMoreFile();
  }
}

void scrollTowardsTheStart() {
  if (editor.fileSelector.firstShown > 0) {
    --editor.fileSelector.firstShown;
    showFileList(FileListDraw::Redraw);
  } else {
    noMoreFile();
  }
}

// The drive zone was clicked; false when the selector has to close.  A new
// drive's list is drawn afresh over the cells `under` the selector.
bool changeDrive(SavedCells& under) {
  std::uint8_t remembered = editor.currentDrive;
  // A file row may still be lit where the drive box is to be drawn.
  clearHighlight();
  if (chooseDrive() == -1) editor.currentDrive = remembered;
  clearHighlight();
  ui.mouse.pointerColumn = kSelectorColumn + 1;
  ui.mouse.pointerRow = kSelectorRow;
  if (editor.currentDrive == remembered) {
    showFileList(FileListDraw::ConfineOnly);
    mouseShow();
    return true;
  }
  under.restore();
  if (scanMenuFiles() == -1) {
    // The scan may have left the system on the new drive: later relative names must
    // go to the drive the editor shows.
    editor.currentDrive = remembered;
    selectDrive(remembered);
    return false;
  }
  ui.mouse.pointerColumn = kSelectorColumn + 1;
  ui.mouse.pointerRow = kSelectorRow;
  showFileList(FileListDraw::Redraw);
  mouseShow();
  return true;
}

// A poll on the top row; false when the selector has to close.
bool trackTopRow(SavedCells& under) {
  mouseShow();
  int column = ui.mouse.pointerColumn;
  bool click = ui.mouse.leftButton == ButtonState::Click;
  if (column == kUpArrowColumn) {
    showStatus("Scrolling File List", StatusArea::Message);
    if (click) scrollTowardsTheEnd();
  } else if (column == kDownArrowColumn) {
    showStatus("Scrolling File List", StatusArea::Message);
    if (click) scrollTowardsTheStart();
  } else if (column >= kDriveZoneFirst && column <= kDriveZoneLast) {
    showStatus("Change Device", StatusArea::Message);
    if (click) return changeDrive(under);
  } else {
    clearHighlight();
  }
  return true;
}

// The zones of the window: each file row, and the parts of the top row.
int zoneOf(int column, int row) {
  if (row > kSelectorRow) return row;
  if (column == kUpArrowColumn) return 1;
  if (column == kDownArrowColumn) return 2;
  if (column >= kDriveZoneFirst && column <= kDriveZoneLast) return 3;
  return 0;
}

// The window with the files from the first shown, the current drive's letter
// on the top line.
void drawSelector() {
  char names[kShownFiles][kNameWidth + 2];
  std::string_view items[kShownFiles];
  int rows = 0;
  for (auto index = static_cast<std::size_t>(editor.fileSelector.firstShown);
       index < editor.fileSelector.files.size() && rows < kShownFiles; ++index, ++rows) {
    std::snprintf(names[rows], sizeof names[rows], " %12s",
                  editor.fileSelector.files[index].c_str());
    items[rows] = names[rows];
  }
  char drive[] = {' ', static_cast<char>('A' + editor.currentDrive), ':', ' ', '\0'};
  const FrameText marks[] = {
      {kUpArrowColumn - kSelectorColumn, 0, kUpArrow},
      {kDriveLetterColumn - 1 - kSelectorColumn, 0, drive},
      {kDownArrowColumn - kSelectorColumn, 0, kDownArrow},
  };
  drawFrame(kSelectorColumn, kSelectorRow,
            {.width = kSelectorWidth,
             .height = rows + 2,
             .lines = FrameLines::DoubleSides,
             .items = std::span(items, static_cast<std::size_t>(rows)),
             .texts = marks},
            ui.palette.attrCommandBox);
}

void drawDriveBox() {
  char letters[kDriveCount][4];
  std::string_view items[kDriveCount];
  for (int drive = 0; drive < kDriveCount; ++drive) {
    std::snprintf(letters[drive], sizeof letters[drive], " %c:", 'A' + drive);
    items[drive] = letters[drive];
  }
  drawFrame(kDriveBoxColumn, kDriveBoxRow,
            {.width = kDriveBoxWidth,
             .height = kDriveCount + 2,
             .lines = FrameLines::DoubleSides,
             .items = items},
            ui.palette.attrDialog);
}

}  // namespace

// The platform's selection says whether the drive's folder is there.  Asking
// for the current drive afterwards, as under DOS, would take a drive that was
// already current for selected when its folder has gone.
int selectDrive(int drive) {
  return platform::dosSelectDrive(drive) == 0 ? 0 : -1;
}

int findFirst(platform::FindData& transferArea, const char* pattern, int /*attributes*/) {
  // The platform's search sees ordinary files only, which is what attributes 0 ask for.
  return platform::dosFindFirst(pattern, transferArea);
}

int findNext(platform::FindData& transferArea) {
  return platform::dosFindNext(transferArea);
}

void freeFileList() {
  editor.fileSelector.files.clear();
  editor.fileSelector.firstShown = 0;
  editor.fileSelector.chosenFile.clear();
}

int scanMenuFiles() {
  freeFileList();
  if (selectDrive(editor.currentDrive) != 0) {
    char message[16];
    std::snprintf(message, sizeof message, "Disk %c: Error", 'A' + editor.currentDrive);
    showStatus(message, StatusArea::Message);
    alert();
    return -1;
  }
  platform::FindData transferArea;
  if (findFirst(transferArea, kMenuFilePattern, kOrdinaryFiles) != 0) {
    showStatus("Menu Data File (~.KMT) not Exist", StatusArea::Message);
    alert();
    return -1;
  }
  std::vector<std::string> names;
  do {
    names.emplace_back(transferArea.name);
  } while (findNext(transferArea) == 0);
  std::sort(names.begin(), names.end());
  editor.fileSelector.files = std::move(names);
  return 0;
}

void showFileList(FileListDraw draw) {
  // Confining drops the highlight, which may lie on a row redrawn below: it
  // has to go before the row is drawn anew, not after.
  int rows = std::min(static_cast<int>(editor.fileSelector.files.size()), kShownFiles);
  confineKeepingStatus(kSelectorColumn + 1, kSelectorRow, kSelectorRightColumn - 1,
                       kSelectorRow + rows, ui.mouse.pointerColumn, ui.mouse.pointerRow);
  if (draw == FileListDraw::Redraw) drawSelector();
}

int selectMenuFile() {
  scanMenuFiles();
  SavedCells under({kSelectorColumn, kSelectorRow, kSelectorSaveWidth, kSelectorSaveHeight});
  ui.mouse.pointerColumn = kSelectorColumn + 1;
  ui.mouse.pointerRow = kSelectorRow;
  showFileList(FileListDraw::Redraw);
  // The pointer starts on the top row, whose poll shows it; the loop below
  // skips that poll, and a file row leaves the pointer as it finds it.
  mouseShow();
  // A zone's texts are written when the pointer enters it or clicks there, so
  // that the message of a click stays readable until the pointer moves on.
  int shownZone = zoneOf(ui.mouse.pointerColumn, ui.mouse.pointerRow);
  int result = -1;
  runModalLoop({
      // A zone handles its own clicks.
      .hover =
          [&] {
            int zone = zoneOf(ui.mouse.pointerColumn, ui.mouse.pointerRow);
            if (zone == shownZone && ui.mouse.leftButton != ButtonState::Click) return Modal::Stay;
            shownZone = zone;
            if (ui.mouse.pointerRow > kSelectorRow) {
              if (!trackFileRow()) return Modal::Stay;
              result = 0;
              return Modal::Close;
            }
            return trackTopRow(under) ? Modal::Stay : Modal::Close;
          },
      .rightClick =
          [] {
            clearHighlight();
            return Modal::Close;
          },
  });
  return result;
}

int chooseDrive() {
  // The pointer stays hidden when the box closes; the selector shows it again.
  mouseHide();
  bool cancelled;
  {
    PopupFrame frame({kDriveBoxColumn, kDriveBoxRow, kDriveBoxSaveWidth, kDriveBoxSaveHeight},
                     CellRun{}, PointerWhileOpen::AlreadyHidden);
    drawDriveBox();
    confinePointer(kDriveBoxColumn + 1, kDriveBoxRow + 1, kDriveBoxColumn + 4,
                   kDriveBoxRow + kDriveCount, kDriveBoxColumn + 1, kDriveBoxRow + 1);
    runModalLoop({.hover = [] {
      // A click takes the drive lit at the poll before it.
      if (ui.mouse.leftButton == ButtonState::Click) return Modal::Close;
      int drive = ui.mouse.pointerRow - (kDriveBoxRow + 1);
      if (drive < 0 || drive >= kDriveCount) return Modal::Stay;
      editor.currentDrive = static_cast<std::uint8_t>(drive);
      char message[12];
      std::snprintf(message, sizeof message, "Device %c:", 'A' + drive);
      highlight(kDriveBoxColumn + 2, ui.mouse.pointerRow, 2, message, nullptr);
      return Modal::Stay;
    }});
    cancelled = ui.mouse.rightButton == ButtonState::Click;
  }
  return cancelled ? -1 : 0;
}
