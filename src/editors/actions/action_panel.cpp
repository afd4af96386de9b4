#include "editors/actions/action_panel.h"

#include <cstdio>

#include "editors/actions/action_selector.h"
#include "editors/editor_state.h"
#include "editors/main_screen.h"
#include "ui/fields.h"
#include "ui/frame.h"
#include "ui/input.h"
#include "ui/mouse.h"
#include "ui/popup_frame.h"
#include "ui/screen.h"
#include "ui/status.h"
#include "ui/ui_state.h"

namespace {

constexpr int kLeft = kActionPanelArea.column, kTop = kActionPanelArea.row;
// The form's title is set into the top border, its left half block in
// column 54 and the title itself from column 56.
constexpr int kTitleOffset = 5;
constexpr int kPanelTitleColumn = kLeft + kTitleOffset + 2, kPanelTitleLength = 18;
constexpr int kResetZoneFirst = 54, kResetZoneLast = 75;
constexpr int kLabelColumn = 52, kColonColumn = 63;
constexpr int kSensitivityRow = 20, kSensitivityWidth = 5;

constexpr char kGlobalTitle[] = "Pre-Defined Action";
constexpr char kOptionTitle[] = "Modify Mouse State";

// The "Init. Value" box: 15 columns by 3 rows.
constexpr int kResetBoxColumn = 60, kResetBoxRow = 5, kResetSaveWidth = 15, kResetSaveHeight = 7;
constexpr std::string_view kResetItems[] = {" Init. Value"};
constexpr Frame kResetBox{.width = 15, .height = 3, .items = kResetItems};
constexpr int kResetItemColumn = 62, kResetItemLength = 11;

struct SlotRow {
  int row;
  int slot;
  ActionRefKind refKind;
  const char* message;
};

// Display order: left, right, middle, then the moves; the slot order of the
// mouse state (left, middle, right) is the one the files use.
constexpr SlotRow kSlotRows[] = {
    {6, kSlotLeft, ActionRefKind::ButtonSlot, "Set Action when Left Button Press"},
    {8, kSlotRight, ActionRefKind::ButtonSlot, "Set Action when Right Button Press"},
    {10, kSlotMiddle, ActionRefKind::ButtonSlot, "Set Action when Middle Button Press"},
    {12, kSlotUp, ActionRefKind::MoveSlot, "Set Action when Mouse Move Up"},
    {14, kSlotDown, ActionRefKind::MoveSlot, "Set Action when Mouse Move Down"},
    {16, kSlotLeftMove, ActionRefKind::MoveSlot, "Set Action when Mouse Move Left"},
    {18, kSlotRightMove, ActionRefKind::MoveSlot, "Set Action when Mouse Move Right"},
};
constexpr char kSensitivityLabel[] = "Sens. : X-        Y-";

struct SensitivityField {
  int firstColumn, lastColumn;  // the pointer zone
  int valueColumn;
  std::int16_t MouseState::*value;
  int axis;  // of sensitivityLabel
  const char* message;
};

constexpr SensitivityField kSensitivities[] = {
    {60, 68, 63, &MouseState::xSensitivity, 0, "X Movement Sensitivity (Pixel/Mickey)"},
    {70, 78, 73, &MouseState::ySensitivity, 1, "Y Movement Sensitivity (Pixel/Mickey)"},
};
constexpr int kSensitivityFieldColumn = 67, kSensitivityFieldRow = 21;

// NO CHANGE and a sensitivity of 0 cannot be entered in the global form, but a
// loaded file may hold them; the global form shows them as the option form
// does, so that the user sees what the file says.
NameMode slotNameMode(const ActionRef& ref, ActionForm form) {
  return (form == ActionForm::Option || ref.isNoChange()) ? NameMode::OptionSlot
                                                          : NameMode::GlobalSlot;
}

void showSensitivity(int column, std::int16_t value) {
  char text[8] = " NULL";
  if (value != 0) std::snprintf(text, sizeof text, "%5d", value);
  text[kSensitivityWidth] = '\0';
  putText(column, kSensitivityRow, text, 1, ui.palette.attrListItem);
}

void paintFrame(ActionForm form) {
  const char* title = form == ActionForm::Option ? kOptionTitle : kGlobalTitle;
  drawFrame(kLeft, kTop,
            {.width = kActionPanelArea.width,
             .height = kActionPanelArea.height,
             .lines = FrameLines::Single,
             .title = {kTitleOffset, title}},
            ui.palette.attrPanel);
  for (const SlotRow& slot : kSlotRows) {
    putText(kColonColumn, slot.row, ":", 1, ui.palette.attrPanel);
    putText(kLabelColumn, slot.row, actionSlotLabel(slot.slot), 1, ui.palette.attrPanel);
  }
  putText(kColonColumn, kSensitivityRow, ":", 1, ui.palette.attrPanel);
  putText(kLabelColumn, kSensitivityRow, kSensitivityLabel, 1, ui.palette.attrPanel);
}

// Returns true when the user confirmed the reset.
bool runResetDialog() {
  PopupFrame frame({kResetBoxColumn, kResetBoxRow, kResetSaveWidth, kResetSaveHeight},
                   {kPanelTitleColumn, kTop, kPanelTitleLength});
  frame.draw(kResetBox, ui.palette.attrCommandBox);
  confinePointer(kResetItemColumn - 1, kResetBoxRow + 1, kResetItemColumn + kResetItemLength,
                 kResetBoxRow + 1, kResetItemColumn - 1, kResetBoxRow + 1);
  highlight(kResetItemColumn, kResetBoxRow + 1, kResetItemLength, "Are You Sure ? (L_Btn/Yes)",
            nullptr);
  ringBell();
  bool confirmed = waitForAnswer();
  if (confirmed) resetGlobalActions(menuData);
  releasePointer(kPanelTitleColumn + 1, kTop);
  return confirmed;
}

bool trackResetRow(ActionForm form, int column) {
  if (form != ActionForm::Global || column < kResetZoneFirst || column > kResetZoneLast) {
    clearHighlight();
    return false;
  }
  highlight(kPanelTitleColumn, kTop, kPanelTitleLength, "Reset as Initial Action", nullptr);
  return ui.mouse.leftButton == ButtonState::Click && runResetDialog();
}

bool trackSlotRow(MouseState& state, ActionForm form, const SlotRow& slot) {
  highlight(kActionSlotColumn, slot.row, kActionSlotWidth, slot.message,
            state.slots[slot.slot].title());
  if (ui.mouse.leftButton != ButtonState::Click) return false;
  ActionChoice choice = chooseAction(kActionSlotColumn, slot.row, slot.refKind, form);
  if (!choice.chosen) return false;
  state.slots[slot.slot] = choice.target;
  return true;
}

bool trackSensitivityRow(MouseState& state, ActionForm form, int column) {
  for (const SensitivityField& field : kSensitivities) {
    if (column < field.firstColumn || column > field.lastColumn) continue;
    highlight(field.valueColumn, kSensitivityRow, kSensitivityWidth, field.message, nullptr);
    if (ui.mouse.leftButton != ButtonState::Click) return false;
    std::int16_t value = -1;
    std::int16_t minimum = form == ActionForm::Global ? kMinGlobalSensitivity : 0;
    numberField(kSensitivityFieldColumn, kSensitivityFieldRow, sensitivityLabel(field.axis), value,
                kMaxSensitivity, minimum);
    if (value == -1) return false;
    state.*field.value = value;
    return true;
  }
  clearHighlight();
  return false;
}

}  // namespace

void paintActionPanel(MouseState state, ActionForm form) {
  mouseHide();
  paintFrame(form);
  showActionSlots(state, form);
  mouseShow();
}

void showActionSlots(MouseState state, ActionForm form) {
  mouseHide();
  for (const SlotRow& slot : kSlotRows) {
    const ActionRef& ref = state.slots[slot.slot];
    showName(kActionSlotColumn, slot.row, ref, kActionSlotWidth, slotNameMode(ref, form));
  }
  showSensitivity(kSensitivities[0].valueColumn, state.xSensitivity);
  showSensitivity(kSensitivities[1].valueColumn, state.ySensitivity);
  mouseShow();
}

void trackActionPanel(MouseState& state, ActionForm form) {
  int column = ui.mouse.pointerColumn, row = ui.mouse.pointerRow;
  bool changed = false;
  if (row == kTop) {
    changed = trackResetRow(form, column);
  } else if (row == kSensitivityRow) {
    changed = trackSensitivityRow(state, form, column);
  } else {
    const SlotRow* hit = nullptr;
    for (const SlotRow& slot : kSlotRows)
      if (slot.row == row) hit = &slot;
    if (hit) {
      changed = trackSlotRow(state, form, *hit);
    } else {
      clearHighlight();
    }
  }
  if (changed) showActionSlots(state, form);
}

void confineToOptionPanel(int row) {
  confinePointer(kActionPanelFirstInnerColumn, kActionPanelFirstInnerRow,
                 kActionPanelLastInnerColumn, kActionPanelLastInnerRow,
                 kActionPanelFirstInnerColumn + 1, row);
}

namespace {

bool shownInGlobalSlots(const ActionRef& target) {
  for (const ActionRef& slot : menuData.mouseState.slots)
    if (slot == target) return true;
  return false;
}

// The pop-up of the change and the editor it came from may lie over the
// slots: the cells they put back on closing must show the slots as they now
// are.
void redrawGlobalSlotsBeneathBoxes() {
  DrawBeneathBoxes beneath;
  showActionSlots(menuData.mouseState, ActionForm::Global);
}

}  // namespace

void showRetitledTarget(const ActionRef& target) {
  if (target.isRecord() && shownInGlobalSlots(target)) redrawGlobalSlotsBeneathBoxes();
}

void clearReferencesToErased(const ActionRef& target) {
  if (!target.isRecord()) return;
  bool shown = shownInGlobalSlots(target);
  // Every reference goes, not only the global ones: follow actions and
  // options' own slots must never point at a released record.
  clearReferencesTo(menuData, target);
  if (shown) redrawGlobalSlotsBeneathBoxes();
}
