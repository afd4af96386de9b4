#include "terminal/mouse_source.h"

#include <gpm.h>
#include <linux/kd.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace terminal {
namespace {

constexpr const char* kReportingOn = "\x1B[?1000h\x1B[?1002h\x1B[?1003h\x1B[?1006h";
constexpr const char* kReportingOff = "\x1B[?1006l\x1B[?1003l\x1B[?1002l\x1B[?1000l";

// The reports come with the keys, and the keys' decoder reads them.
class TerminalReports final : public MouseSource {
 public:
  bool start() override { return true; }
  std::string reportingOn() const override { return kReportingOn; }
  std::string reportingOff() const override { return kReportingOff; }
  int fd() const override { return -1; }
  void read(std::vector<InputEvent>&) override {}
};

class GpmMouse final : public MouseSource {
 public:
  ~GpmMouse() override { close(); }

  // After the terminal's signal handlers are in place: libgpm installs its
  // own for a stop and a resize only where a program has none.
  bool start() override {
    if (fd_ >= 0) return true;
    // Every event is the editor's and none gpm's own, so that gpm draws no
    // pointer over the editor's, and makes no selection.
    Gpm_Connect connection{};
    connection.eventMask = static_cast<unsigned short>(~0U);
    connection.defaultMask = 0;
    connection.minMod = 0;
    connection.maxMod = static_cast<unsigned short>(~0U);
    // -1 when gpm does not answer; -2 is libgpm's answer for an xterm.
    int fd = Gpm_Open(&connection, 0);
    if (fd < 0) return false;
    fd_ = fd;
    buttons_ = {};
    return true;
  }

  std::string reportingOn() const override { return ""; }
  std::string reportingOff() const override { return ""; }
  int fd() const override { return fd_; }

  void read(std::vector<InputEvent>& events) override {
    Gpm_Event event{};
    if (fd_ < 0) return;
    // gpm gone: the mouse stays where it was, and the descriptor is not
    // waited on again.
    if (Gpm_GetEvent(&event) <= 0) {
      close();
      return;
    }
    translateGpmEvent(
        {event.x, event.y, event.dx, event.dy, static_cast<int>(event.type), event.buttons},
        buttons_, events);
  }

 private:
  void close() {
    if (fd_ < 0) return;
    Gpm_Close();
    fd_ = -1;
  }

  int fd_ = -1;
  GpmButtons buttons_;
};

}  // namespace

bool onVirtualConsole() {
  int mode = 0;
  return ioctl(STDIN_FILENO, KDGETMODE, &mode) == 0;
}

std::unique_ptr<MouseSource> makeTerminalReports() {
  return std::make_unique<TerminalReports>();
}

std::unique_ptr<MouseSource> makeGpmMouse() {
  return std::make_unique<GpmMouse>();
}

void translateGpmEvent(const GpmEvent& event, GpmButtons& down, std::vector<InputEvent>& events) {
  // gpm tells a new client where its pointer stands: no move of the mouse,
  // and the driver's pointer stays where its reset put it.
  bool moved = !(event.type & GPM_MOVE) || event.dx != 0 || event.dy != 0;
  if (moved) events.push_back({InputEvent::Move, 0, event.x - 1, event.y - 1});
  GpmButtons now;
  if (event.type & GPM_UP) {
    now.left = down.left && !(event.buttons & GPM_B_LEFT);
    now.right = down.right && !(event.buttons & GPM_B_RIGHT);
  } else {
    now.left = (event.buttons & GPM_B_LEFT) != 0;
    now.right = (event.buttons & GPM_B_RIGHT) != 0;
  }
  // The middle button is ignored, as in the terminal's reports.
  if (now.left != down.left)
    events.push_back(
        {now.left ? InputEvent::Press : InputEvent::Release, 0, 0, 0, platform::Button::Left});
  if (now.right != down.right)
    events.push_back(
        {now.right ? InputEvent::Press : InputEvent::Release, 0, 0, 0, platform::Button::Right});
  down = now;
}

}  // namespace terminal
