#include "editors/menus/option_command_box.h"

#include <cstring>

#include "document/document.h"
#include "editors/editor_state.h"
#include "editors/menus/option_data_box.h"
#include "platform/cp437_box.h"
#include "ui/fields.h"
#include "ui/input.h"
#include "ui/modal_loop.h"
#include "ui/popup_frame.h"
#include "ui/screen.h"
#include "ui/status.h"
#include "ui/ui_state.h"

namespace {

constexpr std::string_view kFirstOptionItems[] = {"  Add"};
constexpr Frame kFirstOptionBox{.width = 10, .height = 3, .items = kFirstOptionItems};
constexpr char kAddAbove[] = {' ', 'A', 'd', 'd', ' ', cp437::kArrowUp, '\0'};
constexpr char kAddAfter[] = {' ', 'A', 'd', 'd', ' ', cp437::kArrowDown, '\0'};
constexpr std::string_view kFullItems[] = {kAddAbove, kAddAfter, " Modify", " Rename", " Erase"};
constexpr Frame kFullBox{.width = 10, .height = 7, .items = kFullItems};
constexpr int kItemHighlight = 6, kModifyMark = 4;

enum class OptionPlace { Before, After };

enum class Item { Add, AddAbove, AddAfter, Modify, Rename, Erase };

constexpr const char* kItemStatus[] = {
    "Add New Option",     "Add New Option Above this One", "Add New Option After this One",
    "Modify Option Data", "Redefine Option Title",         "Erase this Option Entry",
};

// When another option of `currentMenu` has `title`, asks whether to keep the
// duplicate, and empties `title` on a right click.
void dropDuplicateUnlessKept(char* title) {
  if (title[0] == '\0' || !holdsTitle(editor.currentMenu->options, title)) return;
  showStatus("Title Duplicated, Do You Want? (L_B/Yes)", StatusArea::Message);
  alert();
  bool keep = waitForAnswer();
  showStatus(nullptr, StatusArea::Message);
  if (!keep) std::memset(title, 0, kTitleSize);
}

// Leaves the typed title in `title`, empty when it was cancelled or refused.
void askTitle(int column, int row, const char* label, TypedTitle& title) {
  textField(column, row, label, title, FieldStart::Empty);
  dropDuplicateUnlessKept(title);
}

void renameOption(int x, int y) {
  TypedTitle title = {};
  askTitle(x + 6, y + 5, "Option", title);
  if (title[0] == '\0') return;
  std::memcpy(editor.currentOption->title, title, kTitleSize);
  editor.changeFlag = true;
}

void eraseOption() {
  showStatus("Are You Sure ? (L_Btn/Yes)", StatusArea::Message);
  ringBell();
  if (!waitForAnswer()) return;
  eraseOption(editor.currentMenu, editor.currentOption);
  editor.currentOption = nullptr;
  editor.changeFlag = true;
}

// The first cells of Modify stay lit while the data box is open, unless the
// box may cover them (right of column 50).
void modifyOption(int x, int y) {
  LitLabel mark(x < 50 ? CellRun{x + 2, y + 3, kModifyMark} : CellRun{});
  editOptionData(x + 6, y + 3);
}

Item itemOnRow(OptionBoxForm form, int index) {
  if (form == OptionBoxForm::FirstOption) return Item::Add;
  if (index < 0) index = 0;
  if (index > 4) index = 4;
  return static_cast<Item>(index + 1);
}

// Asks for a title in a field at (x + 6, y) and inserts the new option.
void addOption(int x, int y, OptionPlace place) {
  PopupMenu* menu = editor.currentMenu;
  if (menu->optionCount() > kMaxOptions - 1) {
    showStatus("Option Entry > 19, Too Many !", StatusArea::Message);
    alert();
    clearHighlight();
    return;
  }
  TypedTitle title = {};
  askTitle(x + 6, y, "OPTION", title);
  if (title[0] == '\0') return;
  MenuOption* option = insertOption(menu, editor.currentOption, place == OptionPlace::Before);
  if (!option) return;
  std::memcpy(option->title, title, kTitleSize);
  editor.changeFlag = true;
}

// Runs the item; the box closes after Modify and after a change.
Modal runItem(Item item, int x, int y) {
  switch (item) {
    case Item::Add:
    case Item::AddAbove:
      addOption(x, y + 2, OptionPlace::Before);
      break;
    case Item::AddAfter:
      addOption(x, y + 3, OptionPlace::After);
      break;
    case Item::Modify:
      modifyOption(x, y);
      return Modal::Close;
    case Item::Rename:
      renameOption(x, y);
      break;
    case Item::Erase:
      eraseOption();
      break;
  }
  return editor.changeFlag ? Modal::Close : Modal::Stay;
}

}  // namespace

void editOptionCommands(int x, int y, OptionBoxForm form) {
  bool full = form == OptionBoxForm::Full;
  // The clicked line of the option list editor, where the box was to open.
  int lineWidth = editor.currentMenu->width;
  CellRun line{x - lineWidth, y - 1, lineWidth};
  const Frame& box = full ? kFullBox : kFirstOptionBox;
  if (!full && y + 4 > 24) y = 20;
  if (full && y + 7 > 23) y = 16;
  PopupFrame frame({x, y, box.width, box.height}, line, PointerWhileOpen::AlreadyHidden);
  frame.draw(box, ui.palette.attrCommandBox);
  confinePointer(x + 1, y + 1, x + 8, full ? y + 5 : y + 1, x + 5, y + 1);
  auto pointedItem = [form, y] { return itemOnRow(form, ui.mouse.pointerRow - y - 1); };
  runModalLoop({
      .hover =
          [&] {
            Item item = pointedItem();
            int row = y + 1 + (full ? static_cast<int>(item) - 1 : 0);
            const MenuOption* option = editor.currentOption;
            highlight(x + 2, row, kItemHighlight, kItemStatus[static_cast<int>(item)],
                      option ? option->title : nullptr);
            return Modal::Stay;
          },
      .leftClick = [&] { return runItem(pointedItem(), x, y); },
  });
}
