/*
 * Paints the bottom status row, moves the single inverted run and writes names into fixed-width
 * fields, all through putText and invertRun. Status texts and titles are cut to their field and
 * the rest is blanked, so a short text leaves nothing of a longer one behind. The lit run is
 * remembered in ui.highlightRun, and moving it works only while that record matches the screen.
 */
#include "ui/status.h"

#include <cstring>

#include "ui/input.h"
#include "ui/screen.h"
#include "ui/ui_state.h"

namespace {

// The attribute is a pointer to a Palette member, so these constant places take their colour from
// the palette in force when they are drawn.
struct AreaPlace {
  int column;
  int width;
  const std::uint16_t Palette::*attribute;
};

constexpr AreaPlace kMessagePlace = {kStatusMessageColumn, kStatusMessageWidth,
                                     &Palette::attrStatus};
constexpr AreaPlace kDetailPlace = {kStatusDetailColumn, kStatusDetailWidth,
                                    &Palette::attrStatusDetail};

}  // namespace

void paintStatusLine() {
  putText(0, kStatusRow, "Status :", 1, ui.palette.attrStatus);
  putText(8, kStatusRow, " ", 72, ui.palette.attrStatus);
}

void showStatus(const char* text, StatusArea area) {
  const AreaPlace& a = area == StatusArea::Detail ? kDetailPlace : kMessagePlace;
  std::uint16_t attribute = ui.palette.*a.attribute;
  int length = 0;
  if (text) {
    length = static_cast<int>(std::strlen(text));
    if (length > a.width) length = a.width;  // never past the area
    // Sized for the message area, the wider of the two: 42 cells and the terminator.
    char clipped[kStatusMessageWidth + 1];
    std::memcpy(clipped, text, static_cast<std::size_t>(length));
    clipped[length] = '\0';
    putText(a.column, kStatusRow, clipped, 1, attribute);
  }
  // putText draws nothing for an empty string, so this padding does the blanking: "Copy" as a
  // message gets 38 blanks, null gets 42.
  if (length < a.width)
    putText(a.column + length, kStatusRow, " ", static_cast<std::uint8_t>(a.width - length),
            attribute);
}

void highlight(int column, int row, int length, const char* message, const char* detail) {
  showStatus(message, StatusArea::Message);
  showStatus(detail, StatusArea::Detail);
  // The texts above change even when the run stays; inverting the same run twice would only cancel
  // out.
  if (column == ui.highlightRun.column && row == ui.highlightRun.row &&
      length == ui.highlightRun.length)
    return;
  // Inverting is an XOR with 0x77, so a second pass brings the old colours back: 0x1A became 0x6D
  // and is 0x1A again. A run of length 0 touches no cell.
  invertRun(ui.highlightRun.column, ui.highlightRun.row, ui.highlightRun.length);
  invertRun(column, row, length);
  ui.highlightRun =
      HighlightState{static_cast<std::int16_t>(column), static_cast<std::int16_t>(row),
                     static_cast<std::int16_t>(length)};
}

void showName(int column, int row, const ActionRef& ref, std::uint8_t width, NameMode mode) {
  std::uint16_t attribute = ui.palette.attrListItem;
  if (ref.isEmpty() && mode != NameMode::List) {
    putText(column, row, "NO DEFINED", 1, attribute);
  } else if (ref.isNoChange() && mode == NameMode::OptionSlot) {
    // The trailing blank makes this ten cells, as long as "NO DEFINED", so either text covers the
    // other.
    putText(column, row, "NO CHANGE ", 1, attribute);
  } else {
    showName(column, row, ref.title(), width);
  }
}

void showName(int column, int row, const char* text, std::uint8_t width) {
  std::uint16_t attribute = ui.palette.attrListItem;
  if (!text) {
    putText(column, row, " ", width, attribute);
    return;
  }
  char shown[kTitleSize] = {};
  int length = static_cast<int>(strnlen(text, width < kMaxTitle ? width : kMaxTitle));
  std::memcpy(shown, text, static_cast<std::size_t>(length));
  putText(column, row, shown, 1, attribute);
  if (length < width)
    putText(column + length, row, " ", static_cast<std::uint8_t>(width - length), attribute);
}

void showError(const char* message) {
  showStatus(message, StatusArea::Message);
  alert();
  showStatus(nullptr, StatusArea::Message);
}
