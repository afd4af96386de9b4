#include "editors/macros/macro_popup.h"

#include <cstring>

#include "document/document.h"
#include "editors/actions/action_panel.h"
#include "editors/editor_state.h"
#include "editors/macros/key_sequence_editor.h"
#include "editors/macros/macro_list_panel.h"
#include "editors/main_screen.h"
#include "ui/fields.h"
#include "ui/input.h"
#include "ui/list_panel.h"
#include "ui/modal_loop.h"
#include "ui/popup_frame.h"
#include "ui/screen.h"
#include "ui/status.h"
#include "ui/ui_state.h"

namespace {

constexpr int kSaveWidth = 17, kSaveHeight = 6;

// The two forms of the box, line by line (CP437 double-line box).
constexpr const char* kAddBox[] = {
    "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB",
    "\xBA Add New Macro \xBA",
    "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC",
};
constexpr const char* kCommandBox[] = {
    "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB",
    "\xBA Modify \xBA",
    "\xBA Rename \xBA",
    "\xBA Erase  \xBA",
    "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC",
};

struct Item {
  int length;
  const char* message;
};
constexpr Item kAddItem{13, "Add a New Macro"};
constexpr Item kCommandItems[] = {
    {6, "Modify Macro"},
    {6, "Redefine Macro's Title"},
    {6, "Erase this Macro"},
};
enum CommandItem { kModify = 0, kRename = 1, kErase = 2 };

struct Popup {
  int x, y;
  MacroPopupForm form;
};

int lastItemRow(const Popup& p) {
  return p.form == MacroPopupForm::Add ? p.y + 1 : p.y + 3;
}

void confineToItems(const Popup& p) {
  confinePointer(p.x + 1, p.y + 1, p.x + 8, lastItemRow(p), p.x + 1, p.y + 1);
}

// Reads the pending macro title; false when it is empty or taken.
bool readTitle(Popup& p, int row) {
  char* title = menuData.pendingMacroTitle;
  textField(p.x + 6, row, "Macro", title, FieldStart::Empty);
  isMacroTitleTaken();
  return title[0] != '\0';
}

bool addMacro(Popup& p) {
  if (!readTitle(p, p.y + 2)) return false;
  if (appendNewMacro() != 0) {
    std::memset(menuData.pendingMacroTitle, 0, kTitleSize);
    return false;
  }
  // Scrolled back or not, the list moves on until the new macro is on view.
  while (editor.macroListPanel.firstVisibleMacro + 12 < menuData.macroCount())
    editor.macroListPanel.firstVisibleMacro += 3;
  editor.changeFlag = true;
  return true;
}

bool renameMacro(Popup& p) {
  if (!readTitle(p, p.y + 3)) return false;
  Macro* macro = editor.currentMacro;
  std::memcpy(macro->title, menuData.pendingMacroTitle, kTitleSize);
  std::memset(menuData.pendingMacroTitle, 0, kTitleSize);
  noteTargetChange(macro, TargetChange::Retitled);
  editor.changeFlag = true;
  return true;
}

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
  std::unique_ptr<Macro> erased = unlinkMacro(macro);
  noteTargetChange(macro, TargetChange::Erased);
  erased.reset();
  editor.currentMacro = nullptr;
  editor.changeFlag = true;
  return true;
}

void modifyMacro(const Popup& p) {
  Macro* macro = editor.currentMacro;
  editKeySequence(macro->keys);
  confineToItems(p);
}

// Runs the item on row `row`; true when the pop-up is to close.
bool runItem(Popup& p, int row) {
  if (p.form == MacroPopupForm::Add) return addMacro(p);
  switch (row - (p.y + 1)) {
    case kModify:
      modifyMacro(p);
      return false;
    case kRename:
      return renameMacro(p);
    case kErase:
      return eraseMacro();
    default:
      return false;
  }
}

void hoverItem(const Popup& p, int row) {
  int index = row - (p.y + 1);
  if (p.form == MacroPopupForm::Add) {
    if (index == 0) highlight(p.x + 2, row, kAddItem.length, kAddItem.message, nullptr);
    return;
  }
  if (index < 0 || index > kErase) return;
  const Macro* macro = editor.currentMacro;
  highlight(p.x + 2, row, kCommandItems[index].length, kCommandItems[index].message,
            macro ? macro->title : nullptr);
}

void runPopup(Popup& p) {
  runModalLoop({
      .hover =
          [&p] {
            hoverItem(p, ui.mouse.pointerRow);
            return Modal::Stay;
          },
      .leftClick = [&p] { return runItem(p, ui.mouse.pointerRow) ? Modal::Close : Modal::Stay; },
  });
}

// The opener's label: the panel title for the add form, the clicked slot
// (on the row of the click) for the command form.
CellRun openerLabel(const Popup& p) {
  if (p.form == MacroPopupForm::Add) return listPanelTitle(kMacroListTopRow);
  return {p.x - kCommandPopupColumnInSlot, editor.returnRow, kListSlotWidth};
}

}  // namespace

void openMacroPopup(int x, int y, MacroPopupForm form) {
  Popup p{x, y, form};
  {
    PopupFrame frame({x, y, kSaveWidth, kSaveHeight}, openerLabel(p));
    if (form == MacroPopupForm::Add) {
      frame.draw(kAddBox, ui.palette.attrCommandBox);
    } else {
      frame.draw(kCommandBox, ui.palette.attrCommandBox);
    }
    confineToItems(p);
    runPopup(p);
    confinePointer(0, 0, 79, 24, editor.returnColumn, editor.returnRow);
  }
  if (editor.changeFlag) refreshMacroList();
}

bool isMacroTitleTaken() {
  char* title = menuData.pendingMacroTitle;
  if (title[0] == '\0' || !holdsTitle(menuData.macros, title)) return false;
  showError("Macro Title Duplicated");
  std::memset(title, 0, kTitleSize);
  return true;
}
