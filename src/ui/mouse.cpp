/*
 * Wraps the INT 33h mouse driver in functions that work in text cells. Each wrapper goes through
 * call(), which loads the registers and hands them back with the driver's results;
 * virtualCoordinate and cellOf convert between cells and the driver's coordinates. mouseReadMotion
 * alone returns unscaled counts, which waitKeyOrClick adds up and divides into cells itself.
 */
#include "ui/mouse.h"

#include "platform/platform.h"

namespace {

// The driver's functions (INT 33h, AX).
enum Function : std::uint16_t {
  kReset = 0,
  kShow = 1,
  kHide = 2,
  kRead = 3,
  kSetPosition = 4,
  kSetColumnRange = 7,
  kSetRowRange = 8,
  kSetTextPointer = 10,
  kReadMotion = 11,
};

constexpr std::uint16_t kInstalled = 0xFFFF;   // AX after a reset when a driver answers
constexpr std::uint16_t kSoftwarePointer = 0;  // BX of function 10
constexpr std::uint16_t kLeftButton = 1, kRightButton = 2;

platform::Registers call(Function function, std::uint16_t bx = 0, std::uint16_t cx = 0,
                         std::uint16_t dx = 0) {
  platform::Registers regs{function, bx, cx, dx};
  platform::int33(regs);
  return regs;
}

std::uint16_t virtualCoordinate(int cell) {
  return static_cast<std::uint16_t>(cell * platform::kPixelsPerCell);
}

// The last virtual coordinate of a cell.
std::uint16_t lastVirtualCoordinate(int cell) {
  return static_cast<std::uint16_t>(virtualCoordinate(cell) + platform::kPixelsPerCell - 1);
}

int cellOf(std::uint16_t coordinate) {
  // The register is read as signed, so 0xFFFF counts as -1 and not as 65535; the division rounds
  // towards zero.
  return static_cast<std::int16_t>(coordinate) / platform::kPixelsPerCell;
}

}  // namespace

bool mouseReset() {
  return call(kReset).ax == kInstalled;
}

void mouseShow() {
  call(kShow);
}

void mouseHide() {
  call(kHide);
}

MouseReading mouseRead() {
  platform::Registers regs = call(kRead);
  return {cellOf(regs.cx), cellOf(regs.dx), (regs.bx & kLeftButton) != 0,
          (regs.bx & kRightButton) != 0};
}

void mouseSetPosition(int column, int row) {
  call(kSetPosition, 0, virtualCoordinate(column), virtualCoordinate(row));
}

void mouseSetColumnRange(int firstColumn, int lastColumn) {
  // The range ends on the last coordinate of lastColumn, not its first, so that the whole of that
  // cell stays within reach.
  call(kSetColumnRange, 0, virtualCoordinate(firstColumn), lastVirtualCoordinate(lastColumn));
}

void mouseSetRowRange(int firstRow, int lastRow) {
  call(kSetRowRange, 0, virtualCoordinate(firstRow), lastVirtualCoordinate(lastRow));
}

void mouseSetTextPointer(TextPointerMasks masks) {
  call(kSetTextPointer, kSoftwarePointer, masks.screen, masks.pointer);
}

MouseMotion mouseReadMotion() {
  platform::Registers regs = call(kReadMotion);
  // Counts are signed to carry the direction: 0xFFFE in a register is a movement of -2.
  return {static_cast<std::int16_t>(regs.cx), static_cast<std::int16_t>(regs.dx)};
}
