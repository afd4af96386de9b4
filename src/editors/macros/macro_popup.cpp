/*
 * Supplies the macro-specific half of the record pop-up: its boxes, texts and the callbacks that
 * add, retitle, erase or edit a macro. The commands act on the macro held in the shared editor
 * state, which must be selected before the command form opens. Erasing clears that selection.
 */
#include "editors/macros/macro_popup.h"

#include <cstring>
#include <memory>
#include <string_view>

#include "document/document.h"
#include "editors/actions/action_panel.h"
#include "editors/editor_state.h"
#include "editors/macros/key_sequence_editor.h"
#include "editors/macros/macro_list_panel.h"
#include "ui/frame.h"
#include "ui/input.h"
#include "ui/list_panel.h"
#include "ui/screen.h"
#include "ui/status.h"

namespace {

// The two forms of the box; both save the same cells.
constexpr std::string_view kAddItems[] = {" Add New Macro"};
constexpr Frame kAddBox{.width = 17, .height = 3, .items = kAddItems};
constexpr std::string_view kCommandLines[] = {" Modify", " Rename", " Erase"};
constexpr Frame kCommandBox{.width = 10, .height = 5, .items = kCommandLines};
// As wide as the add box and one row taller than the command box, so it covers either; enlarging a
// box may mean enlarging this.
constexpr int kSaveWidth = 17, kSaveHeight = 6;

void retitleMacro(const char* title) {
  Macro* macro = editor.currentMacro;
  // Copies the full kTitleSize bytes whatever the text's length, so the source buffer must be at
  // least that large.
  std::memcpy(macro->title, title, kTitleSize);
  showRetitledTarget(macro);
}

// Returns false, with the document untouched, when the macro is reserved or the user does not
// confirm.
bool eraseMacro() {
  if (editor.macroListPanel.currentMacroReserved) {
    showStatus("This Macro is Reserved, Cannot Erase", StatusArea::Message);
    alert();
    return false;
  }
  showStatus("Are You Sure ? (L_Btn/YES)", StatusArea::Message);
  ringBell();
  if (!waitForAnswer()) return false;
  Macro* macro = editor.currentMacro;
  // Unlinking passes ownership here, which keeps the macro alive while references to its address
  // are cleared. Only then is it freed, and the current pointer is dropped so that it does not
  // dangle.
  std::unique_ptr<Macro> erased = unlinkMacro(menuData, macro);
  clearReferencesToErased(macro);
  erased.reset();
  editor.currentMacro = nullptr;
  return true;
}

const RecordPopupDescription kMacroPopup = {
    .panel = macroListDescription,
    .addBox = kAddBox,
    .commandBox = kCommandBox,
    .addSaved = {kSaveWidth, kSaveHeight},
    .commandSaved = {kSaveWidth, kSaveHeight},
    .addMessage = "Add a New Macro",
    .commands = {{RecordCommand::Modify, "Modify Macro"},
                 {RecordCommand::Rename, "Redefine Macro's Title"},
                 {RecordCommand::Erase, "Erase this Macro"}},
    .titleLabel = "Macro",
    .titleColumn = 6,
    .addTitleRow = 2,
    .renameTitleRow = 3,
    .duplicatedMessage = "Macro Title Duplicated",
    .titleTaken = [](const char* title) { return holdsTitle(menuData.macros, title); },
    .append = [](const char* title) { return appendNewMacro(menuData, title); },
    .currentTitle = []() -> const char* {
      // Null is a normal state here: erasing leaves no current macro.
      return editor.currentMacro ? editor.currentMacro->title : nullptr;
    },
    .retitle = retitleMacro,
    // The clicked slot, on the row of the click.
    .commandOpener =
        [](int x, int /*y*/) {
          // Subtracting the offset that openCommandPopup added gives back the slot's column. The
          // row cannot come from y: a click on row 20 opens the box at 17.
          return CellRun{x - kCommandPopupColumnInSlot, editor.returnRow, kListSlotWidth};
        },
    .erase = eraseMacro,
    .modify = [](int /*x*/, int /*y*/) { editKeySequence(editor.currentMacro->keys); },
    .attributes = nullptr,
    .commandFreesPointer = true,
};

}  // namespace

void openMacroPopup(int x, int y, RecordPopupForm form) {
  openRecordPopup(kMacroPopup, x, y, form);
}
