// The frame that the pop-up boxes share.  While a pop-up is open the pointer
// is hidden, the label that opened it stays inverted and the cells under it
// are kept; when it closes the highlight goes, the cells come back, the label
// shows normally again and the pointer is shown.
#pragma once

#include <cstdint>

#include "ui/frame.h"
#include "ui/screen.h"

// Keeps the label of an opener inverted while what it opened is open.  The
// label is mostly the remembered highlight: that is dropped (with both status
// areas), so that no later highlight restores the label's cells.
class LitLabel {
 public:
  explicit LitLabel(CellRun label);
  ~LitLabel();
  LitLabel(const LitLabel&) = delete;
  LitLabel& operator=(const LitLabel&) = delete;

 private:
  CellRun label_;
};

// Whether the frame hides the pointer itself.  The boxes of the option
// editors open while the pointer is hidden already and leave it at that: the
// option data box shows it for the action selector, and a pointer hidden
// twice would stay hidden there.
enum class PointerWhileOpen { Hide, AlreadyHidden };

class PopupFrame {
 public:
  // Hides the pointer, keeps `label` inverted and saves the cells of `under`.
  PopupFrame(ScreenArea under, CellRun label, PointerWhileOpen pointer = PointerWhileOpen::Hide);
  // Removes the highlight, restores the cells, shows the label normally and
  // the pointer again.
  ~PopupFrame();
  PopupFrame(const PopupFrame&) = delete;
  PopupFrame& operator=(const PopupFrame&) = delete;

  // Draws the box from the saved area's top-left cell.
  void draw(const Frame& frame, std::uint16_t attribute) const;

 private:
  class HiddenPointer {
   public:
    explicit HiddenPointer(PointerWhileOpen pointer);
    ~HiddenPointer();
    HiddenPointer(const HiddenPointer&) = delete;
    HiddenPointer& operator=(const HiddenPointer&) = delete;

   private:
    bool hidden_;
  };

  // Declared in the order of opening: closing runs the other way round.
  HiddenPointer pointer_;
  LitLabel label_;
  ScreenArea under_;
  SavedCells saved_;
};
