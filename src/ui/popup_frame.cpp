#include "ui/popup_frame.h"

#include "ui/mouse.h"
#include "ui/status.h"

LitLabel::LitLabel(CellRun label) : label_(label) {
  clearHighlight();
  invertRun(label_.column, label_.row, label_.length);
}

LitLabel::~LitLabel() {
  invertRun(label_.column, label_.row, label_.length);
}

PopupFrame::HiddenPointer::HiddenPointer(PointerWhileOpen pointer)
    : hidden_(pointer == PointerWhileOpen::Hide) {
  if (hidden_) mouseHide();
}

PopupFrame::HiddenPointer::~HiddenPointer() {
  if (hidden_) mouseShow();
}

PopupFrame::PopupFrame(ScreenArea under, CellRun label, PointerWhileOpen pointer)
    : pointer_(pointer), label_(label), under_(under), saved_(under) {}

PopupFrame::~PopupFrame() {
  // The highlight goes before the cells come back: left inside the area, it
  // would later be inverted onto them.
  clearHighlight();
}

void PopupFrame::draw(const Frame& frame, std::uint16_t attribute) const {
  drawFrame(under_.column, under_.row, frame, attribute);
}
