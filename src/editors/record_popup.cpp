#include "editors/record_popup.h"

#include <algorithm>

#include "editors/editor_state.h"
#include "ui/fields.h"
#include "ui/input.h"
#include "ui/list_panel.h"
#include "ui/modal_loop.h"
#include "ui/popup_frame.h"
#include "ui/status.h"
#include "ui/ui_state.h"

namespace {

constexpr int kItemColumn = 2;  // from the box's left column
constexpr int kAddHighlight = 13, kCommandHighlight = 6;
// The pointer stays on the items' first eight columns.
constexpr int kItemsLastColumn = 8;

struct Popup {
  const RecordPopupDescription& kind;
  int x, y;
  RecordPopupForm form;
  bool erased = false;
};

bool adding(const Popup& p) {
  return p.form == RecordPopupForm::Add;
}

void confineToItems(const Popup& p) {
  int lastRow = adding(p) ? p.y + 1 : p.y + kRecordCommandRows;
  confinePointer(p.x + 1, p.y + 1, p.x + kItemsLastColumn, lastRow, p.x + 1, p.y + 1);
}

// The command row under the pointer, which is confined to the rows.
int commandIndex(const Popup& p) {
  return std::clamp(ui.mouse.pointerRow - p.y - 1, 0, kRecordCommandRows - 1);
}

void highlightItem(const Popup& p) {
  int row = ui.mouse.pointerRow;
  if (adding(p)) {
    highlight(p.x + kItemColumn, row, kAddHighlight, p.kind.addMessage, nullptr);
    return;
  }
  highlight(p.x + kItemColumn, row, kCommandHighlight, p.kind.commands[commandIndex(p)].message,
            p.kind.currentTitle());
}

// Reads a title in the field at `row`; false when it was cancelled, left
// empty or refused because a record of the kind has it.
bool askTitle(const Popup& p, int row, TypedTitle& title) {
  textField(p.x + p.kind.titleColumn, row, p.kind.titleLabel, title, FieldStart::Empty);
  if (title[0] == '\0') return false;
  if (!p.kind.titleTaken(title)) return true;
  showError(p.kind.duplicatedMessage);
  return false;
}

void addRecord(const Popup& p) {
  TypedTitle title = {};
  if (!askTitle(p, p.y + p.kind.addTitleRow, title) || p.kind.append(title) != 0) return;
  // Scrolled back or not, the list moves on until the new record is on view.
  scrollOnToLastEntry(p.kind.panel());
  editor.changeFlag = true;
}

void renameRecord(const Popup& p) {
  TypedTitle title = {};
  if (!askTitle(p, p.y + p.kind.renameTitleRow, title)) return;
  p.kind.retitle(title);
  editor.changeFlag = true;
}

void runCommand(Popup& p, int index) {
  switch (p.kind.commands[index].command) {
    case RecordCommand::Modify:
      p.kind.modify(p.x, p.y);
      confineToItems(p);
      break;
    case RecordCommand::Rename:
      renameRecord(p);
      break;
    case RecordCommand::Erase:
      if (p.kind.erase()) {
        p.erased = true;
        editor.changeFlag = true;
      }
      break;
    case RecordCommand::Attributes: {
      LitLabel row({p.x + kItemColumn, p.y + 1 + index, kCommandHighlight});
      p.kind.attributes(p.x, p.y);
      editor.changeFlag = true;
      break;
    }
  }
}

// The opener's label: the panel title for the add form, the kind's own for
// the command form.
CellRun openerLabel(const Popup& p) {
  if (adding(p)) return listPanelTitle(p.kind.panel().topRow);
  return p.kind.commandOpener(p.x, p.y);
}

}  // namespace

bool openRecordPopup(const RecordPopupDescription& kind, int x, int y, RecordPopupForm form) {
  Popup p{kind, x, y, form};
  bool add = adding(p);
  const RecordPopupDescription::SavedSize& saved = add ? kind.addSaved : kind.commandSaved;
  PopupFrame frame({x, y, saved.width, saved.height}, openerLabel(p));
  frame.draw(add ? kind.addBox : kind.commandBox, ui.palette.attrCommandBox);
  confineToItems(p);
  editor.changeFlag = false;
  runModalLoop({
      .hover =
          [&p] {
            highlightItem(p);
            return Modal::Stay;
          },
      .leftClick =
          [&p] {
            if (adding(p)) {
              addRecord(p);
            } else {
              runCommand(p, commandIndex(p));
            }
            return editor.changeFlag ? Modal::Close : Modal::Stay;
          },
  });
  if (add || kind.commandFreesPointer) releasePointer(editor.returnColumn, editor.returnRow);
  return p.erased;
}
